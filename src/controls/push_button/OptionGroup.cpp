// Option groups: the option buttons of one container window, kept in that window's
// properties "lv_OptCount" and "lv_Obj"1..N, so that any button can reach its siblings
// through the window alone.
#include <QDebug>
#include <QVariant>
#include <QWidget>

#include "controls/push_button/BotaoXP2.h"
#include "controls/push_button/ModuloBotaoXP2.h"

namespace {

constexpr const char* kOptCount = "lv_OptCount";

QByteArray EntryName(int position) { return QByteArrayLiteral("lv_Obj") + QByteArray::number(position); }

int MemberCount(const QWidget* container) { return container->property(kOptCount).toInt(); }

// The button registered at `position`; nullptr (and why) when the entry is missing or no
// button lives at the address it holds.
BotaoXP2* MemberAt(const QWidget* container, int position, QString* error) {
  bool ok = false;
  const quint64 address = container->property(EntryName(position)).toULongLong(&ok);
  if (!ok) {
    *error = QStringLiteral("no option button registered at position %1").arg(position);
    return nullptr;
  }
  BotaoXP2* button = ModuloBotaoXP2::ButtonAt(address);
  if (!button) *error = QStringLiteral("the option button at position %1 no longer exists").arg(position);
  return button;
}

int PositionOf(const QWidget* container, const BotaoXP2* button) {
  const quint64 address = ModuloBotaoXP2::AddressOf(button);
  const int n = MemberCount(container);
  for (int i = 1; i <= n; ++i) {
    bool ok = false;
    if (container->property(EntryName(i)).toULongLong(&ok) == address && ok) return i;
  }
  return 0;
}

// Takes `button` out of the group and closes the gap, so the entries stay 1..N-1.
void RemoveMember(QWidget* container, const BotaoXP2* button) {
  const int position = PositionOf(container, button);
  if (position == 0) return;  // not a member: the others stay as they are
  const int n = MemberCount(container);
  for (int i = position + 1; i <= n; ++i) container->setProperty(EntryName(i - 1), container->property(EntryName(i)));
  container->setProperty(EntryName(n), QVariant());
  if (n - 1 > 0)
    container->setProperty(kOptCount, n - 1);
  else
    container->setProperty(kOptCount, QVariant());
}

}  // namespace

bool BotaoXP2::OptionToggle(int16_t Action) {
  QWidget* container = groupContainer_ ? groupContainer_.data() : ContainerWindow();
  if (!container) return false;
  bool result = false;
  QString error;
  const int n = MemberCount(container);

  // Every action first deselects the others when this button is selected.
  if (value_) {
    for (int i = 1; i <= n; ++i) {
      BotaoXP2* other = MemberAt(container, i, &error);
      if (!other) {
        qDebug().noquote() << "Err in OptionToggle: " + error;
        return result;
      }
      if (other != this) other->setValue(false);
    }
  }

  switch (Action) {
    case 1:
      if (PositionOf(container, this) == 0) {  // a button is registered once
        container->setProperty(kOptCount, n + 1);
        container->setProperty(EntryName(n + 1), QVariant::fromValue<qulonglong>(ModuloBotaoXP2::AddressOf(this)));
      }
      groupContainer_ = container;
      break;
    case -1:
      RemoveMember(container, this);
      groupContainer_ = nullptr;
      break;
    case 2:
      for (int i = 1; i <= n; ++i) {
        BotaoXP2* other = MemberAt(container, i, &error);
        if (!other) {
          qDebug().noquote() << "Err in OptionToggle: " + error;
          return result;
        }
        if (other->Value()) {
          result = true;
          break;
        }
      }
      break;
    default:
      break;
  }
  return result;
}

void BotaoXP2::LeaveGroupOnDestruction() {
  // A destroyed button leaves its group, so no entry can lead to it afterwards.
  if (groupContainer_) RemoveMember(groupContainer_, this);
  groupContainer_ = nullptr;
}

// Option groups: the option buttons of one container window, kept in that window's
// properties "lv_OptCount" and "lv_Obj"1..N, so that any button can reach its siblings
// through the window alone. The container also answers the arrow keys that its option
// buttons post to it by moving the focus along the group, as between radio buttons.
#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>
#include <cstdlib>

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

// Score of `candidate` as the neighbour of `from` in the direction of `key`: lower is
// nearer; -1 when it does not lie that way. A button in line with `from` (overlapping it
// across the direction) wins over one that is only diagonally that way.
qint64 NeighbourScore(const QRect& from, const QRect& candidate, int key) {
  const QPoint a = from.center();
  const QPoint b = candidate.center();
  const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
  const qint64 along = vertical ? b.y() - a.y() : b.x() - a.x();
  const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
  if ((forward && along <= 0) || (!forward && along >= 0)) return -1;
  const qint64 across = vertical ? b.x() - a.x() : b.y() - a.y();
  const bool inLine = vertical ? (candidate.left() <= from.right() && from.left() <= candidate.right())
                               : (candidate.top() <= from.bottom() && from.top() <= candidate.bottom());
  if (inLine) return (std::abs(along) << 20) + std::abs(across);
  return (qint64(1) << 50) + along * along + across * across;
}

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The nearest member of the group kept in `container` in the direction of `key`.
BotaoXP2* Neighbour(const QWidget* container, const BotaoXP2* from, int key) {
  BotaoXP2* best = nullptr;
  qint64 bestScore = -1;
  const QRect origin = GlobalRect(from);
  const int n = MemberCount(container);
  for (int i = 1; i <= n; ++i) {
    QString error;
    BotaoXP2* member = MemberAt(container, i, &error);
    if (!member || member == from || !member->isEnabled() || !member->isVisible() ||
        member->window() != from->window() || member->focusPolicy() == Qt::NoFocus)
      continue;
    const qint64 score = NeighbourScore(origin, GlobalRect(member), key);
    if (score >= 0 && (!best || score < bestScore)) {
      best = member;
      bestScore = score;
    }
  }
  return best;
}

constexpr const char* kArrowKeysName = "lv_OptionArrowKeys";

// Watches a container of option buttons for the arrow keys they post to it (they post
// them rather than handle them, so the container decides where the focus goes). The focus
// moves to the nearest member of the group that way; at the first or last member it
// stays. The member that receives the focus selects itself when the key is released.
class OptionArrowKeys : public QObject {
 public:
  explicit OptionArrowKeys(QWidget* container) : QObject(container) {
    setObjectName(QLatin1String(kArrowKeysName));
    container->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Keys typed by the user are spontaneous; the posted ones are not.
    if (e->type() != QEvent::KeyPress || e->spontaneous()) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Left && key != Qt::Key_Up && key != Qt::Key_Right && key != Qt::Key_Down) return false;
    auto* from = qobject_cast<BotaoXP2*>(QApplication::focusWidget());
    if (!from || from->Mode() != BotaoXP2::ModeOption || from->ContainerWindow() != watched) return false;
    if (BotaoXP2* to = Neighbour(static_cast<QWidget*>(watched), from, key))
      to->setFocus(key == Qt::Key_Left || key == Qt::Key_Up ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
  }
};

void WatchArrowKeys(QWidget* container) {
  if (!container->findChild<QObject*>(QLatin1String(kArrowKeysName), Qt::FindDirectChildrenOnly))
    new OptionArrowKeys(container);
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
      WatchArrowKeys(container);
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

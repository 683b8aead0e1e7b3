/*
 * Gives BotaoXP2 buttons an accessibility interface. A factory, registered once with Qt's
 * accessibility, creates a BotaoXP2Accessible for each widget whose class name is BotaoXP2. That
 * interface reads its role, name, accelerator and state from the button's Mode, Caption,
 * AccessKey, StateFlags and Value. Its one action, press or toggle depending on the mode, runs
 * later by queuing HandleAccessKey(0) on the button.
 */
#include "controls/push_button/BotaoXP2Accessible.h"

#include <QKeySequence>
#include <QMetaObject>
#include <QPointer>

#include "controls/push_button/BotaoXP2.h"

namespace {

// Qt passes the object's class name; returning nullptr lets other factories or Qt's default handle
// any other class.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String("BotaoXP2") && object && object->isWidgetType())
    return new BotaoXP2Accessible(static_cast<BotaoXP2*>(object));
  return nullptr;
}

}  // namespace

// Example: "Save &As||&&Co" becomes "Save &As &&Co" after the replace. Then the lone "&" is
// skipped and "&&" appends one "&" and steps past the second, giving "Save As &Co". A trailing
// lone "&" is dropped.
QString AccessibleCaption(const QString& caption) {
  QString out;
  QString text = caption;
  text.replace(QLatin1String("||"), QLatin1String(" "));
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&')) {
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) out += QLatin1Char('&');
      else continue;
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

void InstallBotaoXP2Accessibility() {
  // The function-local static runs the lambda only once, so repeated calls install the factory a
  // single time.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

BotaoXP2Accessible::BotaoXP2Accessible(BotaoXP2* button) : QAccessibleWidget(button, QAccessible::Button) {}

BotaoXP2* BotaoXP2Accessible::button() const { return static_cast<BotaoXP2*>(widget()); }

QAccessible::Role BotaoXP2Accessible::role() const {
  switch (button()->Mode()) {
    case BotaoXP2::ModeCheck: return QAccessible::CheckBox;
    case BotaoXP2::ModeOption: return QAccessible::RadioButton;
    default: return QAccessible::Button;
  }
}

QString BotaoXP2Accessible::text(QAccessible::Text t) const {
  switch (t) {
    case QAccessible::Name: {
      const QString name = widget()->accessibleName();
      return name.isEmpty() ? AccessibleCaption(button()->Caption()) : name;
    }
    case QAccessible::Accelerator:
      return button()->AccessKey().isEmpty()
                 ? QString()
                 : QKeySequence(QKeySequence::mnemonic(QLatin1String("&") + button()->AccessKey()))
                       .toString(QKeySequence::NativeText);
    default:
      return QAccessibleWidget::text(t);
  }
}

QAccessible::State BotaoXP2Accessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  const BotaoXP2* b = button();
  if (b->StateFlags() & BotaoXP2::Pressed) s.pressed = true;
  // Only check and option modes report checkable and checked; a command button's Value is never
  // exposed.
  if (b->Mode() != BotaoXP2::ModeCommand) {
    s.checkable = true;
    s.checked = b->Value();
  }
  if (b->StateFlags() & BotaoXP2::DefaultLook) s.defaultButton = true;
  return s;
}

QStringList BotaoXP2Accessible::actionNames() const {
  if (!widget()->isEnabled()) return {};
  return {button()->Mode() == BotaoXP2::ModeCommand ? pressAction() : toggleAction()};
}

void BotaoXP2Accessible::doAction(const QString& actionName) {
  if (!widget()->isEnabled()) return;
  if (actionName != pressAction() && actionName != toggleAction()) return;
  // Queued, as a push button's press is: the click may run for long (an import) or open a
  // modal window, and the assistive technology that asked is answered first.
  QPointer<BotaoXP2> b = button();
  // The QPointer and the enabled recheck cover a button that is destroyed or disabled before the
  // queued call runs.
  QMetaObject::invokeMethod(
      b, [b] { if (b && b->isEnabled()) b->HandleAccessKey(0); }, Qt::QueuedConnection);
}

// The accelerator is bound only to the action this mode offers. It is not bound when the button is
// disabled or has no access key.
QStringList BotaoXP2Accessible::keyBindingsForAction(const QString& actionName) const {
  const QString accel = text(QAccessible::Accelerator);
  if (accel.isEmpty() || !actionNames().contains(actionName)) return {};
  return {accel};
}

// How BotaoXP2 reacts to mouse, keyboard, access keys, focus, paint, resize, the hover
// timer and drag and drop, and the events it raises for each.
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QTimer>

#include "controls/push_button/BotaoXP2.h"
#include "controls/push_button/KeyCodes.h"
#include "controls/push_button/ModuloBotaoXP2.h"
#include "host/AccessKeys.h"

using namespace ModuloBotaoXP2;

namespace {

// Drop effects as the events carry them.
constexpr int32_t kEffectNone = 0;
constexpr int32_t kEffectCopy = 1;
constexpr int32_t kEffectMove = 2;

int32_t EffectsOf(Qt::DropActions actions) {
  return (actions & Qt::CopyAction ? kEffectCopy : 0) | (actions & Qt::MoveAction ? kEffectMove : 0);
}

Qt::DropActions ActionsOf(int32_t effects) {
  Qt::DropActions actions;
  if (effects & kEffectCopy) actions |= Qt::CopyAction;
  if (effects & kEffectMove) actions |= Qt::MoveAction;
  return actions;
}

// One action out of the effects the form chose, preferring the one the user asked for.
Qt::DropAction ActionOf(int32_t effect, Qt::DropAction proposed) {
  const Qt::DropActions chosen = ActionsOf(effect);
  if (chosen & proposed) return proposed;
  if (chosen & Qt::MoveAction) return Qt::MoveAction;
  if (chosen & Qt::CopyAction) return Qt::CopyAction;
  return Qt::IgnoreAction;
}

// Clipboard format codes of the OLESetData event.
int16_t DataFormatOf(const QString& mimeType) {
  if (mimeType == QLatin1String("text/plain")) return 1;
  if (mimeType.startsWith(QLatin1String("image/"))) return 2;
  if (mimeType == QLatin1String("text/uri-list")) return 15;
  if (mimeType == QLatin1String("text/rtf")) return -16639;
  return 0;
}

// The arguments of the drag-over and drop events, taken from Qt's event; the Effect the
// form leaves in them decides whether the event is taken.
struct DropArguments {
  explicit DropArguments(const QDropEvent* e)
      // The data belong to the drag's source; the form only reads them here.
      : data(const_cast<QMimeData*>(e->mimeData())),
        effect(EffectsOf(e->possibleActions())),
        button(ButtonCodesOf(e->buttons())),
        shift(ShiftOf(e->modifiers())),
        x(static_cast<float>(e->position().x())),
        y(static_cast<float>(e->position().y())) {}

  void Answer(QDropEvent* e) const {
    const Qt::DropAction action = ActionOf(effect, e->proposedAction());
    if (action == Qt::IgnoreAction) {
      e->ignore();
    } else {
      e->setDropAction(action);
      e->accept();
    }
  }

  QMimeData* data;
  int32_t effect;
  int16_t button;
  int16_t shift;
  float x;
  float y;
};

// Drag data of a drag the button starts: a format announced with no data yet asks the
// form for it (OLESetData) when the target reads it.
class ButtonDragData : public QMimeData {
 public:
  explicit ButtonDragData(BotaoXP2* button) : button_(button) {}

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
    if (button_ && data(mimeType).isEmpty()) {
      int16_t format = DataFormatOf(mimeType);
      emit button_->OLESetData(const_cast<ButtonDragData*>(this), format);
    }
    return QMimeData::retrieveData(mimeType, type);
  }

 private:
  QPointer<BotaoXP2> button_;
};

}  // namespace

// ---------------------------------------------------------------- steps of the interaction

void BotaoXP2::MousePressHandling(int16_t button, int16_t shift, float x, float y) {
  lastButton_ = button;
  if (button == 1) {
    leftButtonDown_ = true;
    stateFlags_ |= Pressed;
    drawingDelayed_ = false;
    Repaint();
    // The mouse is captured by Qt itself from the press on: moves and the release come
    // here wherever the cursor is, until the last button is released.
    NotifyAccessibleState();
  }
  emit MouseDown(button, shift, x, y);
}

void BotaoXP2::MouseReleaseHandling(int16_t button, int16_t shift, float x, float y) {
  leftButtonDown_ = false;
  if (button == 1) {
    stateFlags_ &= ~Pressed;
    drawingDelayed_ = false;
    if (mode_ == ModeCommand) Repaint();
    NotifyAccessibleState();
  }
  emit MouseUp(button, shift, x, y);
  // The form may have changed Button in its handler; a value other than 1 keeps the
  // click that follows from being honoured.
  lastButton_ = button;
}

void BotaoXP2::MouseMoveHandling(int16_t button, int16_t shift, float x, float y) {
  const bool outside = x < 0 || y < 0 || x > width() || y > height();
  if (!hoverTimerOn_ && !outside) BeginHover(button);
  emit MouseMove(button, shift, x, y);
}

void BotaoXP2::BeginHover(int16_t button) {
  stateFlags_ |= Hover;
  bool on = true;
  emit MouseOnButton(on);
  // The timer procedure gets only the window; these two properties lead it back here.
  setProperty(kClassIdProperty, QVariant::fromValue<qulonglong>(AddressOf(this)));
  setProperty(kTimerIdProperty, kHoverTimerId);
  hoverTimer_->start();
  hoverTimerOn_ = true;
  drawingDelayed_ = false;
  if (button == 1) leftButtonDown_ = true;
  Repaint();
}

void BotaoXP2::StopHoverTimer() { hoverTimer_->stop(); }

void BotaoXP2::CheckHover(int) {
  // The hit test respects the window's mask: over a cut corner or outside an oval the
  // cursor is over the container.
  if (QApplication::widgetAt(QCursor::pos()) == this) return;
  // A button runs only the one hover timer, whatever identifier the property holds.
  StopHoverTimer();
  stateFlags_ &= ~Hover;
  hoverTimerOn_ = false;
  drawingDelayed_ = false;
  bool on = false;
  emit MouseOnButton(on);
  leftButtonDown_ = false;
  Repaint();
}

void BotaoXP2::HandleClick() {
  if (lastButton_ != 1) return;
  if (mode_ > ModeCommand) {
    if (mode_ == ModeOption && value_) return;
    setValue(!value_);
  }
  emit Click();
}

void BotaoXP2::DoubleClickHandling(float x, float y) {
  int16_t button = lastButton_;
  emit DoubleClick(button);
  if (lastButton_ == 1) {
    MousePressHandling(1, 0, x, y);
    lastButton_ = -1;
  } else {
    int16_t b = 1, shift = 0;
    emit MouseDown(b, shift, x, y);
  }
}

void BotaoXP2::KeyDownHandling(int16_t keyCode, int16_t shift) {
  if (keyCode == kVkSpace) {
    if (!(stateFlags_ & Pressed)) {
      leftButtonDown_ = true;
      stateFlags_ |= Hover | Pressed;
      Repaint();
      // The pressed look needs both flags while painting; the cursor is not over the button.
      if (!hoverTimerOn_) stateFlags_ &= ~Hover;
      NotifyAccessibleState();
    }
  } else if (keyCode >= kVkLeft && keyCode <= kVkDown) {
    if (QWidget* container = ContainerWindow()) {
      // The container moves the focus to the neighbouring control, as the host sees fit.
      static constexpr quint32 kScanCodes[] = {0x4B, 0x48, 0x4D, 0x50};
      QCoreApplication::postEvent(container,
                                  new QKeyEvent(QEvent::KeyPress, QtKeyOfArrow(keyCode), Qt::NoModifier,
                                                kScanCodes[keyCode - kVkLeft], static_cast<quint32>(keyCode), 0,
                                                QString(), false, 1));
    }
    keyCode = 0;
  }
  if (keyCode != 0) emit KeyDown(keyCode, shift);
}

void BotaoXP2::KeyUpHandling(int16_t keyCode, int16_t shift) {
  leftButtonDown_ = false;
  if (keyCode == kVkShift) keyCode = 0;
  if (keyCode == kVkSpace && (stateFlags_ & Pressed)) {
    lastButton_ = 1;
    stateFlags_ &= ~Pressed;
    NotifyAccessibleState();
    if (mode_ == ModeCommand) {
      Repaint();
      HandleClick();
    } else {
      emit KeyUp(keyCode, shift);
      keyCode = 0;
      HandleClick();
    }
  } else if (keyCode >= kVkLeft && keyCode <= kVkDown) {
    keyCode = 0;
    if (mode_ == ModeOption && !value_) {
      // The option button that received the focus through the arrow key selects itself.
      lastButton_ = 1;
      HandleClick();
    }
  }
  if (keyCode != 0) emit KeyUp(keyCode, shift);
}

void BotaoXP2::HandleAccessKey(int16_t KeyAscii) {
  const bool enterOrEsc = KeyAscii == 13 || KeyAscii == 27;
  if (enterOrEsc && mode_ > ModeCommand) return;
  if (!(stateFlags_ & DefaultLook) && !enterOrEsc) Repaint();
  lastButton_ = 1;
  HandleClick();
}

void BotaoXP2::FocusGainedHandling() {
  if (mode_ != ModeOption || value_) return;
  if (!OptionToggle(2)) {
    lastButton_ = 1;
    HandleClick();
  }
}

bool BotaoXP2::HitsShape(const QPointF& p) const {
  const QPoint pt = p.toPoint();
  return rect().contains(pt) && (mask().isEmpty() || mask().contains(pt));
}

// ---------------------------------------------------------------- default and cancel buttons

void BotaoXP2::setDefault(bool on) {
  if (on == IsDefault()) return;
  if (on) {
    defaultId_ = grabShortcut(QKeySequence(Qt::Key_Return), Qt::WindowShortcut);
    enterId_ = grabShortcut(QKeySequence(Qt::Key_Enter), Qt::WindowShortcut);
  } else {
    releaseShortcut(defaultId_);
    releaseShortcut(enterId_);
    defaultId_ = enterId_ = 0;
  }
}

void BotaoXP2::setCancel(bool on) {
  if (on == IsCancel()) return;
  if (on) {
    cancelId_ = grabShortcut(QKeySequence(Qt::Key_Escape), Qt::WindowShortcut);
  } else {
    releaseShortcut(cancelId_);
    cancelId_ = 0;
  }
}

// ---------------------------------------------------------------- Qt events

bool BotaoXP2::event(QEvent* e) {
  if (e->type() == QEvent::Shortcut) {
    const auto* se = static_cast<QShortcutEvent*>(e);
    if (defaultId_ != 0 && (se->shortcutId() == defaultId_ || se->shortcutId() == enterId_)) {
      HandleAccessKey(13);
      return true;
    }
    if (cancelId_ != 0 && se->shortcutId() == cancelId_) {
      HandleAccessKey(27);
      return true;
    }
    const QChar c = host::AccessKeyOfEvent(this, e);
    if (!c.isNull()) {
      HandleAccessKey(static_cast<int16_t>(c.toUpper().unicode()));
      return true;
    }
  }
  return QWidget::event(e);
}

void BotaoXP2::mousePressEvent(QMouseEvent* e) {
  const int16_t button = ButtonCodeOf(e->button());
  if (button == 0) return QWidget::mousePressEvent(e);
  if (HitsShape(e->position())) pressedHere_ |= e->button();
  suppressClick_ &= ~e->button();
  MousePressHandling(button, ShiftOf(e->modifiers()), e->position().x(), e->position().y());
  e->accept();
}

void BotaoXP2::mouseReleaseEvent(QMouseEvent* e) {
  const int16_t button = ButtonCodeOf(e->button());
  if (button == 0) return QWidget::mouseReleaseEvent(e);
  const QPointer<BotaoXP2> self(this);
  // The window system clicks a control when press and release both land on it; the
  // release that ends a double click clicks nothing.
  const bool clicks = (pressedHere_ & e->button()) && !(suppressClick_ & e->button()) && HitsShape(e->position());
  pressedHere_ &= ~e->button();
  suppressClick_ &= ~e->button();
  MouseReleaseHandling(button, ShiftOf(e->modifiers()), e->position().x(), e->position().y());
  if (self && clicks) HandleClick();
  e->accept();
}

void BotaoXP2::mouseDoubleClickEvent(QMouseEvent* e) {
  // Only the left button double-clicks; a fast second press of another button is a press.
  if (e->button() != Qt::LeftButton) return mousePressEvent(e);
  if (HitsShape(e->position())) pressedHere_ |= Qt::LeftButton;
  suppressClick_ |= Qt::LeftButton;
  DoubleClickHandling(e->position().x(), e->position().y());
  e->accept();
}

void BotaoXP2::mouseMoveEvent(QMouseEvent* e) {
  MouseMoveHandling(ButtonCodesOf(e->buttons()), ShiftOf(e->modifiers()), e->position().x(), e->position().y());
  e->accept();
}

void BotaoXP2::keyPressEvent(QKeyEvent* e) {
  const int16_t vk = VirtualKeyOf(e->key());
  if (vk != 0) KeyDownHandling(vk, ShiftOf(e->modifiers()));
  const int ascii = KeyAsciiOf(*e);
  if (ascii >= 0) {
    int16_t keyAscii = static_cast<int16_t>(ascii);
    emit KeyPress(keyAscii);
  }
  e->accept();
}

void BotaoXP2::keyReleaseEvent(QKeyEvent* e) {
  // A held key repeats its key-down only, as the window system reports it.
  if (e->isAutoRepeat()) return e->accept();
  const int16_t vk = VirtualKeyOf(e->key());
  if (vk != 0) KeyUpHandling(vk, ShiftOf(e->modifiers()));
  e->accept();
}

void BotaoXP2::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  FocusGainedHandling();
}

void BotaoXP2::paintEvent(QPaintEvent*) {
  if (!presentPending_) {
    // A paint request of the window system (exposure): it ends a drawing delay.
    inPaintEvent_ = true;
    drawingDelayed_ = false;
    Repaint();
    inPaintEvent_ = false;
  }
  presentPending_ = false;
  QPainter p(this);
  p.drawImage(0, 0, painting_->Surface());
}

void BotaoXP2::resizeEvent(QResizeEvent*) { ResizeHandling(); }

void BotaoXP2::changeEvent(QEvent* e) {
  // A container that is disabled or enabled takes the button with it; the button's own
  // Enabled setter repaints by itself.
  if (e->type() == QEvent::EnabledChange && !inEnabledSetter_) Repaint();
  QWidget::changeEvent(e);
}

// ---------------------------------------------------------------- drag and drop

void BotaoXP2::dragEnterEvent(QDragEnterEvent* e) {
  // A drag entering is a drag over with State 0.
  dragMoveEvent(e);
}

void BotaoXP2::dragMoveEvent(QDragMoveEvent* e) {
  DropArguments a(e);
  int16_t state = e->type() == QEvent::DragEnter ? 0 : 2;
  emit OLEDragOver(a.data, a.effect, a.button, a.shift, a.x, a.y, state);
  a.Answer(e);
}

void BotaoXP2::dragLeaveEvent(QDragLeaveEvent* e) {
  int32_t effect = kEffectNone;
  const QPointF p = mapFromGlobal(QCursor::pos().toPointF());
  int16_t button = ButtonCodesOf(QApplication::mouseButtons());
  int16_t shift = ShiftOf(QApplication::keyboardModifiers());
  float x = static_cast<float>(p.x()), y = static_cast<float>(p.y());
  int16_t state = 1;
  emit OLEDragOver(nullptr, effect, button, shift, x, y, state);
  e->accept();
}

void BotaoXP2::dropEvent(QDropEvent* e) {
  DropArguments a(e);
  emit OLEDragDrop(a.data, a.effect, a.button, a.shift, a.x, a.y);
  a.Answer(e);
}

void BotaoXP2::OLEDrag() {
  auto* data = new ButtonDragData(this);
  int32_t allowed = kEffectCopy | kEffectMove;
  emit OLEStartDrag(data, allowed);
  if ((allowed & (kEffectCopy | kEffectMove)) == 0) {  // the form cancelled the drag
    delete data;
    return;
  }
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  connect(drag, &QDrag::actionChanged, this, [this](Qt::DropAction action) {
    int32_t effect = EffectsOf(action);
    bool defaultCursors = true;
    emit OLEGiveFeedback(effect, defaultCursors);
  });
  int32_t effect = EffectsOf(drag->exec(ActionsOf(allowed)));
  emit OLECompleteDrag(effect);
}

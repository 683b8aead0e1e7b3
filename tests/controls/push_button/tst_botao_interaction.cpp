// Interaction of BotaoXP2: the events raised, in order, for mouse, keyboard, access keys,
// the hover timer, paint and resize requests and drag and drop.
#include <QtTest>

#include <QDragEnterEvent>
#include <QMimeData>

#include "ButtonFixture.h"
#include "controls/push_button/ModuloBotaoXP2.h"

namespace {

// A container window that notes the key presses it receives.
class KeyRecorder : public QWidget {
 public:
  using QWidget::QWidget;
  // The native scan code, the virtual key and the repeat count are kept so tests can see what a
  // reposted key carried besides its Qt key.
  struct Key {
    int key;
    quint32 scanCode;
    quint32 virtualKey;
    int count;
  };
  QList<Key> keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    keys.append({e->key(), e->nativeScanCode(), e->nativeVirtualKey(), e->count()});
    // Accepting the press keeps it from propagating to the parent window.
    e->accept();
  }
};

// Delivers the event straight to w with sendEvent, skipping focus and the window system. Keys can
// therefore reach the button even while another widget holds the focus. The event lives on the
// stack and is finished once the call returns.
void SendKey(QWidget* w, QEvent::Type type, Qt::Key key, const QString& text, bool autoRepeat = false,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent ev(type, key, mods, text, autoRepeat);
  QApplication::sendEvent(w, &ev);
}

}  // namespace

class TestBotaoInteraction : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();

  void mouseClicks_data();
  void mouseClicks();
  void pressShowsPressedLookUntilRelease();
  void doubleClick();
  void rightDoubleClickIsTwoClicks();
  void mouseUpHandlerCanCancelClick();
  void releaseOutsideRaisesNoClick();
  void spaceBar_data();
  void spaceBar();
  void typedKeys();
  void arrowsArePostedToContainer_data();
  void arrowsArePostedToContainer();
  void arrowKeyUpSelectsOptionButton_data();
  void arrowKeyUpSelectsOptionButton();
  void hoverBeginsAndEndsWithTimer();
  void leavingWhilePressedAndComingBack();
  void hoverEndsOutsideOval();
  void accessKey_data();
  void accessKey();
  void enterAndEscape_data();
  void enterAndEscape();
  void disabledButtonRaisesNothing();
  void disablingContainerRepaints();
  void paintRequestEndsDelayAndPresentsSurface();
  void resizeRebuildsUnlessDelayed();
  void timerProcedureIgnoresUnknownWindows();
  void dragAndDropForwarded();

 private:
  // init makes a fresh form for every test, and cleanup drops it.
  std::unique_ptr<Form> form_;
  KeyRecorder* container_ = nullptr;
  QWidget* other_ = nullptr;  // takes the focus where a test needs it elsewhere
  BotaoXP2* b_ = nullptr;
  // Set by NewButton; records the painting calls the button makes and the last look it painted.
  RecordingPainting* painting_ = nullptr;
  std::unique_ptr<EventLog> log_;
};

void TestBotaoInteraction::init() {
  form_ = std::make_unique<Form>();
  // The window is given a fixed place, so the points that QCursor::setPos maps to the screen are
  // known.
  form_->window.setGeometry(100, 100, 300, 200);
  container_ = new KeyRecorder(&form_->window);
  container_->setGeometry(0, 0, 300, 200);
  other_ = new QWidget(container_);
  other_->setFocusPolicy(Qt::StrongFocus);
  other_->setGeometry(200, 150, 20, 20);
  // The button is a child of the key-recording container, so the keys it reposts there can be read
  // back.
  b_ = form_->NewButton(container_, &painting_);
  // The caption "&Gravar" gives the access key G, which the accessKey and
  // disabledButtonRaisesNothing tests type.
  b_->setCaption("&Gravar");
  form_->window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form_->window));
  form_->window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form_->window));
  // The focus starts on other_, away from the button; tests that need the button focused set the
  // focus themselves.
  other_->setFocus();
  QCursor::setPos(form_->window.mapToGlobal(QPoint(250, 100)));  // away from the button
  QCoreApplication::processEvents();
  // The log is made only after setup, and Clear resets the painting record, so each test sees only
  // what it causes itself.
  log_ = std::make_unique<EventLog>(b_);
  form_->Clear(painting_);
}

void TestBotaoInteraction::cleanup() {
  // The log, which was made for b_, goes before the form that holds the widgets.
  log_.reset();
  form_.reset();
}

void TestBotaoInteraction::mouseClicks_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("value");
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::addColumn<Qt::KeyboardModifiers>("mods");
  QTest::addColumn<QStringList>("events");
  QTest::addColumn<bool>("valueAfter");
  // MouseDown and MouseUp report the button as 1, 2 or 4, and the modifiers as bits. Shift with
  // Ctrl gives 3 here, and Shift alone gives 1 in typedKeys, so Ctrl counts 2.
  const Qt::KeyboardModifiers none;
  QTest::newRow("left, push") << 0 << false << Qt::LeftButton << none
                              << QStringList{"MouseDown(1,0)", "MouseUp(1,0)", "Click"} << false;
  QTest::newRow("left with Shift and Ctrl") << 0 << false << Qt::LeftButton
                                            << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier)
                                            << QStringList{"MouseDown(1,3)", "MouseUp(1,3)", "Click"} << false;
  // Only the left button raises Click. Right and middle clicks raise the down and up events alone
  // and leave the value untouched.
  QTest::newRow("right, push") << 0 << false << Qt::RightButton << none
                               << QStringList{"MouseDown(2,0)", "MouseUp(2,0)"} << false;
  QTest::newRow("middle, push") << 0 << false << Qt::MiddleButton << none
                                << QStringList{"MouseDown(4,0)", "MouseUp(4,0)"} << false;
  QTest::newRow("left, toggle off") << 1 << false << Qt::LeftButton << none
                                    << QStringList{"MouseDown(1,0)", "MouseUp(1,0)", "Click"} << true;
  QTest::newRow("left, toggle on") << 1 << true << Qt::LeftButton << none
                                   << QStringList{"MouseDown(1,0)", "MouseUp(1,0)", "Click"} << false;
  QTest::newRow("right, toggle") << 1 << false << Qt::RightButton << none
                                 << QStringList{"MouseDown(2,0)", "MouseUp(2,0)"} << false;
  // The press gives the focus first; an option button gaining it selects itself then.
  QTest::newRow("left, option") << 2 << false << Qt::LeftButton << none
                                << QStringList{"Click", "MouseDown(1,0)", "MouseUp(1,0)"} << true;
  // An option that is already selected stays selected and raises no Click.
  QTest::newRow("left, selected option") << 2 << true << Qt::LeftButton << none
                                         << QStringList{"MouseDown(1,0)", "MouseUp(1,0)"} << true;
}

void TestBotaoInteraction::mouseClicks() {
  QFETCH(int, mode);
  QFETCH(bool, value);
  QFETCH(Qt::MouseButton, button);
  QFETCH(Qt::KeyboardModifiers, mods);
  QFETCH(QStringList, events);
  QFETCH(bool, valueAfter);
  b_->setMode(mode);
  b_->setValue(value);
  // Throws away the events that setMode and setValue raised, so only the click's own events are
  // compared.
  log_->Take();
  QSignalSpy clicks(b_, &BotaoXP2::Click);
  QTest::mouseClick(b_, button, mods, QPoint(50, 15));
  QCOMPARE(log_->Take(), events);
  // The Click signal fires once when "Click" is in the log and not at all when it is absent.
  QCOMPARE(clicks.count(), int(events.contains("Click")));
  QCOMPARE(b_->Value(), valueAfter);
  // LastButton holds the code of the last button released: 1 for left, 2 for right, 4 for middle.
  QCOMPARE(int(b_->LastButton()), button == Qt::LeftButton ? 1 : button == Qt::RightButton ? 2 : 4);
}

void TestBotaoInteraction::pressShowsPressedLookUntilRelease() {
  QTest::mousePress(b_, Qt::LeftButton, {}, QPoint(50, 15));
  QVERIFY(b_->StateFlags() & BotaoXP2::Pressed);
  QVERIFY(b_->LeftButtonDown());
  // The press and the release each cause exactly one repaint, and the look painted at the press
  // carries the pressed flag.
  QCOMPARE(painting_->calls, QStringList{"RepaintButton"});
  QVERIFY(painting_->lastLook.stateFlags & BotaoXP2::Pressed);
  painting_->calls.clear();
  QTest::mouseRelease(b_, Qt::LeftButton, {}, QPoint(50, 15));
  QVERIFY(!(b_->StateFlags() & BotaoXP2::Pressed));
  QVERIFY(!b_->LeftButtonDown());
  QCOMPARE(painting_->calls, QStringList{"RepaintButton"});
}

void TestBotaoInteraction::doubleClick() {
  QSignalSpy clicks(b_, &BotaoXP2::Click);
  QTest::mouseClick(b_, Qt::LeftButton, {}, QPoint(50, 15));
  QTest::mouseDClick(b_, Qt::LeftButton, {}, QPoint(50, 15));
  // The second press shows the pressed look again.
  QVERIFY(b_->StateFlags() & BotaoXP2::Pressed);
  // While the second press of the double click is held, LastButton reads -1; the release below
  // sets it back to 1.
  QCOMPARE(int(b_->LastButton()), -1);
  QTest::mouseRelease(b_, Qt::LeftButton, {}, QPoint(50, 15));
  // The double click adds DoubleClick(1) and a second press and release, but no second Click, so
  // the signal counts just one.
  QCOMPARE(log_->Take(), (QStringList{"MouseDown(1,0)", "MouseUp(1,0)", "Click", "DoubleClick(1)", "MouseDown(1,0)",
                                      "MouseUp(1,0)"}));
  QCOMPARE(clicks.count(), 1);
  QCOMPARE(int(b_->LastButton()), 1);
}

void TestBotaoInteraction::rightDoubleClickIsTwoClicks() {
  QTest::mouseClick(b_, Qt::RightButton, {}, QPoint(50, 15));
  QTest::mouseDClick(b_, Qt::RightButton, {}, QPoint(50, 15));
  QTest::mouseRelease(b_, Qt::RightButton, {}, QPoint(50, 15));
  // A right double click is reported as two plain press-and-release pairs, with no DoubleClick.
  QCOMPARE(log_->Take(), (QStringList{"MouseDown(2,0)", "MouseUp(2,0)", "MouseDown(2,0)", "MouseUp(2,0)"}));
}

void TestBotaoInteraction::mouseUpHandlerCanCancelClick() {
  // MouseUp passes the button by reference. A handler that sets it to 2 makes the release count as
  // a right release, so no Click follows and LastButton reads 2.
  connect(b_, &BotaoXP2::MouseUp, this, [](int16_t& button, int16_t&, float&, float&) { button = 2; });
  QSignalSpy clicks(b_, &BotaoXP2::Click);
  QTest::mouseClick(b_, Qt::LeftButton, {}, QPoint(50, 15));
  QCOMPARE(clicks.count(), 0);
  QCOMPARE(int(b_->LastButton()), 2);
}

void TestBotaoInteraction::releaseOutsideRaisesNoClick() {
  QTest::mousePress(b_, Qt::LeftButton, {}, QPoint(50, 15));
  // The release at (150, 80) is outside the button, so it raises MouseUp but no Click, and the
  // pressed flag is cleared.
  QTest::mouseRelease(b_, Qt::LeftButton, {}, QPoint(150, 80));
  QCOMPARE(log_->Take(), (QStringList{"MouseDown(1,0)", "MouseUp(1,0)"}));
  QVERIFY(!(b_->StateFlags() & BotaoXP2::Pressed));
}

void TestBotaoInteraction::spaceBar_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QStringList>("events");
  QTest::addColumn<bool>("valueAfter");
  // A push button clicks before its KeyUp; toggle and option buttons after it.
  QTest::newRow("push") << 0
                        << QStringList{"KeyDown(32,0)", "KeyPress(32)", "KeyDown(32,0)", "KeyPress(32)", "Click",
                                       "KeyUp(32,0)"}
                        << false;
  QTest::newRow("toggle") << 1
                          << QStringList{"KeyDown(32,0)", "KeyPress(32)", "KeyDown(32,0)", "KeyPress(32)",
                                         "KeyUp(32,0)", "Click"}
                          << true;
  QTest::newRow("option") << 2
                          << QStringList{"KeyDown(32,0)", "KeyPress(32)", "KeyDown(32,0)", "KeyPress(32)",
                                         "KeyUp(32,0)", "Click"}
                          << true;
}

void TestBotaoInteraction::spaceBar() {
  QFETCH(int, mode);
  QFETCH(QStringList, events);
  QFETCH(bool, valueAfter);
  b_->setMode(mode);
  // Clearing both records leaves only what the Space key causes.
  painting_->calls.clear();
  log_->Take();
  SendKey(b_, QEvent::KeyPress, Qt::Key_Space, " ");
  // Held down: pressed look (both flags while painting), the hover flag not kept.
  QCOMPARE(painting_->calls, QStringList{"RepaintButton"});
  // Masked with 6, the painted look shows both flags while the key is held, yet the button's own
  // flags keep only Pressed.
  QCOMPARE(painting_->lastLook.stateFlags & 6, 6);
  QCOMPARE(int(b_->StateFlags()), int(BotaoXP2::Pressed));
  QVERIFY(b_->LeftButtonDown());
  // Key repeat: the window system repeats the key-down only.
  SendKey(b_, QEvent::KeyRelease, Qt::Key_Space, " ", true);
  SendKey(b_, QEvent::KeyPress, Qt::Key_Space, " ", true);
  // The repeat raises events but causes no second repaint, because the pressed look is already
  // shown.
  QCOMPARE(painting_->calls.size(), 1);
  SendKey(b_, QEvent::KeyRelease, Qt::Key_Space, " ");
  QCOMPARE(log_->Take(), events);
  QCOMPARE(b_->Value(), valueAfter);
  // After the release every state flag is clear and LastButton reads 1, as it does after a left
  // click.
  QCOMPARE(int(b_->StateFlags()), 0);
  QVERIFY(!b_->LeftButtonDown());
  QCOMPARE(int(b_->LastButton()), 1);
}

void TestBotaoInteraction::typedKeys() {
  b_->setFocus();
  // KeyPress reports the typed text's character code: 97 for a plain A and 65 with Shift. KeyDown
  // and KeyUp report the key code, with the Shift state as the second number.
  QTest::keyClick(b_, Qt::Key_A);
  QTest::keyClick(b_, Qt::Key_Return);
  SendKey(b_, QEvent::KeyPress, Qt::Key_Shift, QString());  // Qt adds Shift to its own press
  SendKey(b_, QEvent::KeyPress, Qt::Key_A, "A", false, Qt::ShiftModifier);
  SendKey(b_, QEvent::KeyRelease, Qt::Key_A, "A", false, Qt::ShiftModifier);
  SendKey(b_, QEvent::KeyRelease, Qt::Key_Shift, QString());
  // Shift raises KeyDown but never KeyUp.
  QCOMPARE(log_->Take(), (QStringList{"KeyDown(65,0)", "KeyPress(97)", "KeyUp(65,0)", "KeyDown(13,0)", "KeyPress(13)",
                                      "KeyUp(13,0)", "KeyDown(16,1)", "KeyDown(65,1)", "KeyPress(65)", "KeyUp(65,1)"}));
}

void TestBotaoInteraction::arrowsArePostedToContainer_data() {
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<quint32>("virtualKey");
  QTest::addColumn<quint32>("scanCode");
  // Each arrow must reach the container with the native virtual key and scan code of its row.
  QTest::newRow("Left") << Qt::Key_Left << 37u << 0x4Bu;
  QTest::newRow("Up") << Qt::Key_Up << 38u << 0x48u;
  QTest::newRow("Right") << Qt::Key_Right << 39u << 0x4Du;
  QTest::newRow("Down") << Qt::Key_Down << 40u << 0x50u;
}

void TestBotaoInteraction::arrowsArePostedToContainer() {
  QFETCH(Qt::Key, key);
  QFETCH(quint32, virtualKey);
  QFETCH(quint32, scanCode);
  // Both the press and the release go to the button, yet the container gets a single key with a
  // count of 1, so only the press is reposted.
  SendKey(b_, QEvent::KeyPress, key, QString());
  SendKey(b_, QEvent::KeyRelease, key, QString());
  // The repost is queued; sendPostedEvents delivers it before the checks run.
  QCoreApplication::sendPostedEvents();
  QVERIFY(log_->Take().isEmpty());  // arrows raise neither KeyDown nor KeyUp
  QCOMPARE(container_->keys.size(), 1);
  QCOMPARE(container_->keys[0].key, int(key));
  QCOMPARE(container_->keys[0].virtualKey, virtualKey);
  QCOMPARE(container_->keys[0].scanCode, scanCode);
  QCOMPARE(container_->keys[0].count, 1);
}

void TestBotaoInteraction::arrowKeyUpSelectsOptionButton_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("value");
  QTest::addColumn<QStringList>("events");
  // Releasing an arrow selects an unselected option and raises Click. Selected options, toggles
  // and push buttons raise nothing and keep their value.
  QTest::newRow("unselected option") << 2 << false << QStringList{"Click"};
  QTest::newRow("selected option") << 2 << true << QStringList{};
  QTest::newRow("toggle") << 1 << false << QStringList{};
  QTest::newRow("push") << 0 << false << QStringList{};
}

void TestBotaoInteraction::arrowKeyUpSelectsOptionButton() {
  QFETCH(int, mode);
  QFETCH(bool, value);
  QFETCH(QStringList, events);
  b_->setMode(mode);
  b_->setValue(value);
  log_->Take();
  // The focus arrived through an arrow key: only its release reaches this button.
  SendKey(b_, QEvent::KeyRelease, Qt::Key_Down, QString());
  QCOMPARE(log_->Take(), events);
  QCOMPARE(b_->Value(), value || mode == 2);
}

void TestBotaoInteraction::hoverBeginsAndEndsWithTimer() {
  // This second log, unlike log_, also lists MouseMove events, as its expected lists show.
  EventLog moves(b_, true);
  QTest::mouseMove(b_, QPoint(50, 15));
  QCOMPARE(moves.Take(), (QStringList{"MouseOnButton(True)", "MouseMove(0)"}));
  QVERIFY(b_->HoverTimerOn());
  QVERIFY(b_->StateFlags() & BotaoXP2::Hover);
  QVERIFY(painting_->lastLook.hoverTimerOn);
  // The button tags itself with its own address and the timer id 237, the same pair that
  // timerProcedureIgnoresUnknownWindows puts on a stranger widget.
  QCOMPARE(b_->property("lv_ClassID").toULongLong(), ModuloBotaoXP2::AddressOf(b_));
  QCOMPARE(b_->property("lv_TimerID").toInt(), 237);
  // A move while the cursor is already over the button raises only MouseMove; MouseOnButton(True)
  // comes once per entry.
  QTest::mouseMove(b_, QPoint(60, 16));
  QCOMPARE(moves.Take(), QStringList{"MouseMove(0)"});
  // Leaving needs no mouse event on the button: the next tick notices.
  QTest::mouseMove(&form_->window, QPoint(250, 100));
  QVERIFY(moves.Take().isEmpty());
  // QTRY waits up to a second for a tick of the hover timer to notice that the cursor has gone.
  QTRY_COMPARE_WITH_TIMEOUT(moves.events, QStringList{"MouseOnButton(False)"}, 1000);
  QVERIFY(!b_->HoverTimerOn());
  QVERIFY(!(b_->StateFlags() & BotaoXP2::Hover));
  QTest::qWait(120);  // the timer is stopped: nothing more
  QCOMPARE(moves.Take(), QStringList{"MouseOnButton(False)"});
}

void TestBotaoInteraction::leavingWhilePressedAndComingBack() {
  const QPoint inside(50, 15), outside(150, 80);
  QTest::mouseMove(b_, inside);
  QTest::mousePress(b_, Qt::LeftButton, {}, inside);
  QVERIFY(b_->LeftButtonDown());
  log_->Take();
  // Drag out: the cursor is over the container now, the mouse still captured.
  QCursor::setPos(b_->mapToGlobal(outside));
  QTest::mouseMove(b_, outside);
  QTRY_COMPARE_WITH_TIMEOUT(log_->events, QStringList{"MouseOnButton(False)"}, 1000);
  // Outside the button, LeftButtonDown reads false even though the mouse button is still held.
  QVERIFY(!b_->LeftButtonDown());
  QVERIFY(b_->StateFlags() & BotaoXP2::Pressed);  // but no pressed look: Hover is clear
  QCOMPARE(painting_->lastLook.stateFlags & 6, int(BotaoXP2::Pressed));
  log_->Take();
  // Drag back in: hover again, the left button still held, the pressed look returns.
  QCursor::setPos(b_->mapToGlobal(inside));
  QTest::mouseMove(b_, inside);
  // Coming back raises only MouseOnButton(True), with no MouseDown, because the button was never
  // released.
  QCOMPARE(log_->Take(), QStringList{"MouseOnButton(True)"});
  QVERIFY(b_->LeftButtonDown());
  QCOMPARE(painting_->lastLook.stateFlags & 6, 6);
  QTest::mouseRelease(b_, Qt::LeftButton, {}, inside);
  // Releasing inside after the round trip still gives a Click.
  QCOMPARE(log_->Take(), (QStringList{"MouseUp(1,0)", "Click"}));
}

void TestBotaoInteraction::hoverEndsOutsideOval() {
  // The oval's window region leaves out the corners, as the shape tests check.
  b_->setButtonShape(BotaoXP2::ShapeOval);
  QTest::mouseMove(b_, QPoint(50, 15));
  QCOMPARE(log_->Take(), QStringList{"MouseOnButton(True)"});
  // Inside the window's rectangle but outside its ellipse the cursor is over the container.
  QCursor::setPos(b_->mapToGlobal(QPoint(1, 1)));
  QTRY_COMPARE_WITH_TIMEOUT(log_->events, QStringList{"MouseOnButton(False)"}, 1000);
}

void TestBotaoInteraction::accessKey_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("value");
  QTest::addColumn<bool>("defaultLook");
  QTest::addColumn<bool>("click");
  QTest::addColumn<bool>("ownRepaint");
  // The click column says whether Alt+G clicks, and ownRepaint says whether a push button repaints
  // itself. A push button shown as default clicks without a repaint of its own.
  QTest::newRow("push button") << 0 << false << false << true << true;
  QTest::newRow("push button shown as default") << 0 << false << true << true << false;
  QTest::newRow("toggle button") << 1 << false << false << true << true;
  QTest::newRow("unselected option") << 2 << false << false << true << true;
  QTest::newRow("selected option") << 2 << true << false << false << true;
}

void TestBotaoInteraction::accessKey() {
  QFETCH(int, mode);
  QFETCH(bool, value);
  QFETCH(bool, defaultLook);
  QFETCH(bool, click);
  QFETCH(bool, ownRepaint);
  b_->setMode(mode);
  b_->setValue(value);
  // The host's ambient flag reaches the button only through AmbientChanged.
  form_->host.SetDisplayAsDefault(defaultLook);
  b_->AmbientChanged("DisplayAsDefault");
  painting_->calls.clear();
  QSignalSpy clicks(b_, &BotaoXP2::Click);
  // The key is sent to other_, which holds the focus, so the access key works without the button
  // being focused.
  QTest::keyClick(other_, Qt::Key_G, Qt::AltModifier);
  QCOMPARE(clicks.count(), int(click));
  // LastButton reads 1 even for a selected option that raised no Click.
  QCOMPARE(int(b_->LastButton()), 1);
  // A toggle or option button repaints through its Value in any case.
  if (mode == 0) QCOMPARE(painting_->calls.contains("RepaintButton"), ownRepaint);
  QTest::keyClick(other_, Qt::Key_X, Qt::AltModifier);  // not this button's key
  QCOMPARE(clicks.count(), int(click));
}

void TestBotaoInteraction::enterAndEscape_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<bool>("click");
  for (int mode : {0, 1, 2}) {
    // Each of the three keys clicks a push button only; toggle and option buttons stay silent.
    QTest::addRow("Enter, mode %d", mode) << mode << Qt::Key_Return << (mode == 0);
    QTest::addRow("keypad Enter, mode %d", mode) << mode << Qt::Key_Enter << (mode == 0);
    QTest::addRow("Esc, mode %d", mode) << mode << Qt::Key_Escape << (mode == 0);
  }
}

void TestBotaoInteraction::enterAndEscape() {
  QFETCH(int, mode);
  QFETCH(Qt::Key, key);
  QFETCH(bool, click);
  b_->setMode(mode);
  // With both flags set, the button answers Enter, keypad Enter and Esc typed into other_; once
  // both are cleared below, the same key raises nothing.
  b_->setDefault(true);
  b_->setCancel(true);
  painting_->calls.clear();
  log_->Take();
  QTest::keyClick(other_, key);
  QCOMPARE(log_->Take(), click ? QStringList{"Click"} : QStringList{});
  QVERIFY(painting_->calls.isEmpty());  // no repaint of its own
  // The value stays false in every mode, so Enter or Esc toggles or selects nothing.
  QCOMPARE(b_->Value(), false);
  b_->setDefault(false);
  b_->setCancel(false);
  QTest::keyClick(other_, key);
  QVERIFY(log_->Take().isEmpty());
}

void TestBotaoInteraction::disabledButtonRaisesNothing() {
  // Once the button is disabled, a mouse click, a hover move and the access key all leave the log
  // empty and the hover timer off.
  b_->setEnabled(false);
  QTest::mouseClick(b_, Qt::LeftButton, {}, QPoint(50, 15));
  QTest::mouseMove(b_, QPoint(50, 15));
  QTest::keyClick(other_, Qt::Key_G, Qt::AltModifier);
  QVERIFY(log_->Take().isEmpty());
  QVERIFY(!b_->HoverTimerOn());
}

void TestBotaoInteraction::disablingContainerRepaints() {
  container_->setEnabled(false);
  // Disabling the container repaints the button once with a disabled look, while the button's own
  // Enabled property stays true and no property change reaches the host.
  QCOMPARE(painting_->calls, QStringList{"RepaintButton"});
  QVERIFY(!painting_->lastLook.enabled);
  QVERIFY(form_->host.changed.isEmpty());  // the button's own property did not change
  QVERIFY(b_->Enabled());
  container_->setEnabled(true);
  QVERIFY(painting_->lastLook.enabled);
}

void TestBotaoInteraction::paintRequestEndsDelayAndPresentsSurface() {
  // While drawing is delayed, a caption change paints nothing.
  b_->DelayDrawing(true);
  b_->setCaption("Outro");
  QVERIFY(!painting_->calls.contains("RepaintButton"));
  // grab sends a paint request, which ends the delay and repaints before the surface is copied.
  const QImage shot = b_->grab().toImage();  // a paint request of the window system
  QVERIFY(!b_->DrawingDelayed());
  QVERIFY(painting_->calls.contains("RepaintButton"));
  QCOMPARE(shot.pixelColor(10, 10), QColor(Qt::gray));  // the surface, copied as it is
}

void TestBotaoInteraction::resizeRebuildsUnlessDelayed() {
  b_->resize(150, 40);
  // A resize rebuilds in this order: the region, a surface of the new size, the content layout,
  // then the repaint.
  QCOMPARE(painting_->calls, (QStringList{"BuildRegion", "CreateSurface", "LayoutContent", "RepaintButton"}));
  QCOMPARE(painting_->surface.size(), QSize(150, 40));
  QCOMPARE(painting_->lastLook.width, 150);
  // A resize while drawing is delayed is ignored and not redone when drawing resumes.
  b_->DelayDrawing(true);
  painting_->calls.clear();
  b_->resize(160, 40);
  QVERIFY(painting_->calls.isEmpty());
  // Resuming drawing only repaints; the surface keeps the 150 by 40 size it had before the delay.
  b_->DelayDrawing(false);
  QCOMPARE(painting_->calls, QStringList{"RepaintButton"});
  QCOMPARE(painting_->surface.size(), QSize(150, 40));
}

void TestBotaoInteraction::timerProcedureIgnoresUnknownWindows() {
  // The address of a button in its own form is checked to map back to that button while the button
  // is alive.
  quint64 address = 0;
  {
    Form other;
    BotaoXP2* gone = other.NewButton();
    address = ModuloBotaoXP2::AddressOf(gone);
    QCOMPARE(ModuloBotaoXP2::ButtonAt(address), gone);
  }
  // Once that form is destroyed, the address maps to no button.
  QCOMPARE(ModuloBotaoXP2::ButtonAt(address), nullptr);
  QWidget stranger;
  // The stranger carries the dead button's address and the timer id, so the timer procedure finds
  // the tags but no live button behind them.
  stranger.setProperty("lv_ClassID", QVariant::fromValue<qulonglong>(address));
  stranger.setProperty("lv_TimerID", 237);
  ModuloBotaoXP2::HoverTimerProc(&stranger, ModuloBotaoXP2::kTimerMessage, 237, 0);  // no button lives there
  // The form window has neither property. Neither call raises any event on b_.
  ModuloBotaoXP2::HoverTimerProc(&form_->window, ModuloBotaoXP2::kTimerMessage, 237, 0);  // no properties
  QVERIFY(log_->Take().isEmpty());
}

void TestBotaoInteraction::dragAndDropForwarded() {
  QList<int> states;
  QList<int> effects;
  int dropEffect = 0;
  connect(b_, &BotaoXP2::OLEDragOver, this,
          [&](QMimeData* data, int32_t& effect, int16_t&, int16_t&, float&, float&, int16_t& state) {
            states << state;
            effects << effect;
            // Setting the effect to 1 accepts the enter as a copy, which dropAction confirms.
            if (data && data->hasText()) effect = 1;  // the form takes text as a copy
          });
  connect(b_, &BotaoXP2::OLEDragDrop, this,
          [&](QMimeData*, int32_t& effect, int16_t&, int16_t&, float&, float&) {
            dropEffect = effect;
            effect = 0;  // and then refuses the drop
          });
  QVERIFY(!b_->acceptDrops());  // drops are taken only once the form asks for them
  b_->setOLEDropMode(1);
  QMimeData mime;
  mime.setText("texto");
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(b_, &enter);
  QVERIFY(enter.isAccepted());
  QCOMPARE(enter.dropAction(), Qt::CopyAction);
  QDragMoveEvent move(QPoint(12, 10), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(b_, &move);
  QDropEvent drop(QPointF(12, 10), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(b_, &drop);
  QVERIFY(!drop.isAccepted());
  QDragLeaveEvent leave;  // delivered straight: the application routes leaves only to its own drag target
  static_cast<QObject*>(b_)->event(&leave);
  // Enter, over and leave give the states 0, 2 and 1. The offered effect is 3 on enter and on
  // over, but 0 on leave.
  QCOMPARE(states, (QList<int>{0, 2, 1}));
  QCOMPARE(effects, (QList<int>{3, 3, 0}));
  // The drop handler saw the offered 3, and the 0 it wrote back left the drop event unaccepted.
  QCOMPARE(dropEffect, 3);
}

QTEST_MAIN(TestBotaoInteraction)
#include "tst_botao_interaction.moc"

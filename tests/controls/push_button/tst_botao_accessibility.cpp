// What assistive technology learns about BotaoXP2 through QAccessible.
#include <QtTest>

#include <QAccessible>

#include "AccessibleEvents.h"
#include "ButtonFixture.h"
#include "controls/push_button/BotaoXP2Accessible.h"

// Each slot builds its own Form and buttons, so no accessible state carries over from one test to
// the next.
class TestBotaoAccessibility : public QObject {
  Q_OBJECT
 private slots:
  void roleAndCheckableByMode_data();
  void roleAndCheckableByMode();
  void nameIsCaptionWithoutMarkers_data();
  void nameIsCaptionWithoutMarkers();
  void pressedStateWhileHeld();
  void pressActionClicks();
  void oneStateChangePerRealChange_data();
  void oneStateChangePerRealChange();
  void optionArrowsMoveFocusAndSelection_data();
  void optionArrowsMoveFocusAndSelection();
};

namespace {

// Each state change as "what=value" of what changed, the value as the object had it when
// the event was raised; several changes of one event joined by "+".
QStringList StateChanges(const AccessibleEventRecorder& recorder, const QObject* object) {
  QStringList out;
  // Only StateChanged events raised for this object count. Each event gives one string, even when
  // several flags changed in it together.
  for (const AccessibleEventRecord& e : recorder.Of(object, QAccessible::StateChanged)) {
    QStringList parts;
    if (e.changed.pressed) parts << QStringLiteral("pressed=%1").arg(int(e.state.pressed));
    if (e.changed.checked) parts << QStringLiteral("checked=%1").arg(int(e.state.checked));
    if (e.changed.checkable) parts << QStringLiteral("checkable=%1").arg(int(e.state.checkable));
    if (e.changed.disabled) parts << QStringLiteral("disabled=%1").arg(int(e.state.disabled));
    out << parts.join(u'+');
  }
  return out;
}

// Keyboard tests need the window active; otherwise Space or arrow keys sent to its window handle
// would not reach the focused button.
void ShowActive(QWidget& window) {
  window.show();
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
}

}  // namespace

void TestBotaoAccessibility::roleAndCheckableByMode_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("value");
  QTest::addColumn<QAccessible::Role>("role");
  QTest::addColumn<bool>("checkable");
  QTest::addColumn<bool>("checked");
  QTest::addColumn<QString>("action");
  // Push mode reads as a plain button with a press action. Toggle and option modes are checkable
  // and offer the toggle action instead, and their checked state follows the value.
  QTest::newRow("push") << 0 << false << QAccessible::Button << false << false << QAccessibleActionInterface::pressAction();
  QTest::newRow("toggle off") << 1 << false << QAccessible::CheckBox << true << false
                              << QAccessibleActionInterface::toggleAction();
  QTest::newRow("toggle on") << 1 << true << QAccessible::CheckBox << true << true
                             << QAccessibleActionInterface::toggleAction();
  QTest::newRow("option selected") << 2 << true << QAccessible::RadioButton << true << true
                                   << QAccessibleActionInterface::toggleAction();
}

void TestBotaoAccessibility::roleAndCheckableByMode() {
  QFETCH(int, mode);
  QFETCH(bool, value);
  QFETCH(QAccessible::Role, role);
  QFETCH(bool, checkable);
  QFETCH(bool, checked);
  QFETCH(QString, action);
  Form form;
  BotaoXP2* b = form.NewButton();
  b->setMode(mode);
  b->setValue(value);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
  QVERIFY(iface);
  QCOMPARE(iface->role(), role);
  QCOMPARE(bool(iface->state().checkable), checkable);
  QCOMPARE(bool(iface->state().checked), checked);
  QVERIFY(iface->actionInterface());
  QCOMPARE(iface->actionInterface()->actionNames(), QStringList{action});
  // Disabling marks the state disabled and withdraws every action, so an assistive tool is offered
  // nothing to invoke on a disabled button.
  b->setEnabled(false);
  QVERIFY(iface->state().disabled);
  QVERIFY(iface->actionInterface()->actionNames().isEmpty());
}

void TestBotaoAccessibility::nameIsCaptionWithoutMarkers_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("accelerator");
  // An ampersand marks the access key and is dropped from the name, which gives Alt plus that
  // letter. A doubled ampersand is one literal ampersand and sets no key. The "||" line break
  // reads as a space.
  QTest::newRow("marker") << "I&mportar" << "Importar" << "Alt+M";
  QTest::newRow("literal ampersand") << "P&&D" << "P&D" << "";
  QTest::newRow("line break") << "&Gravar||agora" << "Gravar agora" << "Alt+G";
  QTest::newRow("plain") << "Sair" << "Sair" << "";
}

void TestBotaoAccessibility::nameIsCaptionWithoutMarkers() {
  QFETCH(QString, caption);
  QFETCH(QString, name);
  QFETCH(QString, accelerator);
  Form form;
  BotaoXP2* b = form.NewButton();
  b->setCaption(caption);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
  QCOMPARE(iface->text(QAccessible::Name), name);
  QCOMPARE(iface->text(QAccessible::Accelerator), accelerator);
  b->setAccessibleName("Importar dados");  // a name the form sets wins
  QCOMPARE(iface->text(QAccessible::Name), QString("Importar dados"));
}

void TestBotaoAccessibility::pressedStateWhileHeld() {
  Form form;
  BotaoXP2* b = form.NewButton();
  form.window.show();
  // The test waits until the window is exposed so that the mouse events below reach a visible
  // widget.
  QVERIFY(QTest::qWaitForWindowExposed(&form.window));
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
  QVERIFY(!iface->state().pressed);
  // The pressed flag follows the held mouse button itself: it is set on the press and cleared on
  // the release, not only at the click.
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
  QVERIFY(iface->state().pressed);
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
  QVERIFY(!iface->state().pressed);
}

void TestBotaoAccessibility::pressActionClicks() {
  Form form;
  BotaoXP2* b = form.NewButton();
  b->setMode(1);
  QSignalSpy clicks(b, &BotaoXP2::Click);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
  // The toggle action is used on a toggle button that starts off, so once the click runs the
  // button should be on.
  iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  // Queued: the caller is answered before the click runs.
  QCOMPARE(clicks.count(), 0);
  // QTRY_COMPARE spins the event loop until the queued click has run.
  QTRY_COMPARE(clicks.count(), 1);
  QVERIFY(b->Value());
}

void TestBotaoAccessibility::oneStateChangePerRealChange_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("value");
  QTest::addColumn<bool>("bySpace");
  QTest::addColumn<QStringList>("changes");
  // Every row starts with pressed going to 1 and then back to 0. Only a real change of value adds
  // a checked entry after those two.
  const QStringList press{"pressed=1", "pressed=0"};
  QTest::newRow("push button, mouse") << 0 << false << false << press;
  QTest::newRow("push button, Space") << 0 << false << true << press;
  QTest::newRow("toggle on, mouse") << 1 << false << false << press + QStringList{"checked=1"};
  QTest::newRow("toggle off, Space") << 1 << true << true << press + QStringList{"checked=0"};
  QTest::newRow("option selected, mouse") << 2 << false << false << press + QStringList{"checked=1"};
  // Space on an option that is already selected leaves the value as it was, so no checked change
  // is reported.
  QTest::newRow("option already selected, Space") << 2 << true << true << press;
}

// As QPushButton and QCheckBox: a press and its release are told as changes of "pressed"
// alone; "checked" is told once per toggle, after the value changed, and never for a
// push button.
void TestBotaoAccessibility::oneStateChangePerRealChange() {
  QFETCH(int, mode);
  QFETCH(bool, value);
  QFETCH(bool, bySpace);
  QFETCH(QStringList, changes);
  Form form;
  BotaoXP2* b = form.NewButton();
  b->setMode(mode);
  if (mode == 2) {
    // A selected neighbour keeps the focus from selecting the button by itself.
    BotaoXP2* other = form.NewButton();
    // The neighbour is placed apart from b so that the click on b lands on b alone.
    other->setGeometry(150, 20, 100, 30);
    other->setMode(2);
    other->setValue(true);
  }
  b->setValue(value);
  ShowActive(form.window);
  b->setFocus();
  QTRY_VERIFY(b->hasFocus());
  // The recorder starts only after the focus has settled, so events raised while the focus arrived
  // are left out of the list.
  AccessibleEventRecorder recorder;
  // Events are recorded only while accessibility is active; this checks that it is active once the
  // recorder exists.
  QVERIFY(QAccessible::isActive());
  if (bySpace)
    QTest::keyClick(form.window.windowHandle(), Qt::Key_Space);
  else
    QTest::mouseClick(form.window.windowHandle(), Qt::LeftButton, {}, b->mapTo(&form.window, QPoint(10, 10)));
  // A push button keeps no value, an option ends selected, and a toggle flips the value it had.
  QCOMPARE(b->Value(), mode == 0 ? false : mode == 2 ? true : !value);
  QCOMPARE(StateChanges(recorder, b), changes);
}

void TestBotaoAccessibility::optionArrowsMoveFocusAndSelection_data() {
  QTest::addColumn<bool>("column");
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("to");
  // Three options stand in a row, or in a column 50 pixels apart. An arrow along the line moves
  // one step. An arrow off either end, or across the line, leaves the focus where it was.
  QTest::newRow("right to the next") << false << 0 << int(Qt::Key_Right) << 1;
  QTest::newRow("left to the one before") << false << 2 << int(Qt::Key_Left) << 1;
  QTest::newRow("left at the first stays") << false << 0 << int(Qt::Key_Left) << 0;
  QTest::newRow("right at the last stays") << false << 2 << int(Qt::Key_Right) << 2;
  QTest::newRow("down a column") << true << 0 << int(Qt::Key_Down) << 1;
  QTest::newRow("up a column") << true << 1 << int(Qt::Key_Up) << 0;
  QTest::newRow("right in a column stays") << true << 1 << int(Qt::Key_Right) << 1;
}

// As between radio buttons: the arrow posted to the container moves the focus to the
// neighbouring option button that way, which selects itself when the key is released.
void TestBotaoAccessibility::optionArrowsMoveFocusAndSelection() {
  QFETCH(bool, column);
  QFETCH(int, from);
  QFETCH(int, key);
  QFETCH(int, to);
  Form form;
  // The row ends at x = 350, so the window is made 400 wide to hold it.
  form.window.resize(400, 200);
  QList<BotaoXP2*> options;
  for (int i = 0; i < 3; ++i) {
    BotaoXP2* b = form.NewButton();
    b->setGeometry(column ? QRect(20, 10 + 50 * i, 100, 30) : QRect(10 + 120 * i, 20, 100, 30));
    b->setMode(2);
    options << b;
  }
  // The starting option is selected first, so the only selection change left to see is the one the
  // arrow causes.
  options[from]->setValue(true);
  ShowActive(form.window);
  options[from]->setFocus();
  QTRY_VERIFY(options[from]->hasFocus());

  QTest::keyPress(form.window.windowHandle(), Qt::Key(key));
  // The container answers the posted key from the event loop, before the key is released.
  QTRY_VERIFY(options[to]->hasFocus());
  // A short wait shows that the focus stays on the new option and is not moved again before the
  // release.
  QTest::qWait(20);
  QVERIFY(options[to]->hasFocus());
  QTest::keyRelease(form.window.windowHandle(), Qt::Key(key));
  // After the release only the option at index to is selected. A key that moved nothing leaves the
  // starting option selected.
  for (int i = 0; i < 3; ++i) QCOMPARE(options[i]->Value(), i == to);
}

QTEST_MAIN(TestBotaoAccessibility)
#include "tst_botao_accessibility.moc"

// Option groups of BotaoXP2: the buttons in mode 2 of one container window, kept in that
// window's properties "lv_OptCount" and "lv_Obj"1..N.
#include <QtTest>

#include "ButtonFixture.h"
#include "controls/push_button/ModuloBotaoXP2.h"

namespace {

// The group of a container as the list of its registered buttons, in position order.
QList<BotaoXP2*> Members(const QWidget* container) {
  QList<BotaoXP2*> out;
  const int n = container->property("lv_OptCount").toInt();
  for (int i = 1; i <= n; ++i)
    out << ModuloBotaoXP2::ButtonAt(container->property(QByteArray("lv_Obj") + QByteArray::number(i)).toULongLong());
  return out;
}

BotaoXP2* NewOption(Form& form, QWidget* container, bool value = false) {
  BotaoXP2* b = form.NewButton(container);
  b->setMode(BotaoXP2::ModeOption);
  if (value) b->setValue(true);
  return b;
}

host::PropertyBag OptionBag(bool value) {
  host::PropertyBag bag;
  bag.WriteProperty("Mode", 2);
  bag.WriteProperty("Value", value);
  bag.WriteProperty("cBack", host::kColorButtonFace);
  return bag;
}

}  // namespace

class TestBotaoOptionGroups : public QObject {
  Q_OBJECT
 private slots:
  void joiningInOrder();
  void clickSelectsAndDeselectsOthers();
  void valueFromCodeRaisesNoClick();
  void groupsOfTwoContainersStayApart();
  void loadingTwoSelectedLeavesTheLast();
  void leaving_data();
  void leaving();
  void destroyedButtonLeavesItsGroup();
  void destroyingContainerWithGroup();
  void focusSelectsWhenNoneSelected_data();
  void focusSelectsWhenNoneSelected();
  void damagedEntryEndsTheWalk();
};

void TestBotaoOptionGroups::joiningInOrder() {
  Form form;
  BotaoXP2* a = NewOption(form, &form.window);
  BotaoXP2* b = NewOption(form, &form.window);
  BotaoXP2* c = form.NewButton();
  c->setMode(1);  // not an option button: not in the group
  QCOMPARE(form.window.property("lv_OptCount").toInt(), 2);
  QCOMPARE(Members(&form.window), (QList<BotaoXP2*>{a, b}));
  QCOMPARE(form.window.property("lv_Obj1").toULongLong(), ModuloBotaoXP2::AddressOf(a));
  // Setting mode 2 again does not register the button twice.
  b->setMode(2);
  QCOMPARE(Members(&form.window), (QList<BotaoXP2*>{a, b}));
}

void TestBotaoOptionGroups::clickSelectsAndDeselectsOthers() {
  Form form;
  BotaoXP2* a = NewOption(form, &form.window, true);
  BotaoXP2* b = NewOption(form, &form.window);
  form.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form.window));
  EventLog logA(a), logB(b);
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(50, 15));
  QVERIFY(b->Value());
  QVERIFY(!a->Value());
  QVERIFY(logA.events.isEmpty());  // the deselected button raises nothing
  QVERIFY(logB.events.contains("Click"));
  // The selected one raises no Click when clicked again.
  logB.Take();
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(50, 15));
  QCOMPARE(logB.Take(), (QStringList{"MouseDown(1,0)", "MouseUp(1,0)"}));
}

void TestBotaoOptionGroups::valueFromCodeRaisesNoClick() {
  Form form;
  RecordingPainting* paintingA = nullptr;
  BotaoXP2* a = form.NewButton(nullptr, &paintingA);
  a->setMode(2);
  a->setValue(true);
  BotaoXP2* b = NewOption(form, &form.window);
  QSignalSpy clicksA(a, &BotaoXP2::Click), clicksB(b, &BotaoXP2::Click);
  form.Clear(paintingA);
  b->setValue(true);
  QVERIFY(!a->Value());
  QCOMPARE(clicksA.count() + clicksB.count(), 0);
  // The deselected member repaints and notifies through its own setter.
  QCOMPARE(paintingA->calls, QStringList{"RepaintButton"});
  QCOMPARE(form.host.changed, (QStringList{"Value", "Value"}));
}

void TestBotaoOptionGroups::groupsOfTwoContainersStayApart() {
  Form form;
  auto* pictureBox = new QWidget(&form.window);
  BotaoXP2* onForm1 = NewOption(form, &form.window, true);
  BotaoXP2* onForm2 = NewOption(form, &form.window);
  BotaoXP2* inBox1 = NewOption(form, pictureBox, true);
  BotaoXP2* inBox2 = NewOption(form, pictureBox);
  QCOMPARE(Members(&form.window), (QList<BotaoXP2*>{onForm1, onForm2}));
  QCOMPARE(Members(pictureBox), (QList<BotaoXP2*>{inBox1, inBox2}));
  onForm2->setValue(true);
  QVERIFY(!onForm1->Value());
  QVERIFY(inBox1->Value());  // the other group is untouched
  inBox2->setValue(true);
  QVERIFY(!inBox1->Value());
  QVERIFY(onForm2->Value());
}

void TestBotaoOptionGroups::loadingTwoSelectedLeavesTheLast() {
  Form form;
  BotaoXP2* first = form.LoadButton(OptionBag(true));
  BotaoXP2* second = form.LoadButton(OptionBag(true));
  BotaoXP2* third = form.LoadButton(OptionBag(false));
  QVERIFY(!first->Value());
  QVERIFY(second->Value());
  QVERIFY(!third->Value());
  QCOMPARE(Members(&form.window), (QList<BotaoXP2*>{first, second, third}));
}

// Leaving the group: a selected button deselects the others first; the remaining
// entries close up; the last member takes "lv_OptCount" with it.
void TestBotaoOptionGroups::leaving_data() {
  QTest::addColumn<int>("leaver");     // position 1..3 of the button that leaves
  QTest::addColumn<int>("selected");  // position of the selected button, 0 none
  QTest::addColumn<int>("newMode");
  QTest::addColumn<QList<int>>("remaining");  // positions of the old members, in order
  QTest::addColumn<QList<int>>("selectedAfter");
  QTest::newRow("first leaves, unselected, to push") << 1 << 0 << 0 << QList<int>{2, 3} << QList<int>{};
  QTest::newRow("middle leaves, to toggle") << 2 << 0 << 1 << QList<int>{1, 3} << QList<int>{};
  QTest::newRow("last leaves") << 3 << 1 << 0 << QList<int>{1, 2} << QList<int>{1};
  QTest::newRow("selected leaves to toggle") << 2 << 2 << 1 << QList<int>{1, 3} << QList<int>{2};
  QTest::newRow("selected leaves to push") << 1 << 1 << 0 << QList<int>{2, 3} << QList<int>{};
  QTest::newRow("unselected leaves, other kept") << 3 << 2 << 1 << QList<int>{1, 2} << QList<int>{2};
}

void TestBotaoOptionGroups::leaving() {
  QFETCH(int, leaver);
  QFETCH(int, selected);
  QFETCH(int, newMode);
  QFETCH(QList<int>, remaining);
  QFETCH(QList<int>, selectedAfter);
  Form form;
  QList<BotaoXP2*> buttons;
  for (int i = 1; i <= 3; ++i) buttons << NewOption(form, &form.window);
  if (selected) buttons[selected - 1]->setValue(true);
  buttons[leaver - 1]->setMode(newMode);

  QList<BotaoXP2*> expected;
  for (int position : remaining) expected << buttons[position - 1];
  QCOMPARE(Members(&form.window), expected);
  QVERIFY(!form.window.property("lv_Obj3").isValid());
  for (int i = 1; i <= 3; ++i) QCOMPARE(buttons[i - 1]->Value(), selectedAfter.contains(i));

  // The remaining members leave too; the last one takes the count with it.
  for (BotaoXP2* b : expected) b->setMode(0);
  QVERIFY(!form.window.property("lv_OptCount").isValid());
  QVERIFY(!form.window.property("lv_Obj1").isValid());
  QVERIFY(!form.window.property("lv_Obj2").isValid());
}

void TestBotaoOptionGroups::destroyedButtonLeavesItsGroup() {
  Form form;
  BotaoXP2* a = NewOption(form, &form.window);
  BotaoXP2* b = NewOption(form, &form.window, true);
  BotaoXP2* c = NewOption(form, &form.window);
  delete b;
  QCOMPARE(Members(&form.window), (QList<BotaoXP2*>{a, c}));
  QVERIFY(!form.window.property("lv_Obj3").isValid());
  // The group still works: selecting and querying never reach the destroyed button.
  c->setValue(true);
  QVERIFY(c->OptionToggle(2));
  delete a;
  delete c;
  QVERIFY(!form.window.property("lv_OptCount").isValid());
  QVERIFY(!form.window.property("lv_Obj1").isValid());
}

void TestBotaoOptionGroups::destroyingContainerWithGroup() {
  Form form;
  auto* pictureBox = new QWidget(&form.window);
  NewOption(form, pictureBox, true);
  NewOption(form, pictureBox);
  BotaoXP2* onForm = NewOption(form, &form.window);
  delete pictureBox;  // its buttons go with it
  QCOMPARE(Members(&form.window), QList<BotaoXP2*>{onForm});
  onForm->setValue(true);
  QVERIFY(onForm->Value());
}

void TestBotaoOptionGroups::focusSelectsWhenNoneSelected_data() {
  QTest::addColumn<bool>("otherSelected");
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("selects");
  QTest::newRow("option, none selected") << false << 2 << true;
  QTest::newRow("option, another selected") << true << 2 << false;
  QTest::newRow("toggle") << false << 1 << false;
  QTest::newRow("push") << false << 0 << false;
}

void TestBotaoOptionGroups::focusSelectsWhenNoneSelected() {
  QFETCH(bool, otherSelected);
  QFETCH(int, mode);
  QFETCH(bool, selects);
  Form form;
  auto* elsewhere = new QWidget(&form.window);
  elsewhere->setFocusPolicy(Qt::StrongFocus);
  BotaoXP2* other = NewOption(form, &form.window, otherSelected);
  other->setFocusPolicy(Qt::NoFocus);
  BotaoXP2* b = form.NewButton();
  b->setMode(mode);
  form.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form.window));
  form.window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form.window));
  elsewhere->setFocus();
  QSignalSpy clicks(b, &BotaoXP2::Click);
  b->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(b->hasFocus());
  QCOMPARE(b->Value(), selects);
  QCOMPARE(clicks.count(), int(selects));
  QCOMPARE(other->Value(), otherSelected);
}

void TestBotaoOptionGroups::damagedEntryEndsTheWalk() {
  Form form;
  BotaoXP2* a = NewOption(form, &form.window);
  BotaoXP2* b = NewOption(form, &form.window, true);
  // Another piece of code overwrites an entry with an address where no button lives.
  form.window.setProperty("lv_Obj1", QVariant::fromValue<qulonglong>(12345));
  QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Err in OptionToggle: "));
  QCOMPARE(a->OptionToggle(2), false);  // ends at the bad entry, before the selected one
  QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Err in OptionToggle: "));
  a->setValue(true);  // clearing stops at once: b stays selected, nothing crashes
  QVERIFY(b->Value());
  QVERIFY(a->Value());
}

QTEST_MAIN(TestBotaoOptionGroups)
#include "tst_botao_option_groups.moc"

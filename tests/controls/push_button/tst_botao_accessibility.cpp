// What assistive technology learns about BotaoXP2 through QAccessible.
#include <QtTest>

#include <QAccessible>

#include "ButtonFixture.h"
#include "controls/push_button/BotaoXP2Accessible.h"

class TestBotaoAccessibility : public QObject {
  Q_OBJECT
 private slots:
  void roleAndCheckableByMode_data();
  void roleAndCheckableByMode();
  void nameIsCaptionWithoutMarkers_data();
  void nameIsCaptionWithoutMarkers();
  void pressedStateWhileHeld();
  void pressActionClicks();
};

void TestBotaoAccessibility::roleAndCheckableByMode_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("value");
  QTest::addColumn<QAccessible::Role>("role");
  QTest::addColumn<bool>("checkable");
  QTest::addColumn<bool>("checked");
  QTest::addColumn<QString>("action");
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
  b->setEnabled(false);
  QVERIFY(iface->state().disabled);
  QVERIFY(iface->actionInterface()->actionNames().isEmpty());
}

void TestBotaoAccessibility::nameIsCaptionWithoutMarkers_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("accelerator");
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
  QVERIFY(QTest::qWaitForWindowExposed(&form.window));
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
  QVERIFY(!iface->state().pressed);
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
  iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  QCOMPARE(clicks.count(), 1);
  QVERIFY(b->Value());
}

QTEST_MAIN(TestBotaoAccessibility)
#include "tst_botao_accessibility.moc"

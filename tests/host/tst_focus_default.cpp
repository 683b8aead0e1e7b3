// The form's default-button rule when it has no default button: the button with the keyboard
// focus, and only that one, is shown as the default; Enter and keypad Enter click it through
// the key events of the window, Space still works, and a designed form is left alone.
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "controls/push_button/BotaoXP2.h"
#include "host/FocusDefault.h"

namespace {

// A running form with a text box and two buttons, each served by its own site.
struct Form {
  explicit Form(bool running = true) {
    host.SetUserMode(running);
    focusDefault = new host::FocusDefault(host, &window);
    box = new QLineEdit(&window);
    box->setGeometry(10, 10, 100, 22);
    for (int i = 0; i < 2; ++i) {
      host::ControlSite* site = focusDefault->NewSite();
      auto* b = new BotaoXP2(site, &window);
      b->InitNewInstance();
      b->setCaption(i == 0 ? QStringLiteral("&Um") : QStringLiteral("&Dois"));
      b->setGeometry(10 + 110 * i, 50, 100, 26);
      focusDefault->AddButton(b, site, [b](const QString& name) { b->AmbientChanged(name); },
                              [b] { b->HandleAccessKey(13); });
      buttons[i] = b;
    }
    window.resize(240, 100);
    window.show();
    window.activateWindow();
  }
  bool Default(int i) const { return buttons[i]->StateFlags() & BotaoXP2::DefaultLook; }

  host::StandardHost host;
  QWidget window;
  host::FocusDefault* focusDefault = nullptr;
  QLineEdit* box = nullptr;
  BotaoXP2* buttons[2] = {};
};

}  // namespace

class TestFocusDefault : public QObject {
  Q_OBJECT
 private slots:
  void defaultLookFollowsTheFocus();
  void enterClicksTheFocusedButton_data();
  void enterClicksTheFocusedButton();
  void toggleButtonIgnoresEnter();
  void designedFormIsLeftAlone();
};

void TestFocusDefault::defaultLookFollowsTheFocus() {
  Form f;
  QVERIFY(QTest::qWaitForWindowActive(&f.window));
  f.box->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(f.box->hasFocus());
  QVERIFY(!f.Default(0) && !f.Default(1));
  f.buttons[0]->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(f.buttons[0]->hasFocus());
  QVERIFY(f.Default(0) && !f.Default(1));
  // Tab moves on through the real key route; the look goes with the focus.
  QTest::keyClick(f.window.windowHandle(), Qt::Key_Tab);
  QTRY_VERIFY(f.buttons[1]->hasFocus());
  QVERIFY(!f.Default(0) && f.Default(1));
  // A button that does not want the focus rectangle never shows the default look.
  f.buttons[0]->setShowFocusRect(false);
  f.buttons[0]->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(f.buttons[0]->hasFocus());
  QVERIFY(!f.Default(0) && !f.Default(1));
}

void TestFocusDefault::enterClicksTheFocusedButton_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<bool>("clicks");
  QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
  QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
}

void TestFocusDefault::enterClicksTheFocusedButton() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(bool, clicks);
  Form f;
  QVERIFY(QTest::qWaitForWindowActive(&f.window));
  QSignalSpy first(f.buttons[0], &BotaoXP2::Click), second(f.buttons[1], &BotaoXP2::Click);
  f.box->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(f.box->hasFocus());
  QTest::keyClick(f.window.windowHandle(), Qt::Key(key), modifiers);  // in the text box: nothing
  QCOMPARE(first.count() + second.count(), 0);
  f.buttons[1]->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(f.buttons[1]->hasFocus());
  QTest::keyClick(f.window.windowHandle(), Qt::Key(key), modifiers);
  QCOMPARE(second.count(), clicks ? 1 : 0);
  QCOMPARE(first.count(), 0);
  // Space clicks as before, on release.
  QTest::keyClick(f.window.windowHandle(), Qt::Key_Space);
  QCOMPARE(second.count(), clicks ? 2 : 1);
}

void TestFocusDefault::toggleButtonIgnoresEnter() {
  // Enter reaches a focused toggle button as the default button's key, which toggle and
  // option buttons do not answer.
  Form f;
  QVERIFY(QTest::qWaitForWindowActive(&f.window));
  f.buttons[0]->setMode(BotaoXP2::ModeCheck);
  QSignalSpy clicks(f.buttons[0], &BotaoXP2::Click);
  f.buttons[0]->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(f.buttons[0]->hasFocus());
  QVERIFY(f.Default(0));
  QTest::keyClick(f.window.windowHandle(), Qt::Key_Return);
  QCOMPARE(clicks.count(), 0);
  QVERIFY(!f.buttons[0]->Value());
}

void TestFocusDefault::designedFormIsLeftAlone() {
  Form f(false);
  QVERIFY(QTest::qWaitForWindowActive(&f.window));
  QSignalSpy clicks(f.buttons[0], &BotaoXP2::Click);
  f.buttons[0]->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(f.buttons[0]->hasFocus());
  QVERIFY(!f.Default(0));
  QTest::keyClick(f.window.windowHandle(), Qt::Key_Return);
  QCOMPARE(clicks.count(), 0);
}

QTEST_MAIN(TestFocusDefault)
#include "tst_focus_default.moc"

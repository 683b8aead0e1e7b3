/*
 * Checks that access keys registered for a widget reach it as Alt+letter, in the order pressed.
 * Registering again replaces the whole set, and an empty set clears it. `RecordingHost` notes the
 * calls made to it and also registers the keys. `KeyTarget` records each key it recognises through
 * `AccessKeyOfEvent` and consumes that event.
 */
#include <QtTest>
#include <QWidget>

#include "host/AccessKeys.h"
#include "host/ControlHost.h"

// A widget that notes the access keys it receives.
class KeyTarget : public QWidget {
 public:
  using QWidget::QWidget;
  // Holds the access keys received, one character each, in arrival order.
  QString pressed;

 protected:
  // A null character means the event carries no registered key, so the event goes to `QWidget`
  // unchanged.
  bool event(QEvent* e) override {
    const QChar c = host::AccessKeyOfEvent(this, e);
    if (!c.isNull()) {
      pressed += c;
      return true;
    }
    return QWidget::event(e);
  }
};

class TestAccessKeys : public QObject {
  Q_OBJECT
 private slots:
  void altKeyReachesWidget();
  void reRegisteringReplacesKeys();
  void recordingHostRecordsAndRegisters();
};

void TestAccessKeys::altKeyReachesWidget() {
  QWidget window;
  auto* target = new KeyTarget(&window);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  host::RegisterAccessKeys(target, "mg");
  QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
  QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
  // X is not registered, so it adds nothing and the result stays "gm".
  QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
  QCOMPARE(target->pressed, QString("gm"));
}

void TestAccessKeys::reRegisteringReplacesKeys() {
  QWidget window;
  auto* target = new KeyTarget(&window);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  host::RegisterAccessKeys(target, "m");
  host::RegisterAccessKeys(target, "G");
  // The upper-case "G" replaces "m" and is stored in lower case.
  QCOMPARE(host::RegisteredAccessKeys(target), QString("g"));
  QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
  QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
  QCOMPARE(target->pressed, QString("g"));
  // An empty string clears every key, so the last Alt+G is not recorded.
  host::RegisterAccessKeys(target, "");
  QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
  QCOMPARE(target->pressed, QString("g"));
}

void TestAccessKeys::recordingHostRecordsAndRegisters() {
  QWidget window;
  auto* target = new KeyTarget(&window);
  host::RecordingHost h;
  h.SetAccessKeys(target, "b");
  h.PropertyChanged("Caption");
  h.ShowMessage(target, "text", host::MessageIcon::Information, {});
  QCOMPARE(h.accessKeys, QStringList{"b"});
  QCOMPARE(h.changed, QStringList{"Caption"});
  QCOMPARE(h.messages.size(), 1);
  QCOMPARE(host::RegisteredAccessKeys(target), QString("b"));
}

QTEST_MAIN(TestAccessKeys)
#include "tst_access_keys.moc"

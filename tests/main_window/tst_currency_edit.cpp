/*
 * Drives the price box the way a user does: amounts are typed and taken when the focus leaves,
 * refused text is reported, and step keys or the wheel must leave the price alone. Before each
 * test, init builds a fresh window holding the box, set to 32000 ten-thousandths and focused, plus
 * a second line edit that takes the focus on Tab. Messages go to the scoped recorder instead of
 * the screen, so tests can count and read them. Keys are sent to the window handle, so they reach
 * whichever widget has the focus.
 */
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include "host/Messages.h"
#include "host/Twips.h"
#include "main_window/CurrencyEdit.h"

// The price box as a person uses it: keys typed into its window, the focus leaving it,
// the mouse wheel over it.
class TestCurrencyEdit : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();

  void typedAmounts_data();
  void typedAmounts();
  void refusedTextReportedOnce();
  void stepKeysAndWheelNeverChangeThePrice_data();
  void stepKeysAndWheelNeverChangeThePrice();

 private:
  void Type(const QString& text);
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Sending to the window handle instead of a widget means the key lands on the focused widget,
    // as real typing does.
    QTest::keyClick(window_->windowHandle(), key, modifiers);
  }

  std::unique_ptr<QWidget> window_;
  CurrencyEdit* box_ = nullptr;
  QLineEdit* other_ = nullptr;
  std::unique_ptr<host::ScopedRecordingMessages> messages_;
};

void TestCurrencyEdit::init() {
  messages_ = std::make_unique<host::ScopedRecordingMessages>();
  window_ = std::make_unique<QWidget>();
  box_ = new CurrencyEdit(window_.get());
  box_->setGeometry(twips::Rect(1800, 90, 1185, 315));  // as on the price page
  other_ = new QLineEdit(window_.get());
  other_->setGeometry(0, 40, 80, 20);
  window_->resize(200, 80);
  window_->show();
  window_->activateWindow();
  // Key clicks sent to the window handle reach nothing until the window is active, so later tests
  // depend on this wait.
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  box_->SetCurrencyValue(32000);  // R$3,20
  box_->setFocus();
  // The focus ends up in the inner editor, not in the box itself, and the focus checks rely on
  // that.
  QVERIFY(box_->Editor()->hasFocus());
}

void TestCurrencyEdit::cleanup() {
  window_.reset();
  messages_.reset();
}

// Replaces the box's text the way a person does: select all, then type.
void TestCurrencyEdit::Type(const QString& text) {
  Key(Qt::Key_A, Qt::ControlModifier);
  // Each character is sent as its Latin-1 value, so typed rows must hold only Latin-1 characters.
  for (QChar c : text) QTest::keyClick(window_->windowHandle(), c.toLatin1());
}

void TestCurrencyEdit::typedAmounts_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");    // after the focus leaves the box
  QTest::addColumn<qlonglong>("value");  // ten-thousandths
  QTest::addColumn<QString>("message");  // empty: accepted without a message
  // Values are in ten-thousandths: 12.50 times 10000 gives 125000.
  QTest::newRow("point") << "12.50" << "R$12,50" << 125000LL << "";
  QTest::newRow("comma") << "12,50" << "R$12,50" << 125000LL << "";
  QTest::newRow("one decimal") << "0.5" << "R$0,50" << 5000LL << "";
  QTest::newRow("grouped") << "1.250,00" << "R$1.250,00" << 12500000LL << "";
  QTest::newRow("sign typed too") << "R$7,10" << "R$7,10" << 71000LL << "";
  // 999999,99 times 10000 gives 9999999900, the largest accepted value; the row below, one unit
  // above the whole part, is refused.
  QTest::newRow("largest") << "999999,99" << "R$999.999,99" << 9999999900LL << "";
  QTest::newRow("two points kept, not taken")
      << "12.50.1" << "12.50.1" << 32000LL << "\"12.50.1\" não é um valor válido: há mais de um separador decimal.";
  QTest::newRow("ambiguous") << "1.500" << "1.500" << 32000LL << "\"1.500\" é ambíguo";
  QTest::newRow("negative") << "-3" << "-3" << 32000LL << "valores negativos não são aceitos";
  QTest::newRow("letters") << "12a" << "12a" << 32000LL << "\"12a\" não é um valor válido";
  QTest::newRow("too large") << "1000000" << "1000000" << 32000LL << "acima do maior valor aceito";
}

void TestCurrencyEdit::typedAmounts() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(qlonglong, value);
  QFETCH(QString, message);
  Type(typed);
  Key(Qt::Key_Tab);  // the focus moves on
  QVERIFY(other_->hasFocus());
  // Processes pending events, so anything the focus change posted has run before the checks.
  QTest::qWait(1);
  QCOMPARE(box_->Editor()->text(), shown);
  QCOMPARE(box_->CurrencyValue(), value);
  // An accepted amount always has a value; a refused one has none, even though the old value is
  // still held.
  QCOMPARE(box_->Amount().has_value(), message.isEmpty());
  if (message.isEmpty()) {
    QVERIFY(messages_->shown.isEmpty());
  } else {
    QCOMPARE(messages_->shown.size(), 1);
    QVERIFY2(messages_->shown[0].text.contains(message), qPrintable(messages_->shown[0].text));
    QCOMPARE(messages_->shown[0].icon, host::MessageIcon::Error);
  }
}

// Enter, then the focus leaving, report the same refused text once; a new text is new.
void TestCurrencyEdit::refusedTextReportedOnce() {
  Type("12.5,0");
  Key(Qt::Key_Return);
  QTest::qWait(1);
  QCOMPARE(messages_->shown.size(), 1);
  Key(Qt::Key_Tab);
  QTest::qWait(1);
  // The Tab after Enter sees the same refused text, so no second message is added.
  QCOMPARE(messages_->shown.size(), 1);
  box_->setFocus();
  Type("1.0.0");
  Key(Qt::Key_Return);
  QTest::qWait(1);
  QCOMPARE(messages_->shown.size(), 2);
  QVERIFY(messages_->shown[1].text.contains("\"1.0.0\""));
  // A caller that reports the refusal itself (a save) silences the box's own report.
  Type("9..9");
  QString error;
  // TakeAmount fails and puts the reason into error, and the later focus change then stays silent,
  // keeping the count at two.
  QVERIFY(!box_->TakeAmount(&error));
  QVERIFY(error.contains("\"9..9\""));
  Key(Qt::Key_Tab);
  QTest::qWait(1);
  QCOMPARE(messages_->shown.size(), 2);
}

void TestCurrencyEdit::stepKeysAndWheelNeverChangeThePrice_data() {
  // In wheel rows, the modifiers column holds the vertical angle delta; 120 is one notch.
  QTest::addColumn<int>("key");  // 0: three wheel notches
  QTest::addColumn<int>("modifiers");
  QTest::newRow("up") << int(Qt::Key_Up) << 0;
  QTest::newRow("down") << int(Qt::Key_Down) << 0;
  QTest::newRow("page up") << int(Qt::Key_PageUp) << 0;
  QTest::newRow("page down") << int(Qt::Key_PageDown) << 0;
  QTest::newRow("ctrl page up") << int(Qt::Key_PageUp) << int(Qt::ControlModifier);
  QTest::newRow("ctrl page down") << int(Qt::Key_PageDown) << int(Qt::ControlModifier);
  QTest::newRow("wheel up") << 0 << 120;
  QTest::newRow("wheel down") << 0 << -120;
}

void TestCurrencyEdit::stepKeysAndWheelNeverChangeThePrice() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  // Each row acts three times, so a step that was only small or partial would still show in the
  // final value.
  for (int i = 0; i < 3; ++i) {
    if (key) {
      Key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    } else {
      const QPointF at(box_->Editor()->rect().center());
      QWheelEvent wheel(at, box_->Editor()->mapToGlobal(at), QPoint(), QPoint(0, modifiers), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(box_->Editor(), &wheel);
    }
  }
  // Leaving the box commits whatever the keys or wheel left, so the checks below see the committed
  // result.
  Key(Qt::Key_Tab);
  QCOMPARE(box_->Editor()->text(), QString("R$3,20"));
  QCOMPARE(box_->CurrencyValue(), qint64(32000));
  QVERIFY(messages_->shown.isEmpty());
}

QTEST_MAIN(TestCurrencyEdit)
#include "tst_currency_edit.moc"

/*
 * Tests how ReadTypedAmount turns a typed amount into a count of ten-thousandths, and how it
 * refuses text. There are four checks: texts that must give exact counts, texts that must fail
 * with a given part of the message, and a check that each spelling an ambiguity message offers
 * reads back as the amount it names. The last check is that a long text is quoted in short. Each
 * check calls ReadTypedAmount with a fresh error string and reads only the optional result and
 * that string.
 */
#include <QtTest>

#include "catalogue/pricing/TypedAmount.h"

using catalogue::ReadTypedAmount;

// The reader of amounts typed in the price boxes and given to `cromavel prices`.
class TestTypedAmount : public QObject {
  Q_OBJECT
 private slots:
  void accepted_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qlonglong>("units");  // ten-thousandths
    // Each whole unit is 10000 units, so "40" gives 40 × 10000 = 400000.
    QTest::newRow("whole") << "40" << 400000LL;
    QTest::newRow("comma") << "12,50" << 125000LL;
    QTest::newRow("point means the same") << "12.50" << 125000LL;
    QTest::newRow("one decimal, comma") << "12,5" << 125000LL;
    QTest::newRow("one decimal, point") << "12.5" << 125000LL;
    QTest::newRow("spaces around") << "  3,20 " << 32000LL;
    QTest::newRow("zero") << "0" << 0LL;
    QTest::newRow("cents") << "0,05" << 500LL;
    QTest::newRow("leading zeros") << "0012,50" << 125000LL;
    // A point before three digits followed by a comma with cents is grouping, so this reads as
    // 1250.00, or 12500000 units.
    QTest::newRow("Brazilian grouping") << "1.250,00" << 12500000LL;
    QTest::newRow("grouping with the point last") << "1,250.00" << 12500000LL;
    // The largest amount, 999999.99, is 9999999900 units, which is beyond a 32-bit int; this is
    // why the column is qlonglong.
    QTest::newRow("two groups") << "999.999,99" << 9999999900LL;
    QTest::newRow("largest without grouping") << "999999.99" << 9999999900LL;
    QTest::newRow("four digits") << "1500" << 15000000LL;
    // Two digits after a single point are cents, while three are ambiguous (see "1.500" among the
    // refusals).
    QTest::newRow("point and two digits") << "1.50" << 15000LL;
  }
  void accepted() {
    QFETCH(QString, text);
    QFETCH(qlonglong, units);
    QString error;
    const auto amount = ReadTypedAmount(text, &error);
    QVERIFY2(amount, qPrintable(error));
    QCOMPARE(amount->units, units);
  }

  void refused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");  // a part of the message
    QTest::newRow("empty") << "" << "Nenhum valor foi informado.";
    QTest::newRow("blank") << "   " << "Nenhum valor foi informado.";
    // With two points and no comma, the text counts as having too many decimal separators, not as
    // grouping.
    QTest::newRow("two points") << "12.50.1" << "\"12.50.1\" não é um valor válido: há mais de um separador decimal.";
    QTest::newRow("comma then point") << "12.5,0" << "\"12.5,0\" não é um valor válido: a separação de milhares está errada.";
    QTest::newRow("point groups without decimals") << "1.0.0" << "\"1.0.0\" não é um valor válido: há mais de um";
    // Point grouping is accepted only when a comma and cents follow it.
    QTest::newRow("grouping alone") << "1.250.000"
                                    << "só é aceita com os centavos, como em 1.250.000,00";
    QTest::newRow("two commas") << "1,0,0" << "há mais de um separador decimal";
    QTest::newRow("bad group size") << "12.34,50" << "a separação de milhares está errada";
    QTest::newRow("three decimals with comma") << "1,500" << "use no máximo duas casas decimais";
    QTest::newRow("four decimals") << "0,0001" << "use no máximo duas casas decimais";
    QTest::newRow("grouped, three decimals") << "1,250.000" << "use no máximo duas casas decimais";
    QTest::newRow("negative") << "-3,20" << "\"-3,20\" não é um valor válido: valores negativos não são aceitos.";
    QTest::newRow("plus sign") << "+3" << "sinais não são aceitos";
    QTest::newRow("letters") << "doze" << "\"doze\" não é um valor válido: use apenas algarismos";
    QTest::newRow("currency sign") << "R$12,50" << "use apenas algarismos";
    QTest::newRow("exponent") << "1e3" << "use apenas algarismos";
    QTest::newRow("inner space") << "12 50" << "use apenas algarismos";
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٢") << "use apenas algarismos";
    QTest::newRow("no whole part") << ",50" << "escreva os reais antes dos centavos";
    QTest::newRow("no decimals after the comma") << "12," << "faltam os centavos depois de \",\"";
    QTest::newRow("just above the largest") << "1.000.000,00" << "\"1.000.000,00\" está acima do maior valor aceito, 999.999,99.";
    // "1000000" is 1000000.00, one cent above 999999.99.
    QTest::newRow("a cent above") << "1000000" << "está acima do maior valor aceito";
    // Forty nines must be refused as too large rather than overflow the count.
    QTest::newRow("huge") << QString(40, QChar('9')) << "está acima do maior valor aceito";
    QTest::newRow("ambiguous thousands") << "1.500"
        << "\"1.500\" é ambíguo: escreva \"1500\" para R$1.500,00 ou \"1,50\" para R$1,50.";
    QTest::newRow("ambiguous, no cents reading") << "1.234"
        << "\"1.234\" é ambíguo: escreva \"1234\" para R$1.234,00 ou use a vírgula antes dos centavos.";
    // In the quoted text, the byte 0x01 is written as the escape \x01, not as the raw byte.
    QTest::newRow("control bytes escaped") << "1\x01" "2" << "\"1\\x012\"";
    // Three decimals after a point, read as thousands or as cents, against the largest
    // amount: a reading above it is never offered, and no count overflows.
    QTest::newRow("ambiguous, both readings above the largest")
        << "1000000.500" << "\"1000000.500\" está acima do maior valor aceito, 999.999,99.";
    QTest::newRow("ambiguous, far above the largest")
        << "999999999999999.501" << "\"999999999999999.501\" está acima do maior valor aceito, 999.999,99.";
    // The thousands reading, 1000500, is above the largest amount, so only the cents reading
    // "1000,50" is offered. That reading drops only the trailing 0.
    QTest::newRow("ambiguous, thousands above the largest")
        << "1000.500"
        << "\"1000.500\" é ambíguo e, lido como milhares, passa do maior valor aceito, 999.999,99: escreva "
           "\"1000,50\" para R$1.000,50.";
    // The last digit is 5, so cutting to two decimals would change the amount and no cents
    // spelling is offered.
    QTest::newRow("ambiguous, thousands above the largest, no cents reading")
        << "1000.505"
        << "\"1000.505\" é ambíguo e, lido como milhares, passa do maior valor aceito, 999.999,99: use a vírgula "
           "antes dos centavos.";
    QTest::newRow("ambiguous, largest thousands reading")
        << "999.999" << "\"999.999\" é ambíguo: escreva \"999999\" para R$999.999,00 ou use a vírgula antes dos centavos.";
  }
  void refused() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QString error;
    const auto amount = ReadTypedAmount(text, &error);
    // If the text is wrongly accepted, the failure shows the units it gave.
    QVERIFY2(!amount, qPrintable(QString::number(amount ? amount->units : 0)));
    QVERIFY2(error.contains(message), qPrintable(error));
  }

  // Whatever an ambiguous text, each spelling the message offers reads as the amount it
  // is offered for, and that amount is one of the two the text could mean.
  void suggestionsMeanWhatTheTextCould_data() {
    QTest::addColumn<QString>("text");
    for (const char* text : {"1.500", "1.234", "0.500", "0.001", "999.999", "999999.990", "100000.000", "1000.500",
                             "1000000.500", "999999999999999.501", "0001.000"}) {
      QTest::newRow(text) << QString::fromLatin1(text);
    }
  }
  void suggestionsMeanWhatTheTextCould() {
    QFETCH(QString, text);
    QString error;
    QVERIFY(!ReadTypedAmount(text, &error));
    // Each text in the list has exactly one point. The two candidate spellings are built around
    // it: "1.500" gives "1500" as thousands and "1,50" as cents.
    const qsizetype point = text.indexOf(u'.');
    const QString thousands = text.left(point) + text.mid(point + 1);
    const QString cents = text.left(point) + u',' + text.mid(point + 1, 2);
    // Each match captures the quoted spelling and the R$ amount it is offered for, written with
    // point grouping and a comma before the cents.
    static const QRegularExpression offer(QStringLiteral("\"([^\"]*)\" para (R\\$\\d{1,3}(?:\\.\\d{3})*,\\d\\d)"));
    auto it = offer.globalMatch(error);
    // A message that offers no spelling must be the above-the-largest refusal.
    QVERIFY2(it.hasNext() || error.contains(QStringLiteral("999.999,99")), qPrintable(error));
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      const QString spelt = m.captured(1);
      // A cents spelling is allowed only when the dropped third decimal is 0. "0.001" may be
      // offered only "0001".
      QVERIFY2(spelt == thousands || (spelt == cents && text.endsWith(u'0')), qPrintable(error));
      QString why;
      const auto amount = ReadTypedAmount(spelt, &why);
      QVERIFY2(amount, qPrintable(error + u'\n' + why));
      // Reading the spelling back and formatting it with ToBrl must give exactly the amount the
      // message names.
      QCOMPARE(amount->ToBrl(), m.captured(2));
    }
  }

  // A long paste is quoted by its first 60 characters only.
  void longTextQuotedShort() {
    QString error;
    QVERIFY(!ReadTypedAmount(QString(5000, QChar('x')), &error));
    // The quote is 60 characters followed by the ellipsis U+2026, and the whole message stays
    // under 200 characters.
    QVERIFY2(error.startsWith(u'"' + QString(60, QChar('x')) + QChar(0x2026) + u'"'), qPrintable(error));
    QVERIFY(error.size() < 200);
  }
};

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestTypedAmount)
#include "tst_typed_amount.moc"

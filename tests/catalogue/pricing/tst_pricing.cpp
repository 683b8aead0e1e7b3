// The number and date rules of the import: price texts, two-decimal rounding, line
// factors, pt-BR numbers and dates, currency amounts.
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

#include "catalogue/pricing/BrLocale.h"
#include "catalogue/pricing/Currency.h"
#include "catalogue/pricing/Pricing.h"

using namespace catalogue;

// Registers std::optional<double> with Qt's meta-type system so the type can be carried in a
// QVariant.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {
// Wraps the array's bytes without copying, so the parsers see exactly size() bytes, embedded zeros
// included; the view is valid only while b lives.
std::string_view View(const QByteArray& b) { return {b.constData(), static_cast<size_t>(b.size())}; }
// A row that expects "no value" puts this in its expected column; the test then checks that the
// optional is empty instead of comparing numbers.
constexpr double kNone = -9999.25;  // marks "no value" in the tables below
}  // namespace

class TestPricing : public QObject {
  Q_OBJECT

 private slots:
  // ReadNumericPrefix reads as much of a leading number as it can. Blanks, tabs and line feeds are
  // skipped even inside the number, and D counts as an exponent mark like e. A comma, a second
  // point or text ends the number. Text with no number reads 0; only an overflow gives no value.
  void numericPrefix_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("blanks around") << QByteArray("  12.50 ") << 12.5;
    QTest::newRow("comma ends the number") << QByteArray("12,50") << 12.0;
    QTest::newRow("empty") << QByteArray("") << 0.0;
    QTest::newRow("no number") << QByteArray("abc") << 0.0;
    QTest::newRow("blanks inside") << QByteArray("1 2.5") << 12.5;
    QTest::newRow("tab and line feed inside") << QByteArray("\t7\n.05") << 7.05;
    QTest::newRow("sign") << QByteArray(" - 3.5") << -3.5;
    QTest::newRow("plus sign") << QByteArray("+4") << 4.0;
    QTest::newRow("exponent") << QByteArray("1e3") << 1000.0;
    QTest::newRow("D exponent") << QByteArray("1D2") << 100.0;
    QTest::newRow("exponent without digits") << QByteArray("12e+") << 12.0;
    QTest::newRow("leading point") << QByteArray(".5") << 0.5;
    QTest::newRow("second point stops") << QByteArray("1.2.3") << 1.2;
    QTest::newRow("text after") << QByteArray("20.00 xyz") << 20.0;
    QTest::newRow("underflow reads 0") << QByteArray("1e-999") << 0.0;
    QTest::newRow("overflow has no value") << QByteArray("9e999999") << kNone;
  }
  void numericPrefix() {
    QFETCH(QByteArray, text);
    QFETCH(double, expected);
    const auto value = ReadNumericPrefix(View(text));
    if (expected == kNone) {
      QVERIFY(!value.has_value());
    } else {
      QVERIFY(value.has_value());
      QCOMPARE(*value, expected);
    }
  }

  // Each product here is expected to round as its decimal value would: 0.9 x 2.675 is 2.4075, so
  // it goes to 2.41, and 1.005 goes to 1.01.
  void roundPrice_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("0.9 x 7.05") << 0.9 * 7.05 << 6.35;
    QTest::newRow("0.9 x 2.675") << 0.9 * 2.675 << 2.41;
    QTest::newRow("0.9 x 12.5") << 0.9 * 12.5 << 11.25;
    QTest::newRow("1.005 as 15 digits") << 1.005 << 1.01;
    QTest::newRow("half away from zero") << 0.125 << 0.13;
    QTest::newRow("negative half") << -0.125 << -0.13;
    QTest::newRow("tiny") << 0.004999 << 0.0;
    QTest::newRow("half a cent") << 0.005 << 0.01;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("large") << 123456789012.345 << 123456789012.35;
    QTest::newRow("beyond cents") << 1e20 << 1e20;
    // 1.15f is 1.14999997..., so the product is 114.999997...; cut to 15 significant digits and
    // rounded at the cents, it reads 115.
    QTest::newRow("float factor 1.15") << double(1.15f) * 100.0 << 115.0;
  }
  void roundPrice() {
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(RoundPrice(value), expected);
  }

  // The two-step rule written out on decimal text: 15 significant digits, then halves
  // away from zero at the second decimal. RoundPrice must agree on every value.
  static double ReferenceRound(double v) {
    // The magnitude is written with 15 significant digits. For 2.675 that is
    // "2.67500000000000e+00", so digits is "267500000000000" and point is 0 + 1 = 1.
    const QString e = QString::number(std::fabs(v), 'e', 14);  // d.dddddddddddddde+xx
    QString digits = e.left(1) + e.mid(2, 14);
    int point = e.mid(e.indexOf(u'e') + 1).toInt() + 1;  // digits before the decimal point
    // A magnitude below 0.1 gives a negative point. For 0.004999, point is -2, so two zeros are
    // prepended to give "004999..." with point 0; cents is "00" and the next digit is 4, so the
    // result is 0.
    if (point < 0) {
      digits.prepend(QString(-point, u'0'));
      point = 0;
    }
    while (digits.size() < point + 3) digits.append(u'0');
    // Takes the whole part and the two decimals as an integer. Rounding up on a fifth digit of 5
    // or more gives halves away from zero: 2.675 has "267" and then '5', so it becomes 268, which
    // is 2.68.
    qint64 cents = digits.left(point + 2).toLongLong();
    if (digits[point + 2] >= u'5') ++cents;
    // The sign is applied only after the magnitude is rounded, so -0.125 becomes -0.13.
    return (v < 0 ? -1 : 1) * (cents / 100.0);
  }

  void roundPriceAgreesWithDecimalRule() {
    // The fixed seed makes the 200000 draws the same on every run, so a failing value can be
    // reproduced.
    QRandomGenerator rng(7110);
    for (int i = 0; i < 200000; ++i) {
      // Export prices with up to four decimals, as the exports write them, times the
      // pricing factors, plus plain random doubles.
      const double price = rng.bounded(100000000) / std::pow(10.0, rng.bounded(5));
      // The factor runs from 0.00 to 2.99 in hundredths and is passed through float, as the
      // single-precision line factor is.
      const double factor = double(float(rng.bounded(300) / 100.0));
      // Each draw checks three values: the first pricing pass, the second pass on the rounded
      // base, and a plain random double below 1e6.
      for (const double v : {0.9 * price, factor * RoundPrice(0.9 * price), rng.generateDouble() * 1e6}) {
        if (RoundPrice(v) != ReferenceRound(v)) {
          // Prints 17 significant digits so that doubles which differ only in their last bits show
          // the difference.
          QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3")
                               .arg(v, 0, 'g', 17)
                               .arg(RoundPrice(v), 0, 'g', 17)
                               .arg(ReferenceRound(v), 0, 'g', 17)));
        }
      }
    }
  }

  // Worked case: 0.9 x 12.5 is 11.25. Then 11.25 x 1.2f (1.20000005) is 13.50000054, which rounds
  // to 13.5. For the price 10, 9 x 0.5 is 4.5.
  void prices() {
    // First pass R(0.9 x P), second pass R(F x R(0.9 x P)) with F in single precision.
    QCOMPARE(BasePrice(12.5), 11.25);
    QCOMPARE(FactorPrice(BasePrice(12.5), 1.2f), 13.5);
    QCOMPARE(FactorPrice(BasePrice(10), 0.5f), 4.5);
    QCOMPARE(BasePrice(0), 0.0);
    // The factor stays single precision: 1.3f is 1.29999995..., so 1.3 x 0.05 falls
    // below the half cent that the double 1.3 would reach.
    QCOMPARE(FactorPrice(0.05, 1.3f), 0.06);
  }

  // ParseLineFactor accepts a point or a comma as the decimal mark, with blanks around it. The
  // whole text must be one number. The result is a float, so it is compared with float-converted
  // doubles, and 1e39, being beyond the float range, gives no value.
  void lineFactor_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("point") << QByteArray("1.2  ") << double(1.2f);
    QTest::newRow("leading blank") << QByteArray(" 1.15") << double(1.15f);
    QTest::newRow("comma") << QByteArray("1,2") << double(1.2f);
    QTest::newRow("integer") << QByteArray("2") << 2.0;
    QTest::newRow("two points") << QByteArray("1.2.3") << kNone;
    QTest::newRow("letters") << QByteArray("abc") << kNone;
    QTest::newRow("empty") << QByteArray("") << kNone;
    QTest::newRow("too large for single") << QByteArray("1e39") << kNone;
  }
  void lineFactor() {
    QFETCH(QByteArray, text);
    QFETCH(double, expected);
    const auto value = ParseLineFactor(View(text));
    if (expected == kNone) {
      QVERIFY(!value.has_value());
    } else {
      QVERIFY(value.has_value());
      QCOMPARE(double(*value), expected);
    }
  }

  // In pt-BR a point groups digits and a comma marks the decimals, so "12.50" reads 1250. A second
  // comma, trailing text or a lone sign gives no value.
  void brNumber_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("grouping and decimals") << QByteArray("1.234,56") << 1234.56;
    QTest::newRow("point groups digits") << QByteArray("12.50") << 1250.0;
    QTest::newRow("comma") << QByteArray(" 12,5 ") << 12.5;
    QTest::newRow("negative") << QByteArray("-3") << -3.0;
    QTest::newRow("exponent") << QByteArray("1,5E2") << 150.0;
    QTest::newRow("two commas") << QByteArray("1,2,3") << kNone;
    QTest::newRow("text after") << QByteArray("12 x") << kNone;
    QTest::newRow("empty") << QByteArray("") << kNone;
    QTest::newRow("sign only") << QByteArray("-") << kNone;
  }
  void brNumber() {
    QFETCH(QByteArray, text);
    QFETCH(double, expected);
    const auto value = ParseBrNumber(View(text));
    if (expected == kNone) {
      QVERIFY(!value.has_value());
    } else {
      QVERIFY(value.has_value());
      QCOMPARE(*value, expected);
      // Formatting a value and parsing the text back must yield the same optional value.
      QCOMPARE(ParseBrNumber(FormatBrNumber(*value)), value);
    }
  }

  // A two-digit year from 00 to 29 means 20xx and one from 30 to 99 means 19xx. The two separators
  // must match, ISO order is also read, and an impossible calendar date gives no date.
  void brDate_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("dd/mm/yyyy") << QByteArray("15/03/2001") << QDate(2001, 3, 15);
    QTest::newRow("short with blanks") << QByteArray("1/2/01    ") << QDate(2001, 2, 1);
    QTest::newRow("dashes") << QByteArray("01-12-1999") << QDate(1999, 12, 1);
    QTest::newRow("points, year 99") << QByteArray("01.12.99") << QDate(1999, 12, 1);
    QTest::newRow("year 29") << QByteArray("01/01/29") << QDate(2029, 1, 1);
    QTest::newRow("year 30") << QByteArray("01/01/30") << QDate(1930, 1, 1);
    QTest::newRow("leap day") << QByteArray("29/02/2000") << QDate(2000, 2, 29);
    QTest::newRow("ISO") << QByteArray("2001-03-15") << QDate(2001, 3, 15);
    QTest::newRow("31 February") << QByteArray("31/02/2001") << QDate();
    QTest::newRow("not a leap year") << QByteArray("29/02/1900") << QDate();
    QTest::newRow("month 13") << QByteArray("15/13/2001") << QDate();
    QTest::newRow("day 0") << QByteArray("00/01/2001") << QDate();
    QTest::newRow("mixed separators") << QByteArray("15/03-2001") << QDate();
    QTest::newRow("blank slashes") << QByteArray("  /  /    ") << QDate();
    QTest::newRow("blank") << QByteArray("          ") << QDate();
    QTest::newRow("three-digit year") << QByteArray("01/01/200") << QDate();
    QTest::newRow("text") << QByteArray("ontem") << QDate();
  }
  void brDate() {
    QFETCH(QByteArray, text);
    QFETCH(QDate, expected);
    const auto value = ParseBrDate(View(text));
    // An empty optional becomes an invalid QDate, so both the valid and the rejected rows use the
    // same comparison.
    QCOMPARE(value ? value->ToQDate() : QDate(), expected);
  }

  // A unit is a ten-thousandth of a real, so 125000 is R$12,50. ToBrl rounds to cents with halves
  // up (123450, which is 12.345, shows as 12,35) and groups thousands with points.
  void currencyFormat_data() {
    QTest::addColumn<qlonglong>("units");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0LL << "R$0,00";
    QTest::newRow("cents") << 125000LL << "R$12,50";
    QTest::newRow("grouping") << 12345678900LL << "R$1.234.567,89";
    QTest::newRow("rounded half up") << 123450LL << "R$12,35";
    QTest::newRow("thousand") << 10000000LL << "R$1.000,00";
  }
  void currencyFormat() {
    QFETCH(qlonglong, units);
    QFETCH(QString, expected);
    QCOMPARE(Currency{units}.ToBrl(), expected);
  }

  // FromDouble keeps four decimals, so 0.1 + 0.2 (0.30000000000000004) becomes 3000 units. A value
  // too large for the units, such as 1e300, or a NaN gives no Currency.
  void currencyFromDouble() {
    QCOMPARE(Currency::FromDouble(12.3456)->units, 123456LL);
    QCOMPARE(Currency::FromDouble(0.1 + 0.2)->units, 3000LL);
    QVERIFY(!Currency::FromDouble(1e300));
    QVERIFY(!Currency::FromDouble(std::nan("")));
  }
};

QTEST_GUILESS_MAIN(TestPricing)
#include "tst_pricing.moc"

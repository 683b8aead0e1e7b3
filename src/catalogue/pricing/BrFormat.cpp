/*
 * Turns integer cents, counts and double percentages into pt-BR text without consulting the
 * locale. The report forms group thousands with "." through Grouped, while the cell forms skip
 * grouping. Percentages are first rounded to whole tenths by Tenths, so both sign and digits come
 * from that integer.
 */
#include "catalogue/pricing/BrFormat.h"

#include <cmath>

namespace catalogue {
namespace {

QString Grouped(std::uint64_t whole) {
  QString digits = QString::number(whole);
  // Inserts from the right every three digits and stops before position 0: "1234567" gets a dot at
  // 4, then at 1, giving "1.234.567".
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u'.');
  return digits;
}

// Tenths, halves away from zero.
std::int64_t Tenths(double percent) { return static_cast<std::int64_t>(std::llround(percent * 10.0)); }

QString TenthsText(std::int64_t tenths) {
  const std::uint64_t m = static_cast<std::uint64_t>(tenths < 0 ? -tenths : tenths);
  return QStringLiteral("%1,%2").arg(Grouped(m / 10)).arg(m % 10);
}

}  // namespace

QString FormatBrl(std::int64_t cents) {
  const std::uint64_t m = static_cast<std::uint64_t>(cents < 0 ? -cents : cents);
  return QStringLiteral("%1R$ %2,%3")
      .arg(cents < 0 ? QStringLiteral("-") : QString(), Grouped(m / 100))
      .arg(m % 100, 2, 10, QLatin1Char('0'));
}

QString FormatPercent(double percent) {
  // The sign is taken from the rounded tenths, so 0.04 gives "0,0 %" with no sign, and 12.46 gives
  // 125 tenths, "+12,5 %".
  const std::int64_t t = Tenths(percent);
  return (t > 0 ? QStringLiteral("+") : t < 0 ? QStringLiteral("-") : QString()) + TenthsText(t) + QStringLiteral(" %");
}

QString FormatCount(std::int64_t count) {
  return (count < 0 ? QStringLiteral("-") : QString()) +
         Grouped(static_cast<std::uint64_t>(count < 0 ? -count : count));
}

QString FormatCountOf(std::int64_t count, const char* one, const char* many) {
  // Only exactly 1 takes the singular; 0 and -1 take the plural.
  return FormatCount(count) + u' ' + QString::fromUtf8(count == 1 ? one : many);
}

QString CellAmount(std::int64_t cents) {
  const std::uint64_t m = static_cast<std::uint64_t>(cents < 0 ? -cents : cents);
  return QStringLiteral("%1%2,%3")
      .arg(cents < 0 ? QStringLiteral("-") : QString())
      .arg(m / 100)
      .arg(m % 100, 2, 10, QLatin1Char('0'));
}

QString CellPercent(double percent) {
  const std::int64_t t = Tenths(percent);
  const std::uint64_t m = static_cast<std::uint64_t>(t < 0 ? -t : t);
  return QStringLiteral("%1%2,%3").arg(t < 0 ? QStringLiteral("-") : QString()).arg(m / 10).arg(m % 10);
}

}  // namespace catalogue

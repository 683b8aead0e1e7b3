/*
 * Converts between a double and the ten-thousandths count, and renders that count as reais with
 * two decimals.
 */
#include "catalogue/pricing/Currency.h"

#include <cmath>

namespace catalogue {

std::optional<Currency> Currency::FromDouble(double value) {
  const double scaled = std::nearbyint(value * 10000.0);
  if (!std::isfinite(scaled) || std::fabs(scaled) > static_cast<double>(kMaxUnits)) return std::nullopt;
  return Currency{static_cast<std::int64_t>(scaled)};
}

QString Currency::ToBrl() const {
  // Two decimals, halves away from zero, as the currency box shows an amount.
  const bool negative = units < 0;
  const std::int64_t magnitude = negative ? -units : units;
  // Adding 50 rounds half away from zero on the magnitude before the sign is put back: 12350 units
  // (1.235) give 124 cents, "R$1,24".
  const std::int64_t cents = (magnitude + 50) / 100;
  QString whole = QString::number(cents / 100);
  for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u'.');
  return QStringLiteral("%1R$%2,%3")
      .arg(negative ? QStringLiteral("-") : QString())
      .arg(whole)
      .arg(cents % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace catalogue

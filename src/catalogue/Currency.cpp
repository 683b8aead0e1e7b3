#include "catalogue/Currency.h"

#include <cmath>

namespace catalogue {

std::optional<Currency> Currency::FromDouble(double value) {
  const double scaled = std::nearbyint(value * 10000.0);
  if (!std::isfinite(scaled) || std::fabs(scaled) > static_cast<double>(kMaxUnits)) return std::nullopt;
  return Currency{static_cast<std::int64_t>(scaled)};
}

std::optional<Currency> Currency::Parse(QStringView text) {
  const QStringView s = text.trimmed();
  if (s.isEmpty()) return std::nullopt;
  // With a comma, the comma is the decimal separator and points group digits; without
  // one, a single point is the decimal point and several points group digits.
  const qsizetype comma = s.indexOf(u',');
  qsizetype decimal = comma;
  if (comma < 0 && s.count(u'.') == 1) decimal = s.indexOf(u'.');
  std::int64_t whole = 0;
  int wholeDigits = 0;
  std::int64_t fraction = 0;
  int fractionDigits = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (i == decimal) continue;
    if (c == u'.') {
      if (decimal >= 0 && i > decimal) return std::nullopt;
      continue;  // digit grouping
    }
    if (!c.isDigit() || c.unicode() > '9') return std::nullopt;
    const int d = c.unicode() - '0';
    if (decimal >= 0 && i > decimal) {
      if (++fractionDigits > 4) return std::nullopt;
      fraction = fraction * 10 + d;
    } else {
      if (++wholeDigits > 12) return std::nullopt;
      whole = whole * 10 + d;
    }
  }
  if (wholeDigits + fractionDigits == 0) return std::nullopt;
  for (int i = fractionDigits; i < 4; ++i) fraction *= 10;
  const std::int64_t units = whole * 10000 + fraction;
  if (units > kMaxUnits) return std::nullopt;
  return Currency{units};
}

QString Currency::ToBrl() const {
  // Two decimals, halves away from zero, as the currency box shows an amount.
  const bool negative = units < 0;
  const std::int64_t magnitude = negative ? -units : units;
  const std::int64_t cents = (magnitude + 50) / 100;
  QString whole = QString::number(cents / 100);
  for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u'.');
  return QStringLiteral("%1R$%2,%3")
      .arg(negative ? QStringLiteral("-") : QString())
      .arg(whole)
      .arg(cents % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace catalogue

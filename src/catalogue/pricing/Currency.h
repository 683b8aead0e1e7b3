#pragma once
// A money amount exact to the ten-thousandth, kept as a 64-bit count of ten-thousandths
// (the packaging prices `Lata` and `Galao`).
#include <QString>
#include <cstdint>
#include <optional>

namespace catalogue {

struct Currency {
  std::int64_t units = 0;  // ten-thousandths

  // Amounts beyond this many units do not survive a trip through a double.
  static constexpr std::int64_t kMaxUnits = (std::int64_t{1} << 53) - 1;

  // Rounds to the ten-thousandth (halves to even); nothing outside the range.
  static std::optional<Currency> FromDouble(double value);
  double ToDouble() const { return static_cast<double>(units) / 10000.0; }

  // pt-BR display with two decimals and the currency sign, "R$1.234,50".
  QString ToBrl() const;

  bool operator==(const Currency&) const = default;
};

}  // namespace catalogue

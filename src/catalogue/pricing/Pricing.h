#pragma once
// The two number rules of a product's price: reading the export's price text, and the
// two-decimal rounding of each pricing step. Also the Nuvarel line factors.
#include <optional>
#include <string_view>

namespace catalogue {

// The leading number of a price text: blanks, tabs and line feeds anywhere are ignored;
// an optional sign, digits, "." as the only decimal point and an optional exponent are
// read up to the first other character (a comma included). A text without a leading
// number gives 0. Nothing when the number is too large for a double.
std::optional<double> ReadNumericPrefix(std::string_view text);

// True when ReadNumericPrefix reads the whole text: a number with nothing after it but
// blanks. A text of blanks alone is not a number.
bool IsWholeNumber(std::string_view text);

// Rounds to two decimals: the value is taken to 15 significant decimal digits first,
// then rounded with halves away from zero (0.9 x 7.05 gives 6.35, 0.9 x 2.675 gives 2.41).
double RoundPrice(double value);

// A line factor of "v_preco.txt" ("1.15", with blanks around it) as a single-precision
// number; nothing when the text is not a number.
std::optional<float> ParseLineFactor(std::string_view text);

// Base price of the first pass: R(0.9 x P).
inline double BasePrice(double exportPrice) { return RoundPrice(exportPrice * 0.9); }

// Price with a line factor: R(F x base), F in single precision.
inline double FactorPrice(double basePrice, float factor) {
  return RoundPrice(static_cast<double>(factor) * basePrice);
}

}  // namespace catalogue

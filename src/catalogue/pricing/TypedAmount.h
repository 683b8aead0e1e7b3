#pragma once
// The one reader of an amount of money typed by a person, shared by the window's price
// boxes and `cromavel prices`: "12,50" and "12.50" both mean twelve and a half, and
// anything that could be read two ways is refused rather than guessed.
#include <QString>
#include <QStringView>
#include <optional>

#include "catalogue/pricing/Currency.h"

namespace catalogue {

// The largest amount a person may type: R$999.999,99.
inline constexpr std::int64_t kMaxTypedUnits = 9'999'999'900;

// Reads `text` (spaces around it are ignored): digits, optionally followed by a decimal
// part of one or two digits after "," or "."; digits grouped by thousands ("1.250,00",
// "1,250.00") only together with a decimal part written with the other separator.
// Refused, with a Portuguese sentence that names the text in `error`: an empty text,
// signs, letters or other characters, two decimal separators, more than two decimals,
// amounts above 999.999,99, and a "." followed by exactly three digits and nothing else
// ("1.500": a thousand and five hundred, or one and a half?).
std::optional<Currency> ReadTypedAmount(QStringView text, QString* error = nullptr);

}  // namespace catalogue

#pragma once
// Amounts, percentages and counts written for a Brazilian reader of a report, whatever
// the machine's locale: "R$ 1.234,56", "+12,5 %", "1.234". Plain numbers for a
// spreadsheet cell without grouping: "1234,56", "12,5".
#include <QString>
#include <cstdint>

namespace catalogue {

QString FormatBrl(std::int64_t cents);
// One decimal, always with its sign unless zero.
QString FormatPercent(double percent);
QString FormatCount(std::int64_t count);
// "1 produto", "1.234 produtos": the count with the word that agrees with it.
QString FormatCountOf(std::int64_t count, const char* one, const char* many);

QString CellAmount(std::int64_t cents);
QString CellPercent(double percent);

}  // namespace catalogue

#pragma once
// Reading and writing numbers and dates the way a Brazilian Portuguese user types them
// ("1.234,56", "31/12/2001", "1/2/01"), whatever the machine's own locale is.
#include <QDate>
#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

// A number in pt-BR form: "," decimal separator, "." digit grouping (ignored), optional
// sign and exponent, blanks around it. Nothing else may follow. Nothing for a text that
// is not a number or does not fit a double.
std::optional<double> ParseBrNumber(std::string_view text);

// A calendar date as three numbers; cheaper than QDate where millions are checked.
struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
  QDate ToQDate() const { return QDate(year, month, day); }
  // "YYYY-MM-DD" into `out` (10 characters, no terminator).
  void ToIso(char out[10]) const;
};

// A date typed day, month, year with the same separator ("/", "-" or ".") twice, blanks
// around it; a two-digit year means 2000..2029 for 00..29 and 1930..1999 for 30..99.
// Also accepts the ISO form YYYY-MM-DD. Nothing for an impossible day such as 31/02/2001.
std::optional<CivilDate> ParseBrDate(std::string_view text);

// The shortest pt-BR text that reads back as the same double ("11,25", "0", "1E+20").
std::string FormatBrNumber(double value);

}  // namespace catalogue

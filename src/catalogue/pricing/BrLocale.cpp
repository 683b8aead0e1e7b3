/*
 * Parses and formats pt-BR numbers and dates without consulting the locale. ParseBrNumber rewrites
 * its input into the plain form std::from_chars reads, dropping dots and turning the comma into a
 * point, and FormatBrNumber maps to_chars output back. ParseBrDate reads three digit runs with
 * ReadInt, picks ISO or day-first order from their widths and separator, then checks the calendar.
 */
#include "catalogue/pricing/BrLocale.h"

#include <charconv>
#include <cmath>

namespace catalogue {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1..maxDigits digits at `s`; -1 when there are none or too many.
int ReadInt(std::string_view& s, int maxDigits, int* count) {
  int value = 0;
  int n = 0;
  while (!s.empty() && IsDigit(s.front())) {
    // Checked before accumulating, so at most maxDigits digits enter value and it cannot overflow.
    if (++n > maxDigits) return -1;
    value = value * 10 + (s.front() - '0');
    s.remove_prefix(1);
  }
  *count = n;
  return n == 0 ? -1 : value;
}

}  // namespace

std::optional<double> ParseBrNumber(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  std::string plain;  // the same number in the form from_chars reads
  plain.reserve(s.size());
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    if (s.front() == '-') plain += '-';
    s.remove_prefix(1);
  }
  int digits = 0;
  // Dots in the integer part are dropped without checking group sizes, so "1.2.3" reads as 123.
  while (!s.empty() && (IsDigit(s.front()) || s.front() == '.')) {
    if (s.front() != '.') {
      plain += s.front();
      ++digits;
    }
    s.remove_prefix(1);
  }
  if (!s.empty() && s.front() == ',') {
    plain += '.';
    s.remove_prefix(1);
    while (!s.empty() && IsDigit(s.front())) {
      plain += s.front();
      ++digits;
      s.remove_prefix(1);
    }
  }
  // A bare sign, a lone "," or blank text has no digits and is refused here, before any exponent
  // is read.
  if (digits == 0) return std::nullopt;
  if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
    plain += 'e';
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
      plain += s.front();
      s.remove_prefix(1);
    }
    if (s.empty() || !IsDigit(s.front())) return std::nullopt;
    while (!s.empty() && IsDigit(s.front())) {
      plain += s.front();
      s.remove_prefix(1);
    }
  }
  if (!s.empty()) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // from_chars must consume all of plain; an out-of-range value sets ec, and a non-finite result
  // is refused too.
  if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

void CivilDate::ToIso(char out[10]) const {
  const int parts[3] = {year, month, day};
  const int widths[3] = {4, 2, 2};
  int pos = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) out[pos++] = '-';
    int v = parts[i];
    for (int w = widths[i] - 1; w >= 0; --w) {
      // Digits are written right to left, so each field is zero-padded to its width: month 3
      // becomes "03".
      out[pos + w] = static_cast<char>('0' + v % 10);
      v /= 10;
    }
    pos += widths[i];
  }
}

std::optional<CivilDate> ParseBrDate(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  int n1 = 0, n2 = 0, n3 = 0;
  const int a = ReadInt(s, 4, &n1);
  if (a < 0 || s.empty()) return std::nullopt;
  const char sep = s.front();
  if (sep != '/' && sep != '-' && sep != '.') return std::nullopt;
  s.remove_prefix(1);
  const int b = ReadInt(s, 2, &n2);
  if (b < 0 || s.empty() || s.front() != sep) return std::nullopt;
  s.remove_prefix(1);
  const int c = ReadInt(s, 4, &n3);
  if (c < 0 || !s.empty()) return std::nullopt;

  int day, month, year;
  // ISO needs a four-digit first field, "-" and a short last field: "2001-12-31" is year first,
  // while "12-03-2001" falls to day-first order.
  if (n1 == 4 && sep == '-' && n3 <= 2) {  // ISO: year first
    year = a;
    month = b;
    day = c;
  } else if (n1 <= 2 && (n3 == 2 || n3 == 4)) {
    day = a;
    month = b;
    // The pivot is 30: "1/2/01" gives 2001 and "1/2/45" gives 1945.
    year = n3 == 2 ? (c < 30 ? 2000 + c : 1900 + c) : c;
  } else {
    return std::nullopt;
  }
  // A year below 100 is refused, so "01/02/0050" fails although it has four digits.
  if (year < 100 || month < 1 || month > 12 || day < 1) return std::nullopt;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // February gets 29 days only in leap years: 29/02/1900 is refused, while 29/02/2000 is accepted.
  if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
  return CivilDate{year, month, day};
}

std::string FormatBrNumber(double value) {
  // Zero, including -0.0, returns "0" before to_chars runs, so "-0" never appears.
  if (value == 0) return "0";
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string out(buf, ec == std::errc() ? end : buf);
  for (char& ch : out) {
    if (ch == '.') ch = ',';
    if (ch == 'e') ch = 'E';
  }
  return out;
}

}  // namespace catalogue

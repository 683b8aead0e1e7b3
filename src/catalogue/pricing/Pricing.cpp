#include "catalogue/pricing/Pricing.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "catalogue/pricing/BrLocale.h"

namespace catalogue {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The common export form, blanks then a plain number then blanks or another character,
// read without copying; nothing when the text needs the full rule (blanks inside the
// number, a "+" sign, a "D" exponent, a number out of range).
std::optional<double> ReadPlainNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i == text.size()) return 0.0;
  const size_t first = i + (text[i] == '-' ? 1 : 0);
  if (first >= text.size() || !((text[first] >= '0' && text[first] <= '9') || text[first] == '.')) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (ec != std::errc()) return std::nullopt;
  for (const char* p = end; p < text.data() + text.size(); ++p) {
    if (IsBlank(*p)) continue;
    const char c = *p;
    if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == '+' || c == '-') {
      return std::nullopt;
    }
    break;
  }
  return value;
}

}  // namespace

std::optional<double> ReadNumericPrefix(std::string_view text) {
  if (const auto plain = ReadPlainNumber(text)) return plain;
  // Collect the number's characters in the form from_chars reads, skipping the blanks
  // that may sit anywhere inside it ("1 2.5" reads as 12.5).
  std::string plain;
  plain.reserve(text.size());
  size_t i = 0;
  auto next = [&]() -> char {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    return i < text.size() ? text[i] : '\0';
  };
  char c = next();
  if (c == '+' || c == '-') {
    if (c == '-') plain += '-';
    ++i;
    c = next();
  }
  int intDigits = 0;        // significant digits before the point
  int leadingFraction = 0;  // zeros right after the point, before any significant digit
  bool any = false;
  bool seenSignificant = false;
  for (; c >= '0' && c <= '9'; ++i, c = next()) {
    plain += c;
    any = true;
    if (c != '0' || seenSignificant) {
      seenSignificant = true;
      ++intDigits;
    }
  }
  if (c == '.') {
    plain += '.';
    ++i;
    for (c = next(); c >= '0' && c <= '9'; ++i, c = next()) {
      plain += c;
      any = true;
      if (!seenSignificant) {
        if (c == '0') {
          ++leadingFraction;
        } else {
          seenSignificant = true;
        }
      }
    }
  }
  if (!any) return 0.0;
  long exponent = 0;
  if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
    const size_t mark = i;
    std::string exp = "e";
    ++i;
    c = next();
    if (c == '+' || c == '-') {
      exp += c;
      ++i;
      c = next();
    }
    if (c >= '0' && c <= '9') {
      for (; c >= '0' && c <= '9'; ++i, c = next()) {
        exp += c;
        if (exponent < 100000) exponent = exponent * 10 + (c - '0');
      }
      if (exp[1] == '-') exponent = -exponent;
      plain += exp;
    } else {
      i = mark;  // "12e" or "12e+" is the number 12
    }
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (!seenSignificant) return 0.0;
    // Out of range either way: too small reads as 0, too large has no value.
    const long magnitude = (intDigits > 0 ? intDigits : -leadingFraction) + exponent;
    if (magnitude <= 0) return 0.0;
    return std::nullopt;
  }
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsWholeNumber(std::string_view text) {
  // The same grammar as the numeric-prefix rule, blanks skipped anywhere.
  size_t i = 0;
  auto next = [&]() -> char {
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i < text.size() ? text[i] : '\0';
  };
  auto digits = [&]() {
    int n = 0;
    for (char c = next(); c >= '0' && c <= '9'; c = next(), ++n) ++i;
    return n;
  };
  char c = next();
  if (c == '+' || c == '-') ++i;
  int count = digits();
  if (next() == '.') {
    ++i;
    count += digits();
  }
  if (count == 0) return false;
  c = next();
  if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
    ++i;
    c = next();
    if (c == '+' || c == '-') ++i;
    if (digits() == 0) return false;
  }
  return next() == '\0' && i >= text.size();
}

double RoundPrice(double value) {
  if (!std::isfinite(value) || value == 0) return value == 0 ? 0.0 : value;
  // Fast path: unless the value lies within the reach of the 15-digit step from a half
  // cent, both steps give the nearest cent of the plain value. Taking 15 digits moves
  // a value by at most 5e-14 of itself, far less than the margin allowed here.
  const double magnitude = std::fabs(value);
  if (magnitude < 1e12) {
    const double scaled = magnitude * 100.0;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) > scaled * 1e-12 + 1e-9) {
      const double cents = fraction > 0.5 ? whole + 1 : whole;
      if (cents == 0) return 0.0;
      return value < 0 ? -(cents / 100.0) : cents / 100.0;
    }
  }
  // 15 significant digits: d.dddddddddddddde[+-]x
  char buf[40];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  if (ec != std::errc()) return value;
  int digits[15];
  int n = 0;
  const char* p = buf;
  for (; p < end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits[n++] = *p - '0';
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  const bool negative = value < 0;

  // Digit i weighs 10^(exponent - i); the hundredths digit is number exponent + 2.
  const int last = exponent + 2;
  if (last >= 14) {
    // Fifteen digits reach no further than the hundredths: nothing to round.
    std::string text(buf, end);
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return negative ? -v : v;
  }
  std::int64_t cents = 0;
  for (int i = 0; i <= last; ++i) cents = cents * 10 + digits[i];
  const int next = last + 1;
  if (next >= 0 && next < 15 && digits[next] >= 5) ++cents;
  if (cents == 0) return 0.0;
  const double rounded = static_cast<double>(cents) / 100.0;
  return negative ? -rounded : rounded;
}

std::optional<float> ParseLineFactor(std::string_view text) {
  // The factor is written with "." as its decimal point; under the pt-BR rules "." would
  // group digits, so it becomes "," before the text is read as a number.
  std::string local(text);
  for (char& ch : local) {
    if (ch == '.') ch = ',';
  }
  const auto value = ParseBrNumber(local);
  if (!value || std::fabs(*value) > FLT_MAX) return std::nullopt;
  return static_cast<float>(*value);
}

}  // namespace catalogue

#include "catalogue/exports/QuotedValue.h"

namespace catalogue {
namespace {

void AppendEscape(QString& out, char16_t code, const char* prefix, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  out += QLatin1String(prefix);
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += QLatin1Char(kHex[(code >> shift) & 0xF]);
}

}  // namespace

QString QuotedValue(QStringView value) {
  qsizetype take = qMin(value.size(), kQuotedValueChars);
  // Never cut between the two halves of a character outside the basic plane.
  if (take < value.size() && take > 0 && value[take - 1].isHighSurrogate()) --take;
  QString out;
  out.reserve(take + 8);
  out += u'"';
  for (const QChar c : value.first(take)) {
    const char16_t u = c.unicode();
    if (u == u'\t') {
      out += QLatin1String("\\t");
    } else if (u == u'\n') {
      out += QLatin1String("\\n");
    } else if (u == u'\r') {
      out += QLatin1String("\\r");
    } else if (u < 0x20 || u == 0x7F) {
      AppendEscape(out, u, "\\x", 2);
    } else if (u >= 0x80 && u <= 0x9F) {
      // C1 controls too: a terminal takes U+009B as the start of an escape sequence.
      AppendEscape(out, u, "\\u", 4);
    } else {
      out += c;
    }
  }
  if (take < value.size()) out += QChar(0x2026);  // "…": the value goes on
  out += u'"';
  return out;
}

}  // namespace catalogue

#include "catalogue/exports/ShownValue.h"

#include <algorithm>

#include "host/core/Cp1252.h"

namespace catalogue {

bool IsControlByte(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

QString ShownValue(QStringView text, qsizetype maxChars) {
  auto plain = [](char16_t c) { return c >= 0x20 && !(c >= 0x7F && c < 0xA0) && c != u'\\'; };
  if ((maxChars < 0 || text.size() <= maxChars) &&
      std::all_of(text.begin(), text.end(), [&](QChar c) { return plain(c.unicode()); })) {
    return text.toString();
  }
  QString out;
  out.reserve(maxChars < 0 ? text.size() + 8 : qMin<qsizetype>(text.size(), maxChars) + 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    // An escape takes four characters, a backslash two; none is cut in half.
    const qsizetype width = plain(c) ? 1 : c == u'\\' ? 2 : 4;
    const bool last = i + 1 == text.size();
    if (maxChars >= 0 && out.size() + width + (last ? 0 : 1) > maxChars) {
      out += u'…';
      return out;
    }
    if (width == 1) {
      out += QChar(c);
    } else if (width == 2) {
      out += QLatin1String("\\\\");
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      out += QLatin1String("\\x");
      out += QLatin1Char(kHex[(c >> 4) & 0xF]);
      out += QLatin1Char(kHex[c & 0xF]);
    }
  }
  return out;
}

QString ShownCp1252(QByteArrayView bytes) {
  // Only as much of a long value is decoded as can be shown.
  return ShownValue(host::Cp1252::Decode(bytes.first(qMin<qsizetype>(bytes.size(), 4 * kShownValueChars))));
}

}  // namespace catalogue

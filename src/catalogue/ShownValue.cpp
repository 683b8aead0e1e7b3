#include "catalogue/ShownValue.h"

#include "host/core/Cp1252.h"

namespace catalogue {

bool IsControlByte(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

QString ShownValue(QStringView text, qsizetype maxChars) {
  QString out;
  out.reserve(maxChars < 0 ? text.size() + 8 : qMin<qsizetype>(text.size(), maxChars) + 8);
  qsizetype chars = 0;  // characters of `out`, an escape counting in full
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    QString piece;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      piece = QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, u'0');
    } else if (c == u'\\') {
      piece = QStringLiteral("\\\\");
    } else {
      piece = QString(QChar(c));
    }
    // Room for the piece and, unless it is the last one, for the "…" that may follow.
    const bool last = i + 1 == text.size();
    if (maxChars >= 0 && chars + piece.size() + (last ? 0 : 1) > maxChars) {
      out += u'…';
      return out;
    }
    out += piece;
    chars += piece.size();
  }
  return out;
}

QString ShownCp1252(QByteArrayView bytes) {
  // Only as much of a long value is decoded as can be shown.
  return ShownValue(host::Cp1252::Decode(bytes.first(qMin<qsizetype>(bytes.size(), 4 * kShownValueChars))));
}

}  // namespace catalogue

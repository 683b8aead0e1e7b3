/*
 * Turns export bytes and catalogue text into values fit to quote. NextSuspectByte finds candidate
 * bytes (0x00-0x1F, 0x7F, 0x80-0x9F), sixteen at a time under SSE2 and one at a time for the rest.
 * FirstControlByte then tests only those candidates against the exact code page 1252 list.
 * ShownValue escapes text under a character limit, and ShownCp1252 decodes a bounded prefix of
 * bytes before passing it on.
 */
#include "catalogue/exports/ShownValue.h"

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/core/Cp1252.h"

namespace catalogue {

// 0x81, 0x8D, 0x8F, 0x90 and 0x9D are the five bytes code page 1252 leaves undefined; the other
// bytes of 0x80-0x9F decode to printable characters and are not counted.
bool IsControlByte(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

namespace {
// 0x00-0x1F and 0x80-0x9F are the bytes without bits 5 and 6.
bool IsSuspect(unsigned char byte) { return (byte & 0x60) == 0 || byte == 0x7F; }
}  // namespace

qsizetype NextSuspectByte(QByteArrayView bytes, qsizetype from) {
  const char* const data = bytes.data();
  const qsizetype size = bytes.size();
  qsizetype i = std::max<qsizetype>(from, 0);
#if defined(__SSE2__)
  const __m128i bits56 = _mm_set1_epi8(0x60), del = _mm_set1_epi8(0x7F), zero = _mm_setzero_si128();
  for (; i + 16 <= size; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    // A lane is set where the byte masked with 0x60 is zero or the byte is 0x7F; movemask packs
    // one bit per lane, so its lowest set bit is the first candidate: a tab (0x09) at offset 3
    // alone gives mask 0b1000 and returns i + 3.
    const __m128i suspect = _mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(v, bits56), zero), _mm_cmpeq_epi8(v, del));
    if (const int mask = _mm_movemask_epi8(suspect)) return i + std::countr_zero(static_cast<unsigned>(mask));
  }
#endif
  // The tail, and every byte where there is no SSE2.
  for (; i < size; ++i) {
    if (IsSuspect(static_cast<unsigned char>(data[i]))) return i;
  }
  return size;
}

qsizetype FirstControlByte(QByteArrayView bytes) {
  // Each step resumes one past the last candidate, so printable candidates such as 0x80 are passed
  // over without scanning them again.
  for (qsizetype i = NextSuspectByte(bytes); i < bytes.size(); i = NextSuspectByte(bytes, i + 1)) {
    if (IsControlByte(static_cast<unsigned char>(bytes[i]))) return i;
  }
  return -1;
}

QString ShownValue(QStringView text, qsizetype maxChars) {
  auto plain = [](char16_t c) { return c >= 0x20 && !(c >= 0x7F && c < 0xA0) && c != u'\\'; };
  // Text within the limit with no control character and no backslash comes back unchanged, without
  // building a new string.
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
    // A character is written only if one slot is still left after it for the "…" that a later cut
    // needs; the last character needs none. With maxChars 5, "abcdef" gives "abcd…", because "e"
    // would need 4 + 1 + 1 = 6 slots.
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
      // Every character reaching here is below 0xA0, since all others are plain, so its low byte
      // in two hex digits is the whole code.
      out += QLatin1Char(kHex[(c >> 4) & 0xF]);
      out += QLatin1Char(kHex[c & 0xF]);
    }
  }
  return out;
}

// A value longer than the decoded prefix still decodes to more than kShownValueChars characters,
// so ShownValue still ends it with "…".
QString ShownCp1252(QByteArrayView bytes) {
  // Only as much of a long value is decoded as can be shown.
  return ShownValue(host::Cp1252::Decode(bytes.first(qMin<qsizetype>(bytes.size(), 4 * kShownValueChars))));
}

}  // namespace catalogue

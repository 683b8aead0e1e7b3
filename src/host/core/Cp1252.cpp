#include "host/core/Cp1252.h"

#include <QChar>
#include <array>
#include <cstdint>
#include <cstring>

namespace host::Cp1252 {
namespace {

// 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

// Returns the byte of a character, or -1 when the code page has none.
int ByteOf(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == c) return 0x80 + i;
  }
  return -1;
}

// Each byte's UTF-8 form: length in [0], bytes in [1..3]. Built at compile time so the
// per-byte path has no start-up check.
struct Utf8Table {
  std::array<std::array<char, 4>, 256> bytes{};
  constexpr Utf8Table() {
    for (int b = 0; b < 256; ++b) {
      const char16_t c = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
      auto& u = bytes[static_cast<size_t>(b)];
      if (c < 0x80) {
        u = {1, static_cast<char>(c), 0, 0};
      } else if (c < 0x800) {
        u = {2, static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0};
      } else {
        u = {3, static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
             static_cast<char>(0x80 | (c & 0x3F))};
      }
    }
  }
};
constexpr Utf8Table kUtf8;

std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> upper{};
  for (int b = 0; b < 256; ++b) {
    const char16_t c = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
    const int ub = ByteOf(QChar(c).toUpper().unicode());
    upper[static_cast<size_t>(b)] = static_cast<unsigned char>(ub >= 0 ? ub : b);
  }
  return upper;
}

}  // namespace

char16_t ToUnicode(unsigned char byte) {
  return (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80] : char16_t(byte);
}

QString Decode(QByteArrayView bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* d = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    d[i] = QChar(ToUnicode(static_cast<unsigned char>(bytes[i])));
  }
  return out;
}

void AppendUtf8(QByteArrayView bytes, std::string& out) {
  const auto& t = kUtf8.bytes;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  // Export fields are mostly plain ASCII: one test, eight bytes at a time, and one copy
  // for the whole field.
  std::uint64_t high = 0;
  qsizetype i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    high |= word;
  }
  for (; i < bytes.size(); ++i) high |= static_cast<unsigned char>(bytes[i]);
  if ((high & 0x8080808080808080ull) == 0) {
    out.append(bytes.data(), static_cast<size_t>(bytes.size()));
    return;
  }
  while (p < end) {
    // Runs of plain ASCII, by far the common case, are copied in one go.
    const auto* run = p;
    while (p < end && *p < 0x80) ++p;
    if (p > run) out.append(reinterpret_cast<const char*>(run), p - run);
    if (p < end) {
      const auto& u = t[*p++];
      out.append(u.data() + 1, static_cast<size_t>(u[0]));
    }
  }
}

QByteArray Encode(QStringView text, bool* lossless) {
  QByteArray out(text.size(), Qt::Uninitialized);
  bool all = true;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int b = ByteOf(text[i].unicode());
    if (b < 0) all = false;
    out[i] = static_cast<char>(b >= 0 ? b : '?');
  }
  if (lossless) *lossless = all;
  return out;
}

unsigned char ToUpper(unsigned char byte) {
  static const std::array<unsigned char, 256> upper = MakeUpperTable();
  return upper[byte];
}

}  // namespace host::Cp1252

#include "catalogue/changes/ProductKeys.h"

#include <sqlite3.h>

#include <QString>
#include <algorithm>

#include "host/core/Cp1252.h"

namespace catalogue {

// The code's bytes in one number; the type's byte, the line's bytes and the three lengths
// in the other, so that keys of different lengths never meet.
std::optional<PackedKey> Pack(QByteArrayView tipo, QByteArrayView linha, QByteArrayView codigo) {
  if (tipo.size() > 1 || linha.size() > 4 || codigo.size() > 8) return std::nullopt;
  PackedKey k;
  for (const char c : codigo) k.code = (k.code << 8) | static_cast<unsigned char>(c);
  std::uint64_t line = 0;
  for (const char c : linha) line = (line << 8) | static_cast<unsigned char>(c);
  const std::uint64_t type = tipo.isEmpty() ? 0 : static_cast<unsigned char>(tipo[0]);
  k.rest = type << 48 | line << 16 | static_cast<std::uint64_t>(tipo.size()) << 12 |
           static_cast<std::uint64_t>(linha.size()) << 8 | static_cast<std::uint64_t>(codigo.size());
  return k;
}

QByteArrayView ColumnUtf8(sqlite3_stmt* st, int column) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  return {t, t ? sqlite3_column_bytes(st, column) : 0};
}

std::optional<QByteArrayView> Cp1252(QByteArrayView utf8, QByteArray* buffer) {
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return utf8;
  const QString text = QString::fromUtf8(utf8);
  bool lossless = false;
  *buffer = host::Cp1252::Encode(text, &lossless);
  // Invalid UTF-8 was replaced on the way and equals no export's text.
  if (!lossless || text.contains(QChar::ReplacementCharacter)) return std::nullopt;
  return QByteArrayView(*buffer);
}

}  // namespace catalogue

#include "catalogue/store/CatalogueDigest.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>

#include "catalogue/store/Database.h"
#include "catalogue/store/Schema.h"
#include "host/core/Platform.h"

namespace catalogue {
namespace {

// Two independent 64-bit lanes over the stream of values; fast enough to run over a
// million products in a fraction of the time the engine takes to hand them out.
class Hasher {
 public:
  void Word(std::uint64_t w) {
    a_ = Rotl((a_ ^ (w * kP2)), 31) * kP1;
    b_ = Rotl(b_ + w * kP3, 27) * kP2 ^ a_;
    ++words_;
  }
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    Word(n);
    for (; n >= 8; n -= 8, p += 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      Word(w);
    }
    if (n) {
      std::uint64_t w = 0;
      std::memcpy(&w, p, n);
      Word(w);
    }
  }
  QByteArray Hex() const {
    const std::uint64_t lanes[2] = {Finish(a_ ^ words_), Finish(b_ + words_ * kP3)};
    return QByteArray(reinterpret_cast<const char*>(lanes), sizeof lanes).toHex();
  }

 private:
  static constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ULL;
  static constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4FULL;
  static constexpr std::uint64_t kP3 = 0x165667B19E3779F9ULL;
  static std::uint64_t Rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
  static std::uint64_t Finish(std::uint64_t h) {
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
  }
  std::uint64_t a_ = 0x243F6A8885A308D3ULL, b_ = 0x13198A2E03707344ULL, words_ = 0;
};

// Feeds the rows of one table; false (with the engine's code in `rc`) when it cannot be
// read. A missing table feeds nothing but its name.
bool HashTable(sqlite3* db, const char* schema, const QString& table, Hasher& h, int* rc) {
  const QByteArray name = table.toUtf8();
  h.Bytes(name.constData(), std::size_t(name.size()));
  const QByteArray exists = "SELECT 1 FROM " + QuoteIdentifier(QString::fromUtf8(schema)) +
                            ".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE";
  sqlite3_stmt* st = nullptr;
  *rc = sqlite3_prepare_v2(db, exists.constData(), -1, &st, nullptr);
  if (*rc != SQLITE_OK) return false;
  sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_STATIC);
  const bool present = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  if (!present) return true;
  const QByteArray select = "SELECT * FROM " + QuoteIdentifier(QString::fromUtf8(schema)) + '.' + QuoteIdentifier(table);
  *rc = PrepareInFileOrder(db, select.constData(), &st);
  if (*rc != SQLITE_OK) return false;
  const int columns = sqlite3_column_count(st);
  std::uint64_t rows = 0;
  while ((*rc = sqlite3_step(st)) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < columns; ++c) {
      const int type = sqlite3_column_type(st, c);
      switch (type) {
        case SQLITE_INTEGER:
          h.Word(std::uint64_t(sqlite3_column_int64(st, c)) ^ 0x1);
          break;
        case SQLITE_FLOAT: {
          const double v = sqlite3_column_double(st, c);
          std::uint64_t bits;
          std::memcpy(&bits, &v, 8);
          h.Word(bits ^ 0x2);
          break;
        }
        case SQLITE_TEXT:
          h.Bytes(sqlite3_column_text(st, c), std::size_t(sqlite3_column_bytes(st, c)));
          break;
        case SQLITE_BLOB:
          h.Word(0x4);
          h.Bytes(sqlite3_column_blob(st, c), std::size_t(sqlite3_column_bytes(st, c)));
          break;
        default:
          h.Word(0x5);
      }
    }
  }
  sqlite3_finalize(st);
  if (*rc != SQLITE_DONE) return false;
  *rc = SQLITE_OK;
  h.Word(rows);
  return true;
}

}  // namespace

QByteArray CatalogueDigest(sqlite3* db, const char* schema, QString* error) {
  Hasher h;
  int rc = SQLITE_OK;
  for (const QString& table : RefilledTables()) {
    if (!HashTable(db, schema, table, h, &rc)) {
      if (error) *error = DescribeSqliteError(rc, sqlite3_errmsg(db));
      return {};
    }
  }
  return h.Hex();
}

QByteArray CatalogueFileDigest(const QString& path, QString* error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(host::platform::SqliteFileName(path).constData(), &db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  QByteArray digest;
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    digest = CatalogueDigest(db, "main", error);
  } else if (error) {
    *error = DescribeSqliteError(rc, db ? sqlite3_errmsg(db) : nullptr);
  }
  sqlite3_close_v2(db);
  return digest;
}

}  // namespace catalogue

/*
 * Computes the catalogue digest by feeding a DigestHasher each refilled table's name, then every
 * value of its rows in file order, then its row count. CatalogueFileDigest opens the file
 * read-only and hands the connection to CatalogueDigest.
 */
#include "catalogue/store/CatalogueDigest.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>

#include "catalogue/store/Database.h"
#include "catalogue/store/DigestHasher.h"
#include "catalogue/store/Schema.h"
#include "host/core/Platform.h"

namespace catalogue {

// The case is chosen by the type stored in this row's value, not by the column's declared type.
// The integer 1 and the text "1" therefore reach different hasher calls. NULL goes to Null.
void DigestHasher::Value(sqlite3_stmt* st, int column) {
  switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER: Integer(sqlite3_column_int64(st, column)); break;
    case SQLITE_FLOAT: Real(sqlite3_column_double(st, column)); break;
    case SQLITE_TEXT: Text(sqlite3_column_text(st, column), std::size_t(sqlite3_column_bytes(st, column))); break;
    case SQLITE_BLOB: Blob(sqlite3_column_blob(st, column), std::size_t(sqlite3_column_bytes(st, column))); break;
    default: Null();
  }
}

namespace {

// Feeds the rows of one table; false (with the engine's code in `rc`) when it cannot be
// read. A missing table feeds nothing but its name.
bool HashTable(sqlite3* db, const char* schema, const QString& table, DigestHasher& h, int* rc) {
  const QByteArray name = table.toUtf8();
  h.Bytes(name.constData(), std::size_t(name.size()));
  const QByteArray exists = "SELECT 1 FROM " + QuoteIdentifier(QString::fromUtf8(schema)) +
                            ".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE";
  sqlite3_stmt* st = nullptr;
  *rc = sqlite3_prepare_v2(db, exists.constData(), -1, &st, nullptr);
  if (*rc != SQLITE_OK) return false;
  sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_STATIC);
  // A step that yields no row counts as a missing table, and the table then adds only its name.
  const bool present = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  if (!present) return true;
  const QByteArray select = "SELECT * FROM " + QuoteIdentifier(QString::fromUtf8(schema)) + '.' + QuoteIdentifier(table);
  *rc = PrepareInFileOrder(db, select.constData(), &st);
  if (*rc != SQLITE_OK) return false;
  const int columns = sqlite3_column_count(st);
  std::uint64_t rows = 0;
  // rc keeps the code of the last step, so after the loop it tells the end of the rows
  // (SQLITE_DONE) apart from a read error.
  while ((*rc = sqlite3_step(st)) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < columns; ++c) h.Value(st, c);
  }
  sqlite3_finalize(st);
  if (*rc != SQLITE_DONE) return false;
  *rc = SQLITE_OK;
  // The count follows the values: an empty table feeds its name and a count of 0.
  h.Word(rows);
  return true;
}

}  // namespace

QByteArray CatalogueDigest(sqlite3* db, const char* schema, QString* error) {
  DigestHasher h;
  int rc = SQLITE_OK;
  // The tables are fed in the order RefilledTables gives. The first one that cannot be read ends
  // the digest with an empty result and the engine's message.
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
    // A read waits up to 5000 ms for another connection's lock before it fails as busy.
    sqlite3_busy_timeout(db, 5000);
    digest = CatalogueDigest(db, "main", error);
  } else if (error) {
    *error = DescribeSqliteError(rc, db ? sqlite3_errmsg(db) : nullptr);
  }
  // Runs even when the open failed, since the open may still have returned a handle; closing a
  // null handle does nothing.
  sqlite3_close_v2(db);
  return digest;
}

}  // namespace catalogue

#pragma once
// The digest of a work file's refilled tables (CatalogueDigest.h) taken as their rows are
// written, on the thread that writes them, so that the swap need not read every row
// again. Each value enters it as the engine stores it and a read of the table gives it
// back: the column's affinity applied (a whole number in a REAL column reads as a real,
// an integer in a text column as its digits) and an unset field as NULL. Where that is
// not certain from the value bound alone (a text that may read as a number in a numeric
// column, a real in a text column, a default, minus zero), it stops vouching rather than
// guess. It only vouches for a digest when it saw every change the connection made: the
// tables present, empty, with row ids and without generated columns when it started, no
// trigger and no REPLACE rule in the database, a UTF-8 database, the tables written one
// after the other in the digest's order with growing row ids, and the connection's count
// of changed rows equal to the rows it saw. Otherwise Result() is empty and the caller
// reads the file.
#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "catalogue/store/DigestHasher.h"

struct sqlite3;

namespace catalogue {

struct FieldInfo;
struct RowCell;

// How a column stores a value bound to it: its affinity, and whether an unset field
// takes a default, or is the row id.
enum class StoredAs : std::uint8_t { Text, Numeric, Real, Blob, RowId, Defaulted = 0x80 };
StoredAs StoredAsOf(const FieldInfo& field);

class WrittenDigest {
 public:
  // Follows the writes to `tables` (in the digest's order) of `db` from now on.
  void Start(sqlite3* db, const QStringList& tables);
  // Stops following; Result() is empty from then on.
  void Stop() { spoiled_ = true; }
  bool Following() const { return !spoiled_ && db_; }

  // The position of `table` among the followed tables, -1 when it is not one of them
  // (or nothing is followed).
  int Follows(const QString& table) const;
  // A row just inserted into followed table `index` with row id `rowid`, from `cells`,
  // one per column, each column stored as `storedAs` says.
  void Row(int index, std::int64_t rowid, const RowCell* cells, const std::vector<StoredAs>& storedAs);

  // The digest of the followed tables as they stand, or empty when it cannot vouch for it.
  QByteArray Result() const;
  // The rows of each followed table (by its case-folded name) where it vouches for the
  // digest; empty otherwise.
  QHash<QString, qint64> Rows() const;

 private:
  void EnterTable(int index);

  sqlite3* db_ = nullptr;
  QStringList tables_;
  DigestHasher hash_;
  int current_ = -1;  // the table whose rows are being fed
  std::int64_t lastRowid_ = 0;
  std::uint64_t rowsInTable_ = 0;
  std::vector<std::uint64_t> rowsPerTable_;  // of the tables left behind
  std::uint64_t rowsSeen_ = 0;
  std::int64_t changesAtStart_ = 0;
  bool spoiled_ = true;
};

}  // namespace catalogue

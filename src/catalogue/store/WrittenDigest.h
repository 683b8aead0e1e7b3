#pragma once
// The digest of a work file's refilled tables (CatalogueDigest.h) taken as their rows are
// written, so that the swap need not read every row again. The rows come from the
// engine as it stored them (column affinity and defaults applied, RETURNING *), in the
// order they are written, on the thread that writes them. It only vouches for a digest
// when it saw every change the connection made: the tables present, empty and with row
// ids when it started, no trigger on them, written one after the other in the digest's
// order with growing row ids, and the connection's count of changed rows equal to the
// rows it saw. Otherwise Result() is empty and the caller reads the file.
#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "catalogue/store/DigestHasher.h"

struct sqlite3;
struct sqlite3_stmt;

namespace catalogue {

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
  // A row just inserted into followed table `index` with row id `rowid`; the current row
  // of `returning` holds its stored values, one column per column of the table, and
  // `realColumns` says which columns have REAL affinity.
  void Row(int index, std::int64_t rowid, sqlite3_stmt* returning, const std::vector<bool>& realColumns);
  // Something it cannot follow was written (the row's stored values could not be read).
  void Spoil() { spoiled_ = true; }

  // The digest of the followed tables as they stand, or empty when it cannot vouch for it.
  QByteArray Result();

 private:
  void EnterTable(int index);

  sqlite3* db_ = nullptr;
  QStringList tables_;
  DigestHasher hash_;
  int current_ = -1;  // the table whose rows are being fed
  std::int64_t lastRowid_ = 0;
  std::uint64_t rowsInTable_ = 0;
  std::uint64_t rowsSeen_ = 0;
  std::int64_t changesAtStart_ = 0;
  bool spoiled_ = true;
};

}  // namespace catalogue

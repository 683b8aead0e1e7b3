#include "catalogue/store/WrittenDigest.h"

#include <sqlite3.h>

#include "catalogue/store/Database.h"

namespace catalogue {
namespace {

// True when `table` is there, empty, keeps row ids and no trigger acts on its writes.
bool FollowableTable(sqlite3* db, const QString& table) {
  const QByteArray name = table.toUtf8();
  const QByteArray quoted = QuoteIdentifier(table);
  const QByteArray sql = "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE),"
                         " (SELECT count(*) FROM sqlite_master WHERE type = 'trigger'),"
                         " NOT EXISTS (SELECT 1 FROM " + quoted + "), (SELECT rowid FROM " + quoted + " LIMIT 0) IS NULL";
  sqlite3_stmt* st = nullptr;
  // A table without row ids fails to prepare here, as a missing one does.
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return false;
  }
  sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_STATIC);
  const bool ok = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1 && sqlite3_column_int(st, 1) == 0 &&
                  sqlite3_column_int(st, 2) == 1;
  sqlite3_finalize(st);
  return ok;
}

}  // namespace

void WrittenDigest::Start(sqlite3* db, const QStringList& tables) {
  *this = WrittenDigest();
  db_ = db;
  tables_ = tables;
  spoiled_ = false;
  for (const QString& table : tables) {
    if (!FollowableTable(db, table)) spoiled_ = true;
  }
  changesAtStart_ = sqlite3_total_changes64(db);
}

int WrittenDigest::Follows(const QString& table) const {
  if (!Following()) return -1;
  for (int i = 0; i < tables_.size(); ++i) {
    if (tables_[i].compare(table, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

void WrittenDigest::EnterTable(int index) {
  // Each table: its name, its rows, their count; the tables between get no rows.
  while (current_ < index) {
    if (current_ >= 0) hash_.Word(rowsInTable_);
    ++current_;
    const QByteArray name = tables_[current_].toUtf8();
    hash_.Bytes(name.constData(), std::size_t(name.size()));
    rowsInTable_ = 0;
    lastRowid_ = 0;
  }
}

void WrittenDigest::Row(int index, std::int64_t rowid, sqlite3_stmt* returning, const std::vector<bool>& realColumns) {
  if (spoiled_) return;
  const int columns = sqlite3_column_count(returning);
  // Rows are read back in row id order, table after table.
  if (index < current_ || (index == current_ && rowsInTable_ > 0 && rowid <= lastRowid_) ||
      columns != int(realColumns.size())) {
    spoiled_ = true;
    return;
  }
  EnterTable(index);
  for (int c = 0; c < columns; ++c) hash_.Value(returning, c, realColumns[std::size_t(c)]);
  lastRowid_ = rowid;
  ++rowsInTable_;
  ++rowsSeen_;
}

QByteArray WrittenDigest::Result() {
  if (!Following() || sqlite3_total_changes64(db_) - changesAtStart_ != std::int64_t(rowsSeen_)) return {};
  // Ended on a copy: rows may still follow.
  WrittenDigest end = *this;
  end.EnterTable(int(tables_.size()) - 1);
  end.hash_.Word(end.rowsInTable_);
  return end.hash_.Hex();
}

}  // namespace catalogue

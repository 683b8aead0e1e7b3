#include "catalogue/store/RowInserter.h"

#include <sqlite3.h>

#include "catalogue/store/Database.h"
#include "catalogue/store/Table.h"
#include "catalogue/store/WrittenDigest.h"

namespace catalogue {

void BindCell(sqlite3_stmt* st, int position, const RowCell& c) {
  switch (c.state) {
    case RowCell::State::Text:
      sqlite3_bind_text(st, position, c.text.data(), static_cast<int>(c.text.size()), SQLITE_STATIC);
      break;
    case RowCell::State::Integer: sqlite3_bind_int64(st, position, c.integer); break;
    case RowCell::State::Real: sqlite3_bind_double(st, position, c.real); break;
    default: sqlite3_bind_null(st, position); break;
  }
}

void RowInserter::Open(Database& db, const QString& table, const std::vector<FieldInfo>& fields) {
  Close();
  db_ = &db;
  table_ = table;
  for (const FieldInfo& f : fields) {
    quoted_.push_back(f.quoted);
    storedAs_.push_back(StoredAsOf(f));
  }
  digest_ = db.Written();
  digestIndex_ = digest_ ? digest_->Follows(table) : -1;
  if (digestIndex_ < 0) digest_ = nullptr;
}

void RowInserter::Close() {
  for (sqlite3_stmt* st : std::as_const(inserts_)) sqlite3_finalize(st);
  inserts_.clear();
  for (sqlite3_stmt* st : std::as_const(runs_)) sqlite3_finalize(st);
  runs_.clear();
  lastInsert_ = nullptr;
  db_ = nullptr;
  quoted_.clear();
  storedAs_.clear();
  digest_ = nullptr;
}

std::uint64_t RowInserter::Shape(const RowCell* cells) const {
  std::uint64_t mask = 0;
  for (size_t i = 0; i < quoted_.size() && i < 64; ++i) {
    if (cells[i].state != RowCell::State::Unset) mask |= std::uint64_t{1} << i;
  }
  return mask;
}

namespace {

// The INSERT of `rows` rows of the fields of `cells` that are set: unset fields keep
// their defaults.
QByteArray InsertSql(const QString& table, const std::vector<QByteArray>& quoted, const RowCell* cells,
                     std::size_t rows) {
  QByteArray columns, values;
  for (size_t i = 0; i < quoted.size(); ++i) {
    if (cells[i].state == RowCell::State::Unset) continue;
    columns += (columns.isEmpty() ? "" : ", ") + quoted[i];
    values += values.isEmpty() ? "?" : ", ?";
  }
  if (columns.isEmpty()) return "INSERT INTO " + QuoteIdentifier(table) + " DEFAULT VALUES";
  QByteArray all = "(" + values + ")";
  for (std::size_t r = 1; r < rows; ++r) all += ", (" + values + ")";
  return "INSERT INTO " + QuoteIdentifier(table) + " (" + columns + ") VALUES " + all;
}

}  // namespace

sqlite3_stmt* RowInserter::Statement(std::uint64_t mask, const RowCell* cells, QString* error) {
  // One statement per set of written fields, so unset fields keep their defaults and
  // rows of the same shape reuse one prepared statement.
  if (lastInsert_ && lastMask_ == mask) return lastInsert_;  // rows of one file share a shape
  if (sqlite3_stmt* cached = inserts_.value(mask)) {
    lastMask_ = mask;
    return lastInsert_ = cached;
  }
  const QByteArray sql = InsertSql(table_, quoted_, cells, 1);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v3(db_->Handle(), sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
    if (error) *error = db_->LastError();
    return nullptr;
  }
  if (quoted_.size() <= 64) {
    inserts_.insert(mask, st);
    lastMask_ = mask;
    lastInsert_ = st;
  }
  return st;
}

sqlite3_stmt* RowInserter::RunStatement(std::uint64_t mask, const RowCell* cells) {
  if (sqlite3_stmt* cached = runs_.value(mask)) return cached;
  const QByteArray sql = InsertSql(table_, quoted_, cells, kRowsPerStatement);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v3(db_->Handle(), sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    st = nullptr;
  }
  runs_.insert(mask, st);  // a statement that cannot be made is not tried again
  return st;
}

bool RowInserter::InsertRows(const RowCell* const* rows, std::size_t count, QString* error, std::size_t* refused) {
  const std::size_t fields = quoted_.size();
  std::size_t r = 0;
  while (r < count) {
    if (refused) *refused = r;  // kept up to date: an exception leaves it at the first row not written
    const RowCell* const* first = rows + r;
    const std::uint64_t mask = Shape(first[0]);
    std::size_t run = 1;
    while (run < kRowsPerStatement && r + run < count && Shape(first[run]) == mask) ++run;
    sqlite3_stmt* st =
        db_ && run == kRowsPerStatement && fields <= 64 && mask != 0 ? RunStatement(mask, first[0]) : nullptr;
    if (st) {
      int position = 1;
      for (std::size_t i = 0; i < run; ++i) {
        for (std::size_t c = 0; c < fields; ++c) {
          if (first[i][c].state != RowCell::State::Unset) BindCell(st, position++, first[i][c]);
        }
      }
      const int rc = sqlite3_step(st);
      sqlite3_reset(st);
      if (rc == SQLITE_DONE) {
        // One statement gave the rows the row ids that follow each other up to the last.
        if (digest_) {
          const std::int64_t last = sqlite3_last_insert_rowid(db_->Handle());
          for (std::size_t i = 0; i < run; ++i)
            digest_->Row(digestIndex_, last - std::int64_t(run - 1 - i), first[i], storedAs_);
        }
        r += run;
        continue;
      }
      // A row among them was refused and the statement undone: one at a time, to find it.
    }
    for (std::size_t i = 0; i < run; ++i, ++r) {
      if (refused) *refused = r;
      if (!Insert(rows[r], error)) return false;
    }
  }
  return true;
}

bool RowInserter::Insert(const RowCell* cells, QString* error) {
  if (!db_) {
    if (error) *error = QStringLiteral("a tabela não está aberta");
    return false;
  }
  const std::uint64_t mask = Shape(cells);
  sqlite3_stmt* st = Statement(mask, cells, error);
  if (!st) return false;
  int position = 1;
  for (size_t i = 0; i < quoted_.size(); ++i) {
    if (cells[i].state != RowCell::State::Unset) BindCell(st, position++, cells[i]);
  }
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE && error) *error = db_->LastError();
  if (digest_ && rc == SQLITE_DONE) digest_->Row(digestIndex_, sqlite3_last_insert_rowid(db_->Handle()), cells, storedAs_);
  const bool cached = quoted_.size() <= 64;
  if (cached) {
    sqlite3_reset(st);  // every parameter is bound again for the next row of this shape
  } else {
    sqlite3_finalize(st);
  }
  return rc == SQLITE_DONE;
}

}  // namespace catalogue

#include "catalogue/store/WrittenDigest.h"

#include <sqlite3.h>

#include <cmath>
#include <string>

#include "catalogue/store/Database.h"
#include "catalogue/store/RowInserter.h"
#include "catalogue/store/Table.h"

namespace catalogue {
namespace {

// True when `table` is there, empty, keeps row ids and no trigger acts on its writes.
bool FollowableTable(sqlite3* db, const QString& table) {
  const QByteArray name = table.toUtf8();
  const QByteArray quoted = QuoteIdentifier(table);
  const QByteArray sql =
      "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE),"
      " (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' OR upper(sql) LIKE '%REPLACE%'),"
      " NOT EXISTS (SELECT 1 FROM " + quoted + "), (SELECT rowid FROM " + quoted + " LIMIT 0) IS NULL,"
      " (SELECT count(*) FROM pragma_table_xinfo(?1)) = (SELECT count(*) FROM pragma_table_info(?1)),"
      " (SELECT encoding FROM pragma_encoding) = 'UTF-8'";
  sqlite3_stmt* st = nullptr;
  // A table without row ids fails to prepare here, as a missing one does.
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return false;
  }
  sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_STATIC);
  const bool ok = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1 && sqlite3_column_int(st, 1) == 0 &&
                  sqlite3_column_int(st, 2) == 1 && sqlite3_column_int(st, 4) == 1 && sqlite3_column_int(st, 5) == 1;
  sqlite3_finalize(st);
  return ok;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// True when a column of numeric affinity may take `text` for a number: leading and
// trailing blanks, a sign, digits with a decimal point. An exponent or a zero byte also
// answers true: a true costs only the digest read again, never a wrong digest.
bool MayReadAsNumber(const std::string& t) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '\v'; };
  if (t.find('\0') != std::string::npos) return true;
  std::size_t i = 0, n = t.size();
  while (i < n && blank(t[i])) ++i;
  while (n > i && blank(t[n - 1])) --n;
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && Digit(t[i])) ++i, ++digits;
  if (i < n && t[i] == '.') {
    ++i;
    while (i < n && Digit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  return i == n || t[i] == 'e' || t[i] == 'E';
}

// A whole number a column of numeric affinity may keep as an integer.
bool MayBeWhole(double v) { return std::isnan(v) || (std::trunc(v) == v && std::fabs(v) < 9.3e18); }

}  // namespace

StoredAs StoredAsOf(const FieldInfo& field) {
  StoredAs as = StoredAs::Numeric;
  switch (field.type) {
    case FieldType::Text: as = StoredAs::Text; break;
    case FieldType::Real: as = StoredAs::Real; break;
    case FieldType::Untyped: as = StoredAs::Blob; break;
    default: break;
  }
  if (field.rowidAlias) as = StoredAs::RowId;
  return field.hasDefault ? StoredAs(std::uint8_t(as) | std::uint8_t(StoredAs::Defaulted)) : as;
}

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
    if (current_ >= 0) {
      hash_.Word(rowsInTable_);
      rowsPerTable_.push_back(rowsInTable_);
    }
    ++current_;
    const QByteArray name = tables_[current_].toUtf8();
    hash_.Bytes(name.constData(), std::size_t(name.size()));
    rowsInTable_ = 0;
    lastRowid_ = 0;
  }
}

void WrittenDigest::Row(int index, std::int64_t rowid, const RowCell* cells, const std::vector<StoredAs>& storedAs) {
  if (spoiled_) return;
  // Rows are read back in row id order, table after table.
  if (index < current_ || (index == current_ && rowsInTable_ > 0 && rowid <= lastRowid_)) {
    spoiled_ = true;
    return;
  }
  EnterTable(index);
  for (std::size_t c = 0; c < storedAs.size() && !spoiled_; ++c) {
    const RowCell& cell = cells[c];
    const bool defaulted = std::uint8_t(storedAs[c]) & std::uint8_t(StoredAs::Defaulted);
    const StoredAs as = StoredAs(std::uint8_t(storedAs[c]) & ~std::uint8_t(StoredAs::Defaulted));
    if (as == StoredAs::RowId) {
      if (cell.state == RowCell::State::Unset || (cell.state == RowCell::State::Integer && cell.integer == rowid)) {
        hash_.Integer(rowid);
      } else {
        spoiled_ = true;
      }
      continue;
    }
    switch (cell.state) {
      case RowCell::State::Unset:
        if (defaulted) spoiled_ = true;
        hash_.Null();
        break;
      case RowCell::State::Null: hash_.Null(); break;
      case RowCell::State::Integer:
        if (as == StoredAs::Text) {
          const std::string digits = std::to_string(cell.integer);
          hash_.Text(digits.data(), digits.size());
        } else if (as == StoredAs::Real) {
          hash_.Real(double(cell.integer));
        } else {
          hash_.Integer(cell.integer);
        }
        break;
      case RowCell::State::Real:
        // A numeric column keeps a whole real as an integer (a price of 12,00 in a
        // CURRENCY column, say).
        if (as == StoredAs::Numeric && std::trunc(cell.real) == cell.real && std::fabs(cell.real) < 9007199254740992.0) {
          hash_.Integer(static_cast<std::int64_t>(cell.real));
          break;
        }
        // Minus zero and very large whole numbers are where the engine's own choices begin.
        if (as == StoredAs::Text || (cell.real == 0 && std::signbit(cell.real)) || std::isnan(cell.real) ||
            (as == StoredAs::Numeric && MayBeWhole(cell.real))) {
          spoiled_ = true;
        }
        hash_.Real(cell.real);
        break;
      case RowCell::State::Text:
        if ((as == StoredAs::Numeric || as == StoredAs::Real) && MayReadAsNumber(cell.text)) spoiled_ = true;
        hash_.Text(cell.text.data(), cell.text.size());
        break;
    }
  }
  lastRowid_ = rowid;
  ++rowsInTable_;
  ++rowsSeen_;
}

QHash<QString, qint64> WrittenDigest::Rows() const {
  QHash<QString, qint64> rows;
  if (Result().isEmpty()) return rows;
  for (qsizetype i = 0; i < tables_.size(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    const std::uint64_t n = at < rowsPerTable_.size() ? rowsPerTable_[at] : i == current_ ? rowsInTable_ : 0;
    rows.insert(tables_[i].toCaseFolded(), static_cast<qint64>(n));
  }
  return rows;
}

QByteArray WrittenDigest::Result() const {
  if (!Following() || sqlite3_total_changes64(db_) - changesAtStart_ != std::int64_t(rowsSeen_)) return {};
  // Ended on a copy: rows may still follow.
  WrittenDigest end = *this;
  end.EnterTable(int(tables_.size()) - 1);
  end.hash_.Word(end.rowsInTable_);
  return end.hash_.Hex();
}

}  // namespace catalogue

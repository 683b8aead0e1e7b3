#pragma once
// Writes new rows of one table, each given as its cells (the values a Table row holds,
// unset ones left to the column's default): one prepared INSERT per set of written
// fields, reused for the rows of the same shape. Where the connection follows its
// writes with a digest (WrittenDigest), the INSERT returns the row as stored and the
// digest takes it. Used by Table on the caller's thread, and by WriteBehind on its own.
#include <QHash>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace catalogue {

class Database;
class WrittenDigest;
enum class StoredAs : std::uint8_t;
struct FieldInfo;

struct RowCell {
  enum class State : std::uint8_t { Unset, Null, Text, Integer, Real };
  State state = State::Unset;
  std::string text;
  std::int64_t integer = 0;
  double real = 0;
};

// Binds one cell to parameter `position` of `st` (a text bound without a copy).
void BindCell(sqlite3_stmt* st, int position, const RowCell& cell);

class RowInserter {
 public:
  RowInserter() = default;
  ~RowInserter() { Close(); }
  RowInserter(const RowInserter&) = delete;
  RowInserter& operator=(const RowInserter&) = delete;

  void Open(Database& db, const QString& table, const std::vector<FieldInfo>& fields);
  void Close();

  // Writes one row of `cells` (one per field); false with the engine's reason when the
  // row is refused (or the statement cannot be made), the row then not written.
  bool Insert(const RowCell* cells, QString* error);
  // Writes `count` rows, `rows[i]` the cells of each (a field each), in order: as many
  // calls of Insert(), with less of the engine's work per row (runs of rows of one shape
  // go in one statement). False at the first row refused, with the engine's reason and
  // its index in `refused`: the rows before it are written, it and the rest are not.
  // Should an exception leave it, `refused` holds the first row not written.
  bool InsertRows(const RowCell* const* rows, std::size_t count, QString* error, std::size_t* refused);

 private:
  // Rows of one shape written by one statement.
  static constexpr std::size_t kRowsPerStatement = 16;

  std::uint64_t Shape(const RowCell* cells) const;
  sqlite3_stmt* Statement(std::uint64_t mask, const RowCell* cells, QString* error);
  // The statement that writes kRowsPerStatement rows of shape `mask` (that of `cells`);
  // null when it cannot be made.
  sqlite3_stmt* RunStatement(std::uint64_t mask, const RowCell* cells);

  Database* db_ = nullptr;
  QString table_;
  std::vector<QByteArray> quoted_;
  std::vector<StoredAs> storedAs_;
  WrittenDigest* digest_ = nullptr;
  int digestIndex_ = -1;
  QHash<std::uint64_t, sqlite3_stmt*> inserts_;
  QHash<std::uint64_t, sqlite3_stmt*> runs_;  // by shape, RunStatement's
  std::uint64_t lastMask_ = 0;
  sqlite3_stmt* lastInsert_ = nullptr;
};

}  // namespace catalogue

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

 private:
  sqlite3_stmt* Statement(std::uint64_t mask, const RowCell* cells, QString* error);

  Database* db_ = nullptr;
  QString table_;
  std::vector<QByteArray> quoted_;
  std::vector<StoredAs> storedAs_;
  WrittenDigest* digest_ = nullptr;
  int digestIndex_ = -1;
  QHash<std::uint64_t, sqlite3_stmt*> inserts_;
  std::uint64_t lastMask_ = 0;
  sqlite3_stmt* lastInsert_ = nullptr;
};

}  // namespace catalogue

#pragma once
// Direct, updatable access to one stored table, row by row: add a new row or edit the
// first one, set fields, read them back (the pending row included), write the row.
// A field write converts the value to the column's declared type as the catalogue's
// users expect (pt-BR numbers and dates, text sizes such as VARCHAR(4) enforced);
// NOT NULL, CHECK and UNIQUE constraints of the stored schema refuse at the update.
#include <QHash>
#include <memory>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/pricing/BrLocale.h"
#include "catalogue/pricing/Currency.h"
#include "catalogue/store/RowInserter.h"

struct sqlite3_stmt;

namespace catalogue {

class Database;
class WriteBehind;

// How a column takes the values written to it, from its declared type.
enum class FieldType { Text, Integer, Real, Numeric, Currency, Date, Untyped };

struct FieldInfo {
  QString name;
  QByteArray quoted;
  FieldType type = FieldType::Untyped;
  int maxChars = -1;  // declared text size, -1 for none
  bool hasDefault = false;  // a DEFAULT clause: an unset field takes it
  bool rowidAlias = false;  // INTEGER PRIMARY KEY: the field is the row id
};

// Classifies a declared type with the engine's affinity rules, then picks out dates
// (DATE, DATETIME, TIME) and money (CURRENCY, MONEY) among the numeric ones.
FieldInfo DescribeField(const QString& name, const QString& declaredType);

class Table {
 public:
  Table();
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Opens `name` and positions on its first row (end of table at once when empty).
  bool Open(Database& db, const QString& name, QString* error = nullptr);
  // Releases the table; a pending row that was not written is discarded. Rows handed to
  // the writing thread are written first (Flush() to hear of a refusal among them).
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const QString& Name() const { return name_; }

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  // Index of a field, matched without regard to case; -1 when the table has none.
  int FieldIndex(QStringView name) const;
  const FieldInfo& Field(int index) const { return fields_[static_cast<size_t>(index)]; }

  // True when there is no current row.
  bool Eof() const { return !hasCurrent_; }

  // Starts a new row whose fields are all unset (unset fields get the column default).
  bool AddNew(QString* error = nullptr);
  // Makes the current row editable.
  bool Edit(QString* error = nullptr);
  bool IsPending() const { return mode_ != Mode::None; }

  // Field writes to the pending row. A refused value leaves the field as it was.
  bool SetText(int field, QStringView text, QString* error = nullptr);
  bool SetUtf8(int field, std::string_view text, QString* error = nullptr);
  // Text in code page 1252, one character a byte, as the exports hold it.
  bool SetCp1252(int field, QByteArrayView text, QString* error = nullptr);
  // A date already read from `typed`, the text as it was written: a date field stores
  // the date, any other field takes the typed text.
  bool SetDate(int field, const CivilDate& date, QByteArrayView typed, QString* error = nullptr);
  bool SetNumber(int field, double value, QString* error = nullptr);
  bool SetCurrency(int field, Currency value, QString* error = nullptr);
  bool SetNull(int field, QString* error = nullptr);

  // A field of the pending row, or of the current row when none is pending. Null or
  // unset fields read as an invalid QVariant / nothing.
  QVariant Value(int field) const;
  std::optional<double> Number(int field) const;
  std::optional<Currency> CurrencyValue(int field) const;
  // A field of the pending row (or of the current row when none is pending) as it is
  // bound when the row is written.
  const RowCell& BoundCell(int field) const { return Shown()[static_cast<size_t>(field)]; }

  // Writes the pending row. On failure the row stays pending and is not written.
  // With writes behind, a new row is handed to the writing thread and Update() returns
  // at once; `tag` (the caller's name for the row, such as its line number) comes back
  // from RefusedTag() if the database refuses it. Update() and Flush() fail from the
  // first refusal on, with its reason; the rows after the refused one are not written.
  bool Update(QString* error = nullptr, std::int64_t tag = -1);

  // Writes new rows on a second thread while the caller reads and converts the next
  // ones. Nobody else may use the connection until Flush() or Close().
  void SetWriteBehind(bool on);
  // Waits until every row handed over is written; false, with the reason, when one was
  // refused. True at once without writes behind.
  bool Flush(QString* error = nullptr);
  // The tag of the refused row, -1 when none was.
  std::int64_t RefusedTag() const;

  // For a caller that only asks whether each value of a row would be taken (the check of
  // the exports, on a table that cannot refuse a row as a whole): the text given to a
  // text field by SetCp1252() is measured against the field's size but not decoded, and
  // reads back as empty. Update() refuses every row meanwhile.
  void SetTextsKept(bool kept) { textsKept_ = kept; }

 private:
  enum class Mode { None, Adding, Editing };
  using Cell = RowCell;

  // True when a field write may go to `field`; the slow part only runs on a refusal.
  bool CheckField(int field, QString* error) const {
    return (mode_ != Mode::None && field >= 0 && field < FieldCount()) || RefuseField(field, error);
  }
  bool RefuseField(int field, QString* error) const;
  bool StoreNumber(int field, double value, QString* error);
  bool StoreText(int field, std::string_view utf8, QString* error);
  bool LoadFirstRow(QString* error);
  bool Insert(QString* error, std::int64_t tag);
  const std::vector<Cell>& Shown() const { return mode_ == Mode::None ? current_ : pending_; }

  Database* db_ = nullptr;
  QString name_;
  std::vector<FieldInfo> fields_;
  std::vector<Cell> current_;
  std::vector<Cell> pending_;
  std::vector<bool> changed_;
  bool hasCurrent_ = false;
  bool hasRowid_ = true;
  std::int64_t currentRowid_ = 0;
  Mode mode_ = Mode::None;
  bool textsKept_ = true;
  RowInserter inserter_;
  bool writeBehind_ = false;
  std::unique_ptr<WriteBehind> writer_;  // started at the first row written behind
};

}  // namespace catalogue

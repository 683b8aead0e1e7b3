#include "catalogue/store/Table.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "catalogue/pricing/BrLocale.h"
#include "catalogue/store/Database.h"
#include "catalogue/store/WriteBehind.h"
#include "catalogue/exports/QuotedValue.h"
#include "host/core/Cp1252.h"

namespace catalogue {
namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

qsizetype CountChars(std::string_view utf8) {
  qsizetype n = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), which gives the number of
  // characters: "ação" is 6 bytes and counts 4.
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Enough of a UTF-8 text for its quote: four bytes a character at most, so a character
// cut at the end lies past the quoted part, and a long line is not decoded whole.
QString QuotedPrefix(std::string_view utf8) {
  const size_t bytes = std::min(utf8.size(), static_cast<size_t>((kQuotedValueChars + 1) * 4));
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(bytes));
}

QString Mismatch(const FieldInfo& f, QStringView value) {
  return QStringLiteral("o campo %1 não aceita o valor %2").arg(f.name, QuotedValue(value));
}

}  // namespace

FieldInfo DescribeField(const QString& name, const QString& declaredType) {
  FieldInfo f;
  f.name = name;
  f.quoted = QuoteIdentifier(name);
  const QString t = declaredType.toUpper();
  auto has = [&](const char* word) { return t.contains(QLatin1String(word)); };
  // The tests run in the engine's affinity order, so the first match decides: "POINT" contains INT
  // and is Integer, and "VARCHAR(45)" is Text. Dates and money are picked out only among the types
  // that fall through to the numeric checks.
  if (has("INT")) {
    f.type = FieldType::Integer;
  } else if (has("CHAR") || has("CLOB") || has("TEXT")) {
    f.type = FieldType::Text;
    // Takes the first number after an opening parenthesis, so "VARCHAR(45)" gives 45. Only text
    // types get a size; every other type keeps -1.
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)"));
    const auto m = size.match(t);
    if (m.hasMatch()) f.maxChars = m.captured(1).toInt();
  } else if (has("BLOB") || t.trimmed().isEmpty()) {
    f.type = FieldType::Untyped;
  } else if (has("REAL") || has("FLOA") || has("DOUB")) {
    f.type = FieldType::Real;
  } else if (has("CURRENCY") || has("MONEY")) {
    f.type = FieldType::Currency;
  } else if (has("DATE") || has("TIME")) {
    f.type = FieldType::Date;
  } else {
    f.type = FieldType::Numeric;
  }
  return f;
}

bool Table::Open(Database& db, const QString& name, QString* error) {
  Close();
  if (!db.IsOpen()) {
    SetError(error, db.LastError());
    return false;
  }
  sqlite3_stmt* st = nullptr;
  // The fourth column is true only for the sole key column declared exactly INTEGER, which is the
  // row id. With a key of two columns the count is 2, so no field is marked. ?1 appears twice but
  // is bound once.
  if (sqlite3_prepare_v2(db.Handle(),
                         "SELECT name, type, dflt_value IS NOT NULL, pk = 1 AND upper(type) = 'INTEGER' AND "
                         "(SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0) = 1 FROM pragma_table_info(?1)",
                         -1, &st, nullptr) != SQLITE_OK) {
    SetError(error, db.LastError());
    return false;
  }
  const QByteArray utf8 = name.toUtf8();
  sqlite3_bind_text(st, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
  while (sqlite3_step(st) == SQLITE_ROW) {
    fields_.push_back(DescribeField(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))));
    fields_.back().hasDefault = sqlite3_column_int(st, 2) != 0;
    fields_.back().rowidAlias = sqlite3_column_int(st, 3) != 0;
  }
  sqlite3_finalize(st);
  if (fields_.empty()) {
    SetError(error, QStringLiteral("a tabela %1 não existe").arg(name));
    return false;
  }
  db_ = &db;
  name_ = name;
  // These three vectors and fields_ share one index per field for as long as the table is open.
  current_.assign(fields_.size(), Cell{});
  pending_.assign(fields_.size(), Cell{});
  changed_.assign(fields_.size(), false);
  if (!LoadFirstRow(error)) {
    // Closing leaves the object not open, with db_ null, so a failed Open() cannot be mistaken for
    // an open table.
    Close();
    return false;
  }
  inserter_.Open(db, name, fields_);
  return true;
}

bool Table::LoadFirstRow(QString* error) {
  QByteArray columns;
  for (const FieldInfo& f : fields_) columns += (columns.isEmpty() ? "" : ", ") + f.quoted;
  const QByteArray table = QuoteIdentifier(name_);
  sqlite3_stmt* st = nullptr;
  // Preparing "SELECT rowid" fails on a table without a row id. hasRowid_ then turns false, the
  // plain SELECT is used instead, and Edit() refuses that table later.
  hasRowid_ = sqlite3_prepare_v2(db_->Handle(), "SELECT rowid, " + columns + " FROM " + table + " ORDER BY rowid LIMIT 1",
                                 -1, &st, nullptr) == SQLITE_OK;
  if (!hasRowid_ &&
      sqlite3_prepare_v2(db_->Handle(), "SELECT " + columns + " FROM " + table + " LIMIT 1", -1, &st, nullptr) != SQLITE_OK) {
    SetError(error, db_->LastError());
    return false;
  }
  const int rc = sqlite3_step(st);
  hasCurrent_ = rc == SQLITE_ROW;
  if (hasCurrent_) {
    // When the row id was selected it is column 0, so field i sits in column i + 1.
    const int first = hasRowid_ ? 1 : 0;
    if (hasRowid_) currentRowid_ = sqlite3_column_int64(st, 0);
    for (size_t i = 0; i < fields_.size(); ++i) {
      Cell& c = current_[i];
      const int col = first + static_cast<int>(i);
      switch (sqlite3_column_type(st, col)) {
        case SQLITE_NULL: c.state = Cell::State::Null; break;
        case SQLITE_INTEGER:
          c.state = Cell::State::Integer;
          c.integer = sqlite3_column_int64(st, col);
          break;
        case SQLITE_FLOAT:
          c.state = Cell::State::Real;
          c.real = sqlite3_column_double(st, col);
          break;
        // Both TEXT and BLOB values land here, and their bytes are kept as text of the reported
        // length.
        default:
          c.state = Cell::State::Text;
          c.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                        static_cast<size_t>(sqlite3_column_bytes(st, col)));
          break;
      }
    }
  }
  sqlite3_finalize(st);
  // SQLITE_DONE means an empty table. That is not an error: hasCurrent_ stays false and Eof() is
  // true.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    SetError(error, db_->LastError());
    return false;
  }
  return true;
}

Table::Table() = default;
Table::~Table() { Close(); }

void Table::Close() {
  writer_.reset();  // writes what was handed over, then ends the thread
  writeBehind_ = false;
  inserter_.Close();
  db_ = nullptr;
  fields_.clear();
  current_.clear();
  pending_.clear();
  changed_.clear();
  hasCurrent_ = false;
  mode_ = Mode::None;
}

int Table::FieldIndex(QStringView name) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    // The first name that matches without regard to case wins.
    if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  return -1;
}

bool Table::AddNew(QString* error) {
  if (!db_) {
    SetError(error, QStringLiteral("a tabela não está aberta"));
    return false;
  }
  // Only the states are reset, so every field is Unset and takes the column default. changed_ is
  // left alone because Update() reads it only for an edit.
  for (Cell& c : pending_) c.state = Cell::State::Unset;
  mode_ = Mode::Adding;
  return true;
}

bool Table::Edit(QString* error) {
  if (!db_ || !hasCurrent_ || !hasRowid_) {
    SetError(error, QStringLiteral("a tabela %1 não tem registro atual para alterar").arg(name_));
    return false;
  }
  // The edit starts from the current values, and only the fields set after this point go into the
  // UPDATE.
  pending_ = current_;
  changed_.assign(fields_.size(), false);
  mode_ = Mode::Editing;
  return true;
}

bool Table::RefuseField(int field, QString* error) const {
  // With no row pending, every field write is refused with the same message, whatever the index.
  SetError(error, mode_ == Mode::None
                      ? QStringLiteral("nenhum registro da tabela %1 está em edição").arg(name_)
                      : QStringLiteral("campo %1 inexistente na tabela %2").arg(field).arg(name_));
  return false;
}

bool Table::StoreText(int field, std::string_view utf8, QString* error) {
  const FieldInfo& f = fields_[static_cast<size_t>(field)];
  // The size is counted in characters, not bytes: "ação" (6 bytes) fits a VARCHAR(4).
  if (f.maxChars >= 0) {
    const qsizetype n = CountChars(utf8);
    if (n > f.maxChars) {
      SetError(error, QStringLiteral("o valor %1 tem %2 caracteres e o campo %3 aceita no máximo %4")
                          .arg(QuotedValue(QuotedPrefix(utf8)))
                          .arg(n)
                          .arg(f.name)
                          .arg(f.maxChars));
      return false;
    }
  }
  Cell& c = pending_[static_cast<size_t>(field)];
  c.state = Cell::State::Text;
  c.text.assign(utf8);
  changed_[static_cast<size_t>(field)] = true;
  return true;
}

bool Table::StoreNumber(int field, double value, QString* error) {
  const FieldInfo& f = fields_[static_cast<size_t>(field)];
  Cell& c = pending_[static_cast<size_t>(field)];
  // NaN and infinities are refused before the field type is looked at.
  if (!std::isfinite(value)) {
    SetError(error, Mismatch(f, QString::number(value)));
    return false;
  }
  switch (f.type) {
    // A number written to a text field is stored as its pt-BR text and is still subject to the
    // size check.
    case FieldType::Text: return StoreText(field, FormatBrNumber(value), error);
    case FieldType::Date: SetError(error, Mismatch(f, QString::fromStdString(FormatBrNumber(value)))); return false;
    case FieldType::Integer: {
      // For example, 2.5 becomes 2 and 3.5 becomes 4.
      const double whole = std::nearbyint(value);  // halves to even
      // The bound stays under the int64 maximum of about 9.22e18, so the cast below is always
      // defined.
      if (std::fabs(whole) >= 9.2e18) {
        SetError(error, QStringLiteral("valor fora do intervalo do campo %1").arg(f.name));
        return false;
      }
      c.state = Cell::State::Integer;
      c.integer = static_cast<std::int64_t>(whole);
      break;
    }
    case FieldType::Currency: {
      // The cell stores the value after a round trip through Currency, so it carries Currency's
      // precision. An empty result means the value lies out of Currency's range.
      const auto money = Currency::FromDouble(value);
      if (!money) {
        SetError(error, QStringLiteral("valor fora do intervalo do campo %1").arg(f.name));
        return false;
      }
      c.state = Cell::State::Real;
      c.real = money->ToDouble();
      break;
    }
    // Real, Numeric and Untyped fields take the double as given.
    default:
      c.state = Cell::State::Real;
      c.real = value;
      break;
  }
  // A field is marked only after its value was taken, so a refused write leaves both the cell and
  // its mark as they were.
  changed_[static_cast<size_t>(field)] = true;
  return true;
}

bool Table::SetUtf8(int field, std::string_view text, QString* error) {
  if (!CheckField(field, error)) return false;
  const FieldInfo& f = fields_[static_cast<size_t>(field)];
  switch (f.type) {
    case FieldType::Text:
    case FieldType::Untyped: return StoreText(field, text, error);
    case FieldType::Date: {
      const auto date = ParseBrDate(text);
      // An unparsable text breaks out of the switch to the mismatch message below, and the same
      // happens for numbers.
      if (!date) break;
      return SetDate(field, *date, {}, error);
    }
    default: {
      const auto number = ParseBrNumber(text);
      if (!number) break;
      return StoreNumber(field, *number, error);
    }
  }
  SetError(error, Mismatch(f, QuotedPrefix(text)));
  return false;
}

bool Table::SetCp1252(int field, QByteArrayView text, QString* error) {
  if (!CheckField(field, error)) return false;
  const FieldInfo& f = fields_[static_cast<size_t>(field)];
  // Non-ASCII bytes are decoded first so that the refusal message quotes the characters as they
  // were meant.
  if (f.type != FieldType::Text && f.type != FieldType::Untyped) {
    // Numbers and dates are plain ASCII, the same bytes in both encodings.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      return SetUtf8(field, std::string_view(text.data(), static_cast<size_t>(text.size())), error);
    }
    std::string utf8;
    host::Cp1252::AppendUtf8(text, utf8);
    return SetUtf8(field, utf8, error);
  }
  // The import's hot path: one byte is one character, so the size check needs no
  // decoding, and the text is decoded straight into the row buffer.
  if (f.maxChars >= 0 && text.size() > f.maxChars) {
    std::string utf8;
    host::Cp1252::AppendUtf8(text, utf8);
    return StoreText(field, utf8, error);  // refuses, with the value in the message
  }
  Cell& c = pending_[static_cast<size_t>(field)];
  c.state = Cell::State::Text;
  c.text.clear();
  // With texts not kept, the cell is marked Text but left empty, and Update() refuses the row.
  if (textsKept_) host::Cp1252::AppendUtf8(text, c.text);
  changed_[static_cast<size_t>(field)] = true;
  return true;
}

bool Table::SetDate(int field, const CivilDate& date, QByteArrayView typed, QString* error) {
  if (!CheckField(field, error)) return false;
  // A non-date field gets the typed bytes, taken as code page 1252 text.
  if (fields_[static_cast<size_t>(field)].type != FieldType::Date) return SetCp1252(field, typed, error);
  char iso[10];
  date.ToIso(iso);
  // The view spans all ten bytes of the buffer that ToIso filled.
  return StoreText(field, std::string_view(iso, sizeof iso), error);
}

bool Table::SetText(int field, QStringView text, QString* error) {
  // UTF-16 text is converted once to UTF-8 and then follows the same conversions as SetUtf8().
  const QByteArray utf8 = text.toUtf8();
  return SetUtf8(field, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), error);
}

bool Table::SetNumber(int field, double value, QString* error) {
  return CheckField(field, error) && StoreNumber(field, value, error);
}

bool Table::SetCurrency(int field, Currency value, QString* error) {
  // Money passes through a double, so a Currency field rebuilds it with Currency::FromDouble in
  // StoreNumber.
  return CheckField(field, error) && StoreNumber(field, value.ToDouble(), error);
}

bool Table::SetNull(int field, QString* error) {
  if (!CheckField(field, error)) return false;
  // Null binds an explicit NULL, which overrides any column default. Unset leaves the default to
  // apply.
  pending_[static_cast<size_t>(field)].state = Cell::State::Null;
  changed_[static_cast<size_t>(field)] = true;
  return true;
}

QVariant Table::Value(int field) const {
  if (field < 0 || field >= FieldCount()) return {};
  const Cell& c = Shown()[static_cast<size_t>(field)];
  switch (c.state) {
    case Cell::State::Text: return QString::fromUtf8(c.text.data(), static_cast<qsizetype>(c.text.size()));
    case Cell::State::Integer: return QVariant::fromValue<qlonglong>(c.integer);
    case Cell::State::Real: return c.real;
    default: return {};
  }
}

std::optional<double> Table::Number(int field) const {
  if (field < 0 || field >= FieldCount()) return std::nullopt;
  const Cell& c = Shown()[static_cast<size_t>(field)];
  switch (c.state) {
    case Cell::State::Integer: return static_cast<double>(c.integer);
    case Cell::State::Real: return c.real;
    // A text cell reads as a pt-BR number, or as nothing when it does not parse.
    case Cell::State::Text: return ParseBrNumber(c.text);
    default: return std::nullopt;
  }
}

std::optional<Currency> Table::CurrencyValue(int field) const {
  const auto n = Number(field);
  return n ? Currency::FromDouble(*n) : std::nullopt;
}

void Table::SetWriteBehind(bool on) {
  if (!on) {
    // Rows already handed over are written before the writing thread ends. A refusal among them is
    // not returned from here.
    Flush();
    writer_.reset();
  }
  writeBehind_ = on;
}

// With no writer nothing is outstanding, so the result is true.
bool Table::Flush(QString* error) { return !writer_ || writer_->Flush(error); }

std::int64_t Table::RefusedTag() const { return writer_ ? writer_->RefusedTag() : -1; }

bool Table::Insert(QString* error, std::int64_t tag) {
  // Without writes behind, the row is written on the caller's thread before this returns.
  if (!writeBehind_) return inserter_.Insert(pending_.data(), error);
  // The writer shares inserter_ and is created at the first row sent behind.
  if (!writer_) writer_ = std::make_unique<WriteBehind>(inserter_, FieldCount());
  return writer_->Push(pending_, tag, error);
}

bool Table::Update(QString* error, std::int64_t tag) {
  if (mode_ == Mode::None || !db_) {
    SetError(error, QStringLiteral("nenhum registro da tabela %1 está em edição").arg(name_));
    return false;
  }
  // With texts not kept, text cells are empty, so writing them would store empty values in place
  // of the real text.
  if (!textsKept_) {
    SetError(error, QStringLiteral("os textos do registro da tabela %1 não foram guardados").arg(name_));
    return false;
  }
  if (mode_ == Mode::Adding) {
    if (!Insert(error, tag)) return false;
    // A new row does not become the current row: reads go back to current_, which still holds the
    // row loaded earlier.
    mode_ = Mode::None;
    return true;
  }
  // An edit waits for the rows handed over, and is written here.
  if (!Flush(error)) return false;
  QByteArray sets;
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (changed_[i]) sets += (sets.isEmpty() ? "" : ", ") + fields_[i].quoted + " = ?";
  }
  // An edit that changed nothing runs no statement.
  if (sets.isEmpty()) {
    mode_ = Mode::None;
    return true;
  }
  const QByteArray sql = "UPDATE " + QuoteIdentifier(name_) + " SET " + sets + " WHERE rowid = ?";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_->Handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
    SetError(error, db_->LastError());
    return false;
  }
  // The parameters follow the order of the changed fields, and the rowid is bound last for the
  // WHERE clause.
  int position = 1;
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (changed_[i]) BindCell(st, position++, pending_[i]);
  }
  sqlite3_bind_int64(st, position, currentRowid_);
  const int rc = sqlite3_step(st);
  // The message is read before sqlite3_finalize, while the connection still holds the step's
  // error.
  if (rc != SQLITE_DONE) SetError(error, db_->LastError());
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return false;
  // current_ takes the written values, so reads match the stored row once the edit ends.
  current_ = pending_;
  mode_ = Mode::None;
  return true;
}

}  // namespace catalogue

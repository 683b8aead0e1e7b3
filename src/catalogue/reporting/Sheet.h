#pragma once
// The cells of a report's table, typed, so that each form writes them as its reader
// expects: a workbook (.xlsx) as numbers, amounts in reais and dates with their formats,
// a pt-BR CSV as text with the decimal comma.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace catalogue {

// What a column holds, and so how its cells are shown.
enum class CellFormat : std::uint8_t {
  Text,
  Whole,     // a whole number shown as it is, such as a line number
  Count,     // a whole number with grouped thousands
  Money,     // reais, two decimals: "R$ 1.234,56"
  Percent,   // a change in percent points (10 is 10 %), one decimal
  DateTime,  // day, month, year, hours and minutes
};

struct SheetColumn {
  QString title;    // the header in a workbook: "Preço anterior"
  QString csvName;  // the header in a CSV: "preco_anterior"
  CellFormat format = CellFormat::Text;
};

// One cell: nothing, a text, a number (read by its column's format) or a date and time.
struct SheetCell {
  enum class Kind : std::uint8_t { Empty, Text, Number, DateTime };
  Kind kind = Kind::Empty;
  QString text;
  double number = 0;
  QDateTime dateTime;
  std::optional<CellFormat> format;  // the cell's own, over its column's

  SheetCell() = default;
  SheetCell(QString t) : kind(Kind::Text), text(std::move(t)) {}  // NOLINT: a text is a cell
  static SheetCell Number(double n) {
    SheetCell c;
    c.kind = Kind::Number;
    c.number = n;
    return c;
  }
  static SheetCell Cents(std::int64_t cents) { return Number(static_cast<double>(cents) / 100.0); }
  static SheetCell When(const QDateTime& t) {
    SheetCell c;
    if (!t.isValid()) return c;
    c.kind = Kind::DateTime;
    c.dateTime = t;
    return c;
  }
  SheetCell As(CellFormat f) const {
    SheetCell c = *this;
    c.format = f;
    return c;
  }
};

using SheetRow = std::vector<SheetCell>;

}  // namespace catalogue

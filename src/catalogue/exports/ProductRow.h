#pragma once
// How one line of a product file becomes a row of `Produtos`: the two fixed layouts, the
// price with its base and its line factor, and every field through the table's own
// conversions. The import writes its rows with it; the check of the exports writes the
// same rows to a scratch copy and reads what each step did.
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace catalogue {

class Table;

// Line code (up to four bytes, upper case) to its factor; no factor when its text is not
// a number.
using LineFactors = QHash<quint64, std::optional<float>>;

// A line code as the key of LineFactors; longer texts never match a code.
quint64 LineKey(QByteArrayView code);

// One line of "v_preco.txt": the line code (columns 2-5, trimmed) and the factor text
// (columns 22-26, as written).
struct FactorLine {
  QByteArrayView code;
  QByteArrayView text;
};
FactorLine ReadFactorLine(QByteArrayView line);

// The fields of a product row; `Tipo` comes from the file, not from the line.
enum ProductField : int {
  kTipo,
  kLinha,
  kMontadora,
  kDescricao,
  kCodigo,
  kPais,
  kAno,
  kObservacao,
  kDataUltima,
  kPreco
};
inline constexpr int kProductFieldCount = kPreco + 1;

// Where a field lies on a line of the long ("A", "I") or the short ("E") layout: 1-based
// start and length, -1 for "to the end of the line". Start 0: the layout has no such field.
struct ColumnRange {
  qsizetype start = 0;
  qsizetype length = 0;
};
ColumnRange ProductColumns(ProductField field, bool special);
// The field's name in `Produtos`.
const QString& ProductFieldName(ProductField field);

// The table's index of each product field (-1 where the table has none).
struct ProductFields {
  std::array<int, kProductFieldCount> index{};
  static ProductFields Find(const Table& table);
  int operator[](ProductField f) const { return index[static_cast<size_t>(f)]; }
};

// What the steps of one row did, for a caller that wants to know.
struct ProductRowNotes {
  enum class Factor : std::uint8_t { NotLookedUp, Applied, NoEntry, NotANumber };
  std::uint32_t refused = 0;                    // bit per ProductField the table refused
  std::array<QString, kProductFieldCount> why;  // the table's reason, where refused
  bool dateRead = false;                        // the date columns read as a date
  std::optional<double> read;                   // number read from the price text
  Factor factor = Factor::NotLookedUp;
  void Clear() {
    refused = 0;
    dateRead = false;
    read.reset();
    factor = Factor::NotLookedUp;
  }
};

// Fills the pending new row of `table` from `line` of a file of `tipo` ("A", "I" or "E").
// Every step may fail on its own: a field that the table refuses stays unset and the
// next step runs. The price is R(0.9 x P), and, with `applyFactors`, R(F x base) when the
// row's line code has a factor that is a number.
// Returns a bit per ProductField that the table refused (also in `notes`).
std::uint32_t WriteProductRow(Table& table, const ProductFields& fields, QByteArrayView tipo, bool applyFactors,
                              const LineFactors& factors, QByteArrayView line, ProductRowNotes* notes = nullptr);

}  // namespace catalogue

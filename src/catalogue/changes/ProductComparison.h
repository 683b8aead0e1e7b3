#pragma once
// The one comparison of the products of two catalogues: the import judges the work file
// it writes against the catalogue with it (ExpectedChanges: the check dialog and the
// success box; ProductStream, fed the rows as they are written), and the change report
// lists the same comparison product by product (ChangeReport). Each side is read once,
// in row order, each on a thread of its own when it is given by its path; the rows are
// matched as they stream by, so that without the details neither catalogue is held whole
// in memory.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "catalogue/changes/ChangeReport.h"
#include "catalogue/changes/ExpectedChanges.h"

struct sqlite3;

namespace catalogue {

struct ProductSide {
  QString path;            // the database file, opened read-only, unless `db` is given
  sqlite3* db = nullptr;   // an open connection to read instead (used only on the calling thread)
  QByteArray schema = "main";
  // The products each pass brought in, in row order: the first [0] are Cromavel's, the next [1] Nuvarel's.
  // nullopt: not known. Given but not adding up to the rows read: not known either.
  std::optional<std::array<std::int64_t, 2>> productsPerBrand;
};

// Which side could not be read when CompareProducts fails.
enum class UnreadableSide { None, Previous, Current };

// Compares the products (table Produtos: Tipo, Linha, Codigo, Descricao, Preco) of `previous` with `current`.
// Products match by Tipo, Linha and Codigo; rows that repeat a key pair up in row order (n-th with n-th).
// `counts` (required): the changes, per brand and in total, and how many products of `current` have a price
// of R$ 0,00 or none (`zeroPrice`). `details` (optional, may be null): the ChangeReport (its labels are left
// as they are; its paths and dates are those of the sides given by path). False, with `error` in
// Portuguese, when a side cannot be read; when that is the previous side, `counts` still holds what the
// current side tells (its products, per brand, and those without a price), not compared.
bool CompareProducts(const ProductSide& previous, const ProductSide& current, ExpectedChanges* counts,
                     ChangeReport* details, QString* error);
bool CompareProducts(const ProductSide& previous, const ProductSide& current, ExpectedChanges* counts,
                     ChangeReport* details, QString* error, UnreadableSide* unreadable);

// The same comparison, without the details, of the catalogue `previous` (given by its path)
// with the rows of a new one as they are written: the catalogue is read on a thread of
// its own meanwhile, and each new row, handed over in row order, is matched at once, so
// that the new rows need not be read back. Its counts are CompareProducts' over a
// current side that holds the rows handed over.
class ProductStream {
 public:
  explicit ProductStream(const ProductSide& previous);
  ~ProductStream();
  ProductStream(const ProductStream&) = delete;
  ProductStream& operator=(const ProductStream&) = delete;

  // The next new row: its Tipo, Linha and Codigo as the catalogue holds them (UTF-8, empty
  // for none), its price (none for NULL), and the brand whose pass brought it (0
  // Cromavel, 1 Nuvarel).
  void Add(QByteArrayView tipo, QByteArrayView linha, QByteArrayView codigo, std::optional<double> price, int brand);
  // The rows handed over, per brand.
  std::array<std::int64_t, 2> RowsPerBrand() const;
  // After the last row: the counts, as CompareProducts gives them (false, with `error`,
  // when the catalogue could not be read). Once.
  bool Finish(ExpectedChanges* counts, QString* error, UnreadableSide* unreadable = nullptr);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace catalogue

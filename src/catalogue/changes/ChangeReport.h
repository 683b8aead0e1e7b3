#pragma once
// What the last import changed: the products of the catalogue compared with those of the
// copy kept before the import. Products are matched by Tipo, Linha and Codigo; rows that
// repeat a key pair up in file order (the second with the second). Plain data for the
// terminal, the spreadsheet (ChangeSheets.h) and the PDF; the catalogue files are only read.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace catalogue {

struct ProductChange {
  enum class Kind : std::uint8_t { Added, Removed, Changed };
  Kind kind = Kind::Changed;
  // The current row's, or the previous one's when removed: views into the `texts` of the
  // report that lists it (valid while that report or a copy of it lives), so that a
  // report of many changes is not a string per text.
  QStringView tipo, linha, codigo, descricao;
  std::optional<std::int64_t> oldCents, newCents;  // nothing: no price
  // Change of the price in percent; nothing when a price is missing or the old one is 0.
  std::optional<double> percent;
};

struct LineChanges {
  QString linha;
  std::int64_t changed = 0, added = 0, removed = 0;
  std::optional<double> medianPercent;  // of its changed prices
};

// Price changes in percent from `low` (included) to `high` (excluded).
struct HistogramBin {
  double low, high;
  QString label;
  std::int64_t count = 0;
};

struct ChangeReport {
  static constexpr int kLargest = 10;
  QString previousPath, currentPath;
  // How the report names the two catalogues; empty: the copy kept before the last
  // import, and the catalogue as it is.
  QString previousLabel, currentLabel;
  QDateTime previousDate, currentDate;  // when each file was last written
  std::int64_t previousRows = 0, currentRows = 0;
  std::int64_t added = 0, removed = 0, changed = 0, unchanged = 0;
  std::optional<double> medianPercent;
  std::vector<LineChanges> lines;      // by line code; lines with at least one change
  std::vector<ProductChange> changes;  // changed and added in the catalogue's order, then removed
  QString texts;                       // the texts `changes` views, each product's four in a row
  std::vector<HistogramBin> histogram;
  std::vector<std::size_t> increases;  // indices into `changes`, largest first
  std::vector<std::size_t> decreases;
};

// Compares the catalogue `current` with `previous` (its copy before the last import).
bool CompareCatalogues(const QString& previous, const QString& current, ChangeReport* report,
                       QString* error = nullptr);

// A price in cents: as the catalogue stores it (a number, or a text in the pt-BR form),
// or as a number; nothing for no price or one that is not a finite amount.
std::optional<std::int64_t> PriceCents(sqlite3_stmt* st, int column);
std::optional<std::int64_t> PriceCents(std::optional<double> value);

// The median of `values` and `zeros` values of 0 more (the mean of the two middle ones for
// an even count). The zeros are only counted: most products of a run keep their price.
std::optional<double> Median(std::vector<double> values, std::int64_t zeros = 0);

QString ChangeKindName(ProductChange::Kind kind);

}  // namespace catalogue

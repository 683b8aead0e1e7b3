/*
 * Provides the helpers behind the change report. Prices read from SQLite become whole cents. A
 * median counts zeros without storing them. The report's entry point hands the comparison to
 * CompareProducts. Each change kind gets its Portuguese name.
 */
#include "catalogue/changes/ChangeReport.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "catalogue/changes/ProductComparison.h"
#include "catalogue/pricing/BrFormat.h"
#include "catalogue/pricing/BrLocale.h"

namespace catalogue {

std::optional<std::int64_t> PriceCents(std::optional<double> value) {
  // Amounts beyond 9e15 are refused so that the value times 100 still fits an int64. llround
  // absorbs float error: 19.9 * 100 is 1989.9999999999998, which becomes 1990.
  if (!value || !std::isfinite(*value) || std::fabs(*value) > 9e15) return std::nullopt;
  return static_cast<std::int64_t>(std::llround(*value * 100.0));
}

std::optional<std::int64_t> PriceCents(sqlite3_stmt* st, int col) {
  std::optional<double> value;
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
      return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      value = sqlite3_column_double(st, col);
      break;
    // A stored text is read by ParseBrNumber in the pt-BR form. Its result passes through the same
    // range check as a stored number.
    default: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
      value = ParseBrNumber(std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st, col))));
      break;
    }
  }
  return PriceCents(value);
}

std::optional<double> Median(std::vector<double> values, std::int64_t zeros) {
  // A negative count of zeros counts as none.
  zeros = std::max<std::int64_t>(zeros, 0);
  if (zeros == 0) {
    if (values.empty()) return std::nullopt;
    const size_t mid = values.size() / 2;
    // nth_element puts the middle value at `mid` and only smaller-or-equal values before it. For
    // an even count, the lower middle value is therefore the largest of that first half. Example:
    // {4,1,3,2} gives mid 2, upper 3 and lower 2, so the median is 2.5.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1) return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2.0;
  }
  // The value at `rank` of them all in order: the negative values, the zeros, the rest.
  std::sort(values.begin(), values.end());
  // `negative` is the count of values below 0. Example: values {-2,5} with 2 zeros give ranks -2,
  // 0, 0, 5; count 4 uses at(1)=0 and at(2)=0, so the median is 0.
  const auto negative = std::lower_bound(values.begin(), values.end(), 0.0) - values.begin();
  auto at = [&](std::int64_t rank) {
    if (rank < negative) return values[static_cast<size_t>(rank)];
    if (rank < negative + zeros) return 0.0;
    return values[static_cast<size_t>(rank - zeros)];
  };
  const auto count = static_cast<std::int64_t>(values.size()) + zeros;
  const double upper = at(count / 2);
  if (count % 2 == 1) return upper;
  return (at(count / 2 - 1) + upper) / 2.0;
}

bool CompareCatalogues(const QString& previous, const QString& current, ChangeReport* report, QString* error) {
  *report = {};
  ExpectedChanges counts;
  // Both sides are given by path only, so each is opened read-only and read on a thread of its
  // own. Without productsPerBrand, no brand split is known; `counts` is filled but not used here.
  ProductSide before, after;
  before.path = previous;
  after.path = current;
  return CompareProducts(before, after, &counts, report, error);
}

QString ChangeKindName(ProductChange::Kind kind) {
  switch (kind) {
    case ProductChange::Kind::Added:
      return QStringLiteral("incluído");
    case ProductChange::Kind::Removed:
      return QStringLiteral("excluído");
    case ProductChange::Kind::Changed:
      return QStringLiteral("alterado");
  }
  // Reached only for a value outside the enum; it gives an empty name.
  return {};
}

}  // namespace catalogue

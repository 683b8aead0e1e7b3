#include "catalogue/check/ExpectedChanges.h"

#include <sqlite3.h>

#include "catalogue/changes/ProductComparison.h"
#include "catalogue/history/History.h"

namespace catalogue {

// The catalogue's brands are told by its description while that fits it, and only then;
// a description that no longer fits says the catalogue was changed since.
ExpectedChanges JudgeWork(const QString& database, sqlite3* work, const std::array<std::int64_t, 2>& written,
                          QString* error) {
  history::Fit fit = history::Fit::Missing;
  const auto facts = history::FittingFacts(database, &fit);
  ProductSide catalogueSide;
  catalogueSide.path = database;
  if (facts && facts->productsPerBrand) {
    catalogueSide.productsPerBrand = {{(*facts->productsPerBrand)[0], (*facts->productsPerBrand)[1]}};
  }
  ProductSide workSide;
  workSide.db = work;
  workSide.productsPerBrand = written;
  ExpectedChanges counts;
  QString why;
  UnreadableSide unreadable = UnreadableSide::None;
  if (!CompareProducts(catalogueSide, workSide, &counts, nullptr, &why, &unreadable) &&
      unreadable == UnreadableSide::Current && error) {
    *error = why;
  }
  if (fit == history::Fit::Stale && counts.origin != ExpectedChanges::Origin::Known)
    counts.origin = ExpectedChanges::Origin::Changed;
  return counts;
}

}  // namespace catalogue

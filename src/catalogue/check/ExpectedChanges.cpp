#include "catalogue/check/ExpectedChanges.h"

#include <sqlite3.h>

#include "catalogue/changes/ProductComparison.h"
#include "catalogue/history/History.h"

namespace catalogue {

namespace {

// The catalogue's side of the judgement: its brands are told by its description while
// that fits it, and only then.
ProductSide CatalogueSide(const QString& database, history::Fit* fit) {
  const auto facts = history::FittingFacts(database, fit);
  ProductSide side;
  side.path = database;
  if (facts && facts->productsPerBrand) {
    side.productsPerBrand = {{(*facts->productsPerBrand)[0], (*facts->productsPerBrand)[1]}};
  }
  return side;
}

// A description that no longer fits says the catalogue was changed since.
void NoteFit(history::Fit fit, ExpectedChanges* counts) {
  if (fit == history::Fit::Stale && counts->origin != ExpectedChanges::Origin::Known)
    counts->origin = ExpectedChanges::Origin::Changed;
}

}  // namespace

ExpectedChanges JudgeWork(const QString& database, sqlite3* work, const std::array<std::int64_t, 2>& written,
                          QString* error) {
  history::Fit fit = history::Fit::Missing;
  const ProductSide catalogueSide = CatalogueSide(database, &fit);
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
  NoteFit(fit, &counts);
  return counts;
}

struct JudgeAsWritten::State {
  explicit State(const QString& database) : stream(CatalogueSide(database, &fit)) {}
  history::Fit fit = history::Fit::Missing;  // set before the stream starts
  ProductStream stream;
};

JudgeAsWritten::JudgeAsWritten(const QString& database) : state_(std::make_unique<State>(database)) {}

JudgeAsWritten::~JudgeAsWritten() = default;

void JudgeAsWritten::Add(QByteArrayView tipo, QByteArrayView linha, QByteArrayView codigo, std::optional<double> price,
                         int brand) {
  if (!usable_) return;
  state_->stream.Add(tipo, linha, codigo, price, brand);
}

std::optional<ExpectedChanges> JudgeAsWritten::Result(const std::array<std::int64_t, 2>& written, bool storedAsBound) {
  // The rows handed over must be the work file's, brand by brand, in its order.
  if (!usable_ || !storedAsBound || state_->stream.RowsPerBrand() != written) return std::nullopt;
  usable_ = false;  // the stream is finished once
  ExpectedChanges counts;
  state_->stream.Finish(&counts, nullptr);  // an unreadable catalogue is not compared, as JudgeWork
  NoteFit(state_->fit, &counts);
  return counts;
}

}  // namespace catalogue

#include "catalogue/check/ExpectedChanges.h"

#include <sqlite3.h>

#include <QByteArray>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "catalogue/changes/ChangeReport.h"
#include "catalogue/changes/ProductComparison.h"
#include "catalogue/changes/ProductKeys.h"
#include "catalogue/history/History.h"
#include "catalogue/store/Database.h"
#include "host/core/Platform.h"

namespace catalogue {

// The rows the import would write are compared with the catalogue's products on a thread
// of their own, as both stream by: the catalogue is read in row order, and a new export
// mostly lists its products in the order of the last one, which is the catalogue's
// order. Each new row is paired with the next catalogue row when their keys agree; rows
// out of that order wait in KeyQueues for their partner. Neither side is kept whole in
// memory: the new rows go over in chunks that come back to be filled again (at a
// million products, fresh memory costs more than the comparison itself).
struct ChangeForecast::State {
  struct Product {
    PackedKey key;  // kNoKey: matches nothing
    std::int64_t cents = kNoPrice;
  };
  // A catalogue row, with the brand whose export brought it in.
  struct CatalogueRow : Product {
    std::uint8_t brand = 1;
  };
  static constexpr PackedKey kNoKey{~std::uint64_t{0}, ~std::uint64_t{0}};  // Pack never gives it
  struct Chunk {
    std::uint8_t brand = 0;
    std::vector<Product> rows;
  };
  static constexpr size_t kChunkRows = 4096;
  // How many catalogue rows a new row looks ahead for its partner before it waits.
  static constexpr int kLookAhead = 64;

  // The check's thread fills `filling`; full chunks go to `ready`, and come back through
  // `spare` once compared.
  std::unique_ptr<Chunk> filling;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::unique_ptr<Chunk>> ready;
  std::vector<std::unique_ptr<Chunk>> spare;
  bool allAdded = false;
  bool abandoned = false;  // the check stopped: the rest of the catalogue is not read
  std::array<std::int64_t, 2> zeroPrice{};  // counted as rows are added, on the adding thread
  std::thread comparer;

  // The comparer's own.
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  bool readable = false;  // the catalogue's products were read to their end
  bool oldLeft = false;   // catalogue rows not read yet
  // With a known origin, the catalogue's first rows in row order that the Cromavel pass
  // wrote (the rest are the Nuvarel pass's), and both brands' as its description counts.
  std::int64_t cromavelRows = 0;
  std::array<qint64, 2> perBrand{};
  KeyQueues oldWaiting, newWaiting;
  std::array<std::vector<double>, 2> percents;  // the price changes that are not 0
  std::array<std::int64_t, 2> zeros{};          // and the ones that are
  ExpectedChanges result;

  ~State() { Stop(true); }
  void Stop(bool abandon) {
    {
      const std::lock_guard lock(mutex);
      allAdded = true;
      abandoned = abandon;
    }
    changed.notify_all();
    if (comparer.joinable()) comparer.join();
  }
  void Hand() {
    if (filling && !comparer.joinable()) {
      // Nothing to compare with: the rows are only counted, and the chunk is used again.
      result.newRows += static_cast<std::int64_t>(filling->rows.size());
      result.brands[filling->brand].rows += static_cast<std::int64_t>(filling->rows.size());
      filling->rows.clear();
      return;
    }
    std::unique_ptr<Chunk> next;
    {
      const std::lock_guard lock(mutex);
      if (filling && !filling->rows.empty()) ready.push_back(std::move(filling));
      if (!spare.empty()) {
        next = std::move(spare.back());
        spare.pop_back();
      }
    }
    changed.notify_all();
    if (!next) {
      next = std::make_unique<Chunk>();
      next->rows.reserve(kChunkRows);
    }
    filling = std::move(next);
  }

  void Compare(const QString& database);
  void LearnOrigin(const QString& database);
  bool OpenCatalogue(const QByteArray& database);
  std::optional<CatalogueRow> NextOld();
  void Remove(std::uint8_t brand) {
    ++result.removed;
    ++result.brands[brand].removed;
  }
  void Arrive(std::uint8_t brand, const Product& row);
  void Pair(std::uint8_t brand, std::int64_t newCents, std::int64_t oldCents);
  void Drain();
};

ChangeForecast::ChangeForecast() : state_(std::make_unique<State>()) {}
ChangeForecast::~ChangeForecast() = default;

void ChangeForecast::Load(const QString& database) {
  State* s = state_.get();
  s->comparer = std::thread([s, database] { s->Compare(database); });
}

bool ChangeForecast::State::OpenCatalogue(const QByteArray& database) {
  // The connection is this thread's alone: no locking on each call.
  if (sqlite3_open_v2(database.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    return false;
  static const char* const kSelect = "SELECT Tipo, Linha, Codigo, Preco FROM Produtos";
  return PrepareInFileOrder(db, kSelect, &st) == SQLITE_OK;
}

// Which brand brought each catalogue row: told by the catalogue's description while that
// fits it, and only then. Read before the rows, so that telling a row's brand is a
// comparison of its ordinal.
void ChangeForecast::State::LearnOrigin(const QString& database) {
  history::Fit fit = history::Fit::Missing;
  const auto facts = history::FittingFacts(database, &fit);
  if (fit == history::Fit::Stale) result.origin = ExpectedChanges::Origin::Changed;
  if (!facts || !facts->productsPerBrand) return;
  perBrand = *facts->productsPerBrand;
  cromavelRows = perBrand[0];
  result.origin = ExpectedChanges::Origin::Known;
}

// The next catalogue row, or nothing at its end (or on an error, after which nothing is
// compared).
std::optional<ChangeForecast::State::CatalogueRow> ChangeForecast::State::NextOld() {
  if (!oldLeft) return std::nullopt;
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    oldLeft = false;
    readable = rc == SQLITE_DONE;
    return std::nullopt;
  }
  QByteArray buffers[3];
  const auto tipo = ColumnCp1252(st, 0, &buffers[0]), linha = ColumnCp1252(st, 1, &buffers[1]),
             codigo = ColumnCp1252(st, 2, &buffers[2]);
  const auto key = tipo && linha && codigo ? Pack(*tipo, *linha, *codigo) : std::nullopt;
  const std::uint8_t brand = result.currentRows < cromavelRows ? 0 : 1;
  ++result.currentRows;
  return CatalogueRow{{key ? *key : kNoKey, Cents(PriceCents(st, 3))}, brand};
}

void ChangeForecast::State::Pair(std::uint8_t brand, std::int64_t newCents, std::int64_t oldCents) {
  ExpectedChanges::Brand& b = result.brands[brand];
  ++(newCents == oldCents ? b.unchanged : b.changed);
  // Unchanged prices count as no change: the median says how much of the brand moves,
  // not how far the few repriced products move.
  if (newCents == kNoPrice || oldCents == kNoPrice || oldCents == 0) return;
  if (newCents == oldCents) {
    ++zeros[brand];
  } else {
    percents[brand].push_back(static_cast<double>(newCents - oldCents) * 100.0 / static_cast<double>(oldCents));
  }
}

void ChangeForecast::State::Arrive(std::uint8_t brand, const Product& row) {
  ++result.newRows;
  ++result.brands[brand].rows;
  if (row.key == kNoKey) {
    ++result.brands[brand].added;
    return;
  }
  if (const auto old = oldWaiting.Pop(row.key)) return Pair(brand, row.cents, old->cents);
  if (!oldLeft) {
    ++result.brands[brand].added;  // no catalogue row is left to pair with
    return;
  }
  for (int step = 0; step < kLookAhead; ++step) {
    const auto old = NextOld();
    if (!old) break;
    if (old->key == kNoKey) {
      Remove(old->brand);  // no export row can have its key
      continue;
    }
    // A new row of that key waiting since before this one comes first.
    if (const auto waiting = newWaiting.Pop(old->key)) {
      Pair(waiting->brand, waiting->cents, old->cents);
    } else if (old->key == row.key) {
      return Pair(brand, row.cents, old->cents);
    } else {
      oldWaiting.Push(old->key, {old->cents, 0, old->brand});
    }
  }
  newWaiting.Push(row.key, {row.cents, 0, brand});
}

// After the last new row: the catalogue rows not read yet meet the new rows still
// waiting; what is left on either side is removed or added.
void ChangeForecast::State::Drain() {
  while (const auto old = NextOld()) {
    const auto waiting = old->key == kNoKey ? std::nullopt : newWaiting.Pop(old->key);
    if (waiting) Pair(waiting->brand, waiting->cents, old->cents);
    else Remove(old->brand);
  }
  oldWaiting.ForEach([&](const KeyQueues::Row& r) { Remove(r.brand); });
  newWaiting.ForEach([&](const KeyQueues::Row& r) { ++result.brands[r.brand].added; });
}

void ChangeForecast::State::Compare(const QString& database) {
  LearnOrigin(database);
  oldLeft = OpenCatalogue(host::platform::SqliteFileName(database));
  bool stopped = false;
  for (;;) {
    std::unique_ptr<Chunk> chunk;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return !ready.empty() || allAdded; });
      stopped = abandoned;
      if (ready.empty() || abandoned) break;
      chunk = std::move(ready.front());
      ready.pop_front();
    }
    for (const Product& row : chunk->rows) Arrive(chunk->brand, row);
    chunk->rows.clear();
    const std::lock_guard lock(mutex);
    spare.push_back(std::move(chunk));
  }
  if (!stopped) Drain();
  sqlite3_finalize(st);
  sqlite3_close(db);
  st = nullptr;
  db = nullptr;
}

void ChangeForecast::Add(int brand, QByteArrayView tipo, QByteArrayView linha, QByteArrayView codigo,
                         std::optional<double> price) {
  State& s = *state_;
  if (!s.filling || s.filling->brand != brand || s.filling->rows.size() == State::kChunkRows) {
    s.Hand();
    s.filling->brand = static_cast<std::uint8_t>(brand);
  }
  const auto key = Pack(tipo, linha, codigo);
  const auto cents = PriceCents(price);
  if (!cents || *cents == 0) ++s.zeroPrice[static_cast<size_t>(brand)];
  s.filling->rows.push_back({key ? *key : State::kNoKey, Cents(cents)});
}

ExpectedChanges ChangeForecast::Finish() {
  State& s = *state_;
  if (s.filling) s.Hand();
  s.Stop(false);
  ExpectedChanges r = s.result;
  r.compared = s.readable && r.currentRows > 0;
  // A description whose brands do not add up to the rows read does not fit either.
  if (r.origin == ExpectedChanges::Origin::Known && (s.perBrand[0] < 0 || s.perBrand[1] < 0 ||
                                                      s.perBrand[0] + s.perBrand[1] != r.currentRows))
    r.origin = ExpectedChanges::Origin::Changed;
  for (size_t i = 0; i < r.brands.size(); ++i) {
    ExpectedChanges::Brand& b = r.brands[i];
    b.zeroPrice = s.zeroPrice[i];
    r.zeroPrice += b.zeroPrice;
    if (!r.RemovedPerBrandKnown()) b.removed = 0;
    if (!r.compared) {
      b.added = b.changed = b.unchanged = 0;
      continue;
    }
    b.medianPercent = Median(std::move(s.percents[i]), s.zeros[i]);
    r.added += b.added;
    r.changed += b.changed;
    r.unchanged += b.unchanged;
  }
  if (!r.compared) r.removed = 0;
  return r;
}

}  // namespace catalogue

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

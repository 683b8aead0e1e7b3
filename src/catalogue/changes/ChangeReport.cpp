#include "catalogue/changes/ChangeReport.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "catalogue/pricing/BrFormat.h"
#include "catalogue/pricing/BrLocale.h"
#include "catalogue/store/Database.h"
#include "host/core/Platform.h"

namespace catalogue {
namespace {

// The products of one catalogue, their texts kept in one buffer: two hundred thousand
// rows are read and matched without an allocation per row.
struct Products {
  struct Row {
    std::uint32_t key = 0, keySize = 0;  // Tipo, Linha and Codigo, separated by 0x1F
    std::uint32_t linha = 0, linhaSize = 0;
    std::uint32_t descricao = 0, descricaoSize = 0;
    std::optional<std::int64_t> cents;
  };
  std::string text;
  std::vector<Row> rows;

  std::string_view View(std::uint32_t at, std::uint32_t size) const { return {text.data() + at, size}; }
  std::string_view Key(const Row& r) const { return View(r.key, r.keySize); }
  QString Part(const Row& r, int which) const {
    // 0 Tipo, 1 Linha, 2 Codigo
    std::string_view key = Key(r);
    for (int i = 0; i < which; ++i) key.remove_prefix(key.find('\x1f') + 1);
    key = key.substr(0, key.find('\x1f'));
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
  }
  QString Descricao(const Row& r) const {
    return QString::fromUtf8(text.data() + r.descricao, static_cast<qsizetype>(r.descricaoSize));
  }
};

std::uint32_t Append(std::string& text, sqlite3_stmt* st, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  const int n = sqlite3_column_bytes(st, col);
  if (p) text.append(p, static_cast<size_t>(n));
  return p ? static_cast<std::uint32_t>(n) : 0;
}

}  // namespace

std::optional<std::int64_t> PriceCents(std::optional<double> value) {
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
    default: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
      value = ParseBrNumber(std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st, col))));
      break;
    }
  }
  return PriceCents(value);
}

namespace {

bool ReadProducts(const QString& path, Products* out, QString* error) {
  if (!QFileInfo(path).isFile()) {
    if (error) *error = QStringLiteral("%1 não foi encontrado").arg(path);
    return false;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(host::platform::SqliteFileName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  static const char* const kSelect = "SELECT Tipo, Linha, Codigo, Descricao, Preco FROM Produtos";
  if (rc == SQLITE_OK) rc = PrepareInFileOrder(db, kSelect, &st);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) break;
    Products::Row r;
    std::string& t = out->text;
    r.key = static_cast<std::uint32_t>(t.size());
    Append(t, st, 0);
    t += '\x1f';
    r.linha = static_cast<std::uint32_t>(t.size());
    r.linhaSize = Append(t, st, 1);
    t += '\x1f';
    Append(t, st, 2);
    r.keySize = static_cast<std::uint32_t>(t.size()) - r.key;
    r.descricao = static_cast<std::uint32_t>(t.size());
    r.descricaoSize = Append(t, st, 3);
    r.cents = PriceCents(st, 4);
    out->rows.push_back(r);
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok && error) {
    *error = QStringLiteral("não foi possível ler os produtos de %1: %2")
                 .arg(path, DescribeSqliteError(rc, db ? sqlite3_errmsg(db) : nullptr));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

ProductChange MakeChange(ProductChange::Kind kind, const Products& from, const Products::Row& row,
                         std::optional<std::int64_t> oldCents, std::optional<std::int64_t> newCents) {
  ProductChange c;
  c.kind = kind;
  c.tipo = from.Part(row, 0);
  c.linha = from.Part(row, 1);
  c.codigo = from.Part(row, 2);
  c.descricao = from.Descricao(row);
  c.oldCents = oldCents;
  c.newCents = newCents;
  if (oldCents && newCents && *oldCents != 0) {
    c.percent = static_cast<double>(*newCents - *oldCents) * 100.0 / static_cast<double>(*oldCents);
  }
  return c;
}

std::vector<HistogramBin> EmptyHistogram() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  return {{-inf, -20, QStringLiteral("< -20"), 0},  {-20, -10, QStringLiteral("-20 a -10"), 0},
          {-10, -5, QStringLiteral("-10 a -5"), 0}, {-5, 0, QStringLiteral("-5 a 0"), 0},
          {0, 5, QStringLiteral("0 a 5"), 0},       {5, 10, QStringLiteral("5 a 10"), 0},
          {10, 20, QStringLiteral("10 a 20"), 0},   {20, inf, QStringLiteral("≥ 20"), 0}};
}

}  // namespace

std::optional<double> Median(std::vector<double> values, std::int64_t zeros) {
  zeros = std::max<std::int64_t>(zeros, 0);
  if (zeros == 0) {
    if (values.empty()) return std::nullopt;
    const size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1) return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2.0;
  }
  // The value at `rank` of them all in order: the negative values, the zeros, the rest.
  std::sort(values.begin(), values.end());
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
  report->previousPath = previous;
  report->currentPath = current;
  report->previousDate = QFileInfo(previous).lastModified();
  report->currentDate = QFileInfo(current).lastModified();
  Products before, after;
  if (!ReadProducts(previous, &before, error) || !ReadProducts(current, &after, error)) return false;
  const std::vector<Products::Row>& old = before.rows;
  report->previousRows = static_cast<std::int64_t>(old.size());
  report->currentRows = static_cast<std::int64_t>(after.rows.size());

  // The previous rows by key, in an open-addressed table: a slot holds a key's next
  // row not yet matched (`cursor`) and its last row (`tail`); `next` chains the rows of
  // one key in file order, so the n-th row of a key meets the n-th.
  constexpr std::uint32_t kNone = ~std::uint32_t{0};
  std::size_t capacity = 16;
  while (capacity < old.size() * 2) capacity <<= 1;
  std::vector<std::uint32_t> cursor(capacity, kNone), tail(capacity, kNone), next(old.size(), kNone);
  std::vector<bool> used(capacity, false);
  const std::hash<std::string_view> hash;
  auto slot = [&](std::string_view key) {
    std::size_t at = hash(key) & (capacity - 1);
    while (used[at] && before.Key(old[tail[at]]) != key) at = (at + 1) & (capacity - 1);
    return at;
  };
  for (std::uint32_t i = 0; i < old.size(); ++i) {
    const std::size_t at = slot(before.Key(old[i]));
    if (!used[at]) {
      used[at] = true;
      cursor[at] = i;
    } else if (cursor[at] == kNone) {
      cursor[at] = i;
    } else {
      next[tail[at]] = i;
    }
    tail[at] = i;
  }

  std::vector<bool> matched(old.size(), false);
  struct LineAccumulator {
    std::int64_t changed = 0, added = 0, removed = 0;
    std::vector<double> percents;
  };
  std::map<std::string, LineAccumulator, std::less<>> lines;
  auto line = [&](const Products& from, const Products::Row& r) -> LineAccumulator& {
    const std::string_view code = from.View(r.linha, r.linhaSize);
    const auto at = lines.find(code);
    return at != lines.end() ? at->second : lines[std::string(code)];
  };
  std::vector<double> percents;
  for (const Products::Row& row : after.rows) {
    const std::size_t at = slot(after.Key(row));
    const std::uint32_t i = used[at] ? cursor[at] : kNone;
    if (i == kNone) {
      ++report->added;
      ++line(after, row).added;
      report->changes.push_back(MakeChange(ProductChange::Kind::Added, after, row, std::nullopt, row.cents));
      continue;
    }
    cursor[at] = next[i];
    matched[i] = true;
    if (old[i].cents == row.cents) {
      ++report->unchanged;
      continue;
    }
    ++report->changed;
    LineAccumulator& acc = line(after, row);
    ++acc.changed;
    report->changes.push_back(MakeChange(ProductChange::Kind::Changed, after, row, old[i].cents, row.cents));
    if (const auto p = report->changes.back().percent) {
      percents.push_back(*p);
      acc.percents.push_back(*p);
    }
  }
  for (std::uint32_t i = 0; i < old.size(); ++i) {
    if (matched[i]) continue;
    ++report->removed;
    ++line(before, old[i]).removed;
    report->changes.push_back(MakeChange(ProductChange::Kind::Removed, before, old[i], old[i].cents, std::nullopt));
  }

  report->medianPercent = Median(percents);
  for (auto& [code, acc] : lines) {
    report->lines.push_back({QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())), acc.changed,
                             acc.added, acc.removed, Median(acc.percents)});
  }
  report->histogram = EmptyHistogram();
  for (const double p : percents) {
    for (HistogramBin& bin : report->histogram) {
      if (p >= bin.low && p < bin.high) {
        ++bin.count;
        break;
      }
    }
  }
  // The largest changes by percent; equal ones by the larger amount, then in file order.
  std::vector<std::size_t> up, down;
  for (std::size_t i = 0; i < report->changes.size(); ++i) {
    const auto& p = report->changes[i].percent;
    if (p && *p > 0) up.push_back(i);
    if (p && *p < 0) down.push_back(i);
  }
  auto amount = [&](std::size_t i) {
    const ProductChange& c = report->changes[i];
    return std::llabs(*c.newCents - *c.oldCents);
  };
  auto pick = [&](std::vector<std::size_t>& list, bool increases, std::vector<std::size_t>* out) {
    auto before = [&](std::size_t a, std::size_t b) {
      const double pa = *report->changes[a].percent, pb = *report->changes[b].percent;
      if (pa != pb) return increases ? pa > pb : pa < pb;
      if (amount(a) != amount(b)) return amount(a) > amount(b);
      return a < b;
    };
    const std::size_t n = std::min<std::size_t>(list.size(), ChangeReport::kLargest);
    std::partial_sort(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n), list.end(), before);
    out->assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
  };
  pick(up, true, &report->increases);
  pick(down, false, &report->decreases);
  return true;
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
  return {};
}

}  // namespace catalogue

/*
 * Compares the Produtos table of two catalogue files read through SQLite and summarises what
 * changed. ReadProducts loads each file's rows in file order. CompareCatalogues pairs previous and
 * current rows by Tipo, Linha and Codigo, pairing repeated keys in the order they appear, and puts
 * each row in one of four groups: added, removed, changed or unchanged. From the changed prices it
 * derives percent changes, an overall median, a median per line, a histogram, and the largest
 * increases and decreases. ChangeCsvHeader and ChangeCsvRow turn a change into cells in the same
 * column order.
 */
#include "catalogue/ChangeReport.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>

#include "catalogue/BrFormat.h"
#include "catalogue/BrLocale.h"
#include "catalogue/Database.h"
#include "catalogue/ShownValue.h"

namespace catalogue {
namespace {

// One product as read; cents is the price in hundredths, and is empty when the cell is null or
// can't be read as a number.
struct Row {
  std::string tipo, linha, codigo, descricao;
  std::optional<std::int64_t> cents;
  // The 0x1f separator keeps fields apart, so Tipo "AB" with Linha "C" and Tipo "A" with Linha
  // "BC" give different keys.
  std::string Key() const {
    // Tipo, Linha and Codigo fit the short-string buffer together: no allocation.
    std::string key;
    key.reserve(tipo.size() + linha.size() + codigo.size() + 2);
    key += tipo;
    key += '\x1f';
    key += linha;
    key += '\x1f';
    key += codigo;
    return key;
  }
};

// Copies the reported byte count, so text with embedded zero bytes stays whole; a null cell reads
// as an empty string.
std::string Text(sqlite3_stmt* st, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

std::optional<std::int64_t> Cents(sqlite3_stmt* st, int col) {
  std::optional<double> value;
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: value = sqlite3_column_double(st, col); break;
    default: value = ParseBrNumber(Text(st, col)); break;
  }
  if (!value || !std::isfinite(*value) || std::fabs(*value) > 9e15) return std::nullopt;
  return static_cast<std::int64_t>(std::llround(*value * 100.0));
}

// Appends to rows. The missing-file check comes first so that its message names the path.
bool ReadProducts(const QString& path, std::vector<Row>* rows, QString* error) {
  if (!QFileInfo(path).isFile()) {
    if (error) *error = QStringLiteral("%1 não foi encontrado").arg(path);
    return false;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  static const char* const kSelect = "SELECT Tipo, Linha, Codigo, Descricao, Preco FROM Produtos";
  if (rc == SQLITE_OK) {
    // Ordering by rowid keeps file order, which the pairing of repeated keys and the file-order
    // tie-break of the largest changes rely on.
    rc = sqlite3_prepare_v2(db, (std::string(kSelect) + " ORDER BY rowid").c_str(), -1, &st, nullptr);
    // A table without row ids keeps no file order to follow.
    if (rc != SQLITE_OK) rc = sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
  }
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) break;
    rows->push_back({Text(st, 0), Text(st, 1), Text(st, 2), Text(st, 3), Cents(st, 4)});
  }
  // Only a walk that reached the end counts; a failure midway leaves the rows read so far in rows.
  const bool ok = rc == SQLITE_DONE;
  if (!ok && error) {
    *error = QStringLiteral("não foi possível ler os produtos de %1: %2")
                 .arg(path, DescribeSqliteError(rc, db ? sqlite3_errmsg(db) : nullptr));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

ProductChange MakeChange(ProductChange::Kind kind, const Row& row, std::optional<std::int64_t> oldCents,
                         std::optional<std::int64_t> newCents) {
  ProductChange c;
  c.kind = kind;
  c.tipo = QString::fromStdString(row.tipo);
  c.linha = QString::fromStdString(row.linha);
  c.codigo = QString::fromStdString(row.codigo);
  c.descricao = QString::fromStdString(row.descricao);
  c.oldCents = oldCents;
  c.newCents = newCents;
  // A percent needs both prices and a non-zero old one: 2000 to 2300 cents gives 15.0, and 2000 to
  // 1500 gives -25.0.
  if (oldCents && newCents && *oldCents != 0) {
    c.percent = static_cast<double>(*newCents - *oldCents) * 100.0 / static_cast<double>(*oldCents);
  }
  return c;
}

std::vector<HistogramBin> EmptyHistogram() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Bins are half-open [low, high): -20 falls in "-20 a -10" and 5 in "5 a 10", and the infinite
  // ends take every finite percent.
  return {{-inf, -20, QStringLiteral("< -20"), 0},    {-20, -10, QStringLiteral("-20 a -10"), 0},
          {-10, -5, QStringLiteral("-10 a -5"), 0},   {-5, 0, QStringLiteral("-5 a 0"), 0},
          {0, 5, QStringLiteral("0 a 5"), 0},         {5, 10, QStringLiteral("5 a 10"), 0},
          {10, 20, QStringLiteral("10 a 20"), 0},     {20, inf, QStringLiteral("≥ 20"), 0}};
}

}  // namespace

std::optional<double> Median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  const size_t mid = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
  const double upper = values[mid];
  if (values.size() % 2 == 1) return upper;
  // After nth_element nothing before mid is larger than values[mid], so their maximum is the lower
  // middle. For example, {4,1,3,2} gives upper 3, lower 2 and a median of 2.5.
  const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
  return (lower + upper) / 2.0;
}

bool CompareCatalogues(const QString& previous, const QString& current, ChangeReport* report, QString* error) {
  *report = {};
  report->previousPath = previous;
  report->currentPath = current;
  report->previousDate = QFileInfo(previous).lastModified();
  report->currentDate = QFileInfo(current).lastModified();
  std::vector<Row> before, after;
  if (!ReadProducts(previous, &before, error) || !ReadProducts(current, &after, error)) return false;
  report->previousRows = static_cast<std::int64_t>(before.size());
  report->currentRows = static_cast<std::int64_t>(after.size());

  // Each key's previous rows in file order, chained: `next` links a row to the next row
  // of the same key, and the map holds the first row not yet matched and the last one.
  constexpr std::uint32_t kNone = ~std::uint32_t{0};
  std::vector<std::uint32_t> next(before.size(), kNone);
  std::unordered_map<std::string, std::pair<std::uint32_t, std::uint32_t>> keys;
  keys.reserve(before.size());
  // Example: key K at previous rows 2, 5 and 9 gives keys[K] = (2, 9), next[2] = 5 and next[5] =
  // 9. Successive current rows with K take 2, then 5, then 9, and a fourth finds kNone and counts
  // as added.
  for (std::uint32_t i = 0; i < before.size(); ++i) {
    const auto [at, fresh] = keys.try_emplace(before[i].Key(), i, i);
    if (!fresh) {
      next[at->second.second] = i;
      at->second.second = i;
    }
  }
  // Marks previous rows that found a partner; the rest are reported as removed below.
  std::vector<bool> matched(before.size(), false);
  struct LineAccumulator {
    std::int64_t changed = 0, added = 0, removed = 0;
    std::vector<double> percents;
  };
  // An ordered map, so report->lines comes out sorted by Linha. Only lines with an added, changed
  // or removed product get an entry.
  std::map<std::string, LineAccumulator> lines;
  std::vector<double> percents;
  for (const Row& row : after) {
    const auto at = keys.find(row.Key());
    if (at == keys.end() || at->second.first == kNone) {
      ++report->added;
      ++lines[row.linha].added;
      report->changes.push_back(MakeChange(ProductChange::Kind::Added, row, std::nullopt, row.cents));
      continue;
    }
    const std::uint32_t i = at->second.first;
    at->second.first = next[i];
    matched[i] = true;
    // Compares the optionals, so two missing prices also count as unchanged, while a price that
    // appears or disappears counts as changed.
    if (before[i].cents == row.cents) {
      ++report->unchanged;
      continue;
    }
    ++report->changed;
    LineAccumulator& line = lines[row.linha];
    ++line.changed;
    report->changes.push_back(MakeChange(ProductChange::Kind::Changed, row, before[i].cents, row.cents));
    // Changes without a percent, such as those from or to a missing price, stay out of the medians
    // and the histogram.
    if (const auto p = report->changes.back().percent) {
      percents.push_back(*p);
      line.percents.push_back(*p);
    }
  }
  for (std::uint32_t i = 0; i < before.size(); ++i) {
    if (matched[i]) continue;
    ++report->removed;
    ++lines[before[i].linha].removed;
    report->changes.push_back(MakeChange(ProductChange::Kind::Removed, before[i], before[i].cents, std::nullopt));
  }

  report->medianPercent = Median(percents);
  for (auto& [code, acc] : lines) {
    report->lines.push_back({QString::fromStdString(code), acc.changed, acc.added, acc.removed, Median(acc.percents)});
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
  // Only Changed entries can carry a percent, so amount below always finds both prices. Zero never
  // occurs here, since equal prices are never Changed.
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
      // Increases rank the highest percent first and decreases the most negative first; ties go to
      // the larger cent amount, then to the earlier change.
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
    case ProductChange::Kind::Added: return QStringLiteral("incluído");
    case ProductChange::Kind::Removed: return QStringLiteral("excluído");
    case ProductChange::Kind::Changed: return QStringLiteral("alterado");
  }
  return {};
}

QStringList ChangeCsvHeader() {
  return {QStringLiteral("situacao"),       QStringLiteral("tipo"),       QStringLiteral("linha"),
          QStringLiteral("codigo"),         QStringLiteral("descricao"),  QStringLiteral("preco_anterior"),
          QStringLiteral("preco_novo"),     QStringLiteral("variacao_pct")};
}

// Cells follow ChangeCsvHeader's order; an absent price or percent leaves its cell empty.
QStringList ChangeCsvRow(const ProductChange& c) {
  return {ChangeKindName(c.kind),
          ShownValue(c.tipo),
          ShownValue(c.linha),
          ShownValue(c.codigo),
          ShownValue(c.descricao),
          c.oldCents ? CellAmount(*c.oldCents) : QString(),
          c.newCents ? CellAmount(*c.newCents) : QString(),
          c.percent ? CellPercent(*c.percent) : QString()};
}

}  // namespace catalogue

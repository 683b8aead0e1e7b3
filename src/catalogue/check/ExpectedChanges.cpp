#include "catalogue/check/ExpectedChanges.h"

#include <sqlite3.h>

#include <QFile>
#include <algorithm>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "catalogue/changes/ChangeReport.h"
#include "catalogue/store/Database.h"
#include "host/core/Platform.h"
#include "host/core/Cp1252.h"

namespace catalogue {
namespace {

// FNV-1a: the keys are a few short codes.
std::uint64_t HashKey(std::string_view key) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h ^ (h >> 29);
}

}  // namespace

// The catalogue's products in one text arena. A new export mostly lists its products in
// the order of the last one, which is the catalogue's order: each row is first compared
// with the product after the last one matched, and only a row found elsewhere needs the
// table of keys (open addressing, made at the first such row), so a check is not slowed
// by a lookup per row.
struct ChangeForecast::State {
  struct Old {
    std::uint32_t key = 0, keySize = 0;  // in `text`
    std::optional<std::int64_t> cents;
    std::int32_t prev = -1, next = -1;  // the rows of the same key before and after it
    bool matched = false;
  };
  struct Slot {
    std::int32_t first = -1;  // the key's first row; -1: free
    std::int32_t last = -1;
  };
  // The rows the import would write, kept until the catalogue's products are read.
  struct New {
    std::uint32_t key = 0, keySize = 0;  // in `newText`
    std::optional<std::int64_t> cents;
    std::uint8_t brand = 0;
  };
  std::string newText;
  std::vector<New> rows;
  std::thread loader;
  bool loaded = false;

  std::string text;
  std::vector<Old> old;
  std::vector<Slot> keys;  // empty until a row is not where the order says
  std::int32_t lastMatched = -1;
  std::array<std::vector<double>, 2> percents;
  ExpectedChanges result;

  ~State() {
    if (loader.joinable()) loader.join();
  }
  bool Read(const QByteArray& database);
  void Match(const New& row);

  std::string_view KeyOf(const Old& o) const { return std::string_view(text).substr(o.key, o.keySize); }
  Slot& Find(std::string_view k) {
    const size_t mask = keys.size() - 1;
    for (size_t at = HashKey(k) & mask;; at = (at + 1) & mask) {
      Slot& s = keys[at];
      if (s.first < 0 || KeyOf(old[static_cast<size_t>(s.first)]) == k) return s;
    }
  }
  void BuildKeys() {
    size_t capacity = 16;
    while (capacity < old.size() * 2) capacity *= 2;
    keys.assign(capacity, Slot{});
    for (size_t i = 0; i < old.size(); ++i) {
      Slot& s = Find(KeyOf(old[i]));
      const auto index = static_cast<std::int32_t>(i);
      if (s.first < 0) {
        s = {index, index};
      } else {
        old[static_cast<size_t>(s.last)].next = index;
        old[i].prev = s.last;
        s.last = index;
      }
    }
  }
  // The first row of key `k` not matched yet (rows of one key pair up in file order), or -1.
  std::int32_t Unmatched(std::string_view k) {
    const auto next = static_cast<size_t>(lastMatched + 1);
    if (next < old.size()) {
      const Old& o = old[next];
      const bool firstFree = keys.empty() ? true : (o.prev < 0 || old[static_cast<size_t>(o.prev)].matched);
      // Before the table of keys exists every row was matched in order, so all rows of
      // this key before this one are matched too.
      if (!o.matched && firstFree && KeyOf(o) == k) return static_cast<std::int32_t>(next);
    }
    if (keys.empty()) BuildKeys();
    std::int32_t at = Find(k).first;
    while (at >= 0 && old[static_cast<size_t>(at)].matched) at = old[static_cast<size_t>(at)].next;
    return at;
  }
};

ChangeForecast::ChangeForecast() : state_(std::make_unique<State>()) {}
ChangeForecast::~ChangeForecast() = default;

QString ExpectedChanges::LimitsText() {
  return QStringLiteral("Alerta acima de %1 % dos produtos excluídos ou de variação mediana além de %2 % (para mais ou "
                        "para menos) em uma marca.")
      .arg(QString::number(kRemovedShareLimit), QString::number(kMedianLimit));
}

void ChangeForecast::Load(const QString& database) {
  State* s = state_.get();
  s->loader = std::thread([s, path = host::platform::SqliteFileName(database)] { s->loaded = s->Read(path); });
}

bool ChangeForecast::State::Read(const QByteArray& database) {
  State& s = *this;
  sqlite3* db = nullptr;
  // The connection is this thread's alone: no locking on each call.
  int rc = sqlite3_open_v2(database.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_stmt* st = nullptr;
  if (rc == SQLITE_OK && sqlite3_prepare_v2(db, "SELECT max(rowid) FROM Produtos", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    // About as many rows as the last row id: room for them from the start.
    const auto rows = static_cast<size_t>(std::clamp<sqlite3_int64>(sqlite3_column_int64(st, 0), 0, 1 << 24));
    s.old.reserve(rows);
    s.text.reserve(rows * 24);
  }
  sqlite3_finalize(st);
  st = nullptr;
  static const char* const kSelect = "SELECT Tipo, Linha, Codigo, Preco FROM Produtos";
  if (rc == SQLITE_OK) rc = PrepareInFileOrder(db, kSelect, &st);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) break;
    State::Old o;
    o.key = static_cast<std::uint32_t>(s.text.size());
    for (int c = 0; c < 3; ++c) {
      if (c > 0) s.text += '\x1f';
      if (const unsigned char* t = sqlite3_column_text(st, c)) {
        s.text.append(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, c)));
      }
    }
    o.keySize = static_cast<std::uint32_t>(s.text.size()) - o.key;
    o.cents = PriceCents(st, 3);
    s.old.push_back(o);
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok) {
    s.old.clear();
    s.text.clear();
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

void ChangeForecast::Add(int brand, QByteArrayView tipo, QByteArrayView linha, QByteArrayView codigo,
                         std::optional<double> price) {
  State& s = *state_;
  if (s.rows.empty()) {
    // Room for a catalogue's worth of rows from the start.
    s.rows.reserve(1 << 16);
    s.newText.reserve(1 << 20);
  }
  State::New row;
  row.key = static_cast<std::uint32_t>(s.newText.size());
  host::Cp1252::AppendUtf8(tipo, s.newText);
  s.newText += '\x1f';
  host::Cp1252::AppendUtf8(linha, s.newText);
  s.newText += '\x1f';
  host::Cp1252::AppendUtf8(codigo, s.newText);
  row.keySize = static_cast<std::uint32_t>(s.newText.size()) - row.key;
  row.cents = PriceCents(price);
  row.brand = static_cast<std::uint8_t>(brand);
  s.rows.push_back(row);
}

void ChangeForecast::State::Match(const New& row) {
  State& s = *this;
  ExpectedChanges::Brand& b = s.result.brands[row.brand];
  ++s.result.newRows;
  ++b.rows;
  if (s.old.empty()) return;
  const std::int32_t at = s.Unmatched(std::string_view(s.newText).substr(row.key, row.keySize));
  if (at < 0) {
    ++b.added;
    return;
  }
  State::Old& match = s.old[static_cast<size_t>(at)];
  match.matched = true;
  s.lastMatched = at;
  const std::optional<std::int64_t>& cents = row.cents;
  ++(cents == match.cents ? b.unchanged : b.changed);
  // Unchanged prices count as no change: the median says how much of the brand moves,
  // not how far the few repriced products move.
  if (cents && match.cents && *match.cents != 0) {
    s.percents[row.brand].push_back(static_cast<double>(*cents - *match.cents) * 100.0 /
                                                     static_cast<double>(*match.cents));
  }
}

ExpectedChanges ChangeForecast::Finish() {
  State& s = *state_;
  if (s.loader.joinable()) s.loader.join();
  s.result.currentRows = static_cast<std::int64_t>(s.old.size());
  s.result.compared = s.loaded && !s.old.empty();
  for (const State::New& row : s.rows) s.Match(row);
  ExpectedChanges r = s.result;
  for (size_t i = 0; i < r.brands.size(); ++i) {
    ExpectedChanges::Brand& b = r.brands[i];
    b.medianPercent = Median(std::move(s.percents[i]));
    r.added += b.added;
    r.changed += b.changed;
    r.unchanged += b.unchanged;
  }
  for (const State::Old& o : s.old) r.removed += !o.matched;
  return r;
}

}  // namespace catalogue

#include "catalogue/check/ExpectedChanges.h"

#include <sqlite3.h>

#include <QByteArray>
#include <algorithm>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/changes/ChangeReport.h"
#include "catalogue/store/Database.h"
#include "host/core/Platform.h"
#include "host/core/Cp1252.h"

namespace catalogue {
namespace {

// A product's key (Tipo, Linha, Codigo in code page 1252) packed in two numbers: the
// code's bytes, and the type's byte, the line's bytes and the three lengths. Every key an
// export holds fits (one byte of type, four of line, eight of code), so a key is compared
// and hashed without touching text; a catalogue key that does not fit matches no row.
struct PackedKey {
  std::uint64_t code = 0, rest = 0;
  bool operator==(const PackedKey&) const = default;
};

std::optional<PackedKey> Pack(QByteArrayView tipo, QByteArrayView linha, QByteArrayView codigo) {
  if (tipo.size() > 1 || linha.size() > 4 || codigo.size() > 8) return std::nullopt;
  PackedKey k;
  for (const char c : codigo) k.code = (k.code << 8) | static_cast<unsigned char>(c);
  std::uint64_t line = 0;
  for (const char c : linha) line = (line << 8) | static_cast<unsigned char>(c);
  const std::uint64_t type = tipo.isEmpty() ? 0 : static_cast<unsigned char>(tipo[0]);
  k.rest = type << 48 | line << 16 | static_cast<std::uint64_t>(tipo.size()) << 12 |
           static_cast<std::uint64_t>(linha.size()) << 8 | static_cast<std::uint64_t>(codigo.size());
  return k;
}

// A price in cents, kNoPrice for none: kept in a plain number so that a row stays small.
constexpr std::int64_t kNoPrice = std::numeric_limits<std::int64_t>::min();
std::int64_t Cents(const std::optional<std::int64_t>& cents) { return cents ? *cents : kNoPrice; }

std::uint64_t HashKey(const PackedKey& k) {
  const std::uint64_t h = k.code * 0x9E3779B97F4A7C15ull ^ (k.rest + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
  return h ^ (h >> 31);
}

// A text column of the catalogue in code page 1252, as the exports write it; false when
// the code page cannot hold it (such a key matches no row of an export).
bool ColumnCp1252(sqlite3_stmt* st, int column, std::string* out) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  const QByteArrayView utf8(t, t ? sqlite3_column_bytes(st, column) : 0);
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    out->assign(utf8.data(), static_cast<size_t>(utf8.size()));
    return true;
  }
  const QString text = QString::fromUtf8(utf8);
  bool lossless = false;
  const QByteArray bytes = host::Cp1252::Encode(text, &lossless);
  out->assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  // Invalid UTF-8 was replaced on the way and equals no export's text.
  return lossless && !text.contains(QChar::ReplacementCharacter);
}

}  // namespace

// The catalogue's products, with their keys packed. A new export mostly lists its
// products in the order of the last one, which is the catalogue's order: each row is
// first compared with the product after the last one matched, and only a row found
// elsewhere needs the table of keys (open addressing, made at the first such row), so a
// check is not slowed by a lookup per row.
struct ChangeForecast::State {
  struct Old {
    PackedKey key;
    std::int64_t cents = kNoPrice;
    std::int32_t prev = -1, next = -1;  // the rows of the same key before and after it
    bool matched = false;
    bool matchable = true;  // the key fits a PackedKey
  };
  struct Slot {
    std::int32_t first = -1;  // the key's first row; -1: free
    std::int32_t last = -1;
  };
  // The rows the import would write, kept until the catalogue's products are read.
  struct New {
    PackedKey key;
    std::int64_t cents = kNoPrice;
    std::uint8_t brand = 0;
    bool matchable = true;
  };
  std::vector<New> rows;
  std::thread loader;
  bool loaded = false;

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

  Slot& Find(const PackedKey& k) {
    const size_t mask = keys.size() - 1;
    for (size_t at = HashKey(k) & mask;; at = (at + 1) & mask) {
      Slot& s = keys[at];
      if (s.first < 0 || old[static_cast<size_t>(s.first)].key == k) return s;
    }
  }
  void BuildKeys() {
    size_t capacity = 16;
    while (capacity < old.size() * 2) capacity *= 2;
    keys.assign(capacity, Slot{});
    for (size_t i = 0; i < old.size(); ++i) {
      if (!old[i].matchable) continue;
      Slot& s = Find(old[i].key);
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
  std::int32_t Unmatched(const PackedKey& k) {
    const auto next = static_cast<size_t>(lastMatched + 1);
    if (next < old.size()) {
      const Old& o = old[next];
      const bool firstFree = keys.empty() ? true : (o.prev < 0 || old[static_cast<size_t>(o.prev)].matched);
      // Before the table of keys exists every row was matched in order, so all rows of
      // this key before this one are matched too.
      if (!o.matched && o.matchable && firstFree && o.key == k) return static_cast<std::int32_t>(next);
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
  }
  sqlite3_finalize(st);
  st = nullptr;
  static const char* const kSelect = "SELECT Tipo, Linha, Codigo, Preco FROM Produtos";
  if (rc == SQLITE_OK) rc = PrepareInFileOrder(db, kSelect, &st);
  std::string fields[3];
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) break;
    State::Old o;
    bool encoded = true;
    for (int c = 0; c < 3; ++c) encoded = ColumnCp1252(st, c, &fields[c]) && encoded;
    const auto key = Pack(QByteArrayView(fields[0]), QByteArrayView(fields[1]), QByteArrayView(fields[2]));
    o.matchable = encoded && key;
    if (key) o.key = *key;
    o.cents = Cents(PriceCents(st, 3));
    s.old.push_back(o);
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok) s.old.clear();
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

void ChangeForecast::Expect(qint64 rows) {
  std::vector<State::New>& all = state_->rows;
  const size_t wanted = all.size() + static_cast<size_t>(std::max<qint64>(rows, 0));
  if (wanted > all.capacity()) all.reserve(wanted);
}

void ChangeForecast::Add(int brand, QByteArrayView tipo, QByteArrayView linha, QByteArrayView codigo,
                         std::optional<double> price) {
  State::New row;
  if (const auto key = Pack(tipo, linha, codigo)) {
    row.key = *key;
  } else {
    row.matchable = false;
  }
  row.cents = Cents(PriceCents(price));
  row.brand = static_cast<std::uint8_t>(brand);
  state_->rows.push_back(row);
}

void ChangeForecast::State::Match(const New& row) {
  State& s = *this;
  ExpectedChanges::Brand& b = s.result.brands[row.brand];
  ++s.result.newRows;
  ++b.rows;
  if (s.old.empty()) return;
  const std::int32_t at = row.matchable ? s.Unmatched(row.key) : -1;
  if (at < 0) {
    ++b.added;
    return;
  }
  State::Old& match = s.old[static_cast<size_t>(at)];
  match.matched = true;
  s.lastMatched = at;
  const std::int64_t cents = row.cents;
  ++(cents == match.cents ? b.unchanged : b.changed);
  // Unchanged prices count as no change: the median says how much of the brand moves,
  // not how far the few repriced products move.
  if (cents != kNoPrice && match.cents != kNoPrice && match.cents != 0) {
    s.percents[row.brand].push_back(static_cast<double>(cents - match.cents) * 100.0 /
                                    static_cast<double>(match.cents));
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

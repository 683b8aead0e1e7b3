#include "catalogue/check/ExpectedChanges.h"

#include <sqlite3.h>

#include <QFile>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/changes/ChangeReport.h"
#include "catalogue/store/Database.h"
#include "host/core/Cp1252.h"

namespace catalogue {

struct ChangeForecast::State {
  struct Old {
    std::optional<std::int64_t> cents;
    std::int64_t next = -1;  // the next row of the same key, in file order
    bool matched = false;
  };
  std::vector<Old> old;
  // Key to the first row of that key not yet matched.
  std::unordered_map<std::string, std::int64_t> heads;
  std::array<std::vector<double>, 2> percents;
  ExpectedChanges result;
  std::string key;

  void AppendText(const unsigned char* text, int bytes) {
    if (text) key.append(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
  }
};

ChangeForecast::ChangeForecast() : state_(std::make_unique<State>()) {}
ChangeForecast::~ChangeForecast() = default;

bool ChangeForecast::Load(const QString& database, QString* error) {
  State& s = *state_;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  static const char* const kSelect = "SELECT Tipo, Linha, Codigo, Preco FROM Produtos";
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v2(db, (std::string(kSelect) + " ORDER BY rowid").c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) rc = sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
  }
  std::unordered_map<std::string, std::int64_t> tails;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) break;
    s.key.clear();
    for (int c = 0; c < 3; ++c) {
      if (c > 0) s.key += '\x1f';
      s.AppendText(sqlite3_column_text(st, c), sqlite3_column_bytes(st, c));
    }
    const auto index = static_cast<std::int64_t>(s.old.size());
    s.old.push_back({PriceCents(st, 3)});
    if (const auto [at, added] = tails.try_emplace(s.key, index); !added) {
      s.old[static_cast<size_t>(at->second)].next = index;
      at->second = index;
    } else {
      s.heads.emplace(s.key, index);
    }
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok) {
    if (error) *error = DescribeSqliteError(rc, db ? sqlite3_errmsg(db) : nullptr);
    s.old.clear();
    s.heads.clear();
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  s.result.currentRows = static_cast<std::int64_t>(s.old.size());
  s.result.compared = ok && !s.old.empty();
  return ok;
}

void ChangeForecast::Add(int brand, QByteArrayView tipo, QByteArrayView linha, QByteArrayView codigo,
                         std::optional<double> price) {
  State& s = *state_;
  ExpectedChanges::Brand& b = s.result.brands[static_cast<size_t>(brand)];
  ++s.result.newRows;
  ++b.rows;
  if (s.old.empty()) return;
  s.key.clear();
  host::Cp1252::AppendUtf8(tipo, s.key);
  s.key += '\x1f';
  host::Cp1252::AppendUtf8(linha, s.key);
  s.key += '\x1f';
  host::Cp1252::AppendUtf8(codigo, s.key);
  const auto head = s.heads.find(s.key);
  if (head == s.heads.end() || head->second < 0) {
    ++b.added;
    return;
  }
  State::Old& match = s.old[static_cast<size_t>(head->second)];
  match.matched = true;
  head->second = match.next;
  const std::optional<std::int64_t> cents = PriceCents(price);
  ++(cents == match.cents ? b.unchanged : b.changed);
  // Unchanged prices count as no change: the median says how much of the brand moves,
  // not how far the few repriced products move.
  if (cents && match.cents && *match.cents != 0) {
    s.percents[static_cast<size_t>(brand)].push_back(static_cast<double>(*cents - *match.cents) * 100.0 /
                                                     static_cast<double>(*match.cents));
  }
}

ExpectedChanges ChangeForecast::Finish() {
  State& s = *state_;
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

#pragma once
// Products matched by their key (Tipo, Linha, Codigo) without touching text per row: a key
// in code page 1252 that fits one byte of type, four of line and eight of code (every key an
// export holds) is packed in two numbers; rows of one key wait in first-in-first-out queues
// for their partner, so that rows repeating a key pair up in row order. Shared by the
// comparisons of the catalogue with an import's rows and of two catalogues.
#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace catalogue {

struct PackedKey {
  std::uint64_t code = 0, rest = 0;
  bool operator==(const PackedKey&) const = default;
};

// Nothing when the key does not fit.
std::optional<PackedKey> Pack(QByteArrayView tipo, QByteArrayView linha, QByteArrayView codigo);

struct HashKey {
  size_t operator()(const PackedKey& k) const {
    const std::uint64_t h = k.code * 0x9E3779B97F4A7C15ull ^ (k.rest + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(h ^ (h >> 31));
  }
};

// A price in cents, kNoPrice for none: kept in a plain number so that a row stays small.
inline constexpr std::int64_t kNoPrice = std::numeric_limits<std::int64_t>::min();
inline std::int64_t Cents(const std::optional<std::int64_t>& cents) { return cents ? *cents : kNoPrice; }

// A text column as the catalogue holds it (UTF-8); empty for NULL. Valid until the next row.
QByteArrayView ColumnUtf8(sqlite3_stmt* st, int column);

// A key text of the catalogue (`utf8`) in code page 1252, as the exports write it: its own
// bytes when they are plain ASCII, else the text encoded into `buffer`. Nothing when the
// code page cannot hold it (or it is not valid UTF-8).
std::optional<QByteArrayView> Cp1252(QByteArrayView utf8, QByteArray* buffer);

// Rows waiting for a partner, first in first out per key: rows of one key pair up in row
// order, the first of one side with the first of the other. The keys are held in one
// open table and the rows in one list of nodes, reused as rows leave: a row that waits
// costs no allocation of its own.
class KeyQueues {
 public:
  struct Row {
    std::int64_t cents = kNoPrice;
    std::uint32_t ordinal = 0;  // the row's place on its side
    std::uint8_t brand = 0;
    // The change report's: where the row's texts were kept while it waits (a current row),
    // or where to read them again (a previous row).
    std::uint64_t texts = 0;
  };
  void Push(const PackedKey& key, Row row) {
    const auto index = static_cast<std::int32_t>(Take(row));
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Slot& s = slots_[Find(key)];
    if (s.first < 0) {
      s = {key, index, index};
      ++used_;
    } else {
      s.last = nodes_[static_cast<size_t>(s.last)].next = index;
    }
  }
  bool Has(const PackedKey& key) const { return used_ != 0 && slots_[Find(key)].first >= 0; }
  // The first row waiting under `key`, taken out; nothing when none waits.
  std::optional<Row> Pop(const PackedKey& key) {
    if (used_ == 0) return std::nullopt;
    const size_t at = Find(key);
    Slot& s = slots_[at];
    if (s.first < 0) return std::nullopt;
    const auto first = static_cast<size_t>(s.first);
    const Row row = nodes_[first].row;
    if (s.first == s.last) {
      Erase(at);
    } else {
      s.first = nodes_[first].next;
    }
    free_.push_back(static_cast<std::int32_t>(first));
    return row;
  }
  // Every row still waiting, in no particular order.
  template <typename F>
  void ForEach(F f) const {
    for (const Slot& s : slots_) {
      if (s.first < 0) continue;
      for (std::int32_t at = s.first;; at = nodes_[static_cast<size_t>(at)].next) {
        f(nodes_[static_cast<size_t>(at)].row);
        if (at == s.last) break;
      }
    }
  }

 private:
  struct Node {
    Row row;
    std::int32_t next = -1;
  };
  // A key and the ends of its rows' list; no key when `first` is negative.
  struct Slot {
    PackedKey key;
    std::int32_t first = -1, last = -1;
  };
  size_t Home(const PackedKey& key) const { return HashKey()(key) & (slots_.size() - 1); }
  // The slot of `key`, or the free one where it would go (linear probing; never full).
  size_t Find(const PackedKey& key) const {
    size_t at = Home(key);
    while (slots_[at].first >= 0 && !(slots_[at].key == key)) at = (at + 1) & (slots_.size() - 1);
    return at;
  }
  // Empties slot `at`, moving back the keys after it that probed past it.
  void Erase(size_t at) {
    const size_t mask = slots_.size() - 1;
    for (size_t next = (at + 1) & mask; slots_[next].first >= 0; next = (next + 1) & mask) {
      const size_t home = Home(slots_[next].key);
      // Does `home` lie cyclically in (at, next]? Then the key stays where it is.
      const bool stays = at <= next ? (home > at && home <= next) : (home > at || home <= next);
      if (stays) continue;
      slots_[at] = slots_[next];
      at = next;
    }
    slots_[at] = {};
    --used_;
  }
  void Grow() {
    std::vector<Slot> old(std::max<size_t>(slots_.size() * 2, 256));
    old.swap(slots_);
    for (const Slot& s : old) {
      if (s.first >= 0) slots_[Find(s.key)] = s;
    }
  }
  size_t Take(Row row) {
    if (free_.empty()) {
      nodes_.push_back({row});
      return nodes_.size() - 1;
    }
    const auto at = static_cast<size_t>(free_.back());
    free_.pop_back();
    nodes_[at] = {row};
    return at;
  }
  std::vector<Slot> slots_;  // a power of two of them, at most half used
  size_t used_ = 0;
  std::vector<Node> nodes_;
  std::vector<std::int32_t> free_;
};

}  // namespace catalogue

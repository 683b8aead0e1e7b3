#include "catalogue/changes/ProductComparison.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "catalogue/changes/ProductKeys.h"
#include "catalogue/store/Database.h"
#include "host/core/Platform.h"

namespace catalogue {
namespace {

// Pack never sets the top bit of `rest`: a key with it is one that did not fit, numbered.
constexpr std::uint64_t kLongKey = std::uint64_t{1} << 63;
constexpr std::uint32_t kNone = ~std::uint32_t{0};

// The keys that do not fit a PackedKey (longer than an export's, or beyond code page
// 1252), numbered as either side first meets them, so that equal texts get one number.
// Rare: a lock per key costs nothing that matters.
class LongKeys {
 public:
  // The key of a row whose Tipo, Linha and Codigo the catalogue holds as `utf8`.
  PackedKey KeyOf(const std::array<QByteArrayView, 3>& utf8) {
    QByteArray buffers[3];
    const auto tipo = Cp1252(utf8[0], &buffers[0]), linha = Cp1252(utf8[1], &buffers[1]),
               codigo = Cp1252(utf8[2], &buffers[2]);
    const auto packed = tipo && linha && codigo ? Pack(*tipo, *linha, *codigo) : std::nullopt;
    return packed ? *packed : Key(utf8);
  }

 private:
  // The key's texts, each after its length, so that no two keys share one.
  PackedKey Key(const std::array<QByteArrayView, 3>& utf8) {
    std::string text;
    for (const QByteArrayView t : utf8) {
      const auto n = static_cast<std::uint32_t>(t.size());
      text.append(reinterpret_cast<const char*>(&n), sizeof n);
      text.append(t.data(), n);
    }
    const std::lock_guard lock(mutex_);
    const auto [at, added] = numbers_.try_emplace(text, numbers_.size());
    return {at->second, kLongKey};
  }

  std::mutex mutex_;
  std::unordered_map<std::string, std::uint64_t> numbers_;
};

struct Row {
  PackedKey key;
  std::int64_t cents = kNoPrice;
  std::uint32_t texts = 0;  // with the details: where its texts begin in the buffer it was read into
  std::int64_t at = 0;      // with addresses: where to read its texts again (Texts::Address)
};

// What a side's reading keeps of a row's texts: nothing (the counts only), the texts
// themselves (the current side of the report, most of whose rows it lists), or where to
// read them again (the previous side, of which it lists only the removed rows).
enum class Texts { None, Kept, Address };

// What the change report shows of a row: its texts (Tipo, Linha, Codigo, Descricao), each
// after its length, one after the other.
struct RowTexts {
  static void Append(const std::array<QByteArrayView, 4>& texts, std::string* to) {
    for (const QByteArrayView t : texts) {
      const auto n = static_cast<std::uint32_t>(t.size());
      to->append(reinterpret_cast<const char*>(&n), sizeof n);
      if (n) to->append(t.data(), n);
    }
  }
  static void Append(sqlite3_stmt* st, const int (&columns)[4], std::string* to) {
    Append({ColumnUtf8(st, columns[0]), ColumnUtf8(st, columns[1]), ColumnUtf8(st, columns[2]),
            ColumnUtf8(st, columns[3])},
           to);
  }
  static std::size_t Size(const char* at) {
    std::size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint32_t n = 0;
      std::memcpy(&n, at + pos, sizeof n);
      pos += sizeof n + n;
    }
    return pos;
  }
};

// The texts of current rows that wait for a partner, kept as they were read: in blocks
// that never move.
class TextStore {
 public:
  // Where the copy of the texts at `at` is kept.
  std::uint64_t Keep(const char* at) {
    const std::size_t n = RowTexts::Size(at);
    if (blocks_.empty() || blocks_.back().size() + n > blocks_.back().capacity()) {
      blocks_.emplace_back();
      blocks_.back().reserve(std::max(kBlock, n));
      host::platform::PreferLargePages(blocks_.back().data(), blocks_.back().capacity());
    }
    std::string& b = blocks_.back();
    const std::uint64_t handle = (static_cast<std::uint64_t>(blocks_.size() - 1) << 32) | b.size();
    b.append(at, n);
    return handle;
  }
  const char* At(std::uint64_t handle) const {
    return blocks_[static_cast<std::size_t>(handle >> 32)].data() + (handle & 0xFFFFFFFFu);
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::vector<std::string> blocks_;
};

// The texts of the listed products, turned into one string as they are found: the
// report keeps it, and each product's texts are views into it. One allocation instead
// of four per product, and no copy of them on the way.
class ReportTexts {
 public:
  // Where a row's texts were put: the first, and the length of each.
  struct Placed {
    std::uint64_t at = 0;
    std::array<std::uint32_t, 4> sizes{};
  };
  // The texts at `row` (RowTexts), appended.
  Placed Append(const char* row) {
    // A text never has more UTF-16 units than UTF-8 bytes.
    const std::size_t most = RowTexts::Size(row);
    if (used_ + most > static_cast<std::size_t>(text_.size())) {
      text_.resize(static_cast<qsizetype>(std::max({used_ * 2, used_ + most, kFirst})));
      host::platform::PreferLargePages(text_.data(), static_cast<std::size_t>(text_.size()) * sizeof(QChar));
    }
    Placed placed{used_, {}};
    QChar* const base = text_.data();
    QChar* to = base + used_;
    for (std::size_t i = 0; i < 4; ++i) {
      std::uint32_t n = 0;
      std::memcpy(&n, row, sizeof n);
      row += sizeof n;
      QChar* const start = to;
      if (std::all_of(row, row + n, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        for (const char* c = row; c != row + n; ++c) *to++ = QChar(static_cast<char16_t>(*c));
      } else {
        // As QString::fromUtf8 reads it: what is not UTF-8 becomes a replacement character.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        to = decoder.appendToBuffer(to, QByteArrayView(row, static_cast<qsizetype>(n)));
      }
      placed.sizes[i] = static_cast<std::uint32_t>(to - start);
      row += n;
    }
    used_ = static_cast<std::size_t>(to - base);
    return placed;
  }
  // The string, cut to what was written.
  QString Take() {
    text_.truncate(static_cast<qsizetype>(used_));
    return std::move(text_);
  }

 private:
  // Room taken at once for the texts of some hundred thousand products: growing a string
  // copies it, and room never written costs no memory.
  static constexpr std::size_t kFirst = std::size_t{8} << 20;
  QString text_;
  std::size_t used_ = 0;
};

// With the details: a product the report lists, its texts in ReportTexts (for a removed
// one, until they are read again: `texts` is where to read them).
struct Listed {
  std::uint64_t texts;
  std::int64_t oldCents, newCents;
  std::array<std::uint32_t, 4> sizes;
  std::uint32_t ordinal;  // its row's place on its side
  ProductChange::Kind kind;
};

// The products listed in the order they were found, in blocks that never move: a list
// of many is never copied to grow.
class ListedBlocks {
 public:
  void Push(const Listed& l) {
    if (blocks_.empty() || blocks_.back().size() == kBlock) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBlock);
      host::platform::PreferLargePages(blocks_.back().data(), kBlock * sizeof(Listed));
    }
    blocks_.back().push_back(l);
    ++size_;
  }
  std::size_t Size() const { return size_; }
  template <typename F>
  void ForEach(F f) const {
    for (const auto& b : blocks_) {
      for (const Listed& l : b) f(l);
    }
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 18;
  std::vector<std::vector<Listed>> blocks_;
  std::size_t size_ = 0;
};

// One side's rows in row order, read by the thread that opens it.
class SideReader {
 public:
  SideReader(const ProductSide& side, Texts texts, LongKeys* longKeys)
      : side_(side), texts_(texts), longKeys_(longKeys) {}
  ~SideReader() {
    sqlite3_finalize(st_);
    if (ownDb_) sqlite3_close(ownDb_);
  }
  SideReader(const SideReader&) = delete;
  SideReader& operator=(const SideReader&) = delete;

  QString Name() const {
    if (!side_.path.isEmpty() || !side_.db) return side_.path;
    const char* file = sqlite3_db_filename(side_.db, side_.schema.constData());
    return file && *file ? QString::fromUtf8(file) : QStringLiteral("o arquivo de trabalho");
  }

  bool Open() {
    sqlite3* db = side_.db;
    if (!db) {
      if (!QFileInfo(side_.path).isFile()) {
        error_ = QStringLiteral("%1 não foi encontrado").arg(side_.path);
        return false;
      }
      // The connection is this thread's alone: no locking on each call.
      const int rc = sqlite3_open_v2(host::platform::SqliteFileName(side_.path).constData(), &ownDb_,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
      if (rc != SQLITE_OK) return Fail(rc, ownDb_);
      db = ownDb_;
    }
    db_ = db;
    const QByteArray from = " FROM " + Table();
    int rc = SQLITE_ERROR;
    if (texts_ == Texts::Address) {
      rc = PrepareInFileOrder(db, ("SELECT Tipo, Linha, Codigo, Preco, rowid" + from).constData(), &st_);
      byPlace_ = rc != SQLITE_OK;  // a table without row ids: its rows are found again by their place
    }
    if (st_ == nullptr)
      rc = PrepareInFileOrder(
          db, ("SELECT Tipo, Linha, Codigo, Preco" + QByteArray(texts_ == Texts::Kept ? ", Descricao" : "") + from)
                  .constData(),
          &st_);
    return rc == SQLITE_OK || Fail(rc, db);
  }

  // After the reading, on the calling thread: the texts (Tipo, Linha, Codigo, Descricao)
  // of the rows at `addresses` (Row::at, in increasing order), each handed to `f` with
  // the statement that holds them. False, with Failed(), when they cannot be read.
  template <typename F>
  bool Fetch(const std::vector<std::int64_t>& addresses, F f) {
    if (addresses.empty()) return true;
    sqlite3_stmt* st = nullptr;
    // One reading for them all, not one per row (each would lock the file and look at it again).
    const bool own =
        sqlite3_get_autocommit(db_) != 0 && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    int rc = SQLITE_OK;
    if (!byPlace_) {
      const QByteArray select = "SELECT Tipo, Linha, Codigo, Descricao FROM " + Table() + " WHERE rowid = ?";
      rc = sqlite3_prepare_v2(db_, select.constData(), -1, &st, nullptr);
      for (std::size_t i = 0; rc == SQLITE_OK && i < addresses.size(); ++i) {
        sqlite3_bind_int64(st, 1, addresses[i]);
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) break;  // gone since it was read: the file changed under the report
        f(st);
        rc = sqlite3_reset(st);
      }
    } else {
      // Read again in the same order, up to the last one wanted.
      rc = PrepareInFileOrder(db_, ("SELECT Tipo, Linha, Codigo, Descricao FROM " + Table()).constData(), &st);
      std::size_t next = 0;
      for (std::int64_t place = 0; rc == SQLITE_OK && next < addresses.size(); ++place) {
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) break;
        rc = SQLITE_OK;
        if (place == addresses[next]) {
          f(st);
          ++next;
        }
      }
    }
    sqlite3_finalize(st);
    if (own) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    return Fail(rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_CORRUPT : rc, db_);
  }

  // The next row, its texts appended to `texts` with the details; false at the end or on
  // an error (Failed()).
  bool Step(Row* row, std::string* texts) {
    if (!st_ || done_) return false;
    const int rc = sqlite3_step(st_);
    if (rc != SQLITE_ROW) {
      done_ = true;
      if (rc != SQLITE_DONE) Fail(rc, db_);
      return false;
    }
    ++rows_;
    row->cents = Cents(PriceCents(st_, 3));
    const std::array<QByteArrayView, 3> key = {ColumnUtf8(st_, 0), ColumnUtf8(st_, 1), ColumnUtf8(st_, 2)};
    row->key = longKeys_->KeyOf(key);
    if (texts_ == Texts::Kept) {
      row->texts = static_cast<std::uint32_t>(texts->size());
      RowTexts::Append({key[0], key[1], key[2], ColumnUtf8(st_, 4)}, texts);
    } else if (texts_ == Texts::Address) {
      row->at = byPlace_ ? rows_ - 1 : sqlite3_column_int64(st_, 4);
    }
    return true;
  }

  bool Failed() const { return !error_.isEmpty(); }
  const QString& Error() const { return error_; }
  std::int64_t Rows() const { return rows_; }

 private:
  bool Fail(int rc, sqlite3* db) {
    error_ = QStringLiteral("não foi possível ler os produtos de %1: %2")
                 .arg(Name(), DescribeSqliteError(rc, db ? sqlite3_errmsg(db) : nullptr));
    return false;
  }
  QByteArray Table() const { return QuoteIdentifier(QString::fromUtf8(side_.schema)) + ".Produtos"; }

  const ProductSide& side_;
  const Texts texts_;
  bool byPlace_ = false;
  LongKeys* longKeys_;
  sqlite3* ownDb_ = nullptr;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* st_ = nullptr;
  bool done_ = false;
  std::int64_t rows_ = 0;
  QString error_;
};

// A side's rows handed to the comparison: read on a thread of its own, a few chunks
// ahead, when the side is a file; read on the calling thread when it is a connection.
class Source {
 public:
  Source(const ProductSide& side, Texts texts, LongKeys* longKeys)
      : reader_(side, texts, longKeys), threaded_(side.db == nullptr) {}
  ~Source() { Finish(); }

  void Start() {
    if (!threaded_) {
      reading_ = reader_.Open();
      return;
    }
    thread_ = std::thread([this] { Read(); });
  }

  // The next row and, with the details, its texts: they stay where they are until the
  // next call.
  bool Next(Row* row, const char** texts) {
    if (!threaded_) {
      chunk_.texts.clear();
      if (!reading_ || !reader_.Step(row, &chunk_.texts)) return false;
      *texts = chunk_.texts.data() + row->texts;
      return true;
    }
    if (at_ >= chunk_.rows.size()) {
      std::unique_lock lock(mutex_);
      if (!chunk_.rows.empty()) {
        chunk_.rows.clear();
        chunk_.texts.clear();
        spare_.push_back(std::move(chunk_));
      }
      chunk_ = {};
      at_ = 0;
      changed_.notify_all();
      changed_.wait(lock, [&] { return !ready_.empty() || ended_; });
      if (ready_.empty()) return false;
      chunk_ = std::move(ready_.front());
      ready_.pop_front();
      changed_.notify_all();
    }
    *row = chunk_.rows[at_++];
    *texts = chunk_.texts.data() + row->texts;
    return true;
  }

  // Stops the reading (when it has not ended) and waits for it.
  void Finish() {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  SideReader& Reader() { return reader_; }

 private:
  static constexpr std::size_t kChunkRows = 4096;
  static constexpr std::size_t kChunksAhead = 8;

  // Rows read ahead, and their texts with the details.
  struct Chunk {
    std::vector<Row> rows;
    std::string texts;
  };

  void Read() {
    Chunk chunk;
    if (reader_.Open()) {
      chunk.rows.reserve(kChunkRows);
      Row row;
      bool more = true;
      while (more) {
        more = reader_.Step(&row, &chunk.texts);
        if (more) chunk.rows.push_back(row);
        if (chunk.rows.size() < kChunkRows && more) continue;
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ready_.size() < kChunksAhead || stop_; });
        if (stop_) break;
        if (!chunk.rows.empty()) ready_.push_back(std::move(chunk));
        chunk = {};
        if (!spare_.empty()) {
          chunk = std::move(spare_.back());
          spare_.pop_back();
        }
        changed_.notify_all();
        if (chunk.rows.capacity() < kChunkRows) chunk.rows.reserve(kChunkRows);
      }
    }
    const std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }

  SideReader reader_;
  const bool threaded_;
  bool reading_ = false;  // unthreaded: opened
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Chunk> ready_;
  std::vector<Chunk> spare_;
  bool ended_ = false, stop_ = false;
  Chunk chunk_;  // the comparison's own; its texts are the unthreaded reading's buffer too
  std::size_t at_ = 0;
};

// The brand of a side's row by its place: the first `cromavel` rows are Cromavel's.
struct Brands {
  std::int64_t cromavel = 0;
  std::uint8_t Of(std::int64_t ordinal) const { return ordinal < cromavel ? 0 : 1; }
};

// Matches the rows of the two sides as they stream by. Both are read in row order, and a
// new catalogue mostly lists its products in the order of the one before: each current
// row is paired with the previous row it finds among the next few not yet taken, those
// before it set aside to wait; a current row that finds none waits itself and leaves the
// previous rows where they are, so that a product added costs no previous row its place.
// Only rows out of that order wait in KeyQueues for their partner.
class Matcher {
 public:
  struct BrandCounts {
    std::int64_t rows = 0, added = 0, changed = 0, unchanged = 0, removed = 0, zeroPrice = 0;
    std::vector<double> percents;  // the price changes that are not 0
    std::int64_t zeros = 0;        // and the ones that are
  };
  Matcher(Source& previous, Brands previousBrands, bool details)
      : previous_(previous), previousBrands_(previousBrands), details_(details) {}

  // With the details, after the reading: the texts of the removed rows read again from the
  // previous side, in its order. False when that side cannot be read.
  bool FetchRemoved(SideReader& reader) {
    auto byOrdinal = [](const Listed& a, const Listed& b) { return a.ordinal < b.ordinal; };
    std::sort(gone.begin(), gone.end(), byOrdinal);
    std::vector<std::int64_t> addresses;
    addresses.reserve(gone.size());
    for (const Listed& l : gone) addresses.push_back(static_cast<std::int64_t>(l.texts));
    std::size_t next = 0;
    std::string row;
    return reader.Fetch(addresses, [&](sqlite3_stmt* st) {
      row.clear();
      RowTexts::Append(st, {0, 1, 2, 3}, &row);
      const ReportTexts::Placed placed = reportTexts.Append(row.data());
      gone[next].texts = placed.at;
      gone[next++].sizes = placed.sizes;
    });
  }

  std::array<BrandCounts, 2> brands;
  std::int64_t added = 0, changed = 0, unchanged = 0, removed = 0, zeroPrice = 0;
  std::int64_t previousRows = 0, currentRows = 0;
  // With the details: the changed and added products, those of rows that came in their
  // order (`listed`, by their place) and those of rows that waited (`late`, in no order),
  // the removed ones, and the texts of them all.
  ListedBlocks listed;
  std::vector<Listed> late, gone;
  ReportTexts reportTexts;

 private:
  // How many previous rows a current row looks ahead for its partner before it waits.
  static constexpr std::size_t kLookAhead = 64;

  struct Previous {
    PackedKey key;
    KeyQueues::Row row;  // its `texts`: where to read them again
  };

  // One more previous row into the look-ahead; false when none is left.
  bool Fill() {
    if (!previousLeft_) return false;
    Row row;
    const char* texts = nullptr;
    if (!previous_.Next(&row, &texts)) {
      previousLeft_ = false;
      return false;
    }
    const auto ordinal = static_cast<std::uint32_t>(previousRows++);
    ahead_.push_back({row.key, {row.cents, ordinal, previousBrands_.Of(ordinal), static_cast<std::uint64_t>(row.at)}});
    return true;
  }
  bool PreviousLeft() { return !ahead_.empty() || Fill(); }
  Previous Take() {
    const Previous p = ahead_.front();
    ahead_.pop_front();
    return p;
  }
  // A previous row passed over: it meets the current row of its key that waits for it, or
  // waits itself (`drained`: no current row is left to come, it is removed).
  void Consume(const Previous& p, bool drained) {
    if (const auto waiting = currentWaiting_.Pop(p.key)) {
      Pair(*waiting, nullptr, p.row.cents);
    } else if (drained) {
      Remove(p.row);
    } else {
      previousWaiting_.Push(p.key, p.row);
    }
  }

  void Remove(const KeyQueues::Row& before) {
    ++removed;
    ++brands[before.brand].removed;
    if (details_)
      gone.push_back({before.texts, before.cents, kNoPrice, {}, before.ordinal, ProductChange::Kind::Removed});
  }
  // `texts`: the current row's texts as read (it is the last one read), or null when
  // they were kept while it waited.
  void List(const KeyQueues::Row& now, const char* read, std::int64_t beforeCents, ProductChange::Kind kind) {
    const ReportTexts::Placed placed = reportTexts.Append(read ? read : waitingTexts_.At(now.texts));
    const Listed l{placed.at, beforeCents, now.cents, placed.sizes, now.ordinal, kind};
    if (read) {
      listed.Push(l);
    } else {
      late.push_back(l);
    }
  }
  void Add(const KeyQueues::Row& now, const char* texts) {
    ++added;
    ++brands[now.brand].added;
    if (details_) List(now, texts, kNoPrice, ProductChange::Kind::Added);
  }
  void Pair(const KeyQueues::Row& now, const char* texts, std::int64_t beforeCents) {
    BrandCounts& b = brands[now.brand];
    if (now.cents == beforeCents) {
      ++unchanged;
      ++b.unchanged;
    } else {
      ++changed;
      ++b.changed;
      if (details_) List(now, texts, beforeCents, ProductChange::Kind::Changed);
    }
    // Unchanged prices count as no change: the median of a brand says how much of it
    // moves, not how far the few repriced products move.
    if (now.cents == kNoPrice || beforeCents == kNoPrice || beforeCents == 0) return;
    if (now.cents == beforeCents) {
      ++b.zeros;
    } else {
      b.percents.push_back(static_cast<double>(now.cents - beforeCents) * 100.0 / static_cast<double>(beforeCents));
    }
  }

 public:
  // The next current row, of `brand`, with its texts as read (with the details).
  void Arrive(const Row& row, const char* texts, std::uint8_t brand) {
    const auto ordinal = static_cast<std::uint32_t>(currentRows++);
    KeyQueues::Row now{row.cents, ordinal, brand};
    BrandCounts& b = brands[now.brand];
    ++b.rows;
    if (row.cents == kNoPrice || row.cents == 0) {
      ++zeroPrice;
      ++b.zeroPrice;
    }
    const bool missedBefore = missed_;
    missed_ = false;
    if (const auto old = previousWaiting_.Pop(row.key)) return Pair(now, texts, old->cents);
    // A current row of that key waiting since before this one comes first: this one waits.
    if (!currentWaiting_.Has(row.key)) {
      for (std::size_t k = 0; k < kLookAhead && (k < ahead_.size() || Fill()); ++k) {
        if (!(ahead_[k].key == row.key)) continue;
        for (; k > 0; --k) Consume(Take(), false);
        return Pair(now, texts, Take().row.cents);
      }
      // Two rows in a row without a partner near: rather than a run of added products,
      // the previous side may hold rows this one lacks; they wait, so that the reading
      // finds its pace again past them.
      if (missedBefore) {
        while (!ahead_.empty()) Consume(Take(), false);
        if (const auto old = previousWaiting_.Pop(row.key)) return Pair(now, texts, old->cents);
      }
      missed_ = true;
    }
    if (!PreviousLeft()) return Add(now, texts);  // no previous row is left to pair with
    if (details_) now.texts = waitingTexts_.Keep(texts);
    currentWaiting_.Push(row.key, now);
  }

  // After the last current row: the previous rows not taken yet meet the current rows
  // still waiting; what is left on either side is removed or added.
  void Drain() {
    while (PreviousLeft()) Consume(Take(), true);
    previousWaiting_.ForEach([&](const KeyQueues::Row& r) { Remove(r); });
    currentWaiting_.ForEach([&](const KeyQueues::Row& r) { Add(r, nullptr); });
  }

 private:
  Source& previous_;
  const Brands previousBrands_;
  const bool details_;
  bool previousLeft_ = true;
  bool missed_ = false;  // the last current row found no partner
  std::deque<Previous> ahead_;  // previous rows read, not taken yet
  KeyQueues previousWaiting_, currentWaiting_;
  TextStore waitingTexts_;  // of the current rows in `currentWaiting_`
};

// The products per brand of a side when they are given and add up to its rows.
bool BrandsAddUp(const ProductSide& side, std::int64_t rows) {
  const auto& b = side.productsPerBrand;
  return b && (*b)[0] >= 0 && (*b)[1] >= 0 && (*b)[0] + (*b)[1] == rows;
}

Brands BrandsOf(const ProductSide& side) {
  return {side.productsPerBrand ? std::max<std::int64_t>((*side.productsPerBrand)[0], 0) : 0};
}

ExpectedChanges Counts(const ProductSide& previous, const ProductSide& current, bool previousRead, Matcher& m) {
  ExpectedChanges r;
  r.currentRows = m.previousRows;
  r.newRows = m.currentRows;
  r.zeroPrice = m.zeroPrice;
  r.compared = previousRead && m.previousRows > 0;
  r.origin = !previous.productsPerBrand            ? ExpectedChanges::Origin::Undescribed
             : BrandsAddUp(previous, m.previousRows) ? ExpectedChanges::Origin::Known
                                                     : ExpectedChanges::Origin::Changed;
  if (r.compared) {
    r.added = m.added;
    r.removed = m.removed;
    r.changed = m.changed;
    r.unchanged = m.unchanged;
  }
  const bool currentBrands = BrandsAddUp(current, m.currentRows);
  for (std::size_t i = 0; i < r.brands.size(); ++i) {
    ExpectedChanges::Brand& b = r.brands[i];
    Matcher::BrandCounts& c = m.brands[i];
    if (r.RemovedPerBrandKnown()) b.removed = c.removed;
    if (!currentBrands) continue;
    b.rows = c.rows;
    b.zeroPrice = c.zeroPrice;
    if (!r.compared) continue;
    b.added = c.added;
    b.changed = c.changed;
    b.unchanged = c.unchanged;
    b.medianPercent = Median(std::move(c.percents), c.zeros);
  }
  return r;
}

std::vector<HistogramBin> EmptyHistogram() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  return {{-inf, -20, QStringLiteral("< -20"), 0},  {-20, -10, QStringLiteral("-20 a -10"), 0},
          {-10, -5, QStringLiteral("-10 a -5"), 0}, {-5, 0, QStringLiteral("-5 a 0"), 0},
          {0, 5, QStringLiteral("0 a 5"), 0},       {5, 10, QStringLiteral("5 a 10"), 0},
          {10, 20, QStringLiteral("10 a 20"), 0},   {20, inf, QStringLiteral("≥ 20"), 0}};
}

std::optional<std::int64_t> Price(std::int64_t cents) {
  return cents == kNoPrice ? std::nullopt : std::optional<std::int64_t>(cents);
}

// `texts`: the report's string of texts.
ProductChange MakeChange(const Listed& l, const QChar* texts) {
  ProductChange c;
  c.kind = l.kind;
  const QChar* at = texts + l.texts;
  QStringView* const views[4] = {&c.tipo, &c.linha, &c.codigo, &c.descricao};
  for (std::size_t i = 0; i < 4; ++i) {
    *views[i] = QStringView(at, static_cast<qsizetype>(l.sizes[i]));
    at += l.sizes[i];
  }
  c.oldCents = Price(l.oldCents);
  c.newCents = Price(l.newCents);
  if (c.oldCents && c.newCents && *c.oldCents != 0) {
    c.percent = static_cast<double>(*c.newCents - *c.oldCents) * 100.0 / static_cast<double>(*c.oldCents);
  }
  return c;
}

// The report product by product: the changed and added products in the current side's
// order, then the removed ones in the previous side's; their texts were made strings as
// they were found.
void Detail(Matcher& m, ChangeReport* report) {
  report->previousRows = m.previousRows;
  report->currentRows = m.currentRows;
  report->added = m.added;
  report->removed = m.removed;
  report->changed = m.changed;
  report->unchanged = m.unchanged;

  struct LineAccumulator {
    std::int64_t changed = 0, added = 0, removed = 0;
    std::vector<double> percents;
  };
  struct HashView {
    std::size_t operator()(QStringView v) const { return qHash(v); }
  };
  std::vector<LineAccumulator> lines;
  std::unordered_map<QStringView, std::size_t, HashView> lineAt;
  // Products of one line mostly come one after the other.
  QStringView lastCode;
  std::size_t lastAt = 0;
  auto line = [&](QStringView code) -> LineAccumulator& {
    if (lines.empty() || code != lastCode) {
      const auto [at, added] = lineAt.try_emplace(code, lines.size());
      if (added) lines.emplace_back();
      lastCode = code;
      lastAt = at->second;
    }
    return lines[lastAt];
  };
  // Rows that waited for a partner were found out of their order: they join the others
  // by their place (`gone` is in order, by FetchRemoved).
  auto byOrdinal = [](const Listed& a, const Listed& b) { return a.ordinal < b.ordinal; };
  std::sort(m.late.begin(), m.late.end(), byOrdinal);
  report->texts = m.reportTexts.Take();
  const QChar* const texts = report->texts.constData();
  std::vector<double> percents;
  percents.reserve(static_cast<std::size_t>(m.changed));
  std::vector<ProductChange>& changes = report->changes;
  changes.clear();
  changes.reserve(m.listed.Size() + m.late.size() + m.gone.size());
  host::platform::PreferLargePages(changes.data(), changes.capacity() * sizeof(ProductChange));
  auto list = [&](const Listed& l) {
    changes.push_back(MakeChange(l, texts));
    LineAccumulator& acc = line(changes.back().linha);
    if (l.kind == ProductChange::Kind::Added) {
      ++acc.added;
      return;
    }
    ++acc.changed;
    if (const auto p = changes.back().percent) {
      percents.push_back(*p);
      acc.percents.push_back(*p);
    }
  };
  std::size_t late = 0;
  m.listed.ForEach([&](const Listed& l) {
    for (; late < m.late.size() && m.late[late].ordinal < l.ordinal; ++late) list(m.late[late]);
    list(l);
  });
  for (; late < m.late.size(); ++late) list(m.late[late]);
  for (const Listed& l : m.gone) {
    changes.push_back(MakeChange(l, texts));
    ++line(changes.back().linha).removed;
  }

  report->medianPercent = Median(percents);
  // By line code, as its bytes (UTF-8) sort.
  std::vector<std::pair<QByteArray, std::size_t>> order;
  order.reserve(lineAt.size());
  for (const auto& [code, at] : lineAt) order.emplace_back(code.toUtf8(), at);
  std::sort(order.begin(), order.end());
  report->lines.clear();
  for (auto& [code, at] : order) {
    LineAccumulator& acc = lines[at];
    report->lines.push_back({QString::fromUtf8(code), acc.changed, acc.added, acc.removed,
                             Median(std::move(acc.percents))});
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
  // The largest changes by percent; equal ones by the larger amount, then in the order of
  // `changes`.
  std::vector<std::size_t> up, down;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const auto& p = changes[i].percent;
    if (p && *p > 0) up.push_back(i);
    if (p && *p < 0) down.push_back(i);
  }
  auto amount = [&](std::size_t i) { return std::llabs(*changes[i].newCents - *changes[i].oldCents); };
  auto pick = [&](std::vector<std::size_t>& list, bool increases, std::vector<std::size_t>* out) {
    auto first = [&](std::size_t a, std::size_t b) {
      const double pa = *changes[a].percent, pb = *changes[b].percent;
      if (pa != pb) return increases ? pa > pb : pa < pb;
      if (amount(a) != amount(b)) return amount(a) > amount(b);
      return a < b;
    };
    const std::size_t n = std::min<std::size_t>(list.size(), ChangeReport::kLargest);
    std::partial_sort(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n), list.end(), first);
    out->assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
  };
  pick(up, true, &report->increases);
  pick(down, false, &report->decreases);
}

}  // namespace

bool CompareProducts(const ProductSide& previous, const ProductSide& current, ExpectedChanges* counts,
                     ChangeReport* details, QString* error) {
  return CompareProducts(previous, current, counts, details, error, nullptr);
}

bool CompareProducts(const ProductSide& previous, const ProductSide& current, ExpectedChanges* counts,
                     ChangeReport* details, QString* error, UnreadableSide* unreadable) {
  if (unreadable) *unreadable = UnreadableSide::None;
  const bool keepTexts = details != nullptr;
  LongKeys longKeys;
  Source before(previous, keepTexts ? Texts::Address : Texts::None, &longKeys),
      after(current, keepTexts ? Texts::Kept : Texts::None, &longKeys);
  before.Start();
  after.Start();
  Matcher matcher(before, BrandsOf(previous), keepTexts);
  const Brands currentBrands = BrandsOf(current);
  Row row;
  const char* texts = nullptr;
  while (after.Next(&row, &texts)) matcher.Arrive(row, texts, currentBrands.Of(matcher.currentRows));
  if (!after.Reader().Failed()) matcher.Drain();
  before.Finish();
  after.Finish();

  SideReader& b = before.Reader();
  const SideReader& a = after.Reader();
  if (keepTexts && !b.Failed() && !a.Failed()) matcher.FetchRemoved(b);
  *counts = Counts(previous, current, !b.Failed(), matcher);
  if (details) {
    if (!previous.path.isEmpty()) {
      details->previousPath = previous.path;
      details->previousDate = QFileInfo(previous.path).lastModified();
    }
    if (!current.path.isEmpty()) {
      details->currentPath = current.path;
      details->currentDate = QFileInfo(current.path).lastModified();
    }
  }
  if (b.Failed() || a.Failed()) {
    if (error) *error = b.Failed() ? b.Error() : a.Error();
    if (unreadable) *unreadable = b.Failed() ? UnreadableSide::Previous : UnreadableSide::Current;
    return false;
  }
  if (details) Detail(matcher, details);
  return true;
}

struct ProductStream::State {
  explicit State(const ProductSide& side)
      : previous(side), source(previous, Texts::None, &longKeys), matcher(source, BrandsOf(previous), false) {}
  const ProductSide previous;
  LongKeys longKeys;
  Source source;
  Matcher matcher;
};

ProductStream::ProductStream(const ProductSide& previous) : state_(std::make_unique<State>(previous)) {
  // A side given by a connection would be read on the caller's thread, row for row with
  // the new ones: the catalogue is always given by its path here.
  Q_ASSERT(previous.db == nullptr);
  state_->source.Start();
}

ProductStream::~ProductStream() = default;

void ProductStream::Add(QByteArrayView tipo, QByteArrayView linha, QByteArrayView codigo, std::optional<double> price,
                        int brand) {
  State& s = *state_;
  const Row row{s.longKeys.KeyOf({tipo, linha, codigo}), Cents(PriceCents(price))};
  const auto b = static_cast<std::uint8_t>(brand == 0 ? 0 : 1);
  s.matcher.Arrive(row, nullptr, b);
}

std::array<std::int64_t, 2> ProductStream::RowsPerBrand() const {
  const auto& brands = state_->matcher.brands;
  return {brands[0].rows, brands[1].rows};
}

bool ProductStream::Finish(ExpectedChanges* counts, QString* error, UnreadableSide* unreadable) {
  State& s = *state_;
  s.matcher.Drain();
  s.source.Finish();
  ProductSide current;
  current.productsPerBrand = RowsPerBrand();
  const SideReader& b = s.source.Reader();
  *counts = Counts(s.previous, current, !b.Failed(), s.matcher);
  if (unreadable) *unreadable = b.Failed() ? UnreadableSide::Previous : UnreadableSide::None;
  if (!b.Failed()) return true;
  if (error) *error = b.Error();
  return false;
}

}  // namespace catalogue

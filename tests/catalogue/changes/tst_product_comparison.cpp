// The one comparison of two catalogues' products, checked against a plain reference
// written here: a table of cases that each show one rule, generated pairs of catalogues
// with every kind of row, and the judge of an import's work file against a catalogue
// with and without its description.
#include <sqlite3.h>

#include <QtTest>
#include <deque>
#include <map>
#include <tuple>

#include "TestSupport.h"
#include "catalogue/changes/ChangeReport.h"
#include "catalogue/changes/ProductComparison.h"
#include "catalogue/check/ExpectedChanges.h"
#include "catalogue/history/Description.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/store/Schema.h"
#include "host/core/PrivateProfile.h"

namespace {

// One product row as stored; a null QVariant is NULL. `cents` is the price the row means
// (nothing for none), as the reference reads it.
struct Product {
  // QVariant fields let a row store NULL, text or a real in any column, just as SQLite allows.
  QVariant tipo, linha, codigo, descricao, preco;
  // Examples of what the reference expects: a stored text "1,50" means 150 cents, while "abc" and
  // NULL mean no price.
  std::optional<std::int64_t> cents;
};

// The description is "desc " plus the code, so rows with equal codes also have equal descriptions.
Product P(const QVariant& tipo, const QVariant& linha, const QVariant& codigo, const QVariant& preco,
          std::optional<std::int64_t> cents) {
  return {tipo, linha, codigo, QStringLiteral("desc %1").arg(codigo.toString()), preco, cents};
}
// A product with a plain number of cents.
Product N(const QString& tipo, const QString& linha, const QString& codigo, std::int64_t cents) {
  // The price is stored as a real number of currency units: 1050 cents becomes 10.5.
  return P(tipo, linha, codigo, static_cast<double>(cents) / 100.0, cents);
}

using Products = std::vector<Product>;
using Brands = std::optional<std::array<std::int64_t, 2>>;

// NULL stays NULL and doubles are bound as reals; anything else goes in as UTF-8 text, so a price
// such as "1,50" is stored as text. SQLITE_TRANSIENT makes SQLite copy `t`, which ends with its
// block.
void Bind(sqlite3_stmt* st, int at, const QVariant& v) {
  if (v.isNull()) {
    sqlite3_bind_null(st, at);
  } else if (v.typeId() == QMetaType::Double) {
    sqlite3_bind_double(st, at, v.toDouble());
  } else {
    const QByteArray t = v.toString().toUtf8();
    sqlite3_bind_text(st, at, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  }
}

// Starts from a fresh catalogue file each time and inserts the rows in vector order, one
// transaction for all of them. This keeps the 30,000-row cases quick.
void WriteProducts(const QString& path, const Products& rows) {
  QFile::remove(path);
  QVERIFY(catalogue::CreateCatalogue(path));
  sqlite3* db = nullptr;
  QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  QCOMPARE(sqlite3_prepare_v2(db, "INSERT INTO Produtos (Tipo, Linha, Codigo, Descricao, Preco) VALUES (?,?,?,?,?)",
                              -1, &st, nullptr),
           SQLITE_OK);
  for (const Product& p : rows) {
    Bind(st, 1, p.tipo);
    Bind(st, 2, p.linha);
    Bind(st, 3, p.codigo);
    Bind(st, 4, p.descricao);
    Bind(st, 5, p.preco);
    QCOMPARE(sqlite3_step(st), SQLITE_DONE);
    // All five parameters are bound again for each row, so resetting is enough to reuse the
    // statement.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The plain comparison: each current row takes the first previous row of its key not
// taken yet (NULL reads as an empty text).
struct Reference {
  // zeroPrice counts current rows whose price is none or 0, whether they were matched or added.
  std::int64_t added = 0, removed = 0, changed = 0, unchanged = 0, zeroPrice = 0;
  // Every per-brand array is indexed by the brand number 0 or 1 that brandOf gives.
  std::array<std::int64_t, 2> rows{}, brandAdded{}, brandChanged{}, brandUnchanged{}, brandRemoved{}, brandZero{};
  std::array<std::optional<double>, 2> brandMedian;
  QStringList changes;  // "kind tipo/linha/codigo/descricao old new", in the report's order
  std::optional<double> median;

  // Current rows are taken in order, and each one claims the earliest previous row with its key
  // that is still free. A current row with no such row is added. Previous rows never claimed are
  // listed as removed after all current rows, in previous-row order.
  Reference(const Products& before, const Products& after, const Brands& beforeBrands, const Brands& afterBrands) {
    auto key = [](const Product& p) {
      return std::make_tuple(p.tipo.toString(), p.linha.toString(), p.codigo.toString());
    };
    // Row i is brand 0 when a description exists and i is below its first count; in every other
    // case it is brand 1. For {3, 5}, rows 0 to 2 are brand 0 and the rest brand 1. The second
    // count is never read here.
    auto brandOf = [](const Brands& b, size_t i) { return b && static_cast<std::int64_t>(i) < (*b)[0] ? 0 : 1; };
    auto cents = [](const std::optional<std::int64_t>& c) { return c ? QString::number(*c) : QStringLiteral("-"); };
    auto texts = [](const Product& p) {
      return QStringList{p.tipo.toString(), p.linha.toString(), p.codigo.toString(), p.descricao.toString()}.join('/');
    };
    std::vector<bool> taken(before.size(), false);
    // One queue per key holds the previous row indexes in order, so front() is always the earliest
    // free one. Keys go through toString, so NULL and "" make the same key.
    std::map<std::tuple<QString, QString, QString>, std::deque<size_t>> byKey;  // previous rows not taken yet
    for (size_t j = 0; j < before.size(); ++j) byKey[key(before[j])].push_back(j);
    std::array<std::vector<double>, 2> brandPercents;
    std::vector<double> percents;
    for (size_t i = 0; i < after.size(); ++i) {
      const Product& now = after[i];
      const int brand = brandOf(afterBrands, i);
      ++rows[brand];
      if (!now.cents || *now.cents == 0) ++zeroPrice, ++brandZero[brand];
      auto& waiting = byKey[key(now)];
      if (waiting.empty()) {
        ++added, ++brandAdded[brand];
        changes << QStringLiteral("incluído %1 - %2").arg(texts(now), cents(now.cents));
        continue;
      }
      const size_t j = waiting.front();
      waiting.pop_front();
      taken[j] = true;
      const auto& old = before[j].cents;
      // This compares optionals: two missing prices are equal, but none and 0 are not. In "text
      // and missing prices", row 3 going from none to 0 is a change, while row 4 going from "abc"
      // to NULL is not.
      if (old == now.cents) {
        ++unchanged, ++brandUnchanged[brand];
        // An unchanged priced row adds 0 % to its brand's values but not to the overall list, so
        // the brand medians include unchanged rows and the overall median does not.
        if (old && *old != 0) brandPercents[brand].push_back(0.0);
        continue;
      }
      ++changed, ++brandChanged[brand];
      changes << QStringLiteral("alterado %1 %2 %3").arg(texts(now), cents(old), cents(now.cents));
      // A percent needs both prices and a nonzero old price. Going from 100 to 110 cents gives
      // (110 - 100) * 100 / 100 = 10.
      if (old && now.cents && *old != 0) {
        const double p = static_cast<double>(*now.cents - *old) * 100.0 / static_cast<double>(*old);
        brandPercents[brand].push_back(p);
        percents.push_back(p);
      }
    }
    for (size_t j = 0; j < before.size(); ++j) {
      if (taken[j]) continue;
      ++removed, ++brandRemoved[brandOf(beforeBrands, j)];
      changes << QStringLiteral("excluído %1 %2 -").arg(texts(before[j]), cents(before[j].cents));
    }
    median = PlainMedian(percents);
    for (int b = 0; b < 2; ++b) brandMedian[b] = PlainMedian(brandPercents[b]);
  }
  // Takes the vector by value so that it can sort it. Three values give the middle one, v[1]; four
  // give the mean of v[1] and v[2].
  static std::optional<double> PlainMedian(std::vector<double> v) {
    if (v.empty()) return std::nullopt;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
  }
};

// True only when there is a description, neither count is negative, and the two counts sum to the
// row count. For 5 rows, {2, 3} adds up and {2, 4} does not.
bool AddsUp(const Brands& b, size_t rows) {
  return b && (*b)[0] >= 0 && (*b)[1] >= 0 && (*b)[0] + (*b)[1] == static_cast<std::int64_t>(rows);
}

// Writes the report's changes in the same shape as Reference::changes, so the two lists can be
// compared entry by entry.
QStringList Listed(const catalogue::ChangeReport& r) {
  auto cents = [](const std::optional<std::int64_t>& c) { return c ? QString::number(*c) : QStringLiteral("-"); };
  QStringList out;
  for (const auto& c : r.changes) {
    const QString texts =
        QStringList{c.tipo.toString(), c.linha.toString(), c.codigo.toString(), c.descricao.toString()}.join('/');
    out << QStringLiteral("%1 %2 %3 %4")
               .arg(catalogue::ChangeKindName(c.kind), texts, cents(c.oldCents), cents(c.newCents));
  }
  return out;
}

// True when both are empty, or both hold values within 1e-9 of each other.
bool Near(const std::optional<double>& a, const std::optional<double>& b) {
  return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 1e-9);
}

}  // namespace

// Registers the types so that QTest data columns can hold them.
Q_DECLARE_METATYPE(Products)
Q_DECLARE_METATYPE(Brands)

class TestProductComparison : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  QString Path(const QString& name) const { return dir_->filePath(name); }

  // Compares the two catalogues every way there is and checks each against the reference.
  void CheckAgainstReference(const Products& before, const Products& after, const Brands& beforeBrands,
                             const Brands& afterBrands) {
    // Both files are rewritten, so every data row and seed starts from catalogues holding exactly
    // its rows.
    WriteProducts(Path("before.mdb"), before);
    WriteProducts(Path("after.mdb"), after);
    const Reference ref(before, after, beforeBrands, afterBrands);

    catalogue::ProductSide previous, current;
    previous.path = Path("before.mdb");
    previous.productsPerBrand = beforeBrands;
    current.path = Path("after.mdb");
    current.productsPerBrand = afterBrands;
    catalogue::ExpectedChanges counts;
    catalogue::ChangeReport report;
    QString error;
    // The first of three ways to compare: by file, filling both the counts and the full report.
    QVERIFY2(catalogue::CompareProducts(previous, current, &counts, &report, &error), qPrintable(error));

    QCOMPARE(Listed(report), ref.changes);
    QCOMPARE(report.added, ref.added);
    QCOMPARE(report.removed, ref.removed);
    QCOMPARE(report.changed, ref.changed);
    QCOMPARE(report.unchanged, ref.unchanged);
    QCOMPARE(report.previousRows, static_cast<std::int64_t>(before.size()));
    QCOMPARE(report.currentRows, static_cast<std::int64_t>(after.size()));
    QVERIFY(Near(report.medianPercent, ref.median));

    // The counts alone (the judge's way, nothing held per row) and the report agree.
    catalogue::ExpectedChanges alone;
    // A null report makes CompareProducts produce the counts alone, which must match those it
    // gives alongside a report.
    QVERIFY2(catalogue::CompareProducts(previous, current, &alone, nullptr, &error), qPrintable(error));
    catalogue::ChangeReport plain;
    // The path-only entry point has no brand descriptions, but it must list the same changes.
    QVERIFY2(catalogue::CompareCatalogues(Path("before.mdb"), Path("after.mdb"), &plain, &error), qPrintable(error));
    QCOMPARE(Listed(plain), ref.changes);
    std::vector<const catalogue::ExpectedChanges*> all = {&counts, &alone};
    // The same counts with the current rows handed over one by one as an import writes
    // them (texts and prices bound as such), each with its brand.
    catalogue::ExpectedChanges streamed;
    // The stream takes texts and real prices only. Rows with a text price, or with non-text keys,
    // rule this path out for the whole case.
    const bool plainValues = std::all_of(after.begin(), after.end(), [](const Product& p) {
      for (const QVariant* v : {&p.tipo, &p.linha, &p.codigo}) {
        if (!v->isNull() && v->typeId() != QMetaType::QString) return false;
      }
      return p.preco.isNull() || p.preco.typeId() == QMetaType::Double;
    });
    // The stream also needs each row's brand, so it runs only when the current description adds
    // up.
    if (plainValues && AddsUp(afterBrands, after.size())) {
      catalogue::ProductStream stream(previous);
      for (std::size_t i = 0; i < after.size(); ++i) {
        const Product& p = after[i];
        const QByteArray tipo = p.tipo.toString().toUtf8(), linha = p.linha.toString().toUtf8(),
                         codigo = p.codigo.toString().toUtf8();
        // Brand numbers are assigned the same way as brandOf in the reference: below the first
        // count is brand 0.
        stream.Add(tipo, linha, codigo, p.preco.isNull() ? std::nullopt : std::optional<double>(p.preco.toDouble()),
                   static_cast<std::int64_t>(i) < (*afterBrands)[0] ? 0 : 1);
      }
      const std::array<std::int64_t, 2> handed = stream.RowsPerBrand();
      QCOMPARE(handed[0] + handed[1], static_cast<std::int64_t>(after.size()));
      QVERIFY2(stream.Finish(&streamed, &error), qPrintable(error));
      all.push_back(&streamed);
    }
    for (const catalogue::ExpectedChanges* c : all) {
      // In these counts the previous catalogue supplies currentRows and the compared-against side
      // supplies newRows. That is the judge's view: the catalogue in place against the new work.
      QCOMPARE(c->currentRows, static_cast<std::int64_t>(before.size()));
      QCOMPARE(c->newRows, static_cast<std::int64_t>(after.size()));
      // With an empty previous side nothing is compared, and every change count stays 0, not "all
      // rows added".
      QCOMPARE(c->compared, !before.empty());
      QCOMPARE(c->zeroPrice, ref.zeroPrice);
      const bool compared = !before.empty();
      QCOMPARE(c->added, compared ? ref.added : 0);
      QCOMPARE(c->removed, compared ? ref.removed : 0);
      QCOMPARE(c->changed, compared ? ref.changed : 0);
      QCOMPARE(c->unchanged, compared ? ref.unchanged : 0);
      using O = catalogue::ExpectedChanges::Origin;
      // No previous description gives Undescribed, one that adds up gives Known, and any other
      // gives Changed.
      QCOMPARE(c->origin, !beforeBrands ? O::Undescribed : AddsUp(beforeBrands, before.size()) ? O::Known : O::Changed);
      const bool brandsKnown = AddsUp(afterBrands, after.size());
      for (int b = 0; b < 2; ++b) {
        const auto& brand = c->brands[static_cast<size_t>(b)];
        // Removed rows are split by brand only where the counts say that split is known.
        QCOMPARE(brand.removed, c->RemovedPerBrandKnown() ? ref.brandRemoved[b] : 0);
        // Per-brand figures for the current rows exist only when the current description adds up.
        // Those that need a match also need a comparison.
        QCOMPARE(brand.rows, brandsKnown ? ref.rows[b] : 0);
        QCOMPARE(brand.zeroPrice, brandsKnown ? ref.brandZero[b] : 0);
        QCOMPARE(brand.added, brandsKnown && compared ? ref.brandAdded[b] : 0);
        QCOMPARE(brand.changed, brandsKnown && compared ? ref.brandChanged[b] : 0);
        QCOMPARE(brand.unchanged, brandsKnown && compared ? ref.brandUnchanged[b] : 0);
        QVERIFY(Near(brand.medianPercent, brandsKnown && compared ? ref.brandMedian[b] : std::nullopt));
      }
    }
  }

 private slots:
  // Each test function and each data row gets an empty temporary folder.
  void init() { dir_ = std::make_unique<QTemporaryDir>(); }

  // Each row lists added, removed, changed and unchanged. They are checked against the reference
  // first, then against the code under test.
  void cases_data() {
    QTest::addColumn<Products>("before");
    QTest::addColumn<Products>("after");
    QTest::addColumn<QList<int>>("expected");  // added, removed, changed, unchanged
    const QString A = "A", L = "C01";
    QTest::newRow("same rows") << Products{N(A, L, "1", 100), N(A, L, "2", 200)}
                               << Products{N(A, L, "1", 100), N(A, L, "2", 200)} << QList<int>{0, 0, 0, 2};
    QTest::newRow("added, removed, repriced")
        << Products{N(A, L, "1", 100), N(A, L, "2", 200), N(A, L, "3", 300)}
        << Products{N(A, L, "1", 110), N(A, L, "3", 300), N(A, L, "4", 400)} << QList<int>{1, 1, 1, 1};
    // Repeated keys pair up in row order, not by the nearest price.
    QTest::newRow("repeated keys n-th with n-th")
        << Products{N(A, L, "1", 100), N(A, L, "1", 200), N(A, L, "1", 300)}
        << Products{N(A, L, "1", 200), N(A, L, "1", 100)} << QList<int>{0, 1, 2, 0};
    Products forward, backward;
    // Reversing 300 rows with distinct codes still pairs every row with its partner, so all 300
    // are unchanged.
    for (int i = 0; i < 300; ++i) forward.push_back(N(A, L, QString::number(i), 100 + i));
    backward.assign(forward.rbegin(), forward.rend());
    QTest::newRow("rows far out of order") << forward << backward << QList<int>{0, 0, 0, 300};
    // Many chunks of rows handed between the threads, some rows moved far.
    Products many, moved;
    // Prices are 100 + i % 997 cents, so none is below 100.
    for (int i = 0; i < 30000; ++i) many.push_back(N(A, L, QString::number(i), 100 + i % 997));
    moved = many;
    // Moves rows 15000 to 15999 up to position 1000. Then one row is removed, one row is repriced
    // to 1 cent and one is added: 30000 - 2 = 29998 rows stay unchanged.
    std::rotate(moved.begin() + 1000, moved.begin() + 15000, moved.begin() + 16000);
    moved.erase(moved.begin() + 20000);
    moved[25000].cents = 1;
    moved[25000].preco = 0.01;
    moved.push_back(N(A, L, "novo", 100));
    QTest::newRow("many rows") << many << moved << QList<int>{1, 1, 1, 29998};
    // Runs of rows one side lacks, longer than a row looks ahead for its partner.
    Products run(many.begin(), many.begin() + 3000), lessRun = run, moreRun = run, lessStart;
    // Rows 100 to 599 are gone from the current side.
    lessRun.erase(lessRun.begin() + 100, lessRun.begin() + 600);
    // 500 new products in line N02 are inserted at position 100; their keys do not exist on the
    // previous side.
    for (int i = 0; i < 500; ++i) moreRun.insert(moreRun.begin() + 100, N(A, "N02", QStringLiteral("n%1").arg(i), 100));
    // The current side lacks the first 300 rows.
    lessStart.assign(run.begin() + 300, run.end());
    QTest::newRow("a run removed") << run << lessRun << QList<int>{0, 500, 0, 2500};
    QTest::newRow("a run added") << run << moreRun << QList<int>{500, 0, 0, 3000};
    QTest::newRow("a run removed at the start") << run << lessStart << QList<int>{0, 300, 0, 2700};
    // NULL type and line on one side against empty texts on the other make the same key, so the
    // row is unchanged.
    QTest::newRow("NULL key texts read as empty")
        << Products{P({}, {}, "9", 1.0, 100)} << Products{P("", "", "9", 1.0, 100)} << QList<int>{0, 0, 0, 1};
    // Row 1 is text "1,50" against 1.5 (both 150 cents), row 2 is NULL against NULL, and row 4 is
    // "abc" against NULL; all three are unchanged. Only row 3, going from no price to 0, changes.
    QTest::newRow("text and missing prices")
        << Products{P(A, L, "1", "1,50", 150), P(A, L, "2", {}, {}), P(A, L, "3", {}, {}), P(A, L, "4", "abc", {})}
        << Products{P(A, L, "1", 1.5, 150), P(A, L, "2", {}, {}), P(A, L, "3", 0.0, 0), P(A, L, "4", {}, {})}
        << QList<int>{0, 0, 1, 3};
    // One repriced row (LINHA-LONGA, 100 to 120). The two long codes that differ only in their
    // last character give one removed row and one added row.
    QTest::newRow("accented and over-long keys")
        << Products{N("Ç", "ÇÃO", "AÇÃO1", 100), N(A, "LINHA-LONGA", "1", 100), N(A, L, "CODIGO-MUITO-LONGO-1", 100),
                    N(A, L, "Ω1", 100), N(A, L, "CODIGO-MUITO-LONGO-2", 100)}
        << Products{N("Ç", "ÇÃO", "AÇÃO1", 100), N(A, "LINHA-LONGA", "1", 120), N(A, L, "CODIGO-MUITO-LONGO-1", 100),
                    N(A, L, "Ω1", 100), N(A, L, "CODIGO-MUITO-LONGO-3", 100)}
        << QList<int>{1, 1, 1, 3};
    // The reference counts 1 added here, but CheckAgainstReference expects 0 in the counts,
    // because an empty previous side is not compared.
    QTest::newRow("empty previous") << Products{} << Products{N(A, L, "1", 100)} << QList<int>{1, 0, 0, 0};
    QTest::newRow("empty current") << Products{N(A, L, "1", 100)} << Products{} << QList<int>{0, 1, 0, 0};
  }
  void cases() {
    QFETCH(Products, before);
    QFETCH(Products, after);
    QFETCH(QList<int>, expected);
    // The reference is checked against the hand-counted figures first, so a fault in it cannot
    // hide one in the code under test.
    const Reference ref(before, after, std::nullopt, std::nullopt);
    QCOMPARE((QList<int>{int(ref.added), int(ref.removed), int(ref.changed), int(ref.unchanged)}), expected);
    // A previous side without a description, against a current one that puts every row in brand 1.
    // This adds up, so the streamed path also runs whenever the values are plain.
    CheckAgainstReference(before, after, std::nullopt, Brands{{0, static_cast<std::int64_t>(after.size())}});
  }

  void generatedPairs_data() {
    QTest::addColumn<int>("seed");
    // Forty fixed seeds: each pair can be reproduced from its row name.
    for (int seed = 1; seed <= 40; ++seed) QTest::newRow(qPrintable(QString::number(seed))) << seed;
  }
  void generatedPairs() {
    QFETCH(int, seed);
    QRandomGenerator random(static_cast<quint32>(seed));
    const QStringList tipos = {"A", "B", "Ç", ""}, linhas = {"C01", "N02", "ÇÃO", "LINHA-LONGA"};
    auto product = [&] {
      const int r = random.bounded(100);
      // 5 % of codes are Ω plus a digit, 5 % are long codes, and the rest are numbers below 60.
      // These small ranges make repeated keys common.
      const QString codigo = r < 5    ? QStringLiteral("Ω%1").arg(random.bounded(5))
                             : r < 10 ? QStringLiteral("CODIGO-LONGO-%1").arg(random.bounded(5))
                                      : QString::number(random.bounded(60));
      // One type in 20 is NULL. The list also holds "", so NULL and empty types collide as keys.
      const QVariant tipo = random.bounded(20) == 0 ? QVariant() : QVariant(tipos[random.bounded(tipos.size())]);
      // One price in 5 is 0 cents; the others lie between 100 and 5099 cents.
      const std::int64_t cents = random.bounded(5) == 0 ? 0 : 100 + random.bounded(5000);
      // One row in 10 has no price and one in 10 has a text price; for 1205 cents that text is
      // "12,05". The rest are reals.
      const int kind = random.bounded(10);
      if (kind == 0) return P(tipo, linhas[random.bounded(linhas.size())], codigo, {}, {});
      if (kind == 1) {
        return P(tipo, linhas[random.bounded(linhas.size())], codigo,
                 QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QChar('0')), cents);
      }
      return P(tipo, linhas[random.bounded(linhas.size())], codigo, static_cast<double>(cents) / 100.0, cents);
    };
    Products before;
    const int n = random.bounded(150);
    for (int i = 0; i < n; ++i) before.push_back(product());
    Products after;
    for (const Product& p : before) {
      // 10 % of rows are removed and 25 % get a new real price of 50 to 6049 cents, which may
      // equal the old one. The rest are kept, and r of 95 or more also adds a new product after
      // the kept row.
      const int r = random.bounded(100);
      if (r < 10) continue;  // removed
      if (r < 35) {
        Product q = p;
        const std::int64_t cents = 50 + random.bounded(6000);
        q.preco = static_cast<double>(cents) / 100.0;
        q.cents = cents;
        after.push_back(q);
      } else {
        after.push_back(p);
      }
      if (r >= 95) after.push_back(product());  // added among them
    }
    // Some stretches out of order, some far.
    for (int swaps = random.bounded(6); swaps > 0 && after.size() > 1; --swaps) {
      std::swap(after[random.bounded(static_cast<int>(after.size()))],
                after[random.bounded(static_cast<int>(after.size()))]);
    }
    // A third of descriptions are missing, a third add up, and a third have a second count 1 to 3
    // too high, so they do not add up.
    auto brands = [&](size_t rows) -> Brands {
      const int r = random.bounded(3);
      if (r == 0) return std::nullopt;
      const auto first = random.bounded(static_cast<int>(rows) + 1);
      return Brands{{first, static_cast<std::int64_t>(rows) - first + (r == 1 ? 0 : 1 + random.bounded(3))}};
    };
    const Brands beforeBrands = brands(before.size()), afterBrands = brands(after.size());
    CheckAgainstReference(before, after, beforeBrands, afterBrands);
  }

  // Catalogues whose products table has no row ids are read in the order it keeps; the
  // removed products' texts are still found again.
  void withoutRowIds() {
    Products before, after;
    for (int i = 0; i < 400; ++i) {
      // Odd rows have type A and even rows type Ç, with a description of their own instead of the
      // code-based one.
      Product p = N(i % 2 ? "A" : "Ç", "C01", QString::number(i), 100 + i);
      p.descricao = QStringLiteral("descrição %1").arg(i);
      before.push_back(p);
      if (i % 7 == 3) continue;  // removed
      // Rows with i % 5 == 0 get a new price and type A. For even i this changes the key, so the
      // old row is removed and a new one added.
      if (i % 5 == 0) p = N("A", "C01", QString::number(i), 50 + i);
      after.push_back(p);
    }
    WriteProducts(Path("before.mdb"), before);
    WriteProducts(Path("after.mdb"), after);
    for (const QString& name : {Path("before.mdb"), Path("after.mdb")}) {
      // Rebuilds each products table WITHOUT ROWID, keyed by n copied from the old rowid and with
      // the columns in another order. The reference assumes the rows are read in order of n.
      testing::Exec(name,
                    "CREATE TABLE Sem (n INTEGER PRIMARY KEY, Tipo, Linha, Descricao, Codigo, Preco) WITHOUT ROWID;"
                    "INSERT INTO Sem SELECT rowid, Tipo, Linha, Descricao, Codigo, Preco FROM Produtos;"
                    "DROP TABLE Produtos; ALTER TABLE Sem RENAME TO Produtos");
    }
    catalogue::ChangeReport report;
    QString error;
    QVERIFY2(catalogue::CompareCatalogues(Path("before.mdb"), Path("after.mdb"), &report, &error), qPrintable(error));
    const Reference ref(before, after, std::nullopt, std::nullopt);
    QCOMPARE(Listed(report), ref.changes);
    // Makes sure the case really holds many removed rows whose descriptions must be found again.
    QVERIFY(ref.removed > 50);
  }

  void unreadableSide() {
    // Two current rows, the first priced 0. The description {1, 1} puts it in brand 0.
    WriteProducts(Path("after.mdb"), {N("A", "C01", "1", 0), N("A", "C01", "2", 100)});
    catalogue::ProductSide previous, current;
    previous.path = Path("nenhum.mdb");
    current.path = Path("after.mdb");
    current.productsPerBrand = Brands{{1, 1}};
    catalogue::ExpectedChanges counts;
    QString error;
    catalogue::UnreadableSide which = catalogue::UnreadableSide::None;
    // The previous file does not exist, so the comparison fails and names that side.
    QVERIFY(!catalogue::CompareProducts(previous, current, &counts, nullptr, &error, &which));
    QCOMPARE(which, catalogue::UnreadableSide::Previous);
    QVERIFY2(error.contains("nenhum.mdb"), qPrintable(error));
    // What the current side tells is still there, not compared.
    QVERIFY(!counts.compared);
    QCOMPARE(counts.newRows, 2);
    QCOMPARE(counts.zeroPrice, 1);
    QCOMPARE(counts.brands[0].zeroPrice, 1);

    // 4096 bytes of one letter are not a SQLite database, so reading the current side fails.
    testing::WriteFile(Path("broken.mdb"), QByteArray(4096, 'x'));
    current.path = Path("broken.mdb");
    previous.path = Path("after.mdb");
    QVERIFY(!catalogue::CompareProducts(previous, current, &counts, nullptr, &error, &which));
    QCOMPARE(which, catalogue::UnreadableSide::Current);
    QVERIFY2(error.startsWith(QStringLiteral("não foi possível ler os produtos de")), qPrintable(error));
  }

  // The work file an import wrote against the catalogue: the brands of the catalogue's
  // products come from its description while that fits it.
  void judgeWork_data() {
    // "kept" leaves the catalogue's description as it is, "removed" deletes it, and "stale" adds a
    // product after it was written.
    QTest::addColumn<QString>("description");  // kept, removed, stale
    QTest::addColumn<int>("origin");
    QTest::newRow("described") << "kept" << int(catalogue::ExpectedChanges::Origin::Known);
    QTest::newRow("undescribed") << "removed" << int(catalogue::ExpectedChanges::Origin::Undescribed);
    QTest::newRow("changed since") << "stale" << int(catalogue::ExpectedChanges::Origin::Changed);
  }
  void judgeWork() {
    QFETCH(QString, description);
    QFETCH(int, origin);
    QVERIFY(catalogue::CreateCatalogue(Path("Cromavel.mdb")));
    testing::CopyFixture("before", Path("before"));
    testing::RecordingView view;
    view.cromavel = Path("before/Cromavel/");
    view.nuvarel = Path("before/Nuvarel/");
    host::PrivateProfile settings(Path("Tevra.ini"));
    catalogue::ImportRun run(view, settings, {Path("Cromavel.mdb"), Path("CromNew.mdb")});
    // A real import into a fresh catalogue writes the description whose per-brand counts are read
    // below.
    QVERIFY2(run.Run(), qPrintable(view.messages.join('\n')));
    const auto described = catalogue::history::ReadDescription(Path("Cromavel.mdb"));
    QVERIFY(described && described->facts.productsPerBrand);
    const auto perBrand = *described->facts.productsPerBrand;
    // Both brands must hold rows, so that dropping the first and the last row takes one from each.
    QVERIFY(perBrand[0] > 0 && perBrand[1] > 0);

    // The work file: the catalogue less its first product (Cromavel's) and its last
    // (Nuvarel's), one price up by half.
    QVERIFY(QFile::copy(Path("Cromavel.mdb"), Path("CromNew.mdb")));
    // After the two deletions, the lowest remaining rowid is the catalogue's second product, brand
    // 0, and its price goes up by half.
    testing::Exec(Path("CromNew.mdb"),
                  "DELETE FROM Produtos WHERE rowid IN ((SELECT min(rowid) FROM Produtos), (SELECT max(rowid) FROM "
                  "Produtos)); UPDATE Produtos SET Preco = Preco * 1.5 WHERE rowid = (SELECT min(rowid) FROM Produtos)");
    if (description == "removed") QVERIFY(QFile::remove(catalogue::history::DescriptionPath(Path("Cromavel.mdb"))));
    // A product added to the catalogue since its description was written.
    const int extra = description == "stale" ? 1 : 0;
    // The new row makes the description's counts stop adding up, and it has no match in the work
    // file, so it also counts as removed.
    if (extra) testing::Exec(Path("Cromavel.mdb"), "INSERT INTO Produtos (Tipo, Linha, Codigo) VALUES ('Z', 'Z99', 'X')");

    sqlite3* work = nullptr;
    QCOMPARE(sqlite3_open_v2(Path("CromNew.mdb").toUtf8().constData(), &work, SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    // The work file's rows per brand: one fewer in each.
    const std::array<std::int64_t, 2> written{perBrand[0] - 1, perBrand[1] - 1};
    QString error;
    const catalogue::ExpectedChanges c = catalogue::JudgeWork(Path("Cromavel.mdb"), work, written, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(c.compared);
    QCOMPARE(int(c.origin), origin);
    // currentRows is the catalogue's row count and newRows the work file's.
    QCOMPARE(c.currentRows, perBrand[0] + perBrand[1] + extra);
    QCOMPARE(c.newRows, perBrand[0] + perBrand[1] - 2);
    QCOMPARE(c.removed, 2 + extra);
    QCOMPARE(c.changed, 1);
    QCOMPARE(c.brands[0].changed, 1);
    QCOMPARE(c.brands[0].rows, written[0]);
    QCOMPARE(c.brands[1].rows, written[1]);
    // The text of removed rows per brand is expected only when the brands came from a description
    // that fits.
    QCOMPARE(c.RemovedPerBrandText().isEmpty(), origin != int(catalogue::ExpectedChanges::Origin::Known));
    if (c.RemovedPerBrandKnown()) {
      QCOMPARE(c.brands[0].removed, 1);
      QCOMPARE(c.brands[1].removed, 1);
    } else {
      QVERIFY(!c.RemovedPerBrandUnknownText().isEmpty());
    }
    // A catalogue that is not there is not compared, and that is no error of the work.
    const catalogue::ExpectedChanges none = catalogue::JudgeWork(Path("nenhum.mdb"), work, written, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!none.compared);
    QCOMPARE(none.newRows, c.newRows);
    sqlite3_close(work);
  }
};

QTEST_GUILESS_MAIN(TestProductComparison)
#include "tst_product_comparison.moc"

// The import in one pass: what the run shows before its swap (the judgement given to
// ImportView::GoesOn) must be what the swap then does to the catalogue. The difference is
// worked out here again, plainly, from the rows of the catalogue before and after the run:
// products matched by Tipo, Linha and Codigo, rows that repeat a key paired in row order.
#include <QtTest>

#include <QRandomGenerator>

#include <cmath>
#include <deque>
#include <functional>
#include <map>

#include "TestSupport.h"
#include "catalogue/history/History.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/store/Database.h"
#include "catalogue/store/Schema.h"
#include "host/core/PrivateProfile.h"

using namespace catalogue;
using testing::Query;

namespace {

// One product line of an export, before it is laid out in its columns.
struct Item {
  QByteArray linha, montadora, descricao, codigo, price;
};

// The product files of one brand's folder, by file name ("America.txt", "Importa.txt",
// "Especial.txt").
using BrandExport = std::map<QString, QList<Item>>;

const QStringList kProductFiles = {QStringLiteral("America.txt"), QStringLiteral("Importa.txt"),
                                   QStringLiteral("Especial.txt")};

// A line of the long layout ("A", "I") or of the short one ("E"), as the exports write it.
QByteArray Line(const Item& item, bool special) {
  QByteArray line = item.linha.leftJustified(4, ' ', true) + item.montadora.leftJustified(3, ' ', true) +
                    item.descricao.leftJustified(45, ' ', true) + item.codigo.leftJustified(8, ' ', true);
  if (special) return line + item.price + "\r\n";
  line += QByteArray("Brasil ") + "2004" + QByteArray().leftJustified(34) + "01/02/2003";
  return line.leftJustified(445) + item.price.leftJustified(8) + "\r\n";
}

void WriteExport(const QString& folder, const BrandExport& brand) {
  for (const auto& [file, items] : brand) {
    QByteArray bytes;
    for (const Item& item : items) bytes += Line(item, file == QLatin1String("Especial.txt"));
    testing::WriteFile(folder + file, bytes);
  }
}

qint64 ProductLines(const BrandExport& brand) {
  qint64 n = 0;
  for (const auto& [file, items] : brand) n += items.size();
  return n;
}

// Random exports of both brands and their changes, from one seed.
class ExportMaker {
 public:
  explicit ExportMaker(quint32 seed) : random_(seed) {}

  // Prices in both notations, zero, and blank.
  QByteArray Price() {
    switch (Below(10)) {
      case 0: return "0";
      case 1: return "";
      case 2: return "0.00";
      case 3: return QByteArray::number(1 + Below(300)) + ',' + QByteArray::number(Below(100)).rightJustified(2, '0');
      default: return QByteArray::number(1 + Below(300)) + '.' + QByteArray::number(Below(100)).rightJustified(2, '0');
    }
  }

  Item NewItem(int brand) {
    // Lines with a factor, one without, and one whose factor is not a number (Nuvarel).
    static const QList<QByteArray> kLines[2] = {{"0012", "C001"}, {"0012", "N01", "ZZZZ", "BAD"}};
    static const QList<QByteArray> kMakers = {"FIA", "VW", "CIT"};
    const QList<QByteArray>& lines = kLines[brand];
    // Codes from a small pool, so that keys meet across files and brands.
    return {lines[Below(lines.size())], kMakers[Below(kMakers.size())],
            "Produto " + QByteArray::number(Below(1000)), "K" + QByteArray::number(Below(90)).rightJustified(4, '0'),
            Price()};
  }

  BrandExport First(int brand) {
    BrandExport e;
    for (const QString& file : kProductFiles) {
      QList<Item>& items = e[file];
      const int n = Below(file == QLatin1String("America.txt") ? 40 : 15);
      for (int i = 0; i < n; ++i) items << NewItem(brand);
    }
    return e;
  }

  // The next export of a brand: products dropped, repriced, repeated, added and moved.
  BrandExport Next(const BrandExport& previous, int brand) {
    BrandExport e;
    for (const auto& [file, items] : previous) {
      QList<Item> next;
      for (Item item : items) {
        if (Below(100) < 15) continue;
        if (Below(100) < 25) item.price = Price();
        next << item;
        if (Below(100) < 8) {
          Item again = item;
          if (Below(2)) again.price = Price();
          next.insert(Below(int(next.size()) + 1), again);
        }
      }
      for (int n = Below(8); n > 0; --n) next.insert(Below(int(next.size()) + 1), NewItem(brand));
      if (next.size() > 1) {
        for (int n = Below(int(next.size())); n > 0; --n) next.swapItemsAt(Below(int(next.size())), Below(int(next.size())));
      }
      e[file] = next;
    }
    return e;
  }

  int Below(qsizetype n) { return n <= 0 ? 0 : int(random_.bounded(quint32(n))); }

 private:
  QRandomGenerator random_;
};

// A catalogue's products as the comparison sees them: the key and the price in cents
// (none for NULL), in row order.
struct Product {
  QString key;
  std::optional<qint64> cents;
};

QList<Product> Products(const QString& database) {
  QList<Product> rows;
  for (const QString& row : Query(database, QStringLiteral("SELECT Tipo, Linha, Codigo, Preco FROM Produtos ORDER BY rowid"))) {
    const QStringList cells = row.split(u'|');
    if (cells.size() != 4) {
      rows << Product{row, std::nullopt};  // an error text: the comparison below then fails visibly
      continue;
    }
    std::optional<qint64> cents;
    if (cells[3] != QLatin1String("NULL")) cents = std::llround(cells[3].toDouble() * 100.0);
    rows << Product{cells[0] + u'\x1f' + cells[1] + u'\x1f' + cells[2], cents};
  }
  return rows;
}

// The difference between two catalogues, counted plainly; `cromavelBefore` and
// `cromavelAfter` say how many of each catalogue's first products are Cromavel's.
struct Difference {
  qint64 before = 0, after = 0, added = 0, removed = 0, changed = 0, unchanged = 0, zero = 0;
  struct Brand {
    qint64 rows = 0, added = 0, removed = 0, changed = 0, unchanged = 0, zero = 0;
  };
  Brand brands[2];
};

Difference Compare(const QList<Product>& before, qint64 cromavelBefore, const QList<Product>& after,
                   qint64 cromavelAfter) {
  Difference d;
  d.before = before.size();
  d.after = after.size();
  std::map<QString, std::deque<std::pair<std::optional<qint64>, int>>> waiting;
  for (qsizetype i = 0; i < before.size(); ++i) waiting[before[i].key].push_back({before[i].cents, i < cromavelBefore ? 0 : 1});
  for (qsizetype i = 0; i < after.size(); ++i) {
    Difference::Brand& b = d.brands[i < cromavelAfter ? 0 : 1];
    ++b.rows;
    if (!after[i].cents || *after[i].cents == 0) {
      ++d.zero;
      ++b.zero;
    }
    auto& queue = waiting[after[i].key];
    if (queue.empty()) {
      ++d.added;
      ++b.added;
      continue;
    }
    const bool same = queue.front().first == after[i].cents;
    queue.pop_front();
    ++(same ? d.unchanged : d.changed);
    ++(same ? b.unchanged : b.changed);
  }
  for (const auto& [key, queue] : waiting) {
    for (const auto& [cents, brand] : queue) {
      ++d.removed;
      ++d.brands[brand].removed;
    }
  }
  return d;
}

// Both as one text, so that a mismatch shows every figure side by side.
QString Text(const Difference& d) {
  QString t = QStringLiteral("rows %1 -> %2: +%3 -%4 ~%5 =%6, zero %7")
                  .arg(d.before).arg(d.after).arg(d.added).arg(d.removed).arg(d.changed).arg(d.unchanged).arg(d.zero);
  for (const auto& b : d.brands) {
    t += QStringLiteral(" | %1: +%2 -%3 ~%4 =%5, zero %6")
             .arg(b.rows).arg(b.added).arg(b.removed).arg(b.changed).arg(b.unchanged).arg(b.zero);
  }
  return t;
}

Difference Shown(const ExpectedChanges& c) {
  Difference d;
  d.before = c.currentRows;
  d.after = c.newRows;
  d.added = c.added;
  d.removed = c.removed;
  d.changed = c.changed;
  d.unchanged = c.unchanged;
  d.zero = c.zeroPrice;
  for (int i = 0; i < 2; ++i) {
    const ExpectedChanges::Brand& b = c.brands[size_t(i)];
    d.brands[i] = {b.rows, b.added, b.removed, b.changed, b.unchanged, b.zeroPrice};
  }
  return d;
}

// Every file under `root` with its bytes.
std::map<QString, QByteArray> Files(const QString& root) {
  std::map<QString, QByteArray> files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[path.mid(root.size())] = testing::ReadFile(path);
  }
  return files;
}

QStringList Names(const std::map<QString, QByteArray>& files) {
  QStringList names;
  for (const auto& [name, bytes] : files) names << name;
  return names;
}

// A view that changes an export while the run reads: at the `atRow`-th row written under
// the `atTitle`-th progress title (0: the first), it calls `change` once.
class ChangingView : public testing::RecordingView {
 public:
  int atTitle = 0, atRow = 0;
  std::function<void()> change;
  bool changed = false;

  void SetTitulo(const QString& text) override {
    RecordingView::SetTitulo(text);
    ++titles_;
  }
  void SetMensagem(int counter) override {
    RecordingView::SetMensagem(counter);
    if (!changed && titles_ - 1 == atTitle && counter == atRow) {
      changed = true;
      change();
    }
  }

 private:
  int titles_ = 0;
};

}  // namespace

class TestOnePass : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  QString root_, db_, work_, ini_, cromavel_, nuvarel_;

  // The lock is waited for briefly: these runs are alone.
  bool RunImport(testing::RecordingView& view) {
    view.cromavel = cromavel_;
    view.nuvarel = nuvarel_;
    host::PrivateProfile settings(ini_);
    ImportRun run(view, settings, {db_, work_});
    return run.Run(200);
  }

  // The catalogue a first import of random exports made; the exports it came from in `exports`.
  void PreviousImport(ExportMaker& maker, BrandExport (&exports)[2]) {
    for (int brand = 0; brand < 2; ++brand) exports[brand] = maker.First(brand);
    WriteExport(cromavel_, exports[0]);
    WriteExport(nuvarel_, exports[1]);
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QCOMPARE(Products(db_).size(), ProductLines(exports[0]) + ProductLines(exports[1]));
  }

  // The products per brand the description beside the catalogue tells.
  std::array<qint64, 2> DescribedBrands() {
    const auto facts = history::FittingFacts(db_);
    if (!facts || !facts->productsPerBrand) return {-1, -1};
    return *facts->productsPerBrand;
  }

  QString SnapshotPath() { return root_ + QStringLiteral("/antes/Cromavel.mdb"); }

  // The rows per table that the description beside `file` tells are those of the file.
  static void DescribedAsCounted(const QString& file) {
    const auto described = history::ReadDescription(file);
    QVERIFY2(described, qPrintable(file));
    BackupSummary counted;
    QVERIFY(ReadBackupSummary(file, &counted));
    QCOMPARE(described->facts.tables, counted.tables);
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    root_ = dir_->path();
    testing::CopyFixture(QStringLiteral("complete"), root_);
    db_ = root_ + QStringLiteral("/Cromavel.mdb");
    work_ = root_ + QStringLiteral("/CromNew.mdb");
    ini_ = root_ + QStringLiteral("/cfg/Tevra.ini");
    cromavel_ = root_ + QStringLiteral("/Cromavel/");
    nuvarel_ = root_ + QStringLiteral("/Nuvarel/");
    QVERIFY(CreateCatalogue(db_));
    QVERIFY(QDir().mkpath(root_ + QStringLiteral("/antes")));
  }

  void forecastIsTheOutcome_data() {
    QTest::addColumn<quint32>("seed");
    // A trigger of the catalogue's on Produtos is made in the work file too and changes
    // rows as they are written: what was handed over is then not what is stored.
    QTest::addColumn<bool>("trigger");
    for (quint32 seed : {1u, 2u, 3u, 7u, 42u, 1234u, 98765u, 31337u}) QTest::addRow("seed %u", seed) << seed << false;
    for (quint32 seed : {5u, 77u}) QTest::addRow("seed %u, a trigger that reprices rows", seed) << seed << true;
  }
  void forecastIsTheOutcome() {
    QFETCH(quint32, seed);
    QFETCH(bool, trigger);
    ExportMaker maker(seed);
    BrandExport first[2];
    PreviousImport(maker, first);
    if (QTest::currentTestFailed()) return;
    if (trigger) {
      Database db;
      QVERIFY(db.Open(db_));
      QVERIFY(db.Execute("CREATE TRIGGER reprice AFTER INSERT ON Produtos BEGIN UPDATE Produtos SET Preco = "
                         "Preco + 1 WHERE rowid = new.rowid AND new.rowid % 7 = 0; END"));
    }
    const std::array<qint64, 2> before = {ProductLines(first[0]), ProductLines(first[1])};
    QCOMPARE(DescribedBrands(), before);

    const BrandExport next[2] = {maker.Next(first[0], 0), maker.Next(first[1], 1)};
    WriteExport(cromavel_, next[0]);
    WriteExport(nuvarel_, next[1]);
    QVERIFY(QFile::copy(db_, SnapshotPath()));

    // The check of the same exports forecasts alike, and touches nothing.
    CheckSummary checked;
    {
      testing::RecordingView view;
      view.cromavel = cromavel_;
      view.nuvarel = nuvarel_;
      host::PrivateProfile settings(ini_);
      ImportRun check(view, settings, {db_, work_});
      QString error;
      QVERIFY2(check.CheckOnly(&checked, &error), qPrintable(error));
      QCOMPARE(testing::ReadFile(db_), testing::ReadFile(SnapshotPath()));
    }

    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QVERIFY(view.judged);
    const ExpectedChanges& shown = view.judged->changes;
    QVERIFY(shown.compared);
    QVERIFY(shown.RemovedPerBrandKnown());

    const std::array<qint64, 2> after = {ProductLines(next[0]), ProductLines(next[1])};
    QCOMPARE(DescribedBrands(), after);
    // The new catalogue and the one kept are described with the rows they hold.
    DescribedAsCounted(db_);
    DescribedAsCounted(BackupPath(db_));
    const Difference made = Compare(Products(SnapshotPath()), before[0], Products(db_), after[0]);
    QCOMPARE(Text(Shown(shown)), Text(made));
    QCOMPARE(Text(Shown(checked.changes)), Text(made));
    // Something of each kind happened, so that the figures were put to the test.
    QVERIFY(made.added > 0 && made.removed > 0 && made.changed > 0 && made.unchanged > 0);
  }

  void exportChangedWhileRead_data() {
    QTest::addColumn<int>("atTitle");
    QTest::addColumn<int>("atRow");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("how");  // "append", "cut" (to two lines), "cut mid-line" (in the third), "cut far"
                                        // (mid-line, past what is read), "remove"
    // Progress titles: 0 types, 1 lines, 2 makers, 3..5 Cromavel's products (A, I, E),
    // 6 Nuvarel's line factors, 7..9 Nuvarel's products (A, I, E). Both America.txt files
    // are longer than the reader's buffer, so that a change after a row can still be read.
    QTest::newRow("appended to the file being read") << 3 << 2 << "Cromavel/America.txt" << "append";
    QTest::newRow("appended after the first refill") << 3 << 700 << "Cromavel/America.txt" << "append";
    QTest::newRow("cut while read, to lines already read") << 3 << 5 << "Cromavel/America.txt" << "cut";
    QTest::newRow("cut after the first refill") << 3 << 700 << "Cromavel/America.txt" << "cut";
    QTest::newRow("cut mid-line while read") << 3 << 3 << "Cromavel/America.txt" << "cut mid-line";
    QTest::newRow("cut mid-line past what is read") << 3 << 3 << "Cromavel/America.txt" << "cut far";
    QTest::newRow("Nuvarel's products cut mid-line past what is read") << 7 << 10 << "Nuvarel/America.txt" << "cut far";
    QTest::newRow("Nuvarel's products appended during Cromavel's") << 3 << 1 << "Nuvarel/America.txt" << "append";
    QTest::newRow("Nuvarel's products cut during Cromavel's") << 3 << 1 << "Nuvarel/America.txt" << "cut";
    QTest::newRow("a later file cut mid-line") << 4 << 1 << "Nuvarel/Especial.txt" << "cut mid-line";
    QTest::newRow("factors changed before they are read") << 5 << 1 << "Nuvarel/v_preco.txt" << "cut";
    QTest::newRow("Nuvarel's products appended while read") << 7 << 2 << "Nuvarel/America.txt" << "append";
    QTest::newRow("Nuvarel's products appended after the first refill") << 7 << 900 << "Nuvarel/America.txt" << "append";
    QTest::newRow("a later file removed") << 3 << 1 << "Nuvarel/Importa.txt" << "remove";
    QTest::newRow("a later file appended") << 7 << 1 << "Nuvarel/Especial.txt" << "append";
  }
  void exportChangedWhileRead() {
    QFETCH(int, atTitle);
    QFETCH(int, atRow);
    QFETCH(QString, file);
    QFETCH(QString, how);
    ExportMaker maker(5);
    BrandExport first[2];
    PreviousImport(maker, first);
    if (QTest::currentTestFailed()) return;
    BrandExport next[2] = {maker.Next(first[0], 0), maker.Next(first[1], 1)};
    // Every product file long enough for its row to be reached.
    for (int brand = 0; brand < 2; ++brand) {
      for (auto& [name, items] : next[brand]) {
        while (items.size() < (name == QLatin1String("America.txt") ? 1500 : 8)) items << maker.NewItem(brand);
      }
    }
    WriteExport(cromavel_, next[0]);
    WriteExport(nuvarel_, next[1]);
    QVERIFY(QFile::copy(db_, SnapshotPath()));
    const std::array<qint64, 2> before = DescribedBrands();
    QVERIFY(before[0] >= 0);

    const QString path = root_ + u'/' + file;
    ChangingView view;
    view.atTitle = atTitle;
    view.atRow = atRow;
    view.change = [&] {
      QFile f(path);
      if (how == QLatin1String("remove")) {
        QVERIFY(f.remove());
      } else if (how == QLatin1String("append")) {
        QVERIFY(f.open(QIODevice::Append));
        const int brand = file.startsWith(QLatin1String("Cromavel")) ? 0 : 1;
        for (int i = 0; i < 5; ++i) f.write(Line(maker.NewItem(brand), file.endsWith(QLatin1String("Especial.txt"))));
      } else {
        const QByteArray bytes = testing::ReadFile(path);
        qsizetype keep = how == QLatin1String("cut far") ? bytes.size() * 3 / 5 : 0;
        for (int lines = 0; lines < 2 && keep >= 0; ++lines) keep = bytes.indexOf('\n', keep) + 1;
        if (how != QLatin1String("cut")) keep += 30;
        QVERIFY(f.resize(qMin<qint64>(keep, bytes.size())));
      }
    };
    const bool imported = RunImport(view);
    QVERIFY2(view.changed, "the export was never changed: its row was not reached");

    if (!imported) {
      QCOMPARE(testing::ReadFile(db_), testing::ReadFile(SnapshotPath()));
      QVERIFY(!QFile::exists(work_));
      return;
    }
    QVERIFY(view.judged);
    const std::array<qint64, 2> after = DescribedBrands();
    QVERIFY(after[0] >= 0);
    QCOMPARE(after[0] + after[1], qint64(Products(db_).size()));
    const Difference made = Compare(Products(SnapshotPath()), before[0], Products(db_), after[0]);
    QCOMPARE(Text(Shown(view.judged->changes)), Text(made));
    QCOMPARE(view.judged->changes.newRows, after[0] + after[1]);
  }

  void declinedLeavesEverything_data() {
    QTest::addColumn<bool>("previousImport");
    QTest::newRow("a new catalogue") << false;
    QTest::newRow("a catalogue an import made") << true;
  }
  void declinedLeavesEverything() {
    QFETCH(bool, previousImport);
    ExportMaker maker(11);
    if (previousImport) {
      BrandExport first[2];
      PreviousImport(maker, first);
      if (QTest::currentTestFailed()) return;
      WriteExport(cromavel_, maker.Next(first[0], 0));
      WriteExport(nuvarel_, maker.Next(first[1], 1));
    }
    const auto files = Files(root_);
    const qsizetype kept = history::List(db_).size();

    testing::RecordingView view;
    view.goesOn = false;
    view.cromavel = cromavel_;
    view.nuvarel = nuvarel_;
    {
      host::PrivateProfile settings(ini_);
      ImportRun run(view, settings, {db_, work_});
      QVERIFY(!run.Run(200));
      QVERIFY(run.Declined());
      QVERIFY(!run.Cancelled());
    }
    QVERIFY(view.judged);
    QVERIFY(view.judged->changes.newRows > 0);
    // Every file as it was: the catalogue byte for byte, no work file, no copy kept, no
    // lock or mark left behind, the settings untouched.
    const auto left = Files(root_);
    QCOMPARE(Names(left), Names(files));
    for (const auto& [name, bytes] : files) QVERIFY2(left.at(name) == bytes, qPrintable(name));
    QCOMPARE(history::List(db_).size(), kept);
    QVERIFY(!QFile::exists(work_));
  }

  void zeroPricesCounted_data() {
    QTest::addColumn<quint32>("seed");
    QTest::newRow("fixture") << 0u;
    QTest::newRow("seed 3") << 3u;
    QTest::newRow("seed 8") << 8u;
  }
  void zeroPricesCounted() {
    QFETCH(quint32, seed);
    if (seed != 0) {
      ExportMaker maker(seed);
      BrandExport first[2];
      PreviousImport(maker, first);
      if (QTest::currentTestFailed()) return;
      WriteExport(cromavel_, maker.Next(first[0], 0));
      WriteExport(nuvarel_, maker.Next(first[1], 1));
    }
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QVERIFY(view.judged);
    const QStringList zero = Query(db_, QStringLiteral("SELECT COUNT(*) FROM Produtos WHERE Preco IS NULL OR Preco = 0"));
    QCOMPARE(zero.size(), 1);
    QVERIFY(zero[0].toLongLong() > 0);
    QCOMPARE(view.judged->changes.zeroPrice, zero[0].toLongLong());
    QCOMPARE(view.judged->changes.brands[0].zeroPrice + view.judged->changes.brands[1].zeroPrice,
             view.judged->changes.zeroPrice);
  }
};

QTEST_GUILESS_MAIN(TestOnePass)
#include "tst_one_pass.moc"

// Rows written behind on a second thread (Table::SetWriteBehind, WriteBehind), and the
// digest taken as rows are written (WrittenDigest): a refusal names the row it stopped
// at and nothing after it is written; the rows stored are the same as without the
// second thread; the digest taken on the way equals the one read from the file.
#include <sqlite3.h>

#include <QtTest>
#include <cmath>

#include "TestSupport.h"
#include "catalogue/store/CatalogueDigest.h"
#include "catalogue/store/Database.h"
#include "catalogue/store/Table.h"
#include "catalogue/store/WrittenDigest.h"

using namespace catalogue;
using testing::Exec;
using testing::Query;

namespace {

// Every stored value of `table` with its type, in row order.
QStringList TypedRows(const QString& db, const QString& table) {
  QStringList columns;
  for (const QString& c : Query(db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)))
    columns << QStringLiteral("typeof(\"%1\") || ':' || quote(\"%1\")").arg(c);
  return Query(db, QStringLiteral("SELECT rowid, %1 FROM \"%2\" ORDER BY rowid").arg(columns.join(u", "), table));
}

// Tables of every affinity, as the digest's tables: Produtos holds one column of each
// declared type, one always left unset, and one NOT NULL with a default.
constexpr const char* kSchema = R"sql(
CREATE TABLE Tipos (Codigo VARCHAR(1), Descricao TEXT);
CREATE TABLE Linhas (Codigo VARCHAR(4) UNIQUE, Descricao TEXT);
CREATE TABLE Montadora (Codigo VARCHAR(3), Descricao TEXT);
CREATE TABLE Produtos (T VARCHAR(8), I INTEGER, R DOUBLE, N DECIMAL(12,2), D DATE, C CURRENCY, B BLOB, U,
                       Z TEXT, K TEXT NOT NULL DEFAULT 'k');
)sql";

enum Cell { Unset, Null, TextCell, NumberCell };
struct Value {
  Cell kind;
  QString text;
  double number;
};

// Writes one Produtos row of `values` (one per column); false when refused.
bool WriteRow(Table& t, const QList<Value>& values, std::int64_t tag, QString* why) {
  t.AddNew();
  for (int f = 0; f < values.size(); ++f) {
    const Value& v = values[f];
    if (v.kind == Null) t.SetNull(f);
    if (v.kind == TextCell) t.SetText(f, v.text);
    if (v.kind == NumberCell) t.SetNumber(f, v.number);
  }
  return t.Update(why, tag);
}

// With `runs`, the set and unset fields change in runs of rows, as from one export
// file to the next (rows of one shape are written many to a statement); else from row
// to row.
QList<Value> Row(int i, bool runs = false) {
  const bool blobSet = runs ? (i / 40) % 2 == 1 : i % 4 != 0;
  const bool number = runs ? (i / 50) % 3 != 0 : i % 3 != 0;
  // A spread of what the import writes: texts, whole and broken numbers, dates, nulls.
  return {{TextCell, QStringLiteral("Côr %1").arg(i % 97), 0},
          {NumberCell, {}, double(i * 7 - 300)},
          {NumberCell, {}, i % 3 ? i / 8.0 : double(i)},
          {NumberCell, {}, i % 2 ? i / 4.0 : double(i)},
          {i % 5 ? TextCell : Null, QStringLiteral("%1/05/2001").arg(1 + i % 28), 0},
          {NumberCell, {}, i / 100.0},
          {blobSet ? TextCell : Unset, QStringLiteral("b%1").arg(i), 0},
          {number ? NumberCell : TextCell, QStringLiteral("u"), i * 0.5},
          {Unset, {}, 0},
          {TextCell, QStringLiteral("k"), 0}};
}

}  // namespace

class TestWriteBehind : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;

  QString MakeDatabase(const QString& name, const char* schema = kSchema) {
    const QString path = dir_->filePath(name);
    Exec(path, QString::fromUtf8(schema));
    return path;
  }

 private slots:
  void init() { dir_ = std::make_unique<QTemporaryDir>(); }

  // A row refused in the middle of a batch, at a batch's end, or as the last row: the
  // refusal names its tag, at an Update() after it or at Flush(); nothing after it is
  // written, everything before it is.
  void refusalNamesItsRow_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("refused");
    QTest::newRow("middle of the first batch") << 600 << 7;
    QTest::newRow("last row of a batch") << 600 << 256;
    QTest::newRow("middle of a later batch") << 2000 << 1300;
    QTest::newRow("last row") << 600 << 600;
    QTest::newRow("none") << 600 << -1;
  }
  void refusalNamesItsRow() {
    QFETCH(int, rows);
    QFETCH(int, refused);
    const QString path = MakeDatabase(QStringLiteral("a.db"));
    Database db;
    QVERIFY(db.Open(path));
    QVERIFY(db.Begin());
    QString why;
    bool stopped = false;
    {
      Table t;
      QVERIFY(t.Open(db, QStringLiteral("Linhas")));
      t.SetWriteBehind(true);
      for (int line = 1; line <= rows && !stopped; ++line) {
        t.AddNew();
        // The refused row repeats the code of the first one, which is UNIQUE.
        t.SetText(0, line == refused ? QStringLiteral("L1") : QStringLiteral("L%1").arg(line));
        t.SetText(1, QStringLiteral("Linha %1").arg(line));
        stopped = !t.Update(&why, line);
      }
      if (!stopped) stopped = !t.Flush(&why);
      QCOMPARE(stopped, refused > 0);
      QCOMPARE(t.RefusedTag(), std::int64_t(refused));
      if (stopped) {
        QVERIFY2(why.contains(QStringLiteral("repete um valor")), qPrintable(why));
        QVERIFY(!t.Update(&why, rows + 1));  // stays stopped
      }
    }
    QVERIFY(db.Commit());
    db.Close();
    const int kept = refused > 0 ? refused - 1 : rows;
    QCOMPARE(Query(path, QStringLiteral("SELECT count(*), max(rowid) FROM Linhas")),
             QStringList{QStringLiteral("%1|%2").arg(kept).arg(kept)});
  }

  // The same rows written with and without the second thread are stored the same, value
  // for value and type for type; a value read back from the pending row works either way.
  void sameRowsWithAndWithoutSecondThread_data() {
    QTest::addColumn<bool>("runs");
    QTest::newRow("shapes change from row to row") << false;
    QTest::newRow("shapes change in runs of rows") << true;
  }
  void sameRowsWithAndWithoutSecondThread() {
    QFETCH(bool, runs);
    QStringList stored[2];
    for (const bool behind : {false, true}) {
      const QString path = MakeDatabase(behind ? QStringLiteral("b.db") : QStringLiteral("a.db"));
      Database db;
      QVERIFY(db.Open(path));
      QVERIFY(db.Begin());
      Table t;
      QVERIFY(t.Open(db, QStringLiteral("Produtos")));
      t.SetWriteBehind(behind);
      for (int i = 0; i < 1500; ++i) {
        QString why;
        t.AddNew();
        const QList<Value> values = Row(i, runs);
        t.SetNumber(2, values[2].number);
        QCOMPARE(t.Number(2), std::optional<double>(values[2].number));
        QVERIFY2(WriteRow(t, values, i + 1, &why), qPrintable(why));
      }
      QVERIFY(t.Flush());
      t.Close();
      QVERIFY(db.Commit());
      db.Close();
      stored[behind] = TypedRows(path, QStringLiteral("Produtos"));
    }
    QCOMPARE(stored[0].size(), 1500);
    QCOMPARE(stored[1], stored[0]);
  }

  // The digest taken as the rows are written equals the one read from the finished file,
  // over every affinity, NULLs, unset fields and defaults; where the values bound cannot
  // tell how the engine stored them it gives no digest at all rather than a wrong one.
  void digestAsWrittenEqualsFileDigest_data() {
    QTest::addColumn<bool>("behind");
    QTest::addColumn<int>("special");  // 0 none, 1 default used, 2 minus zero, 3 tables out of order
    QTest::addColumn<bool>("vouches");
    QTest::addColumn<bool>("runs");  // Row()'s
    QTest::newRow("direct") << false << 0 << true << false;
    QTest::newRow("written behind") << true << 0 << true << false;
    QTest::newRow("written behind, many rows to a statement") << true << 0 << true << true;
    QTest::newRow("a default taken") << true << 1 << false << false;
    QTest::newRow("a default taken among many rows to a statement") << true << 1 << false << true;
    QTest::newRow("minus zero in a REAL column") << true << 2 << false << true;
    QTest::newRow("a table written again after the next") << false << 3 << false << false;
  }
  void digestAsWrittenEqualsFileDigest() {
    QFETCH(bool, behind);
    QFETCH(int, special);
    QFETCH(bool, vouches);
    QFETCH(bool, runs);
    const QString path = MakeDatabase(QStringLiteral("d.db"));
    Database db;
    QVERIFY(db.Open(path));
    WrittenDigest written;
    written.Start(db.Handle(), {QStringLiteral("Tipos"), QStringLiteral("Linhas"), QStringLiteral("Montadora"),
                                QStringLiteral("Produtos")});
    db.SetWrittenDigest(&written);
    QVERIFY(db.Begin());
    auto reference = [&](const QString& table, int rows) {
      Table t;
      QVERIFY(t.Open(db, table));
      t.SetWriteBehind(behind);
      for (int i = 0; i < rows; ++i) {
        t.AddNew();
        t.SetText(0, QString::number(i % 10));
        if (i % 3) t.SetText(1, QStringLiteral("Descrição %1").arg(i));
        QVERIFY(t.Update(nullptr, i));
      }
      QVERIFY(t.Flush());
    };
    reference(QStringLiteral("Tipos"), 9);
    // Linhas stays empty; Montadora follows.
    reference(QStringLiteral("Montadora"), 8);
    {
      Table t;
      QVERIFY(t.Open(db, QStringLiteral("Produtos")));
      t.SetWriteBehind(behind);
      for (int i = 0; i < 700; ++i) {
        QList<Value> values = Row(i, runs);
        if (special == 1 && i == 500) values[9] = {Unset, {}, 0};
        if (special == 2 && i == 500) values[2] = {NumberCell, {}, -0.0};
        QString why;
        QVERIFY2(WriteRow(t, values, i, &why), qPrintable(why));
      }
      QVERIFY(t.Flush());
    }
    if (special == 3) reference(QStringLiteral("Tipos"), 1);
    QVERIFY(db.Commit());
    const QByteArray onTheWay = written.Result();
    const QByteArray fromFile = CatalogueDigest(db.Handle());
    QVERIFY(!fromFile.isEmpty());
    QCOMPARE(!onTheWay.isEmpty(), vouches);
    if (vouches) QCOMPARE(onTheWay, fromFile);
    db.SetWrittenDigest(nullptr);
  }

  // A write the digest does not see (a statement of its own) leaves it without a digest.
  void digestRefusesWritesItDidNotSee() {
    const QString path = MakeDatabase(QStringLiteral("e.db"));
    Database db;
    QVERIFY(db.Open(path));
    WrittenDigest written;
    written.Start(db.Handle(), {QStringLiteral("Tipos")});
    db.SetWrittenDigest(&written);
    QVERIFY(!written.Result().isEmpty());
    QVERIFY(db.Execute("INSERT INTO Tipos VALUES ('1', 'um')"));
    QVERIFY(written.Result().isEmpty());
    db.SetWrittenDigest(nullptr);
  }
};

QTEST_GUILESS_MAIN(TestWriteBehind)
#include "tst_write_behind.moc"

// The history of kept catalogues: the swap keeps five copies, newest first, the older
// ones under their date; each copy is described beside it, and a copy whose description
// is missing or damaged is still listed by its file; a restore of any copy can be undone.
#include <QtTest>

#include "HistoryFixture.h"
#include "TestSupport.h"
#include "catalogue/history/History.h"
#include "catalogue/history/HistoryRestore.h"
#include "catalogue/run/Backup.h"
#include "catalogue/store/Schema.h"

using namespace catalogue;
using history::KeptBy;
using testing::Exec;
using testing::Generation;
using testing::Query;

class TestHistory : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  QString db_;

  QString Path(const QString& name) const { return dir_->filePath(name); }

  bool Replace(int generation) { return testing::ReplaceWithGeneration(db_, Path("CromNew.mdb"), generation); }

  QStringList Leftovers() const {
    return QDir(dir_->path()).entryList({"*.tmp", "CromNew.mdb"}, QDir::Files);
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    db_ = Path("Cromavel.mdb");
    QVERIFY(CreateCatalogue(db_));
    Exec(db_, "INSERT INTO Tipos VALUES ('G', 'g0'); INSERT INTO Embalagem VALUES (12.5, 40);"
              "INSERT INTO Produtos (Tipo, Descricao) VALUES ('A', 'Branco'), ('E', 'Prata'), ('I', 'Azul')");
  }

  void rotationKeepsFiveNewestFirst_data() {
    QTest::addColumn<int>("imports");
    QTest::newRow("one") << 1;
    QTest::newRow("four") << 4;
    QTest::newRow("five") << 5;
    QTest::newRow("six: the oldest goes") << 6;
    QTest::newRow("nine") << 9;
  }
  void rotationKeepsFiveNewestFirst() {
    QFETCH(int, imports);
    for (int g = 1; g <= imports; ++g) QVERIFY(Replace(g));
    QCOMPARE(Generation(db_), QStringLiteral("g%1").arg(imports));
    const QList<history::Entry> entries = history::List(db_);
    QCOMPARE(entries.size(), std::min(imports, history::kKept));
    QCOMPARE(entries[0].path, BackupPath(db_));
    const QRegularExpression dated(QStringLiteral("^Cromavel-\\d{4}-\\d{2}-\\d{2}-\\d{6}(-\\d+)?\\.bak$"));
    for (const history::Entry& e : entries) {
      // Entry k is the catalogue that the k-th newest import replaced, told by that import.
      const int replacedBy = imports - e.number + 1;
      QCOMPARE(Generation(e.path), QStringLiteral("g%1").arg(replacedBy - 1));
      QVERIFY(e.described);
      QCOMPARE(e.keptBy.kind, KeptBy::Kind::Import);
      QCOMPARE(e.keptBy.cromavelFolder, QStringLiteral("/exportacoes/%1/Cromavel/").arg(replacedBy));
      QCOMPARE(e.Rows("Produtos"), 3);
      QCOMPARE(e.Rows("Embalagem"), 1);
      if (e.number > 1) QVERIFY2(dated.match(QFileInfo(e.path).fileName()).hasMatch(), qPrintable(e.path));
    }
    // Nothing else is left: one description per copy, no temporary files.
    QCOMPARE(QDir(dir_->path()).entryList({"*.bak.json"}, QDir::Files).size(), entries.size());
    QCOMPARE(QDir(dir_->path()).entryList({"*.bak"}, QDir::Files).size(), entries.size());
    QVERIFY2(Leftovers().isEmpty(), qPrintable(Leftovers().join(u' ')));
  }

  // A description that is missing, unreadable or belongs to another file never hides its
  // copy: the copy is listed by its file's date and its own rows.
  void damagedDescriptionDoesNotHideTheCopy_data() {
    QTest::addColumn<QByteArray>("description");  // empty: removed
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("{ \"guardada\": ");
    QTest::newRow("cut short") << QByteArray("{\"tamanho\": 1");
    QTest::newRow("negative count") << QByteArray("{\"tamanho\":1,\"modificada\":1,\"guardada\":\"2026-12-13T10:30:12Z\","
                                                  "\"por\":\"importacao\",\"tabelas\":[[\"Produtos\",-4]]}");
    QTest::newRow("another file's") << QByteArray("{\"tamanho\":1,\"modificada\":1,\"guardada\":\"2026-12-13T10:30:12Z\","
                                                  "\"por\":\"importacao\",\"tabelas\":[[\"Produtos\",99]]}");
  }
  void damagedDescriptionDoesNotHideTheCopy() {
    QFETCH(QByteArray, description);
    QVERIFY(Replace(1));
    QVERIFY(Replace(2));
    const QString older = history::List(db_).at(1).path;
    QFile::remove(history::DescriptionPath(older));
    if (!description.isEmpty()) testing::WriteFile(history::DescriptionPath(older), description);
    const QList<history::Entry> entries = history::List(db_);
    QCOMPARE(entries.size(), 2);
    QVERIFY(entries[0].described);
    const history::Entry& e = entries[1];
    QCOMPARE(e.path, older);
    QVERIFY(!e.described);
    QVERIFY(e.unreadable.isEmpty());
    QCOMPARE(e.Rows("Produtos"), 3);
    QCOMPARE(e.keptBy.when.toString("yyyyMMddHHmmss"), QFileInfo(older).fileName().mid(9, 17).remove(u'-'));
    // It still rotates and restores like any other copy.
    QVERIFY(Replace(3));
    QCOMPARE(Generation(history::List(db_).at(2).path), QStringLiteral("g0"));
    QVERIFY(history::Restore(db_, 3));
    QCOMPARE(Generation(db_), QStringLiteral("g0"));
  }

  // Restoring copy N goes through the swap: the catalogue it replaces becomes copy 1,
  // told as kept by a restore, so restoring copy 1 undoes it.
  void restoreAnyCopyAndUndoIt_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("newest") << 1;
    QTest::newRow("third") << 3;
    QTest::newRow("oldest of a full history") << 5;
  }
  void restoreAnyCopyAndUndoIt() {
    QFETCH(int, number);
    for (int g = 1; g <= 5; ++g) QVERIFY(Replace(g));
    const QString wanted = Generation(history::List(db_).at(number - 1).path);
    history::Restored restored;
    QString why;
    QVERIFY2(history::Restore(db_, number, &restored, &why), qPrintable(why));
    QCOMPARE(Generation(db_), wanted);
    QVERIFY(restored.replacedKept);
    QCOMPARE(restored.entry.number, number);
    QCOMPARE(restored.summary.tables.size(), 5);
    const QList<history::Entry> entries = history::List(db_);
    QCOMPARE(entries.size(), history::kKept);
    QCOMPARE(entries[0].keptBy.kind, KeptBy::Kind::Restore);
    QCOMPARE(Generation(entries[0].path), QStringLiteral("g5"));
    QVERIFY(history::Restore(db_, 1));
    QCOMPARE(Generation(db_), QStringLiteral("g5"));
    QVERIFY(Leftovers().isEmpty());
  }

  void restoreRefusesWhatIsNotThere() {
    QString why;
    QVERIFY(!history::Restore(db_, 1, nullptr, &why));
    QVERIFY2(why.startsWith("não há cópia do catálogo para restaurar"), qPrintable(why));
    QVERIFY(Replace(1));
    const QByteArray before = testing::ReadFile(db_);
    QVERIFY(!history::Restore(db_, 2, nullptr, &why));
    QCOMPARE(why, QStringLiteral("não há a cópia 2 no histórico (há 1)"));
    QCOMPARE(testing::ReadFile(db_), before);
  }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"

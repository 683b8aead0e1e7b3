// The history of kept catalogues: the swap keeps five distinct copies, newest first, the
// older ones under their date; each copy is described beside it by what made it and what
// replaced it, a copy whose description is missing or damaged is still listed by its
// file; a catalogue kept twice is kept once; a restore of any copy, found by what it
// holds, can be undone and leaves the packaging prices as they are; a swap or a history
// step that fails leaves the catalogue and every copy as they were.
#include <QtTest>

#include "HistoryFixture.h"
#include "TestSupport.h"
#include "catalogue/history/History.h"
#include "catalogue/history/HistoryRestore.h"
#include "catalogue/run/Backup.h"
#include "catalogue/store/CatalogueSwap.h"
#include "catalogue/store/FileSync.h"
#include "catalogue/store/Schema.h"

using namespace catalogue;
using history::Event;
using testing::Exec;
using testing::Generation;
using testing::Query;

class TestHistory : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  QString db_;

  QString Path(const QString& name) const { return dir_->filePath(name); }

  bool Replace(int generation, bool inPlace = false, QString* error = nullptr) {
    return testing::ReplaceWithGeneration(db_, Path("CromNew.mdb"), generation, inPlace, error);
  }

  QStringList Leftovers() const {
    return QDir(dir_->path()).entryList({"*.tmp", "*.novo", "*.novo.json", "CromNew.mdb"}, QDir::Files);
  }

  // Every kept copy by what it holds, newest first: its generation and its whole file.
  QList<std::pair<QString, QByteArray>> Kept() const {
    QList<std::pair<QString, QByteArray>> kept;
    for (const history::Entry& e : history::List(db_)) kept.append({Generation(e.path), testing::ReadFile(e.path)});
    return kept;
  }
  QStringList KeptGenerations() const {
    QStringList g;
    for (const auto& [generation, bytes] : Kept()) g << generation;
    return g;
  }

  // No name of the catalogue is a name of a kept copy.
  void ExpectNoSharedFile() const {
    for (const history::Entry& e : history::List(db_)) QVERIFY2(!SameFile(e.path, db_), qPrintable(e.path));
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
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("one") << 1 << false;
    QTest::newRow("four") << 4 << false;
    QTest::newRow("five") << 5 << false;
    QTest::newRow("six: the oldest goes") << 6 << false;
    QTest::newRow("nine") << 9 << false;
    QTest::newRow("six, written in place") << 6 << true;
  }
  void rotationKeepsFiveNewestFirst() {
    QFETCH(int, imports);
    QFETCH(bool, inPlace);
    for (int g = 1; g <= imports; ++g) {
      QVERIFY(Replace(g, inPlace));
      ExpectNoSharedFile();
    }
    QCOMPARE(Generation(db_), QStringLiteral("g%1").arg(imports));
    const QList<history::Entry> entries = history::List(db_);
    QCOMPARE(entries.size(), std::min(imports, history::kKept));
    QCOMPARE(entries[0].path, BackupPath(db_));
    const QRegularExpression dated(QStringLiteral("^Cromavel-\\d{4}-\\d{2}-\\d{2}-\\d{6}(-\\d+)?\\.bak$"));
    for (const history::Entry& e : entries) {
      // Entry k is the catalogue that the k-th newest import replaced: told by the import
      // that made it, and apart by the one that replaced it.
      const int replacedBy = imports - e.number + 1;
      QCOMPARE(Generation(e.path), QStringLiteral("g%1").arg(replacedBy - 1));
      QVERIFY(e.described);
      QCOMPARE(e.replacedBy.kind, Event::Kind::Import);
      QCOMPARE(e.replacedBy.cromavelFolder, QStringLiteral("/exportacoes/%1/Cromavel/").arg(replacedBy));
      if (replacedBy == 1) {
        QCOMPARE(e.facts.made.kind, Event::Kind::Unknown);  // made before any import
      } else {
        QCOMPARE(e.facts.made.kind, Event::Kind::Import);
        QCOMPARE(e.facts.made.cromavelFolder, QStringLiteral("/exportacoes/%1/Cromavel/").arg(replacedBy - 1));
        QCOMPARE(e.facts.productsPerBrand.value()[0], replacedBy - 1);
      }
      QVERIFY(e.facts.packaging && e.facts.packaging->lata == catalogue::Currency{125000});
      QVERIFY(!e.sameAsCurrent);
      QCOMPARE(e.Rows("Produtos"), 3);
      QCOMPARE(e.Rows("Embalagem"), 1);
      if (e.number > 1) QVERIFY2(dated.match(QFileInfo(e.path).fileName()).hasMatch(), qPrintable(e.path));
    }
    // Nothing else is left: one description per copy, no temporary files.
    QCOMPARE(QDir(dir_->path()).entryList({"*.bak.json"}, QDir::Files).size(), entries.size());
    QVERIFY(QFile::exists(history::DescriptionPath(db_)));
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
    QCOMPARE(e.replacedBy.when.toString("yyyyMMddHHmmss"), QFileInfo(older).fileName().mid(9, 17).remove(u'-'));
    // It still rotates and restores like any other copy.
    QVERIFY(Replace(3));
    QCOMPARE(Generation(history::List(db_).at(2).path), QStringLiteral("g0"));
    QVERIFY(history::Restore(db_, 3));
    QCOMPARE(Generation(db_), QStringLiteral("g0"));
  }

  // Restoring copy N goes through the swap: the catalogue it replaces becomes copy 1,
  // told as replaced by a restore, so restoring copy 1 undoes it; the two together leave
  // every distinct catalogue in the history, and the packaging prices as they were saved.
  void restoreAnyCopyAndUndoIt_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("newest") << 1 << false;
    QTest::newRow("third") << 3 << false;
    QTest::newRow("oldest of a full history") << 5 << false;
    QTest::newRow("oldest, written in place") << 5 << true;
  }
  void restoreAnyCopyAndUndoIt() {
    QFETCH(int, number);
    QFETCH(bool, inPlace);
    for (int g = 1; g <= 5; ++g) QVERIFY(Replace(g));
    // Prices saved after the last import: a restore undoes the import, not them.
    Exec(db_, "UPDATE Embalagem SET Lata = 13.9, Galao = 47.5");
    const QStringList before = KeptGenerations();
    QCOMPARE(before, (QStringList{"g4", "g3", "g2", "g1", "g0"}));
    const history::Entry chosen = history::List(db_).at(number - 1);
    const QString wanted = Generation(chosen.path);
    history::Restored restored;
    QString why;
    if (inPlace) qputenv("TEVRA_REFUSE_AT", "ligacao");  // no hard links: the copy path
    QVERIFY2(history::Restore(db_, chosen, &restored, &why), qPrintable(why));
    qunsetenv("TEVRA_REFUSE_AT");
    QCOMPARE(Generation(db_), wanted);
    QCOMPARE(testing::Query(db_, "SELECT Lata, Galao FROM Embalagem"), (QStringList{"13.9|47.5"}));
    QVERIFY(restored.replacedKept);
    QCOMPARE(restored.entry.facts.digest, chosen.facts.digest);
    QCOMPARE(restored.facts.Rows("Produtos"), 3);
    QVERIFY(restored.facts.packaging && restored.facts.packaging->lata == catalogue::Currency{139000});
    QCOMPARE(restored.facts.made.kind, Event::Kind::Restore);
    QCOMPARE(restored.facts.firstMade, chosen.facts.made);
    ExpectNoSharedFile();
    QList<history::Entry> entries = history::List(db_);
    QCOMPARE(entries[0].replacedBy.kind, Event::Kind::Restore);
    QCOMPARE(Generation(entries[0].path), QStringLiteral("g5"));
    // The restored catalogue's copy is still there, marked as the catalogue's twin.
    int twins = 0;
    for (const auto& e : entries) twins += e.sameAsCurrent ? 1 : 0;
    QCOMPARE(twins, 1);
    QVERIFY(history::Restore(db_, entries[0], nullptr, &why));
    QCOMPARE(Generation(db_), QStringLiteral("g5"));
    QCOMPARE(testing::Query(db_, "SELECT Lata, Galao FROM Embalagem"), (QStringList{"13.9|47.5"}));
    // Nothing distinct was pushed out by the restore and its undo.
    QStringList after = KeptGenerations();
    for (const QString& g : before) QVERIFY2(after.contains(g), qPrintable(after.join(u' ')));
    QCOMPARE(after.removeDuplicates(), 0);
    QVERIFY(Leftovers().isEmpty());
    ExpectNoSharedFile();
  }

  // The same catalogue kept again (the same import twice, or its restore and undo over
  // and over) is kept once: the history does not fill with twins.
  void sameCatalogueKeptOnce() {
    for (int g = 1; g <= 5; ++g) QVERIFY(Replace(g));
    const QStringList before = KeptGenerations();
    for (int again = 0; again < 3; ++again) QVERIFY(Replace(5));
    QStringList now = KeptGenerations();
    QCOMPARE(now, QStringList{"g5"} + before);
    QVERIFY(history::List(db_).at(0).sameAsCurrent);
    for (int round = 0; round < 4; ++round) {
      QVERIFY(history::Restore(db_, 3));
      QVERIFY(history::Restore(db_, 1));
    }
    now = KeptGenerations();
    QCOMPARE(now.size(), before.size() + 1);
    for (const QString& g : before) QVERIFY(now.contains(g));
  }

  // The copy chosen is the one restored, found by what it holds: another import meanwhile
  // moves it down the list but does not change which catalogue comes back; a copy that
  // went away or changed is not restored, and nothing changes.
  void restoreFindsTheChosenCopyByContent() {
    for (int g = 1; g <= 4; ++g) QVERIFY(Replace(g));
    const history::Entry chosen = history::List(db_).at(1);
    QCOMPARE(Generation(chosen.path), QStringLiteral("g2"));
    QVERIFY(Replace(5));  // chosen is now copy 3
    QString why;
    QVERIFY2(history::Restore(db_, chosen, nullptr, &why), qPrintable(why));
    QCOMPARE(Generation(db_), QStringLiteral("g2"));

    const history::Entry gone = history::List(db_).at(2);
    QFile::remove(gone.path);
    const QByteArray before = testing::ReadFile(db_);
    const auto kept = Kept();
    QVERIFY(!history::Restore(db_, gone, nullptr, &why));
    QVERIFY2(why.contains("mudou ou não está mais no histórico; o catálogo não foi alterado"), qPrintable(why));
    QCOMPARE(testing::ReadFile(db_), before);
    QCOMPARE(Kept(), kept);

    const history::Entry changed = history::List(db_).at(1);
    Exec(changed.path, "INSERT INTO Produtos (Tipo, Descricao) VALUES ('A', 'Intrusa')");
    QVERIFY(!history::Restore(db_, changed, nullptr, &why));
    QVERIFY2(why.contains("mudou") && why.endsWith("o catálogo não foi alterado"), qPrintable(why));
    QCOMPARE(testing::ReadFile(db_), before);
  }

  // A step of the swap that the system refuses leaves the catalogue and the whole history
  // as they were, removes only the swap's own files, and never leaves a kept copy that is
  // another name of the catalogue.
  void refusedSwapChangesNothing_data() {
    QTest::addColumn<QByteArray>("refused");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("link and copy refused") << QByteArray("ligacao,copia") << false;
    QTest::newRow("copy renamed: refused") << QByteArray("ligacao,copia-nome") << false;
    QTest::newRow("final rename refused (linked)") << QByteArray("troca") << false;
    QTest::newRow("final rename refused (copied)") << QByteArray("ligacao,troca") << false;
    QTest::newRow("copy refused (in place)") << QByteArray("copia") << true;
    QTest::newRow("writing in place refused") << QByteArray("troca") << true;
  }
  void refusedSwapChangesNothing() {
    QFETCH(QByteArray, refused);
    QFETCH(bool, inPlace);
    for (int g = 1; g <= 5; ++g) QVERIFY(Replace(g));
    const QByteArray before = testing::ReadFile(db_);
    const QByteArray description = testing::ReadFile(history::DescriptionPath(db_));
    const auto kept = Kept();
    for (int attempt = 0; attempt < 4; ++attempt) {
      qputenv("TEVRA_REFUSE_AT", refused);
      QString why;
      QVERIFY(!Replace(6, inPlace, &why));
      qunsetenv("TEVRA_REFUSE_AT");
      QVERIFY(!why.isEmpty());
      QCOMPARE(testing::ReadFile(db_), before);
      QCOMPARE(testing::ReadFile(history::DescriptionPath(db_)), description);
      QCOMPARE(Kept(), kept);
      QVERIFY2(Leftovers().isEmpty(), qPrintable(Leftovers().join(u' ')));
      ExpectNoSharedFile();
    }
    // A restore refused the same way changes nothing either (it takes this system's way).
    qputenv("TEVRA_REFUSE_AT", inPlace ? refused + ",ligacao" : refused);
    QVERIFY(!history::Restore(db_, 2));
    qunsetenv("TEVRA_REFUSE_AT");
    QCOMPARE(testing::ReadFile(db_), before);
    QCOMPARE(Kept(), kept);
  }

  // Once the new catalogue is in place the run has succeeded; a history step refused
  // after it leaves the replaced catalogue under its temporary name, and the next run
  // gives it its place. Nothing distinct is lost on the way.
  void refusedHistoryStepIsFinishedByTheNextRun_data() {
    QTest::addColumn<QByteArray>("refused");
    QTest::newRow("moving the newest aside") << QByteArray("historico-afastar");
    QTest::newRow("naming the new copy") << QByteArray("historico-nomear");
  }
  void refusedHistoryStepIsFinishedByTheNextRun() {
    QFETCH(QByteArray, refused);
    for (int g = 1; g <= 3; ++g) QVERIFY(Replace(g));
    qputenv("TEVRA_REFUSE_AT", refused);
    QVERIFY(Replace(4));
    qunsetenv("TEVRA_REFUSE_AT");
    QCOMPARE(Generation(db_), QStringLiteral("g4"));
    QVERIFY(QFile::exists(history::PendingCopyPath(db_)));
    ExpectNoSharedFile();
    QVERIFY(history::Settle(db_, false));
    QCOMPARE(KeptGenerations(), (QStringList{"g3", "g2", "g1", "g0"}));
    QCOMPARE(history::List(db_).at(0).replacedBy.cromavelFolder, QStringLiteral("/exportacoes/4/Cromavel/"));
    QVERIFY(Leftovers().isEmpty());
  }

  // A pending copy found at the start of a run that is still the catalogue (the run died
  // before its swap) is not kept: it would be the catalogue twice.
  void pendingCopyOfAnUnswappedRunGoes() {
    QVERIFY(Replace(1));
    // Its other name where the volume has hard links, else a copy of its bytes.
    QVERIFY(MakeHardLink(db_, history::PendingCopyPath(db_)) || QFile::copy(db_, history::PendingCopyPath(db_)));
    QVERIFY(history::Settle(db_, false));
    QVERIFY(!QFile::exists(history::PendingCopyPath(db_)));
    QCOMPARE(KeptGenerations(), QStringList{"g0"});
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

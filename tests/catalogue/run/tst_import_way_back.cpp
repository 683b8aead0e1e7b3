// The import run's way back, through the library: the copy taken before the first table
// is touched, the mark that lives while the run does, and a cancel at any row that puts
// the catalogue back as it was, row for row.
#include <QtTest>

#include "TestSupport.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/run/RunMark.h"
#include "catalogue/store/Schema.h"
#include "catalogue/run/Texts.h"
#include "host/core/PrivateProfile.h"

using namespace catalogue;
using testing::Dump;
using testing::Exec;

namespace {

// Also notes, at each row, whether the run's mark is on disk.
class MarkWatchingView : public testing::RecordingView {
 public:
  QString database;
  QList<bool> markSeen;
  void SetMensagem(int counter) override {
    RecordingView::SetMensagem(counter);
    markSeen << HasRunMark(database);
  }
};

}  // namespace

class TestImportWayBack : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  QString db_;
  QString ini_;

  bool RunImport(testing::RecordingView& view, bool* cancelled = nullptr) {
    view.cromavel = dir_->filePath(QStringLiteral("Cromavel/"));
    view.nuvarel = dir_->filePath(QStringLiteral("Nuvarel/"));
    host::PrivateProfile settings(ini_);
    ImportRun run(view, settings, {db_, dir_->filePath(QStringLiteral("CromNew.mdb"))});
    const bool ok = run.Run();
    if (cancelled) *cancelled = run.Cancelled();
    return ok;
  }

  // A catalogue from an earlier import, prices included.
  void PutOldCatalogue(const QString& tag) {
    Exec(db_, QStringLiteral("INSERT INTO Tipos VALUES ('T', '%1'); INSERT INTO Linhas VALUES ('L', '%1');"
                             "INSERT INTO Montadora VALUES ('M', '%1');"
                             "INSERT INTO Produtos (Tipo, Linha, Descricao) VALUES ('A', 'OLD', '%1');"
                             "INSERT INTO Embalagem VALUES (12.5, 40);")
                  .arg(tag));
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    testing::CopyFixture(QStringLiteral("complete"), dir_->path());
    db_ = dir_->filePath(QStringLiteral("Cromavel.mdb"));
    ini_ = dir_->filePath(QStringLiteral("cfg/Tevra.ini"));
    QVERIFY(CreateCatalogue(db_));
    PutOldCatalogue(QStringLiteral("old"));
  }

  void completeRunKeepsTheCatalogueBeforeIt() {
    const QStringList before = Dump(db_);
    MarkWatchingView view;
    view.database = db_;
    QVERIFY(RunImport(view));
    QCOMPARE(view.messages, QStringList{QStringLiteral("info: ") + texts::kSuccess});
    QCOMPARE(Dump(BackupPath(db_)), before);
    // The mark is on disk while any row is written, and gone once the run completed.
    QVERIFY(!view.markSeen.isEmpty());
    QVERIFY(!view.markSeen.contains(false));
    QVERIFY(!HasRunMark(db_));
    QVERIFY(Dump(db_) != before);
  }

  void cancelPutsTheCatalogueBack_data() {
    // Poll 0 comes right after the copy; then one poll per row: the fixture's first pass
    // has 8 reference rows and 7 products, the second pass 5 products.
    QTest::addColumn<int>("poll");
    QTest::newRow("first table, second row") << 2;
    QTest::newRow("first pass, products") << 10;
    QTest::newRow("second pass, first product") << 16;
    QTest::newRow("second pass, last product") << 20;
    QTest::newRow("after the last row") << 21;
    QTest::newRow("during the compaction") << 22;
  }
  void cancelPutsTheCatalogueBack() {
    QFETCH(int, poll);
    const QStringList before = Dump(db_);
    testing::RecordingView view;
    view.cancelAfterPolls = poll;
    bool cancelled = false;
    QVERIFY(!RunImport(view, &cancelled));
    QVERIFY(cancelled);
    QCOMPARE(view.polls, poll + 1);  // no row after the one that saw the cancel
    QCOMPARE(Dump(db_), before);
    QCOMPARE(view.messages.size(), 1);
    const QString date = FormatBackupDate(QFileInfo(BackupPath(db_)).lastModified());
    QCOMPARE(view.messages[0], QStringLiteral("info: Importação cancelada. O catálogo foi restaurado como estava "
                                              "antes da importação (cópia de %1).")
                                   .arg(date));
    QVERIFY(!HasRunMark(db_));
    QVERIFY(!QFile::exists(ini_));  // the folders are remembered only by a run that completed
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("CromNew.mdb"))));
    QVERIFY(!view.busy);
  }

  void cancelDuringTheCopyChangesNothing() {
    const QStringList before = Dump(db_);
    testing::RecordingView view;
    view.cancelAfterPolls = 0;
    bool cancelled = false;
    QVERIFY(!RunImport(view, &cancelled));
    QVERIFY(cancelled);
    QCOMPARE(view.messages, QStringList{"info: Importação cancelada. O catálogo não foi alterado."});
    QCOMPARE(Dump(db_), before);
    QVERIFY(!HasRunMark(db_));
    QVERIFY(!view.events.contains(QStringLiteral("titulo: Importando tipos ...")));
  }

  void afterAnUnfinishedRunTheOlderCopyStays() {
    // The copy from before a run that was killed, and the half catalogue it left.
    const QStringList complete = Dump(db_);
    QVERIFY(MakeBackup(db_));
    Exec(db_, QStringLiteral("DELETE FROM Produtos; DELETE FROM Tipos;"));
    QVERIFY(PutRunMark(db_));

    testing::RecordingView cancelledView;
    cancelledView.cancelAfterPolls = 5;
    QVERIFY(!RunImport(cancelledView));
    QCOMPARE(Dump(db_), complete);
    QVERIFY2(cancelledView.messages.value(0).contains(QStringLiteral("antes da importação que não terminou")),
             qPrintable(cancelledView.messages.value(0)));
    QVERIFY(!HasRunMark(db_));

    // A run over the half catalogue that completes keeps the older copy too.
    Exec(db_, QStringLiteral("DELETE FROM Produtos;"));
    QVERIFY(PutRunMark(db_));
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QCOMPARE(Dump(BackupPath(db_)), complete);
    QVERIFY(!HasRunMark(db_));
  }

  void noCopyNoImport() {
    // The old copy's name is taken by a folder that cannot be replaced.
    QVERIFY(QDir().mkpath(BackupPath(db_) + QStringLiteral("/x")));
    const QStringList before = Dump(db_);
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    QVERIFY(!view.messages.isEmpty());
    QVERIFY2(view.messages[0].startsWith(QStringLiteral("error: Não foi possível guardar a cópia do banco de dados "
                                                        "Cromavel.mdb antes da importação")),
             qPrintable(view.messages[0]));
    QVERIFY(view.messages[0].endsWith(QStringLiteral("O catálogo não foi alterado.")));
    QCOMPARE(Dump(db_), before);
    QVERIFY(!HasRunMark(db_));
    QVERIFY(!view.messages.contains(QStringLiteral("info: ") + texts::kSuccess));
  }
};

QTEST_GUILESS_MAIN(TestImportWayBack)
#include "tst_import_way_back.moc"

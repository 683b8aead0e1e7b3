// The import run's new catalogue, through the library: built in a work file beside the
// catalogue and swapped in whole, the catalogue it replaces kept as the copy; a cancel at
// any moment leaves the catalogue as it was, byte for byte; the tables the import does
// not refill, and the catalogue's schema, come over as they stand.
#include <sqlite3.h>

#include <QtTest>

#include "TestSupport.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/run/RunLock.h"
#include "catalogue/run/Texts.h"
#include "catalogue/pricing/TypedAmount.h"
#include "catalogue/store/PackagingPrices.h"
#include "catalogue/store/Schema.h"
#include "host/core/Platform.h"
#include "host/core/PrivateProfile.h"

using namespace catalogue;
using testing::Dump;
using testing::Exec;
using testing::Query;
using testing::ReadFile;

namespace {

// A view that, at each message box, tries what a second window would do meanwhile.
class BusyNeighbourView : public testing::RecordingView {
 public:
  QString database;
  QStringList freeAtMessage;  // per message: whether the run's lock was free
  bool savedAtSuccess = false;
  void ShowMessage(Icon icon, const QString& text) override {
    RunLock lock(database);
    freeAtMessage << (lock.Acquire(0) ? QStringLiteral("free") : QStringLiteral("held"));
    lock.Release();
    if (text == texts::kSuccess) {
      const auto price = ReadTypedAmount(QStringLiteral("99,90"));
      savedAtSuccess = price && SavePackagingPrices(database, *price, *price, nullptr, 0);
    }
    RecordingView::ShowMessage(icon, text);
  }
};

}  // namespace

class TestImportWayBack : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  QString db_;
  QString ini_;

  QString Work() const { return dir_->filePath(QStringLiteral("CromNew.mdb")); }

  bool RunImport(testing::RecordingView& view, bool* cancelled = nullptr) {
    if (view.cromavel.isEmpty()) view.cromavel = dir_->filePath(QStringLiteral("Cromavel/"));
    if (view.nuvarel.isEmpty()) view.nuvarel = dir_->filePath(QStringLiteral("Nuvarel/"));
    host::PrivateProfile settings(ini_);
    ImportRun run(view, settings, {db_, Work()});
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
  // What a catalogue holds: its schema and every row.
  static QStringList Contents(const QString& database) {
    return Query(database, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")) +
           testing::Dump(database);
  }

  // The replaced catalogue is kept as it was: byte for byte where it is kept under a
  // second name of its file; where an open file cannot be renamed (Windows) it is kept as
  // a copy of its pages, whose header counts differ, with the same schema and rows.
  void CheckKept(const QByteArray& before, const QStringList& contentsBefore) {
    if (host::platform::OpenFilesCanBeReplaced())
      QCOMPARE(ReadFile(BackupPath(db_)), before);
    else
      QCOMPARE(Contents(BackupPath(db_)), contentsBefore);
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    testing::CopyFixture(QStringLiteral("complete"), dir_->path());
    db_ = dir_->filePath(QStringLiteral("Cromavel.mdb"));
    ini_ = dir_->filePath(QStringLiteral("cfg/Tevra.ini"));
    QVERIFY(CreateCatalogue(db_));
    PutOldCatalogue(QStringLiteral("old"));
  }

  void completeRunKeepsTheCatalogueItReplaces() {
    const QByteArray before = ReadFile(db_);
    const QStringList contentsBefore = Contents(db_);
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QCOMPARE(view.messages, QStringList{QStringLiteral("info: ") + texts::kSuccess});
    CheckKept(before, contentsBefore);
    QCOMPARE(Query(db_, QStringLiteral("SELECT count(*) FROM Produtos")), QStringList{"12"});
    QCOMPARE(Query(db_, QStringLiteral("SELECT Lata, Galao FROM Embalagem")), QStringList{"12.5|40"});
    QCOMPARE(Query(db_, QStringLiteral("SELECT count(*) FROM Produtos WHERE Linha = 'OLD'")), QStringList{"0"});
    QVERIFY(!QFile::exists(Work()));
    QVERIFY(!QFile::exists(db_ + QStringLiteral("-journal")));
    QCOMPARE(Query(db_, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
    QCOMPARE(Query(db_, QStringLiteral("PRAGMA freelist_count")), QStringList{"0"});  // compact as written
  }

  void cancelLeavesTheCatalogueUntouched_data() {
    // Poll 0 comes once the work file is made; then one poll per row: the fixture's first
    // pass has 8 reference rows and 7 products, the second pass 5 products.
    QTest::addColumn<int>("poll");
    QTest::addColumn<bool>("withCopy");
    QTest::newRow("before any row, a copy from the last import") << 0 << true;
    QTest::newRow("first table, second row") << 2 << false;
    QTest::newRow("first pass, products") << 10 << true;
    QTest::newRow("second pass, first product") << 16 << false;
    QTest::newRow("second pass, last product") << 20 << true;
    QTest::newRow("after the last row") << 21 << true;
  }
  void cancelLeavesTheCatalogueUntouched() {
    QFETCH(int, poll);
    QFETCH(bool, withCopy);
    if (withCopy) QVERIFY(MakeBackup(db_));
    const QByteArray copy = withCopy ? ReadFile(BackupPath(db_)) : QByteArray();
    const QByteArray before = ReadFile(db_);
    testing::RecordingView view;
    view.cancelAfterPolls = poll;
    bool cancelled = false;
    QVERIFY(!RunImport(view, &cancelled));
    QVERIFY(cancelled);
    QCOMPARE(view.polls, poll + 1);  // no row after the one that saw the cancel
    QCOMPARE(ReadFile(db_), before);
    QCOMPARE(view.messages, QStringList{"info: Importação cancelada. O catálogo não foi alterado."});
    // The way back from the last real import stays as it was.
    QCOMPARE(QFile::exists(BackupPath(db_)), withCopy);
    if (withCopy) QCOMPARE(ReadFile(BackupPath(db_)), copy);
    QVERIFY(!QFile::exists(ini_));  // the folders are remembered only by a run that completed
    QVERIFY(!QFile::exists(Work()));
    QVERIFY(!view.busy);
  }

  void missingFileOfEitherFolderTouchesNothing_data() {
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Nuvarel") << "Nuvarel/America.txt"
                             << "\n\nPasta da Nuvarel: %1/Nuvarel/\nFaltam: America.txt";
    QTest::newRow("Cromavel, two files") << "Cromavel/Tipos.txt,Cromavel/Especial.txt"
                                         << "\n\nPasta da Cromavel: %1/Cromavel/\nFaltam: Tipos.txt, Especial.txt";
  }
  void missingFileOfEitherFolderTouchesNothing() {
    QFETCH(QString, removed);
    QFETCH(QString, expected);
    for (const QString& name : removed.split(u',')) QVERIFY(QFile::remove(dir_->filePath(name)));
    const QByteArray before = ReadFile(db_);
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    QCOMPARE(view.messages, QStringList{QStringLiteral("error: ") + texts::kExportsMissing + expected.arg(dir_->path())});
    QCOMPARE(ReadFile(db_), before);
    QVERIFY(!QFile::exists(BackupPath(db_)));
    QVERIFY(!QFile::exists(Work()));
  }

  void schemaAndOtherTablesComeOverAsTheyStand() {
    // What the rest of the suite may keep in the file: settings of the file, a table of
    // its own with an index, a trigger and a view, an AUTOINCREMENT counter, and an
    // index of its own on a table the import refills.
    Exec(db_, QStringLiteral("PRAGMA page_size = 8192; VACUUM;"));
    Exec(db_, QStringLiteral("PRAGMA user_version = 7; PRAGMA application_id = 1413829197;"
                             "CREATE TABLE Clientes (Id INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT NOT NULL);"
                             "CREATE INDEX ClientesNome ON Clientes (Nome);"
                             "CREATE TABLE Registro (Quando TEXT);"
                             "CREATE TRIGGER ClienteNovo AFTER INSERT ON Clientes BEGIN "
                             "  INSERT INTO Registro VALUES ('novo ' || new.Nome); END;"
                             "CREATE VIEW Baratos AS SELECT Codigo, Preco FROM Produtos WHERE Preco < 10;"
                             "CREATE INDEX ProdutosCodigo ON Produtos (Codigo);"
                             "INSERT INTO Clientes (Nome) VALUES ('Ana'), ('Bia'), ('Caio');"
                             "DELETE FROM Clientes WHERE Nome = 'Caio';"
                             "INSERT INTO Embalagem VALUES (12.5, 40);"));
    const QStringList schema = Query(db_, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
    const QStringList clientes = Query(db_, QStringLiteral("SELECT rowid, * FROM Clientes"));
    const QStringList registro = Query(db_, QStringLiteral("SELECT * FROM Registro"));
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QCOMPARE(view.messages, QStringList{QStringLiteral("info: ") + texts::kSuccess});
    QCOMPARE(Query(db_, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")), schema);
    QCOMPARE(Query(db_, QStringLiteral("SELECT rowid, * FROM Clientes")), clientes);
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Registro")), registro);  // the trigger did not act on the copy
    QCOMPARE(Query(db_, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Clientes'")), QStringList{"3"});
    QCOMPARE(Query(db_, QStringLiteral("PRAGMA page_size")), QStringList{"8192"});
    QCOMPARE(Query(db_, QStringLiteral("PRAGMA user_version")), QStringList{"7"});
    QCOMPARE(Query(db_, QStringLiteral("PRAGMA application_id")), QStringList{"1413829197"});
    QCOMPARE(Query(db_, QStringLiteral("SELECT count(*) FROM Baratos")).size(), 1);
    QCOMPARE(Query(db_, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
    // The trigger still acts on what other programs write.
    Exec(db_, QStringLiteral("INSERT INTO Clientes (Nome) VALUES ('Davi')"));
    QCOMPARE(Query(db_, QStringLiteral("SELECT Id FROM Clientes WHERE Nome = 'Davi'")), QStringList{"4"});
    QCOMPARE(Query(db_, QStringLiteral("SELECT count(*) FROM Registro")), QStringList{"4"});
  }

  // A pass that stops (a rule of the suite's schema refuses a row) leaves the catalogue
  // as it was, byte for byte: half an export is not a catalogue. The message says where
  // it stopped and that nothing changed.
  void stoppedPassLeavesTheCatalogue_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("where");
    QTest::newRow("fifth product of the first pass")
        << "CREATE TRIGGER Recusa BEFORE INSERT ON Produtos WHEN (SELECT count(*) FROM Produtos) >= 4 "
           "BEGIN SELECT RAISE(ABORT, 'limite'); END;"
        << "Erro na linha 5 do arquivo ";
    QTest::newRow("second product line") << "CREATE TRIGGER Recusa BEFORE INSERT ON Linhas WHEN "
                                            "(SELECT count(*) FROM Linhas) >= 1 BEGIN SELECT RAISE(ABORT, 'limite'); END;"
                                         << "Erro na linha 2 do arquivo ";
  }
  void stoppedPassLeavesTheCatalogue() {
    QFETCH(QString, trigger);
    QFETCH(QString, where);
    Exec(db_, trigger);
    const QByteArray before = ReadFile(db_);
    const bool copied = QFile::exists(BackupPath(db_));
    const QByteArray copy = copied ? ReadFile(BackupPath(db_)) : QByteArray();
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    QCOMPARE(view.messages.size(), 1);
    QVERIFY2(view.messages[0].startsWith(QStringLiteral("error: ") + where) &&
                 view.messages[0].endsWith(QStringLiteral("O catálogo não foi alterado.")),
             qPrintable(view.messages[0]));
    QCOMPARE(ReadFile(db_), before);
    QCOMPARE(QFile::exists(BackupPath(db_)), copied);
    if (copied) QCOMPARE(ReadFile(BackupPath(db_)), copy);
    QVERIFY(!QFile::exists(Work()));
    QVERIFY(!QFile::exists(ini_));
  }

  void walCatalogueIsReadWholeAndLeavesNoWalBehind() {
    // A catalogue in WAL mode whose last writes are still in its WAL file, as a program
    // that was killed leaves it: the copy of the files is taken while the writer is open.
    const QString live = dir_->filePath(QStringLiteral("live.mdb"));
    QVERIFY(QFile::copy(db_, live));
    sqlite3* writer = nullptr;
    QCOMPARE(sqlite3_open(live.toUtf8().constData(), &writer), SQLITE_OK);
    QCOMPARE(sqlite3_exec(writer,
                          "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                          "UPDATE Embalagem SET Lata = 77.5;",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    QFile::remove(db_);
    QVERIFY(QFile::copy(live, db_));
    QVERIFY(QFile::copy(live + QStringLiteral("-wal"), db_ + QStringLiteral("-wal")));
    sqlite3_close(writer);
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QCOMPARE(view.messages, QStringList{QStringLiteral("info: ") + texts::kSuccess});
    QVERIFY(!QFile::exists(db_ + QStringLiteral("-wal")));
    QVERIFY(!QFile::exists(db_ + QStringLiteral("-shm")));
    QCOMPARE(Query(db_, QStringLiteral("SELECT Lata FROM Embalagem")), QStringList{"77.5"});
    QCOMPARE(Query(BackupPath(db_), QStringLiteral("SELECT Lata FROM Embalagem")), QStringList{"77.5"});
  }

  void messagesWaitOnlyAfterTheLockIsFree() {
    BusyNeighbourView view;
    view.database = db_;
    QVERIFY(RunImport(view));
    QCOMPARE(view.freeAtMessage, QStringList{"free"});
    QVERIFY(view.savedAtSuccess);  // a price save while the success box is open saves
    QCOMPARE(Query(db_, QStringLiteral("SELECT Lata, Galao FROM Embalagem")), QStringList{"99.9|99.9"});
  }

  void restoreSwapsTheCopyBackAndKeepsWhatItReplaces() {
    const QStringList old = Dump(db_);
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    const QStringList imported = Dump(db_);
    BackupSummary restored;
    bool kept = false;
    QString error;
    QVERIFY2(RestoreBackup(db_, &restored, &error, &kept), qPrintable(error));
    QVERIFY(kept);
    QCOMPARE(Dump(db_), old);
    QCOMPARE(Dump(BackupPath(db_)), imported);
    // And back again: a restore can be undone.
    QVERIFY(RestoreBackup(db_, &restored, &error, &kept));
    QCOMPARE(Dump(db_), imported);
    QVERIFY(!QFile::exists(Work()));
  }
};

QTEST_GUILESS_MAIN(TestImportWayBack)
#include "tst_import_way_back.moc"

// The copy kept before an import and its restore, and the mark of a run in progress:
// on real files in a fresh folder, checked row for row and on the file system.
#include <QtTest>

#include "SystemTesting.h"
#include "TestSupport.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/RunLock.h"
#include "catalogue/run/RunMark.h"
#include "catalogue/store/Schema.h"

using namespace catalogue;
using testing::Dump;
using testing::Exec;
using testing::Query;

namespace {
// Owner, group and others; Qt's "user" bits repeat the owner's for the owner.
const QFileDevice::Permissions kModeBits = QFileDevice::Permissions::fromInt(0x7077);
}  // namespace

class TestBackup : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  QString db_;

  QString Path(const QString& name) const { return dir_->filePath(name); }

  void Fill(const QString& database) {
    Exec(database, QStringLiteral("INSERT INTO Tipos VALUES ('1', 'Poliéster'), ('2', 'Acrílica');"
                                  "INSERT INTO Linhas VALUES ('0012', 'Linha doze');"
                                  "INSERT INTO Produtos (Tipo, Linha, Descricao, Preco) VALUES "
                                  "('A', '0012', 'Branco', 11.25), ('E', 'C001', 'Prata', 10.8);"
                                  "INSERT INTO Embalagem VALUES (12.5, 40);"));
  }

  // The catalogue after an import would have changed it: other rows everywhere.
  void ChangeEverything(const QString& database) {
    Exec(database, QStringLiteral("DELETE FROM Tipos; DELETE FROM Produtos;"
                                  "INSERT INTO Tipos VALUES ('9', 'novo');"
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                  "INSERT INTO Produtos (Tipo, Descricao) SELECT 'A', printf('%0200d', i) FROM n;"));
  }

  // A dump without the packaging prices, which a restore leaves as they are.
  static QStringList WithoutPrices(QStringList dump) {
    const qsizetype at = dump.indexOf(QStringLiteral("== Embalagem"));
    if (at >= 0) dump.remove(at, 2);
    return dump;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    db_ = Path(QStringLiteral("Cromavel.mdb"));
    QVERIFY(CreateCatalogue(db_));
    Fill(db_);
  }

  void backupPathIsBesideTheCatalogue() {
    QCOMPARE(BackupPath(db_), Path(QStringLiteral("Cromavel.bak")));
    QCOMPARE(RunMarkPath(db_), Path(QStringLiteral("Cromavel.mdb.importando")));
  }

  void copyAndRestoreRowForRow() {
    const QStringList before = Dump(db_);
    QString error;
    QVERIFY2(MakeBackup(db_, &error), qPrintable(error));
    QCOMPARE(Dump(BackupPath(db_)), before);
    QVERIFY(!QFile::exists(BackupPath(db_) + QStringLiteral(".tmp")));

    ChangeEverything(db_);
    Exec(db_, QStringLiteral("UPDATE Embalagem SET Lata = 99"));
    const QStringList changed = Dump(db_);
    QVERIFY(changed != before);
    QVERIFY(PutRunMark(db_));
    BackupSummary restored;
    QVERIFY2(RestoreBackup(db_, &restored, &error), qPrintable(error));
    // The import's tables come back; the packaging prices saved since stay.
    QCOMPARE(WithoutPrices(Dump(db_)), WithoutPrices(before));
    QCOMPARE(Query(db_, QStringLiteral("SELECT Lata FROM Embalagem")), QStringList{"99"});
    QCOMPARE(Query(db_, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
    // What was restored: the copy's date and each table's rows, in creation order.
    const QList<std::pair<QString, qint64>> expected = {
        {"Tipos", 2}, {"Linhas", 1}, {"Montadora", 0}, {"Produtos", 2}, {"Embalagem", 1}};
    QCOMPARE(restored.tables, expected);
    QVERIFY(qAbs(restored.made.secsTo(QDateTime::currentDateTime())) < 60);
    // The catalogue the restore replaced is the copy now, so the restore can be undone
    // too; the mark is gone.
    QCOMPARE(Dump(BackupPath(db_)), changed);
    QVERIFY(!HasRunMark(db_));
    QVERIFY(!QFile::exists(Path(QStringLiteral("CromNew.mdb"))));
    QVERIFY(RestoreBackup(db_, nullptr, &error));
    QCOMPARE(Dump(db_), changed);
    QCOMPARE(WithoutPrices(Dump(BackupPath(db_))), WithoutPrices(before));
  }

  void newCopyReplacesTheOldOne() {
    QVERIFY(MakeBackup(db_));
    Exec(db_, QStringLiteral("INSERT INTO Montadora VALUES ('FIA', 'Fiat')"));
    // A temporary copy left by a killed run is not in the way.
    testing::WriteFile(BackupPath(db_) + QStringLiteral(".tmp"), "partial");
    QFile::setPermissions(db_, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    QVERIFY2(MakeBackup(db_, &error), qPrintable(error));
    QCOMPARE(Query(BackupPath(db_), QStringLiteral("SELECT * FROM Montadora")), QStringList{"FIA|Fiat"});
    QVERIFY(!QFile::exists(BackupPath(db_) + QStringLiteral(".tmp")));
    // The copy is no more readable than the catalogue (owner only, where files have modes).
    QCOMPARE(QFile::permissions(BackupPath(db_)) & kModeBits, QFile::permissions(db_) & kModeBits);
  }

  void copyFailsWithoutHarm() {
    QVERIFY(MakeBackup(db_));
    // The old copy cannot be replaced (its name is taken by a folder): it and the
    // catalogue stay as they were and nothing temporary is left.
    QVERIFY(QFile::remove(BackupPath(db_)));
    QVERIFY(QDir().mkdir(BackupPath(db_)));
    QVERIFY(QDir().mkdir(BackupPath(db_) + QStringLiteral("/x")));
    Exec(db_, QStringLiteral("INSERT INTO Tipos VALUES ('3', 'terceiro')"));
    QString error;
    QVERIFY(!MakeBackup(db_, &error));
    QVERIFY2(error.contains(QStringLiteral("Cromavel.bak")), qPrintable(error));
    QVERIFY(!QFile::exists(BackupPath(db_) + QStringLiteral(".tmp")));
    QVERIFY(!MakeBackup(Path(QStringLiteral("nada.mdb")), &error));
    QVERIFY(!QFile::exists(Path(QStringLiteral("nada.mdb"))));
  }

  void restoreRefusals_data() {
    QTest::addColumn<QByteArray>("copy");  // contents of the copy; empty: no copy at all
    QTest::addColumn<QString>("reason");
    QTest::newRow("no copy") << QByteArray() << "não há cópia";
    QTest::newRow("not a database") << QByteArray(8192, 'x') << "cópia";
  }
  void restoreRefusals() {
    QFETCH(QByteArray, copy);
    QFETCH(QString, reason);
    if (!copy.isEmpty()) testing::WriteFile(BackupPath(db_), copy);
    QVERIFY(PutRunMark(db_));
    const QStringList before = Dump(db_);
    QString error;
    QVERIFY(!RestoreBackup(db_, nullptr, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(Dump(db_), before);
    QVERIFY(HasRunMark(db_));  // still unfinished: nothing was put back
  }

  void damagedCopyIsRefused() {
    QVERIFY(MakeBackup(db_));
    ChangeEverything(db_);
    // A page of the copy's table turned to noise: the restore must not spread it.
    Exec(BackupPath(db_), QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                         "INSERT INTO Produtos (Tipo, Descricao) SELECT 'A', printf('%0300d', i) FROM n"));
    {
      QFile f(BackupPath(db_));
      QVERIFY(f.open(QIODevice::ReadWrite));
      f.seek(f.size() / 2);
      f.write(QByteArray(4096, '\xA5'));
    }
    const QStringList before = Dump(db_);
    QString error;
    QVERIFY(!RestoreBackup(db_, nullptr, &error));
    QVERIFY2(error.contains(QStringLiteral("danificada")), qPrintable(error));
    QCOMPARE(Dump(db_), before);
  }

  void restoreKeepsLinkAndMode() {
    // The catalogue is a link to a file of the suite's, readable by its group.
    QDir().mkdir(Path(QStringLiteral("suite")));
    const QString real = Path(QStringLiteral("suite/Cromavel.mdb"));
    QVERIFY(QFile::rename(db_, real));
    if (!testing::MakeSpecialFile(db_, "symlink", real)) QSKIP("this system has no symbolic links for a test");
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(real, mode));
    const QStringList before = Dump(db_);
    QVERIFY(MakeBackup(db_));
    ChangeEverything(db_);
    QString error;
    QVERIFY2(RestoreBackup(db_, nullptr, &error), qPrintable(error));
    QVERIFY(QFileInfo(db_).isSymLink());
    QCOMPARE(Dump(real), before);
    QCOMPARE(QFile::permissions(real) & kModeBits, mode);
  }

  void restoreReplacesACatalogueThatIsGone_data() {
    QTest::addColumn<QByteArray>("catalogue");  // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a database") << QByteArray(4096, 'z');
  }
  void restoreReplacesACatalogueThatIsGone() {
    QFETCH(QByteArray, catalogue);
    const QStringList before = Dump(db_);
    QVERIFY(MakeBackup(db_));
    QVERIFY(QFile::remove(db_));
    if (!catalogue.isEmpty()) testing::WriteFile(db_, catalogue);
    // A journal of the broken file would be played into the new one on its next opening.
    testing::WriteFile(db_ + QStringLiteral("-journal"), QByteArray(1024, '\0'));
    QString error;
    QVERIFY2(RestoreBackup(db_, nullptr, &error), qPrintable(error));
    QVERIFY(!QFile::exists(db_ + QStringLiteral("-journal")));
    QCOMPARE(Dump(db_), before);
  }

  void restoreWaitsForAnotherProgramAndGivesUp() {
    QVERIFY(MakeBackup(db_));
    ChangeEverything(db_);
    const QStringList changed = Dump(db_);
    // Another program of the suite holds the catalogue for longer than the restore waits:
    // the catalogue is neither written nor replaced under its feet.
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(db_).constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QByteArray bytes = testing::ReadFile(db_);
    QString error;
    QVERIFY(!RestoreBackup(db_, nullptr, &error));
    QVERIFY2(error.contains(QStringLiteral("em uso")) && error.contains(QStringLiteral("não foi alterado")),
             qPrintable(error));
    QCOMPARE(testing::ReadFile(db_), bytes);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QCOMPARE(Dump(db_), changed);
  }

  void runMark() {
    QVERIFY(!HasRunMark(db_));
    QVERIFY(UnfinishedRunWarning(db_).isEmpty());
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    QString error;
    QVERIFY2(PutRunMark(db_, &error), qPrintable(error));
    QVERIFY(HasRunMark(db_));
    QVERIFY(!QFile::exists(RunMarkPath(db_) + QStringLiteral(".tmp")));
    const auto started = RunMarkStarted(db_);
    QVERIFY(started && *started >= before && *started <= QDateTime::currentDateTimeUtc());
    const QString warning = UnfinishedRunWarning(db_);
    QVERIFY2(warning.startsWith(QStringLiteral("A última importação não terminou (iniciada em ")), qPrintable(warning));
    QVERIFY(warning.contains(QStringLiteral("cromavel restore")));
    // While a run holds the catalogue its mark is no sign of an unfinished run.
    {
      RunLock lock(db_);
      QVERIFY(lock.Acquire(0));
      QVERIFY(UnfinishedRunWarning(db_).isEmpty());
    }
    QVERIFY(!UnfinishedRunWarning(db_).isEmpty());
    // A mark that cannot be read still warns, without a date.
    testing::WriteFile(RunMarkPath(db_), "");
    QVERIFY(UnfinishedRunWarning(db_).startsWith(QStringLiteral("A última importação não terminou: ")));
    ClearRunMark(db_);
    QVERIFY(!HasRunMark(db_));
    QVERIFY(UnfinishedRunWarning(db_).isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"

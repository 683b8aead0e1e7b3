// Imports of a generated export that die midway: at chosen moments (a table half
// written, the new catalogue written and flushed, between keeping the old catalogue and
// putting the new one in its place, inside the history's steps after it) and, 30 times,
// killed (SIGKILL) at random moments. After each, the catalogue is exactly the old one or
// exactly the new one, row for row, no distinct catalogue of the history is lost, and
// the next import completes and leaves nothing behind.
#include <sqlite3.h>

#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include "CliSupport.h"
#include "TestSupport.h"
#include "catalogue/history/History.h"

namespace {

constexpr int kRandomKills = 30;

// Opened for writing, as the suite's programs open it: a transaction left by the killed
// run would be rolled back here, before the check.
QString IntegrityCheck(const QString& database) {
  sqlite3* db = nullptr;
  QString result = QStringLiteral("<cannot open>");
  if (sqlite3_open_v2(host::platform::SqliteFileName(database).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    } else {
      result = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

}  // namespace

class TestKillStress : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QStringList before_;  // the catalogue before every run
  QStringList after_;   // what a complete run makes of it

  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString Db() const { return Path("Cromavel.mdb"); }

  // The distinct catalogues of the folder: the catalogue and every kept copy, by rows.
  QSet<QString> Distinct() const {
    QSet<QString> all{testing::Dump(Db()).join(u'\n')};
    for (const auto& e : catalogue::history::List(Db())) all.insert(testing::Dump(e.path).join(u'\n'));
    return all;
  }
  QStringList ImportArgs(const QString& exports) const {
    return {"import", Path(exports + "/Cromavel"), Path(exports + "/Nuvarel")};
  }

  // The catalogue after a run that died: whole, and the old or the new one. Back to
  // the old one for the next try (a restore swaps the new one out again).
  void ExpectOldOrNew(const QString& what, bool expectNew, bool eitherWay) {
    const QString check = IntegrityCheck(Db());
    QVERIFY2(check == u"ok", qPrintable(what + QStringLiteral(": ") + check));
    const QStringList now = testing::Dump(Db());
    const bool isNew = now == after_;
    QVERIFY2(isNew || now == before_, qPrintable(what + QStringLiteral(": neither the old nor the new catalogue")));
    if (!eitherWay) QVERIFY2(isNew == expectNew, qPrintable(what + (isNew ? QStringLiteral(": new") : QStringLiteral(": old"))));
    if (isNew) {
      QCOMPARE(testing::RunTool(dir_.path(), {"restore"}).status, 0);
      QCOMPARE(testing::Dump(Db()), before_);
    }
  }

 private slots:
  void initTestCase() {
    // The catalogue before every run: a complete import of one export, prices included,
    // with a full history of older imports. The runs that die import another one.
    QVERIFY(testing::MakeExports(Path("antes"), 2000));
    QVERIFY(testing::MakeExports(Path("novo"), 8000));
    QCOMPARE(testing::RunTool(dir_.path(), {"init"}).status, 0);
    QCOMPARE(testing::RunTool(dir_.path(), {"prices", "12,50", "40,00"}).status, 0);
    for (int older = 1; older <= 5; ++older) {
      const QString name = QStringLiteral("antiga%1").arg(older);
      QVERIFY(testing::MakeExports(Path(name), 10 * older));
      QCOMPARE(testing::RunTool(dir_.path(), ImportArgs(name)).status, 0);
    }
    QCOMPARE(testing::RunTool(dir_.path(), ImportArgs("antes")).status, 0);
    before_ = testing::Dump(Db());
    // What a complete run makes of it, found on a copy, so that the history does not
    // hold it yet: the first run that dies has a full history to make room in.
    QTemporaryDir scratch;
    QVERIFY(QFile::copy(Db(), scratch.filePath("Cromavel.mdb")));
    QCOMPARE(testing::RunTool(scratch.path(), ImportArgs("novo")).status, 0);
    after_ = testing::Dump(scratch.filePath("Cromavel.mdb"));
    QVERIFY(after_ != before_);
  }

  void deathAtChosenMoments_data() {
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("expectNew");
    // First, while the history is full of older catalogues and the new one is new to it.
    QTest::newRow("history: oldest copy dropped") << "historico-antiga-apagada" << true;
    QTest::newRow("reference table half written") << "Linhas:2" << false;
    QTest::newRow("first pass, products half written") << "Produtos:1500" << false;
    QTest::newRow("second pass, products half written") << "Produtos-Nuvarel:2" << false;
    QTest::newRow("new catalogue written and flushed") << "arquivo-novo-gravado" << false;
    QTest::newRow("old catalogue linked, not yet the copy") << "copia-ligada" << false;
    QTest::newRow("between keeping the old and the rename") << "antes-da-troca" << false;
    QTest::newRow("right after the rename") << "depois-da-troca" << true;
    // Inside the history's steps, once the new catalogue is in place, with a full history.
    QTest::newRow("history: twin of the kept copy dropped") << "historico-repetida-apagada" << true;
    QTest::newRow("history: newest copy moved aside") << "historico-copia-afastada" << true;
    QTest::newRow("history: its description moved") << "historico-descricao-afastada" << true;
    QTest::newRow("history: new description written") << "historico-descricao-gravada" << true;
  }
  void deathAtChosenMoments() {
    QFETCH(QString, moment);
    QFETCH(bool, expectNew);
    const QSet<QString> distinct = Distinct();
    const QList<catalogue::history::Entry> kept = catalogue::history::List(Db());
    QVERIFY(kept.size() >= catalogue::history::kKept);
    // Room for the replaced catalogue: the oldest copy may go.
    const QString oldest = testing::Dump(kept.last().path).join(u'\n');
    QProcess p;
    testing::PrepareTool(p, dir_.path());
    QProcessEnvironment env = p.processEnvironment();
    env.insert(QStringLiteral("TEVRA_CRASH_AT"), moment);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CROMAVEL_TOOL), ImportArgs("novo"));
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 137);  // it died where it was told to
    ExpectOldOrNew(moment, expectNew, false);
    // No distinct catalogue is lost: the history already held the new one, and kept the
    // old one again once the new one was in place.
    const QSet<QString> now = Distinct();
    for (const QString& c : distinct) QVERIFY2(now.contains(c) || c == oldest, qPrintable(moment));
    // The next run clears what the dead one left and completes.
    QCOMPARE(testing::RunTool(dir_.path(), ImportArgs("novo")).status, 0);
    QCOMPARE(testing::Dump(Db()), after_);
    QVERIFY(!QFile::exists(Path("CromNew.mdb")));
    for (const QString& leftover : QDir(dir_.path()).entryList({"*.tmp", "*.novo", "*.novo.json"}, QDir::Files))
      QFAIL(qPrintable(leftover));
    QCOMPARE(testing::RunTool(dir_.path(), {"restore"}).status, 0);
    QCOMPARE(testing::Dump(Db()), before_);
  }

  void killsAtRandomMoments() {
    // How long a whole run takes.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(testing::RunTool(dir_.path(), ImportArgs("novo")).status, 0);
    const qint64 whole = qMax<qint64>(clock.elapsed(), 1);
    QCOMPARE(testing::RunTool(dir_.path(), {"restore"}).status, 0);

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("seed %u; a whole run takes %lld ms", seed, whole);
    int completed = 0;
    for (int run = 0; run < kRandomKills; ++run) {
      QProcess p;
      testing::PrepareTool(p, dir_.path());
      p.start(QStringLiteral(CROMAVEL_TOOL), ImportArgs("novo"));
      QVERIFY(p.waitForStarted());
      QThread::usleep(random.bounded(quint32(whole * 1100)));
      p.kill();  // SIGKILL; on Windows TerminateProcess
      QVERIFY(p.waitForFinished(60000));
      if (p.exitStatus() != QProcess::CrashExit) ++completed;
      ExpectOldOrNew(QStringLiteral("run %1").arg(run), false, true);
    }
    qInfo("%d of %d runs completed before the kill", completed, kRandomKills);
  }
};

QTEST_GUILESS_MAIN(TestKillStress)
#include "tst_kill_stress.moc"

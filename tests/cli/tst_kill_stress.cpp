// 50 imports of a generated export killed (SIGKILL) at random moments: while the copy is
// taken, while the tables are written and during the compaction. After each kill the
// catalogue opens and passes the engine's integrity check, and `cromavel restore` gives
// back the catalogue as it was before the run, row for row.
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include "CliSupport.h"
#include "TestSupport.h"
#include "catalogue/run/RunMark.h"

namespace {

constexpr int kRuns = 50;

// Opened for writing, as the suite's programs open it: a transaction left by the killed
// run is rolled back here, before the check.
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

  QString Path(const QString& name) const { return dir_.filePath(name); }
  QStringList ImportArgs(const QString& exports) const {
    return {"import", Path(exports + "/Cromavel"), Path(exports + "/Nuvarel")};
  }

 private slots:
  void killedRunsLeaveARestorableCatalogue() {
    // The catalogue before every run: a complete import of one export, taken twice so
    // that the copy beside it holds the same rows. The killed runs import another one.
    QVERIFY(testing::MakeExports(Path("antes"), 2000));
    QVERIFY(testing::MakeExports(Path("novo"), 8000));
    const QString db = Path("Cromavel.mdb");
    QCOMPARE(testing::RunTool(dir_.path(), {"init"}).status, 0);
    QCOMPARE(testing::RunTool(dir_.path(), {"prices", "12,50", "40,00"}).status, 0);
    for (int i = 0; i < 2; ++i) QCOMPARE(testing::RunTool(dir_.path(), ImportArgs("antes")).status, 0);
    const QStringList before = testing::Dump(db);
    QCOMPARE(testing::Dump(Path("Cromavel.bak")), before);

    // How long a whole run takes, and when its compaction starts.
    QElapsedTimer clock;
    qint64 compactionStart = -1;
    {
      QProcess p;
      testing::PrepareTool(p, dir_.path());
      clock.start();
      p.start(QStringLiteral(CROMAVEL_TOOL), ImportArgs("novo"));
      QByteArray err;
      while (!p.waitForFinished(2)) {
        err += p.readAllStandardError();
        if (compactionStart < 0 && err.contains("Compactando")) compactionStart = clock.elapsed();
      }
      QCOMPARE(p.exitCode(), 0);
    }
    const qint64 whole = clock.elapsed();
    QVERIFY(compactionStart > 0);
    QCOMPARE(testing::RunTool(dir_.path(), {"restore"}).status, 0);
    QCOMPARE(testing::Dump(db), before);

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("seed %u; a whole run takes %lld ms, its compaction starts at %lld ms", seed, whole, compactionStart);
    int duringCompaction = 0, completed = 0;
    for (int run = 0; run < kRuns; ++run) {
      QProcess p;
      testing::PrepareTool(p, dir_.path());
      p.start(QStringLiteral(CROMAVEL_TOOL), ImportArgs("novo"));
      QVERIFY(p.waitForStarted());
      QByteArray err;
      // A third of the kills aim at the compaction, the others at any moment of the run.
      if (run % 3 == 0) {
        while (!err.contains("Compactando") && p.state() == QProcess::Running) {
          p.waitForReadyRead(1);
          err += p.readAllStandardError();
        }
        QThread::usleep(random.bounded(quint32(qMax<qint64>(1, whole - compactionStart) * 1000)));
      } else {
        QThread::usleep(random.bounded(quint32(whole * 1000)));
      }
      p.kill();  // SIGKILL; on Windows TerminateProcess
      QVERIFY(p.waitForFinished(60000));
      err += p.readAllStandardError();
      const bool killed = p.exitStatus() == QProcess::CrashExit;
      if (!killed) ++completed;
      if (killed && err.contains("Compactando")) ++duringCompaction;

      const QString check = IntegrityCheck(db);
      QVERIFY2(check == u"ok", qPrintable(QStringLiteral("run %1: %2\n%3").arg(run).arg(check, QString::fromUtf8(err))));
      const testing::ToolResult restored = testing::RunTool(dir_.path(), {"restore"});
      QVERIFY2(restored.status == 0, qPrintable(QStringLiteral("run %1: %2").arg(run).arg(restored.err)));
      QVERIFY2(testing::Dump(db) == before, qPrintable(QStringLiteral("run %1 differs after restore").arg(run)));
      QVERIFY(!catalogue::HasRunMark(db));
    }
    qInfo("%d runs killed during the compaction, %d completed before the kill", duringCompaction, completed);
    QVERIFY(duringCompaction > 0);
  }
};

QTEST_GUILESS_MAIN(TestKillStress)
#include "tst_kill_stress.moc"

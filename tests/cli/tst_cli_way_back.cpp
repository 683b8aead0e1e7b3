// `cromavel restore`, Ctrl-C and SIGTERM during `cromavel import`, and the warning of an
// import of an older program that did not finish: the built tool in a folder of its own.
#include <QtTest>

#include "CliSupport.h"
#include "TestSupport.h"
#include "catalogue/history/History.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/RunLock.h"
#include "catalogue/run/RunMark.h"

using testing::Dump;
using testing::RunTool;
using testing::ToolResult;

class TestCliWayBack : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  QTemporaryDir exports_;  // a larger export, made once

  QString Path(const QString& name) const { return dir_->filePath(name); }
  QString Db() const { return Path("Cromavel.mdb"); }
  ToolResult Run(const QStringList& args) { return RunTool(dir_->path(), args); }

 private slots:
  void initTestCase() { QVERIFY(testing::MakeExports(exports_.path(), 40000)); }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    testing::CopyFixture(QStringLiteral("complete"), dir_->path());
    QFile::remove(testing::ToolSettings(dir_->path()));  // where every run shares it (Windows)
    QCOMPARE(Run({"init"}).status, 0);
    QCOMPARE(Run({"prices", "12,50", "40,00"}).status, 0);
  }

  void restoreUndoesTheLastImport() {
    const QStringList before = Dump(Db());
    QCOMPARE(Run({"import", "Cromavel", "Nuvarel"}).status, 0);
    const QStringList imported = Dump(Db());
    QVERIFY(imported != before);
    const QString date = catalogue::FormatBackupDate(QFileInfo(Path("Cromavel.bak")).lastModified());
    const ToolResult r = Run({"restore"});
    QCOMPARE(r.status, 0);
    QCOMPARE(Dump(Db()), before);
    QCOMPARE(Dump(Path("Cromavel.bak")), imported);
    QCOMPARE(r.out, QStringLiteral("Catálogo Cromavel.mdb restaurado da cópia Cromavel.bak de %1:\n"
                                   "  Tipos: 0 registros\n  Linhas: 0 registros\n  Montadora: 0 registros\n"
                                   "  Produtos: 0 registros\n  Embalagem: 1 registro\n"
                                   "O catálogo substituído foi guardado em Cromavel.bak; para voltar a ele, "
                                   "execute cromavel restore de novo.\n")
                        .arg(date));
    QVERIFY(r.err.isEmpty());
    QVERIFY(!QFile::exists(Path("CromNew.mdb")));
  }

  void restoreRefusals() {
    ToolResult r = Run({"restore", "--help"});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.startsWith("Uso: cromavel restore"));
    r = Run({"restore", "agora"});
    QCOMPARE(r.status, 2);
    r = Run({"restore"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.startsWith("cromavel: o catálogo não foi restaurado: não há cópia do catálogo para restaurar"),
             qPrintable(r.err));
    QVERIFY(Run({"--help"}).out.contains("restore"));
  }

  // Five imports' catalogues are kept; `history` lists them and `restore N` puts any one
  // back, the catalogue it replaces becoming copy 1, so `restore` undoes it.
  void historyAndRestoreOfAnyCopy() {
    QCOMPARE(Run({"history"}).out, QStringLiteral("Não há cópias guardadas do catálogo Cromavel.mdb.\n"));
    for (int lata = 1; lata <= 6; ++lata) {
      QCOMPARE(Run({"prices", QString::number(lata), "40"}).status, 0);
      QCOMPARE(Run({"import", "Cromavel", "Nuvarel"}).status, 0);
    }
    const auto lata = [this] { return testing::Query(Db(), "SELECT Lata FROM Embalagem").join(u','); };
    QCOMPARE(lata(), QStringLiteral("6"));
    ToolResult r = Run({"history"});
    QCOMPARE(r.status, 0);
    const QStringList lines = r.out.split(u'\n');
    const QRegularExpression entry(QStringLiteral("^ ?(\\d)  \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d  Importação +12  "
                                                  "(Cromavel\\.bak|Cromavel-[-0-9]+\\.bak)$"));
    QStringList numbers;
    for (const QString& line : lines)
      if (const auto m = entry.match(line); m.hasMatch()) numbers << m.captured(1);
    QVERIFY2(numbers == QStringList({"1", "2", "3", "4", "5"}), qPrintable(r.out));
    // The folders as the import was given them.
    QVERIFY2(r.out.contains(QDir::toNativeSeparators("    Guardada pela importação de Cromavel/ e Nuvarel/\n")), qPrintable(r.out));
    QVERIFY(r.out.contains("    Registros: Tipos 3, Linhas 2, Montadora 3, Produtos 12, Embalagem 1\n"));

    r = Run({"restore", "3"});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.startsWith("Catálogo Cromavel.mdb restaurado da cópia Cromavel-"), qPrintable(r.out));
    QVERIFY(r.out.endsWith("O catálogo substituído foi guardado em Cromavel.bak; para voltar a ele, execute "
                           "cromavel restore de novo.\n"));
    QCOMPARE(lata(), QStringLiteral("4"));
    QVERIFY(Run({"history"}).out.contains(QRegularExpression("\n 1  [^\n]*  Restauração ")));
    QCOMPARE(Run({"restore"}).status, 0);
    QCOMPARE(lata(), QStringLiteral("6"));
    QCOMPARE(catalogue::history::List(Db()).size(), catalogue::history::kKept);

    const QByteArray kept = testing::ReadFile(Db());
    r = Run({"restore", "9"});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QStringLiteral("cromavel: o catálogo não foi restaurado: não há a cópia 9 no histórico (há 5).\n"));
    for (const QStringList& wrong : {QStringList{"restore", "0"}, QStringList{"restore", "1", "2"},
                                     QStringList{"restore", "-1"}, QStringList{"history", "1"}}) {
      QCOMPARE(Run(wrong).status, 2);
    }
    QCOMPARE(testing::ReadFile(Db()), kept);
    QVERIFY(Run({"history", "--help"}).out.startsWith("Uso: cromavel history"));
    QVERIFY(Run({"--help"}).out.contains("history"));
  }

  void restoreWaitsForTheLock() {
    const QStringList before = Dump(Db());
    QCOMPARE(Run({"import", "Cromavel", "Nuvarel"}).status, 0);
    const QStringList imported = Dump(Db());
    catalogue::RunLock lock(Db());
    QVERIFY(lock.Acquire(0));
    ToolResult r = Run({"restore"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("está em uso"), qPrintable(r.err));
    QCOMPARE(Dump(Db()), imported);
    lock.Release();
    QCOMPARE(Run({"restore"}).status, 0);
    QCOMPARE(Dump(Db()), before);
  }

  void signalStopsTheImport_data() {
    QTest::addColumn<bool>("terminate");
    QTest::addColumn<int>("status");
    QTest::newRow("Ctrl-C") << false << 130;
    QTest::newRow("SIGTERM") << true << 143;
  }
  void signalStopsTheImport() {
    QFETCH(bool, terminate);
    QFETCH(int, status);
    QCOMPARE(Run({"import", "Cromavel", "Nuvarel"}).status, 0);
    const QByteArray before = testing::ReadFile(Db());
    const QByteArray copy = testing::ReadFile(Path("Cromavel.bak"));
    QProcess p;
    testing::PrepareTool(p, dir_->path());
    testing::PrepareStop(p);
    p.start(QStringLiteral(CROMAVEL_TOOL),
            {"import", exports_.filePath("Cromavel"), exports_.filePath("Nuvarel")});
    QVERIFY(p.waitForStarted());
    // Once the products are being written.
    QByteArray err;
    while (!err.contains("Importando produtos") && p.state() == QProcess::Running) {
      p.waitForReadyRead(20);
      err += p.readAllStandardError();
    }
    QVERIFY2(p.state() == QProcess::Running, err.constData());
    if (!testing::StopTool(p, terminate)) {
      p.kill();
      p.waitForFinished();
      QSKIP("this system offers no way to send that request from a test");
    }
    QVERIFY(p.waitForFinished(60000));
    err += p.readAllStandardError();
    const QString out = testing::ToolText(p.readAllStandardOutput());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), status);
    QCOMPARE(out, QStringLiteral("Importação cancelada. O catálogo não foi alterado.\n"));
    QVERIFY(!err.contains("sucesso"));
    // Byte for byte: nothing to restore, and the way back from the last import stays.
    QCOMPARE(testing::ReadFile(Db()), before);
    QCOMPARE(testing::ReadFile(Path("Cromavel.bak")), copy);
    QVERIFY(!QFile::exists(Path("CromNew.mdb")));
    QVERIFY(QFile::exists(testing::ToolSettings(dir_->path())));  // from the import before, untouched
  }

  void warnsOfAnUnfinishedImportUntilRestored() {
    QCOMPARE(Run({"import", "Cromavel", "Nuvarel"}).status, 0);
    QVERIFY(Run({"prices"}).err.isEmpty());
    // What a run that was killed leaves behind.
    QVERIFY(catalogue::PutRunMark(Db()));
    const QString warning = QStringLiteral("cromavel: aviso: A última importação não terminou (iniciada em ");
    ToolResult r = Run({"prices"});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.startsWith(warning), qPrintable(r.err));
    QVERIFY(r.err.contains("cromavel restore"));
    r = Run({"import", "nada", "nada"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.startsWith(warning), qPrintable(r.err));
    QVERIFY(Run({"init"}).err.contains("já existe"));  // other commands say nothing of it
    QCOMPARE(Run({"restore"}).status, 0);
    QVERIFY(Run({"prices"}).err.isEmpty());
    // A run that completes ends the warning too.
    QVERIFY(catalogue::PutRunMark(Db()));
    QCOMPARE(Run({"import", "Cromavel", "Nuvarel"}).status, 0);
    QVERIFY(Run({"prices"}).err.isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestCliWayBack)
#include "tst_cli_way_back.moc"

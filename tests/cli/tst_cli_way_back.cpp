// `cromavel restore`, Ctrl-C and SIGTERM during `cromavel import`, and the warning of an
// import of an older program that did not finish: the built tool in a folder of its own.
#include <QtTest>

#include "CliSupport.h"
#include "TestSupport.h"
#include "catalogue/history/History.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/RunLock.h"
#include "catalogue/run/RunMark.h"
#include "catalogue/store/CatalogueSwap.h"
#include "host/core/Platform.h"

#include <sqlite3.h>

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

  // Starts the tool with `args`, told to stop at `moment` of its run, and waits until it
  // is there: it goes on once the file PausePath() is removed.
  QString PausePath() const { return Path("pausa"); }
  bool StartPaused(QProcess& p, const QStringList& args, const QString& moment) {
    testing::PrepareTool(p, dir_->path());
    QProcessEnvironment env = p.processEnvironment();
    env.insert(QStringLiteral("TEVRA_PAUSE_AT"), moment);
    env.insert(QStringLiteral("TEVRA_PAUSE_FILE"), PausePath());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CROMAVEL_TOOL), args);
    if (!p.waitForStarted()) return false;
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(PausePath()) && p.state() == QProcess::Running && waited.elapsed() < 60000) QTest::qWait(10);
    if (!QFile::exists(PausePath())) qWarning("%s", p.readAllStandardError().constData());
    return QFile::exists(PausePath());
  }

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
    const QString date = catalogue::FormatBackupDate(catalogue::history::List(Db()).at(0).replacedBy.when);
    const ToolResult r = Run({"restore"});
    QCOMPARE(r.status, 0);
    QCOMPARE(Dump(Db()), before);
    QCOMPARE(Dump(Path("Cromavel.bak")), imported);
    QCOMPARE(r.out, QStringLiteral("Catálogo Cromavel.mdb restaurado da cópia Cromavel.bak de %1:\n"
                                   "  Tipos: 0 registros\n  Linhas: 0 registros\n  Montadora: 0 registros\n"
                                   "  Produtos: 0 registros\n  Embalagem: 1 registro\n"
                                   "Voltou o catálogo guardado (de origem desconhecida), com 0 produtos.\n"
                                   "Os preços de embalagem ficaram como estavam: lata R$ 12,50, galão R$ 40,00.\n"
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

  // Five distinct catalogues are kept; `history` lists each by the import that made it
  // and `restore N` puts any one back, the catalogue it replaces becoming copy 1, so
  // `restore` undoes it; the two push no distinct catalogue out, and the packaging prices
  // saved since stay.
  void historyAndRestoreOfAnyCopy() {
    QCOMPARE(Run({"history"}).out, QStringLiteral("Não há cópias guardadas do catálogo Cromavel.mdb.\n"));
    QList<QStringList> counts;  // the products of the catalogue each import made
    for (int k = 1; k <= 6; ++k) {
      const QString folder = QStringLiteral("e%1").arg(k);
      QVERIFY(testing::MakeExports(Path(folder), 20 * k));
      QCOMPARE(Run({"import", folder + "/Cromavel", folder + "/Nuvarel"}).status, 0);
      counts << testing::Query(Db(), "SELECT count(*) FROM Produtos");
    }
    QCOMPARE(Run({"prices", "13,90", "47,50"}).status, 0);
    ToolResult r = Run({"history"});
    QCOMPARE(r.status, 0);
    const QRegularExpression entry(QStringLiteral("^ ?(\\d)  \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d  Importação +(\\d+)  "
                                                  "(Cromavel\\.bak|Cromavel-[-0-9]+\\.bak)$"));
    QStringList numbers, products;
    for (const QString& line : r.out.split(u'\n'))
      if (const auto m = entry.match(line); m.hasMatch()) numbers << m.captured(1), products << m.captured(2);
    QVERIFY2(numbers == QStringList({"1", "2", "3", "4", "5"}), qPrintable(r.out));
    // Told by what each holds (the exports grow from one import to the next), not by what replaced it.
    for (int i = 1; i < products.size(); ++i) QVERIFY2(products[i - 1].toInt() > products[i].toInt(), qPrintable(r.out));
    // The folders of the import that made each copy, as it was given them; apart, what replaced it.
    QVERIFY2(r.out.contains(QDir::toNativeSeparators("    Pastas: e5/Cromavel/ e e5/Nuvarel/\n")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QRegularExpression(QDir::toNativeSeparators("    Substituída em [^\n]* pela importação de e6/Cromavel/ e e6/Nuvarel/\n")
                                                   .replace(u'\\', QStringLiteral("\\\\")))),
             qPrintable(r.out));
    QVERIFY(r.out.contains("    Produtos por marca: Cromavel "));

    r = Run({"restore", "3"});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.startsWith("Catálogo Cromavel.mdb restaurado da cópia Cromavel-"), qPrintable(r.out));
    QVERIFY2(r.out.contains("Os preços de embalagem ficaram como estavam: lata R$ 13,90, galão R$ 47,50.\n"), qPrintable(r.out));
    QVERIFY(r.out.endsWith("O catálogo substituído foi guardado em Cromavel.bak; para voltar a ele, execute "
                           "cromavel restore de novo.\n"));
    const auto prices = [this] { return testing::Query(Db(), "SELECT Lata, Galao FROM Embalagem").join(u','); };
    QCOMPARE(prices(), QStringLiteral("13.9|47.5"));
    QCOMPARE(testing::Query(Db(), "SELECT count(*) FROM Produtos"), counts[2]);  // the third import's catalogue
    QVERIFY(Run({"history"}).out.contains(QRegularExpression("Substituída em [^\n]* pela restauração de outra cópia")));
    QCOMPARE(Run({"restore"}).status, 0);
    QCOMPARE(prices(), QStringLiteral("13.9|47.5"));
    // Every distinct catalogue is still kept: the restore and its undo pushed none out.
    QStringList kept;
    for (const auto& e : catalogue::history::List(Db())) kept << testing::Query(e.path, "SELECT count(*) FROM Produtos");
    kept.removeDuplicates();
    QCOMPARE(kept.size(), catalogue::history::kKept + 1);  // five, and the twin of the catalogue

    const QByteArray before = testing::ReadFile(Db());
    r = Run({"restore", "9"});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QStringLiteral("cromavel: o catálogo não foi restaurado: não há a cópia 9 no histórico (há 6).\n"));
    for (const QStringList& wrong : {QStringList{"restore", "0"}, QStringList{"restore", "1", "2"},
                                     QStringList{"restore", "-1"}, QStringList{"history", "1"}}) {
      QCOMPARE(Run(wrong).status, 2);
    }
    QCOMPARE(testing::ReadFile(Db()), before);
    QVERIFY(Run({"history", "--help"}).out.startsWith("Uso: cromavel history"));
    QVERIFY(Run({"--help"}).out.contains("history"));
  }

  // `restore N` restores the copy that was number N when it was asked for, even when an
  // import that held the catalogue meanwhile kept a new copy and moved it down the list.
  void restoreTakesTheCopyListedWhenAsked() {
    for (int k = 1; k <= 3; ++k) {
      const QString folder = QStringLiteral("e%1").arg(k);
      QVERIFY(testing::MakeExports(Path(folder), 20 * k));
      QCOMPARE(Run({"import", folder + "/Cromavel", folder + "/Nuvarel"}).status, 0);
    }
    const QString wanted = testing::Query(catalogue::history::List(Db()).at(1).path, "SELECT count(*) FROM Produtos").join(u',');
    // An import that holds the catalogue, stopped just before its swap.
    QVERIFY(testing::MakeExports(Path("e4"), 80));
    QProcess import;
    QVERIFY(StartPaused(import, {"import", "e4/Cromavel", "e4/Nuvarel"}, QStringLiteral("antes-da-troca")));
    QProcess restore;
    testing::PrepareTool(restore, dir_->path());
    restore.start(QStringLiteral(CROMAVEL_TOOL), {"restore", "2"});
    QVERIFY(restore.waitForStarted());
    QTest::qWait(1000);  // it has chosen its copy and waits for the lock
    // The import goes on and keeps one more copy: the one chosen is number 3 now.
    QFile::remove(PausePath());
    QVERIFY(import.waitForFinished(60000));
    QCOMPARE(import.exitCode(), 0);
    QVERIFY(restore.waitForFinished(60000));
    QCOMPARE(restore.exitCode(), 0);
    QCOMPARE(testing::Query(Db(), "SELECT count(*) FROM Produtos").join(u','), wanted);
  }

  // A run that does not finish leaves the catalogue as it was, says where it stopped and
  // that nothing changed; a catalogue its owner made read-only is refused before any work.
  void unfinishedOrRefusedRunLeavesTheCatalogue() {
    QCOMPARE(Run({"import", "Cromavel", "Nuvarel"}).status, 0);
    const QByteArray before = testing::ReadFile(Db());
    const auto kept = testing::ReadFile(Path("Cromavel.bak"));
    // One over-long line in Nuvarel's America.txt: the Cromavel pass is complete by then.
    QFile america(Path("Nuvarel/America.txt"));
    const QByteArray whole = testing::ReadFile(america.fileName());
    QVERIFY(america.open(QIODevice::Append));
    america.write(QByteArray((1 << 20) + 10, 'x') + "\r\n");
    america.close();
    ToolResult r = Run({"import", "Cromavel", "Nuvarel"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("America.txt") && r.err.contains("O catálogo não foi alterado."), qPrintable(r.err));
    QVERIFY(!r.out.contains("sucesso"));
    QCOMPARE(testing::ReadFile(Db()), before);
    QCOMPARE(testing::ReadFile(Path("Cromavel.bak")), kept);
    QVERIFY(!QFile::exists(Path("CromNew.mdb")));

    testing::WriteFile(america.fileName(), whole);  // the export whole again
    QFile::setPermissions(Db(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    r = Run({"import", "Cromavel", "Nuvarel"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("somente leitura"), qPrintable(r.err));
    r = Run({"restore"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("somente leitura"), qPrintable(r.err));
    QFile::setPermissions(Db(), QFile::permissions(Db()) | QFileDevice::WriteOwner);
    QCOMPARE(testing::ReadFile(Db()), before);
    QCOMPARE(testing::ReadFile(Path("Cromavel.bak")), kept);
  }

  // Another program that writes the catalogue while an import swaps it in: held out at
  // every step until the new catalogue is in place, after which its write lands in the
  // new catalogue. Never only in a copy.
  void writerBesideTheSwap_data() {
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("heldOut");
    QTest::newRow("new catalogue complete") << "arquivo-novo-gravado" << true;
    QTest::newRow("old catalogue kept aside") << "copia-ligada" << true;
    QTest::newRow("right before the swap") << "antes-da-troca" << true;
    QTest::newRow("right after the swap") << "depois-da-troca" << false;
    QTest::newRow("history being rotated") << "historico-descricao-gravada" << false;
  }
  void writerBesideTheSwap() {
    QFETCH(QString, moment);
    QFETCH(bool, heldOut);
    QCOMPARE(Run({"import", "Cromavel", "Nuvarel"}).status, 0);
    QVERIFY(testing::MakeExports(Path("novo"), 300));
    QProcess p;
    QVERIFY(StartPaused(p, {"import", "novo/Cromavel", "novo/Nuvarel"}, moment));
    // Another program: a connection of its own, no waiting.
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(host::platform::SqliteFileName(Db()).constData(), &other), SQLITE_OK);
    const int begun = sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (begun == SQLITE_OK) {
      QCOMPARE(sqlite3_exec(other, "UPDATE Embalagem SET Lata = 77.7; COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(other);
    QCOMPARE(begun == SQLITE_BUSY, heldOut);
    QFile::remove(PausePath());
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(testing::Query(Db(), "SELECT Lata FROM Embalagem"), QStringList{heldOut ? "12.5" : "77.7"});
    QCOMPARE(testing::Query(Db(), "PRAGMA integrity_check"), QStringList{"ok"});
    // The kept copy is the catalogue from before the import, whole, and not its other name.
    const auto kept = catalogue::history::List(Db()).at(0);
    QCOMPARE(testing::Query(kept.path, "PRAGMA integrity_check"), QStringList{"ok"});
    QVERIFY(!catalogue::SameFile(kept.path, Db()));
    QVERIFY(!QFile::exists(Db() + "-journal"));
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

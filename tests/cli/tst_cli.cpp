// The built `cromavel` tool, run as a user runs it: in a folder of its own, with its own
// settings folder, checked by exit status, output and the rows in the database.
#include <QProcess>
#include <QtTest>

#include "CliSupport.h"
#include "TestSupport.h"
#include "catalogue/run/RunLock.h"
#include "catalogue/exports/SourceFolders.h"
#include "catalogue/run/Texts.h"
#include "host/core/PrivateProfile.h"

using testing::Query;

using Result = testing::ToolResult;

class TestCli : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;

  // Starts the tool in the test's folder with the test's own settings folder.
  void Start(QProcess& p, const QStringList& args) {
    testing::PrepareTool(p, dir_->path());
    p.start(QStringLiteral(CROMAVEL_TOOL), args);
  }
  // A tool that did not end within `timeoutMs`, or ended by a signal, gives status -1.
  Result Finish(QProcess& p, int timeoutMs = 60000) {
    // A tool that ended while the test waited for something else is already finished.
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(timeoutMs)) return {};
    if (p.error() == QProcess::FailedToStart || p.exitStatus() != QProcess::NormalExit) return {};
    return {p.exitCode(), testing::ToolText(p.readAllStandardOutput()), testing::ToolText(p.readAllStandardError())};
  }
  Result Run(const QStringList& args, int timeoutMs = 60000) {
    QProcess p;
    Start(p, args);
    return Finish(p, timeoutMs);
  }
  QString LockMessage() const {
    return QStringLiteral("O banco de dados Cromavel.mdb está em uso por outra importação ou gravação de preços.");
  }
  QString Path(const QString& name) const { return dir_->filePath(name); }
  QString Ini() const { return testing::ToolSettings(dir_->path()); }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    testing::CopyFixture(QStringLiteral("complete"), dir_->path());
    QFile::remove(Ini());  // where every run shares it (Windows), from an earlier test
  }

  void help_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("usage");
    QTest::newRow("--help") << QStringList{"--help"} << "Uso: cromavel COMANDO";
    QTest::newRow("init --help") << QStringList{"init", "--help"} << "Uso: cromavel init";
    QTest::newRow("import --help") << QStringList{"import", "--help"} << "Uso: cromavel import";
    QTest::newRow("prices -h") << QStringList{"prices", "-h"} << "Uso: cromavel prices";
  }
  void help() {
    QFETCH(QStringList, args);
    QFETCH(QString, usage);
    const Result r = Run(args);
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.startsWith(usage), qPrintable(r.out));
    QVERIFY(!QFile::exists(Path("Cromavel.mdb")));
  }

  void usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"export"};
    QTest::newRow("init with an argument") << QStringList{"init", "x"};
    QTest::newRow("import with one folder") << QStringList{"import", "Cromavel"};
    QTest::newRow("import with an empty folder") << QStringList{"import", "", "Nuvarel"};
    QTest::newRow("import with an unknown option") << QStringList{"import", "--fast"};
    QTest::newRow("prices with one value") << QStringList{"prices", "12,50"};
    QTest::newRow("prices not a number") << QStringList{"prices", "doze", "1"};
    QTest::newRow("prices negative") << QStringList{"prices", "-1", "1"};
  }

  // Malformed or ambiguous amounts are refused with a message naming them, and nothing
  // is written.
  void pricesRefuseMalformedAmounts_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");
    QTest::newRow("two points") << QStringList{"prices", "12.50.1", "1"} << "\"12.50.1\"";
    QTest::newRow("point then comma") << QStringList{"prices", "1", "12.5,0"} << "\"12.5,0\"";
    QTest::newRow("points only") << QStringList{"prices", "1.0.0", "1"} << "\"1.0.0\"";
    QTest::newRow("ambiguous") << QStringList{"prices", "1.500", "1"} << "\"1.500\" é ambíguo";
    QTest::newRow("three decimals") << QStringList{"prices", "1", "1,234"} << "\"1,234\"";
    QTest::newRow("too large") << QStringList{"prices", "1000000", "1"} << "\"1000000\"";
  }
  void pricesRefuseMalformedAmounts() {
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    QCOMPARE(Run({"init"}).status, 0);
    const Result r = Run(args);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.startsWith(QStringLiteral("cromavel: preço recusado. ") + named), qPrintable(r.err));
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT COUNT(*) FROM Embalagem"), QStringList{"0"});
  }
  void usageErrors() {
    QFETCH(QStringList, args);
    const Result r = Run(args);
    QCOMPARE(r.status, 2);
    QVERIFY(r.err.startsWith(QStringLiteral("cromavel: ")));
    QVERIFY(r.out.isEmpty());
  }

  void refusedPriceQuotedShort() {
    // A pasted line with a terminal escape is echoed short and harmless.
    const Result r = Run({"prices", "\x1b[2J" + QString(200, u'9'), "1"});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.startsWith(QStringLiteral("cromavel: preço recusado. \"\\x1B[2J") + QString(56, u'9') + QChar(0x2026) +
                              QStringLiteral("\" não é um valor válido")),
             qPrintable(r.err));
  }

  void initRefusesToOverwrite() {
    Result r = Run({"init"});
    QCOMPARE(r.status, 0);
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT count(*) FROM sqlite_master WHERE type = 'table'"),
             QStringList{"5"});
    testing::Exec(Path("Cromavel.mdb"), "INSERT INTO Tipos VALUES ('1', 'kept')");
    r = Run({"init"});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err.count(u'\n'), 1);
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT * FROM Tipos"), QStringList{"1|kept"});
  }

  void importCompleteFolders() {
    QCOMPARE(Run({"init"}).status, 0);
    // Folders given without a final separator get one.
    const Result r = Run({"import", Path("Cromavel"), Path("Nuvarel")});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, catalogue::texts::kSuccess + u'\n');
    QVERIFY2(r.err.contains(QStringLiteral("Importando produtos Especiais ...")), qPrintable(r.err));
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT count(*), sum(Preco) FROM Produtos"), QStringList{"12|176.16"});
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT count(*) FROM Tipos"), QStringList{"3"});
    QVERIFY(!QFile::exists(Path("CromNew.mdb")));
    host::PrivateProfile settings(Ini());
    // In the system's own separators, as the suite's other programs read them.
    QCOMPARE(settings.GetString(u"Tintas", u"Arquivo Cromavel", QString(), 100),
             QDir::toNativeSeparators(Path("Cromavel/")));
    QCOMPARE(settings.GetString(u"Tintas", u"Arquivo Nuvarel", QString(), 100),
             QDir::toNativeSeparators(Path("Nuvarel/")));

    // Without folders the tool takes them from the settings file; the second run
    // rebuilds the same catalogue.
    const Result again = Run({"import"});
    QCOMPARE(again.status, 0);
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT count(*), sum(Preco) FROM Produtos"), QStringList{"12|176.16"});
  }

  // A folder that Tevra.ini cannot hold (outside code page 1252) is not saved as "?":
  // the import completes, then says on stderr that the folders were not saved and why,
  // and the file keeps the folders saved before.
  void folderOutsideTheCodePageNotSaved() {
    QCOMPARE(Run({"init"}).status, 0);
    QCOMPARE(Run({"import", Path("Cromavel"), Path("Nuvarel")}).status, 0);
    const QByteArray saved = testing::ReadFile(Ini());
    QVERIFY(QDir().rename(Path("Nuvarel"), Path("Nuvarel Краска")));
    const Result r = Run({"import", Path("Cromavel"), Path("Nuvarel Краска")});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, catalogue::texts::kSuccess + u'\n');
    const QString notSaved = QStringLiteral("As pastas de importação não foram gravadas em %1: \"%2\" tem o caractere "
                                            "\"К\", que Tevra.ini não pode guardar (ele usa a página de código 1252). "
                                            "Continuam valendo as gravadas antes.\n")
                                 .arg(QDir::toNativeSeparators(Ini()), QDir::toNativeSeparators(Path("Nuvarel Краска/")));
    QCOMPARE(r.err.mid(r.err.lastIndexOf(QStringLiteral("As pastas"))), notSaved);
    QCOMPARE(testing::ReadFile(Ini()), saved);
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT count(*) FROM Produtos"), QStringList{"12"});
  }

  void importFailures_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("database");
    QTest::addColumn<QString>("message");
    // Both folders are looked at before anything is touched; the lines under the
    // message name each brand's folder and what it lacks.
    const QString all = QStringLiteral("Tipos.txt, Linhas.txt, Montador.txt, Importa.txt, America.txt, Especial.txt");
    const QString nuvarel = QStringLiteral("Linhas.txt, Montador.txt, Importa.txt, America.txt, Especial.txt");
    const QString missing = QStringLiteral("\n\nPasta da Cromavel: %1\nFaltam: %2\n\nPasta da Nuvarel: %3\nFaltam: %4");
    QTest::newRow("missing folders") << QStringList{"import", "nada", "nada"} << true
                                     << catalogue::texts::kExportsMissing +
                                            missing.arg(QDir::toNativeSeparators("nada/"), all,
                                                        QDir::toNativeSeparators("nada/"), nuvarel);
    // The default folders lie in the home folder, which the test gives the tool ("%3/home"),
    // or at fixed places (Windows).
    const auto toolDefault = [](const QString& folder) {
      const QString home = QDir::homePath();
      return folder.startsWith(home) ? QStringLiteral("%3/home") + folder.mid(home.size()) : folder;
    };
    const catalogue::SourceFolders defaults = catalogue::DefaultSourceFolders();
    QTest::newRow("default folders that do not exist")
        << QStringList{"import"} << true
        << catalogue::texts::kExportsMissing +
               missing.arg(toolDefault(defaults.cromavel), all, toolDefault(defaults.nuvarel), nuvarel);
    QTest::newRow("no database") << QStringList{"import", "Cromavel", "Nuvarel"} << false
                                 << "Banco de dados - Cromavel.mdb - não foi encontrado.";
  }
  void importFailures() {
    QFETCH(QStringList, args);
    QFETCH(bool, database);
    QFETCH(QString, message);
    if (database) QCOMPARE(Run({"init"}).status, 0);
    const Result r = Run(args);
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.isEmpty());
    // One message, no pass.
    QCOMPARE(r.err, (message.contains(QLatin1String("%3")) ? message.arg(dir_->path()) : message) + u'\n');
    QVERIFY(!QFile::exists(Ini()));
  }

  void firstPassStopsTheRun() {
    QCOMPARE(Run({"init"}).status, 0);
    QVERIFY(QFile::remove(Path("Cromavel/Tipos.txt")));
    const Result r = Run({"import", "Cromavel", "Nuvarel"});
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.isEmpty());
    // After the progress of what could be read, the files that are missing.
    const QString missing = catalogue::texts::kExportsMissing +
                            QStringLiteral("\n\nPasta da Cromavel: %1\nFaltam: Tipos.txt\n").arg(QDir::toNativeSeparators("Cromavel/"));
    QVERIFY2(r.err.endsWith(missing), qPrintable(r.err));
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT count(*) FROM Produtos"), QStringList{"0"});
    QVERIFY(!QFile::exists(Ini()));
  }

  void refusedValuesReportedAfterSuccess() {
    // A country field of three characters refuses five of the fixture's countries.
    testing::Exec(Path("Cromavel.mdb"),
                  "CREATE TABLE Tipos (Codigo TEXT, Descricao TEXT); CREATE TABLE Linhas (Codigo TEXT, Descricao TEXT);"
                  "CREATE TABLE Montadora (Codigo TEXT, Descricao TEXT);"
                  "CREATE TABLE Produtos (Tipo TEXT, Linha TEXT, Montadora TEXT, Descricao TEXT, Codigo TEXT,"
                  " Pais VARCHAR(3), Ano TEXT, Observacao TEXT, DataUltima DATE, Preco DOUBLE);");
    const Result r = Run({"import", "Cromavel", "Nuvarel"});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, catalogue::texts::kSuccess + u'\n' +
                        catalogue::texts::RefusedValues(5, QStringLiteral("Pais (5)")) + u'\n');
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT count(*), count(Pais) FROM Produtos"), QStringList{"12|5"});
  }

  void closedOutputDoesNotStopTheRun() {
    // As `cromavel import | head -1` leaves it: whoever read the output has gone.
    QCOMPARE(Run({"init"}).status, 0);
    QProcess p;
    QVERIFY(testing::StartWithClosedOutput(p, [&] { Start(p, {"import", "Cromavel", "Nuvarel"}); }));
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT count(*), sum(Preco) FROM Produtos"), QStringList{"12|176.16"});
    QVERIFY(!QFile::exists(Path("CromNew.mdb")));
  }

  void exportThatIsNotAFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("endless device") << "device";
  }
  void exportThatIsNotAFile() {
    QFETCH(QString, kind);
    QCOMPARE(Run({"init"}).status, 0);
    const QString importa = Path("Cromavel/Importa.txt");
    QVERIFY(QFile::remove(importa));
    if (!testing::MakeSpecialFile(importa, kind)) QSKIP("this system has no such file");
    const Result r = Run({"import", "Cromavel", "Nuvarel"}, 20000);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.endsWith(catalogue::texts::kExportsMissing +
                            QStringLiteral("\n\nPasta da Cromavel: Cromavel/\nFaltam: Importa.txt\n")),
             qPrintable(r.err));
  }

  void lockedCatalogueStopsImportAndSave() {
    QCOMPARE(Run({"init"}).status, 0);
    catalogue::RunLock holder(Path("Cromavel.mdb"));
    QVERIFY(holder.Acquire(0));
    QProcess import, prices;
    QElapsedTimer waited;
    waited.start();
    Start(import, {"import", "Cromavel", "Nuvarel"});
    Start(prices, {"prices", "77,77", "88,88"});
    const Result ri = Finish(import);
    const Result rp = Finish(prices);
    // Both waited for the holder a few seconds, then gave up with the lock message.
    QVERIFY(waited.elapsed() >= 3000);
    QCOMPARE(ri.status, 1);
    QVERIFY(ri.out.isEmpty());
    QCOMPARE(ri.err, LockMessage() + QStringLiteral(" Aguarde o fim dela e tente de novo.\n"));
    QCOMPARE(rp.status, 1);
    QVERIFY(rp.out.isEmpty());
    QCOMPARE(rp.err, QStringLiteral("cromavel: os preços não foram gravados: ") + LockMessage() +
                         QStringLiteral(" Aguarde o fim dela e tente de novo.\n"));
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT count(*) FROM Produtos"), QStringList{"0"});
    QVERIFY(Query(Path("Cromavel.mdb"), "SELECT * FROM Embalagem").isEmpty());
    QVERIFY(!QFile::exists(Ini()));
  }

  void priceSaveWaitsForTheLock() {
    QCOMPARE(Run({"init"}).status, 0);
    auto holder = std::make_unique<catalogue::RunLock>(Path("Cromavel.mdb"));
    QVERIFY(holder->Acquire(0));
    QProcess prices;
    Start(prices, {"prices", "77,77", "88,88"});
    QTest::qWait(1000);
    holder.reset();  // the run that held the catalogue ends
    const Result r = Finish(prices);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, catalogue::texts::kPricesSaved + u'\n');
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT Lata, Galao FROM Embalagem"), QStringList{"77.77|88.88"});
  }

  void importsAndSaveAtOnce() {
    // Two imports and a price save started together on one catalogue. Whichever way the
    // race goes: an import either completes or stops with the lock message, at least
    // one completes, the catalogue holds each product once, and a save reported as
    // done is in the final file.
    constexpr int kProducts = 30000;
    QCOMPARE(Run({"init"}).status, 0);
    testing::WriteLargeExport(Path("Cromavel/America.txt"), kProducts);
    QProcess first, second, prices;
    Start(first, {"import", "Cromavel", "Nuvarel"});
    Start(second, {"import", "Cromavel", "Nuvarel"});
    QTest::qWait(100);
    Start(prices, {"prices", "77,77", "88,88"});
    const Result results[] = {Finish(first, 120000), Finish(second, 120000)};
    const Result saved = Finish(prices, 120000);
    int completed = 0;
    for (const Result& r : results) {
      QVERIFY2(r.status == 0 || r.status == 1, qPrintable(r.err));
      if (r.status == 0) {
        ++completed;
        QCOMPARE(r.out, catalogue::texts::kSuccess + u'\n');
      } else {
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith(LockMessage()), qPrintable(r.err));
      }
    }
    QVERIFY(completed >= 1);
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT count(*), count(DISTINCT Tipo || Codigo) FROM Produtos"),
             (QStringList{QStringLiteral("%1|%1").arg(kProducts + 7)}));
    QCOMPARE(Query(Path("Cromavel.mdb"), "PRAGMA integrity_check"), QStringList{"ok"});
    if (saved.status == 0) {
      QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT Lata, Galao FROM Embalagem"), QStringList{"77.77|88.88"});
    } else {
      QCOMPARE(saved.status, 1);
      QVERIFY2(saved.err.contains(LockMessage()), qPrintable(saved.err));
      QVERIFY(Query(Path("Cromavel.mdb"), "SELECT * FROM Embalagem").isEmpty());
    }
    QVERIFY(!QFile::exists(Path("CromNew.mdb")));
    QVERIFY(!QFile::exists(Path("Cromavel.mdb.lock")));
  }

  void importUnreadableDatabase() {
    testing::WriteFile(Path("Cromavel.mdb"), QByteArray("not a database").leftJustified(2048, '\0'));
    const Result r = Run({"import", "Cromavel", "Nuvarel"});
    QCOMPARE(r.status, 1);
    // One line: the first pass stops the run.
    const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(QStringLiteral("não é um banco de dados")), qPrintable(r.err));
  }

  void prices() {
    Result r = Run({"prices"});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QStringLiteral("Banco de dados - Cromavel.mdb - não foi encontrado.\n"));
    QCOMPARE(Run({"init"}).status, 0);
    r = Run({"prices"});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("Preço da lata de 1L: R$0,00\nPreço do galão de 3,6L: R$0,00\n"));
    r = Run({"prices", "12,50", "1,2,3"});
    QCOMPARE(r.status, 2);
    r = Run({"prices", "12,50", "1.234,5"});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, catalogue::texts::kPricesSaved + u'\n');
    r = Run({"prices", "13.5", "40"});
    QCOMPARE(r.status, 0);
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT Lata, Galao FROM Embalagem"), QStringList{"13.5|40"});
    r = Run({"prices"});
    QCOMPARE(r.out, QStringLiteral("Preço da lata de 1L: R$13,50\nPreço do galão de 3,6L: R$40,00\n"));
  }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"

// The built `cromavel` tool, run as a user runs it: in a folder of its own, with its own
// settings folder, checked by exit status, output and the rows in the database.
#include <QProcess>
#include <QtTest>

#include "TestSupport.h"
#include "catalogue/Texts.h"
#include "host/core/PrivateProfile.h"

using testing::Query;

namespace {
struct Result {
  int status = -1;
  QString out;
  QString err;
};
}  // namespace

class TestCli : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;

  Result Run(const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir_->path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_->filePath(QStringLiteral("cfg")));
    env.insert(QStringLiteral("HOME"), dir_->filePath(QStringLiteral("home")));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(CROMAVEL_TOOL), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
  }
  QString Path(const QString& name) const { return dir_->filePath(name); }
  QString Ini() const { return Path(QStringLiteral("cfg/Tevra.ini")); }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    testing::CopyFixture(QStringLiteral("complete"), dir_->path());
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
    QCOMPARE(settings.GetString(u"Tintas", u"Arquivo Cromavel", QString(), 100), Path("Cromavel/"));
    QCOMPARE(settings.GetString(u"Tintas", u"Arquivo Nuvarel", QString(), 100), Path("Nuvarel/"));

    // Without folders the tool takes them from the settings file; the second run
    // rebuilds the same catalogue.
    const Result again = Run({"import"});
    QCOMPARE(again.status, 0);
    QCOMPARE(Query(Path("Cromavel.mdb"), "SELECT count(*), sum(Preco) FROM Produtos"), QStringList{"12|176.16"});
  }

  void importFailures_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("database");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folders") << QStringList{"import", "nada", "nada"} << true
                                     << catalogue::texts::kExportsMissing;
    QTest::newRow("default folders that do not exist") << QStringList{"import"} << true
                                                       << catalogue::texts::kExportsMissing;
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
    QCOMPARE(r.err, message + u'\n' + message + u'\n');
    QVERIFY(!QFile::exists(Ini()));
  }

  void importUnreadableDatabase() {
    testing::WriteFile(Path("Cromavel.mdb"), QByteArray("not a database").leftJustified(2048, '\0'));
    const Result r = Run({"import", "Cromavel", "Nuvarel"});
    QCOMPARE(r.status, 1);
    // One line for each pass, after the progress titles of none.
    const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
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

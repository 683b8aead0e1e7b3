// The import run end to end through the library: both passes over fixture folders of
// real fixed-width lines, checked against the rows in the database and what the view
// was told.
#include <QtTest>

#include "TestSupport.h"
#include "catalogue/ImportRun.h"
#include "catalogue/Schema.h"
#include "catalogue/SourceFolders.h"
#include "catalogue/Texts.h"
#include "host/core/PrivateProfile.h"

using namespace catalogue;
using testing::Exec;
using testing::Query;

namespace {

// Ten product columns in a fixed order, sorted by rowid so the rows compare in the order the
// passes inserted them; Query gives each row as its fields joined by "|", with NULL spelt out.
const QString kProductColumns =
    QStringLiteral("SELECT Tipo, Linha, Montadora, Descricao, Codigo, Pais, Ano, Observacao, DataUltima, Preco "
                   "FROM Produtos ORDER BY rowid");

// The Cromavel pass's products in file order: five "A" rows, then one "I" and one "E". emptyFiles
// drops the first five with mid(5) when America.txt is empty.
const QStringList kCromavelProducts = {
    "A|0012|FIA|Branco Ção €|A0000001|Brasil|2001|Obs um|2001-03-15|11.25",
    "A|C001|VW|Prata|A0000002|Argent.|1999||NULL|10.8",
    "A|C001|FIA|Short line|||||NULL|0",
    "A|0012|CIT|Azul|A0000004|México|2005||2001-02-01|6.35",
    "A|C001|FIA|Verde|A0000005||||NULL|2.41",
    "I|0012|FIA|Importado|I0000001|Japão|2003||1999-12-01|90",
    "E|0012|FIA|Especial um|E0000001|NULL|NULL|NULL|NULL|18",
};
const QStringList kNuvarelProducts = {
    "A|0012|FIA|Nuvarel doze|N0000001|Brasil|2004||NULL|13.5",
    "A|N01|VW|Nuvarel um|N0000002||||NULL|4.5",
    "A|ZZZZ|VW|Sem fator|N0000003||||NULL|9",
    "A|BAD|VW|Fator ruim|N0000004||||NULL|9",
    "E|N01|FIA|Nuvarel especial|E0000002|NULL|NULL|NULL|NULL|1.35",
};
// What Catalogue() reads back after PutOldCatalogue when the first pass has not touched the
// reference tables or Produtos.
const QStringList kOldCatalogue = {"T|old", "L|old", "M|old", "A|OLD"};

}  // namespace

// Each test gets its own temporary copy of the "complete" fixture, a fresh catalogue and its own
// settings file, so no test sees another test's rows or saved folders.
class TestImport : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  // The catalogue the run imports into; removing it or replacing its bytes drives the database
  // tests.
  QString db_;
  // Where compaction writes its copy; after any run that reaches compaction, nothing may be left
  // at this path.
  QString compacted_;
  // The settings file; it exists only if a pass that completed saved the folders.
  QString ini_;
  // Source folders with a trailing separator; folderWithoutSeparator chops it.
  QString cromavel_;
  QString nuvarel_;

  // A new PrivateProfile is opened on ini_ for every run, so each run sees only what earlier runs
  // wrote to the file. The result is false if either pass reported an error, even when the other
  // succeeded.
  bool RunImport(testing::RecordingView& view) {
    view.cromavel = cromavel_;
    view.nuvarel = nuvarel_;
    host::PrivateProfile settings(ini_);
    ImportRun run(view, settings, {db_, compacted_});
    return run.Run();
  }

  // One marker row per reference table plus a product with Linha 'OLD'. This shows whether the
  // first pass replaced those tables or left them alone.
  void PutOldCatalogue() {
    Exec(db_, QStringLiteral("INSERT INTO Tipos VALUES ('T', 'old'); INSERT INTO Linhas VALUES ('L', 'old');"
                             "INSERT INTO Montadora VALUES ('M', 'old');"
                             "INSERT INTO Produtos (Tipo, Linha) VALUES ('A', 'OLD');"));
  }

  // The four marker rows in table order, or fewer when a pass cleared them.
  QStringList Catalogue() {
    return Query(db_, QStringLiteral("SELECT Codigo, Descricao FROM Tipos UNION ALL "
                                     "SELECT Codigo, Descricao FROM Linhas UNION ALL "
                                     "SELECT Codigo, Descricao FROM Montadora UNION ALL "
                                     "SELECT Tipo, Linha FROM Produtos WHERE Linha = 'OLD'"));
  }

  void Write(const QString& path, const QByteArray& bytes) { testing::WriteFile(path, bytes); }

  // A schema other than the one `init` makes, for the tests of refusals.
  void ReplaceDatabase(const QString& produtos) {
    // Removed first, so that the CREATE TABLE statements below build a new file instead of
    // clashing with the tables CreateCatalogue made.
    QFile::remove(db_);
    // The reference tables keep the 50-character Descricao limit; only Produtos varies with the
    // argument.
    Exec(db_, QStringLiteral("CREATE TABLE Tipos (Codigo VARCHAR(1), Descricao VARCHAR(50));"
                             "CREATE TABLE Linhas (Codigo VARCHAR(4), Descricao VARCHAR(50));"
                             "CREATE TABLE Montadora (Codigo VARCHAR(3), Descricao VARCHAR(50));") +
                  produtos);
  }

 private slots:
  // A new directory for each test, dropping the last one, so fixture files a test deleted or
  // rewrote come back.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    const QString root = dir_->path();
    testing::CopyFixture(QStringLiteral("complete"), root);
    db_ = root + QStringLiteral("/Cromavel.mdb");
    compacted_ = root + QStringLiteral("/CromNew.mdb");
    ini_ = root + QStringLiteral("/cfg/Tevra.ini");
    cromavel_ = root + QStringLiteral("/Cromavel/");
    nuvarel_ = root + QStringLiteral("/Nuvarel/");
    QVERIFY(CreateCatalogue(db_));
  }

  void completeRun() {
    PutOldCatalogue();
    testing::RecordingView view;
    QVERIFY(RunImport(view));

    // Type X has an empty description.
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Tipos")), (QStringList{"1|Poliéster", "2|Acrílica", "X|"}));
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Linhas")), (QStringList{"0012|Linha doze", "C001|Básica"}));
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Montadora")),
             (QStringList{"FIA|Fiat", "VW|Volkswagen", "CIT|Citroën"}));
    // The passes append: Cromavel's seven products, then Nuvarel's five. The 'OLD' product is gone
    // because the first pass emptied Produtos.
    QCOMPARE(Query(db_, kProductColumns), kCromavelProducts + kNuvarelProducts);

    QCOMPARE(view.messages, QStringList{QStringLiteral("info: ") + texts::kSuccess});
    QVERIFY(!QFile::exists(compacted_));
    // The view was disabled at least once during the passes and was no longer busy at the end.
    QVERIFY(view.disabled > 0);
    QVERIFY(!view.busy);
    host::PrivateProfile settings(ini_);
    // Folders are saved as given, trailing separator included, under [Tintas].
    QCOMPARE(settings.GetString(u"Tintas", u"Arquivo Cromavel", QString(), 100), cromavel_);
    QCOMPARE(settings.GetString(u"Tintas", u"Arquivo Nuvarel", QString(), 100), nuvarel_);

    // Titles in order, the rows of each table import counted 1..n; the second pass
    // shows the reference titles without touching those tables.
    const QStringList expected = {
        "titulo: Importando tipos ...",
        "label: Lendo registro",
        "titulo: Importando linhas ...",
        "label: Lendo registro",
        "titulo: Importando montadoras ...",
        "label: Lendo registro",
        "titulo: Importando produtos América do Sul ...",
        "label: Lendo registro",
        "titulo: Importando produtos Importados ...",
        "label: Lendo registro",
        "titulo: Importando produtos Especiais ...",
        "label: Lendo registro",
    };
    // Both passes show the same title and label sequence; they differ only in the row counts added
    // below.
    QStringList firstPass, secondPass;
    for (const QString& e : expected) {
      firstPass << e;
      secondPass << e;
    }
    // Each insert shifts later entries by one. So after the Tipos pair, "rows: 3" goes at 2,
    // Linhas' count at 5 rather than 4, Montadora at 8, America at 11 and Importa at 14.
    // Especial's count comes last.
    firstPass.insert(2, "rows: 3");
    firstPass.insert(5, "rows: 2");
    firstPass.insert(8, "rows: 3");
    firstPass.insert(11, "rows: 5");
    firstPass.insert(14, "rows: 1");
    firstPass << "rows: 1";
    // The second pass only counts products: Nuvarel's four America lines after the America label
    // (index 8) and one Especial line at the end.
    secondPass.insert(8, "rows: 4");
    secondPass << "rows: 1"
               << "mensagem hidden"
               << "label: Compactando a base de dados ..."
               << "mensagem hidden"
               << "label: Importação finalizada com sucesso !"
               << "info: Importação finalizada com sucesso !";
    QCOMPARE(view.events, firstPass + secondPass);
    // Each pass probes its six (first) or five (second) export files and the database,
    // and the second pass probes "v_preco.txt" once per product file.
    QCOMPARE(view.processed, 7 + 6 + 3);
  }

  // Four missing files in the first folder, two in the second. Tipos.txt is absent from the second
  // pass's probes, so its case is Cromavel only.
  void missingExportFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("inFirstFolder");
    QTest::newRow("Cromavel America.txt") << "America.txt" << true;
    QTest::newRow("Cromavel Linhas.txt") << "Linhas.txt" << true;
    QTest::newRow("Cromavel Tipos.txt") << "Tipos.txt" << true;
    QTest::newRow("Cromavel Especial.txt") << "Especial.txt" << true;
    QTest::newRow("Nuvarel Montador.txt") << "Montador.txt" << false;
    QTest::newRow("Nuvarel Especial.txt") << "Especial.txt" << false;
  }
  void missingExportFile() {
    QFETCH(QString, file);
    QFETCH(bool, inFirstFolder);
    PutOldCatalogue();
    // Exactly one export file is deleted, from the folder this row names.
    QVERIFY(QFile::remove((inFirstFolder ? cromavel_ : nuvarel_) + file));
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    const QString missing = QStringLiteral("error: ") + texts::kExportsMissing;
    if (inFirstFolder) {
      // The first pass stops before touching anything; the second still appends its
      // products, saves the settings, compacts and reports success.
      QCOMPARE(view.messages, (QStringList{missing, QStringLiteral("info: ") + texts::kSuccess}));
      QCOMPARE(Catalogue(), kOldCatalogue);
      // mid(1) skips the 'OLD' product, which stays first by rowid because the stopped first pass
      // never emptied Produtos.
      QCOMPARE(Query(db_, kProductColumns).mid(1), kNuvarelProducts);
      QVERIFY(QFile::exists(ini_));
    } else {
      QCOMPARE(view.messages, QStringList{missing});
      // The 'OLD' row is missing because the first pass emptied Produtos before adding its own.
      QCOMPARE(Query(db_, kProductColumns), kCromavelProducts);
      QVERIFY(!QFile::exists(ini_));  // nothing saved after a stopped last pass
    }
    QVERIFY(!view.busy);
  }

  // Without the trailing separator the library finds no export files in either folder. Both passes
  // report them missing, neither disables the view, and nothing is saved.
  void folderWithoutSeparator() {
    PutOldCatalogue();
    cromavel_.chop(1);
    nuvarel_.chop(1);
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    const QString missing = QStringLiteral("error: ") + texts::kExportsMissing;
    QCOMPARE(view.messages, (QStringList{missing, missing}));
    QCOMPARE(view.disabled, 0);
    QCOMPARE(Catalogue(), kOldCatalogue);
    QVERIFY(!QFile::exists(ini_));
  }

  // Each pass reports the missing database in turn, and neither creates the file.
  void missingDatabase() {
    QVERIFY(QFile::remove(db_));
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    const QString message = QStringLiteral("error: Banco de dados - Cromavel.mdb - não foi encontrado.");
    QCOMPARE(view.messages, (QStringList{message, message}));
    QCOMPARE(view.disabled, 0);
    QVERIFY(!QFile::exists(db_));
    QVERIFY(!QFile::exists(ini_));
  }

  // A non-database file padded with zero bytes, and an empty file. The empty file opens as a
  // database but lacks the Tipos table.
  void unusableDatabase_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a database") << QByteArray("Standard Jet DB").leftJustified(4096, '\0')
                                    << "não é um banco de dados";
    QTest::newRow("empty database file") << QByteArray() << "a tabela Tipos não existe";
  }
  void unusableDatabase() {
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QFile::remove(db_);
    Write(db_, content);
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    QCOMPARE(view.messages.size(), 2);
    for (const QString& m : view.messages) {
      QVERIFY2(m.startsWith(QStringLiteral("error: Não foi possível usar o banco de dados Cromavel.mdb")) &&
                   m.contains(reason),
               qPrintable(m));
    }
    // The refused file keeps its exact bytes: neither pass nor compaction wrote to it.
    QCOMPARE(testing::ReadFile(db_), content);
    QVERIFY(!QFile::exists(ini_));
  }

  void referenceRowRefused() {
    PutOldCatalogue();
    // The second description is longer than the 50 characters of Tipos.Descricao.
    Write(cromavel_ + "Tipos.txt", "1Um\r\n2" + QByteArray(51, 'd') + "\r\n3Tres\r\n");
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    QCOMPARE(view.messages.size(), 2);
    const QString& error = view.messages[0];
    // The message names the one-based line number and the full path of the file.
    QVERIFY2(error.startsWith(QStringLiteral("error: Erro na linha 2 do arquivo ") + cromavel_ + "Tipos.txt: ") &&
                 error.contains(QStringLiteral("no máximo 50")),
             qPrintable(error));
    QCOMPARE(view.messages[1], QStringLiteral("info: ") + texts::kSuccess);
    // The row before the failure stays; the rest of the pass did not run.
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Tipos")), QStringList{"1|Um"});
    // Linhas keeps its marker row because the pass stopped while still on Tipos.
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Linhas")), QStringList{"L|old"});
    // Produtos was never emptied, so the 'OLD' row is still first and Nuvarel's rows follow it.
    QCOMPARE(Query(db_, kProductColumns).mid(1), kNuvarelProducts);
  }

  void emptyFiles() {
    PutOldCatalogue();
    Write(cromavel_ + "Tipos.txt", {});
    Write(cromavel_ + "America.txt", {});
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QCOMPARE(view.messages, QStringList{QStringLiteral("info: ") + texts::kSuccess});
    // An empty Tipos.txt still replaces the table, leaving no rows.
    QVERIFY(Query(db_, QStringLiteral("SELECT * FROM Tipos")).isEmpty());
    // The "A" file empties Produtos even when it holds no line.
    QCOMPARE(Query(db_, kProductColumns), kCromavelProducts.mid(5) + kNuvarelProducts);
  }

  void productRowRefusedEndsTheFileSilently() {
    // The UNIQUE constraint on Codigo lets a duplicate code make the database refuse a product
    // row.
    ReplaceDatabase(QStringLiteral("CREATE TABLE Produtos (Tipo TEXT, Linha TEXT, Montadora TEXT, Descricao TEXT,"
                                   " Codigo TEXT UNIQUE, Pais TEXT, Ano TEXT, Observacao TEXT, DataUltima DATE,"
                                   " Preco DOUBLE);"));
    // The third line repeats the first code: lines 1 and 2 stay, 3 and 4 are not imported.
    QByteArray america;
    // Each line is 7 + 45 + 8 = 60 characters, short of full width; the fields after the code come
    // out empty.
    for (const char* code : {"X1", "X2", "X1", "X4"}) {
      america += QByteArray("0012FIA") + QByteArray("Item").leftJustified(45) + QByteArray(code).leftJustified(8) +
                 "\r\n";
    }
    Write(cromavel_ + "America.txt", america);
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QCOMPARE(view.messages, QStringList{QStringLiteral("info: ") + texts::kSuccess});
    QCOMPARE(Query(db_, QStringLiteral("SELECT Tipo || Codigo FROM Produtos ORDER BY rowid")),
             (QStringList{"AX1", "AX2", "II0000001", "EE0000001", "AN0000001", "AN0000002", "AN0000003",
                          "AN0000004", "EE0000002"}));
    QVERIFY(view.events.contains(QStringLiteral("rows: 3")));  // the refused row was counted
  }

  void otherSchema() {
    // Fields in another order, an extra field with a default, a text date, a currency
    // price, and a country field too short for "Brasil" (refused, so left unset).
    ReplaceDatabase(QStringLiteral("CREATE TABLE Produtos (Id INTEGER PRIMARY KEY, Preco CURRENCY,"
                                   " DataUltima VARCHAR(10), Pais VARCHAR(3), Ano TEXT, Observacao TEXT,"
                                   " Codigo TEXT, Descricao TEXT, Montadora TEXT, Linha TEXT, Tipo TEXT,"
                                   " Origem TEXT DEFAULT 'conversor');"));
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    // Pais is NULL even for N0000001. The VARCHAR(10) column keeps the date field's text with its
    // padding ("1/2/01    "), where a DATE column gives 2001-02-01. The CURRENCY column gets the
    // same prices.
    QCOMPARE(Query(db_, QStringLiteral("SELECT Codigo, Pais, DataUltima, Preco, Origem FROM Produtos"
                                       " WHERE Codigo IN ('A0000001', 'A0000004', 'N0000001')")),
             (QStringList{"A0000001|NULL|15/03/2001|11.25|conversor", "A0000004|NULL|1/2/01    |6.35|conversor",
                          "N0000001|NULL|NULL|13.5|conversor"}));
  }

  // Without the factor file every price stays as exported: 11.25, 9, 9, 9 and 2.7.
  void withoutFactorFile() {
    QVERIFY(QFile::remove(nuvarel_ + "v_preco.txt"));
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QCOMPARE(Query(db_, QStringLiteral("SELECT Preco FROM Produtos WHERE Codigo LIKE 'N%' OR Codigo = 'E0000002'")),
             (QStringList{"11.25", "9", "9", "9", "2.7"}));
  }

  // A stale copy at the compaction path does not stop the run and is gone afterwards.
  void leftoverCompactionFile() {
    Write(compacted_, "left over from an interrupted run");
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QVERIFY(!QFile::exists(compacted_));
    QCOMPARE(Query(db_, kProductColumns), kCromavelProducts + kNuvarelProducts);
  }

  void sourceFolderSettings() {
    host::PrivateProfile settings(ini_);
    // No settings file: the default folders.
    SourceFolders folders = ReadSourceFolders(settings);
    QCOMPARE(folders.cromavel, QDir::homePath() + "/Cromavel/");
    QCOMPARE(folders.nuvarel, QDir::homePath() + "/Nuvarel/");
    // A stored value of 120 characters reads as its first 99.
    const QString longFolder = "/" + QString(119, u'p');
    // The file keeps all 120 characters; only the read is cut, leaving "/" plus 98 p's.
    QVERIFY(WriteSourceFolders(settings, {longFolder, QStringLiteral("/nuv/")}));
    folders = ReadSourceFolders(settings);
    QCOMPARE(folders.cromavel, longFolder.left(99));
    QCOMPARE(folders.nuvarel, QStringLiteral("/nuv/"));
    // The file is written as Latin-1 under [Tintas], with CR LF line ends.
    QCOMPARE(testing::ReadFile(ini_),
             QByteArray("[Tintas]\r\nArquivo Cromavel=" + longFolder.toLatin1() + "\r\nArquivo Nuvarel=/nuv/\r\n"));
  }

  void compactionFails() {
    // A folder where the copy must go cannot be cleared away.
    QVERIFY(QDir().mkpath(compacted_ + "/inside"));
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    // Both passes succeeded, so the compaction failure is the only message and success is never
    // reported.
    QCOMPARE(view.messages.size(), 1);
    QVERIFY2(view.messages[0].startsWith(QStringLiteral("error: Não foi possível compactar o banco de dados Cromavel.mdb")),
             qPrintable(view.messages[0]));
    // The imported rows are in the untouched database file.
    QCOMPARE(Query(db_, kProductColumns), kCromavelProducts + kNuvarelProducts);
  }
};

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"

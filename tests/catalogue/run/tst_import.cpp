// The import run end to end through the library: both passes over fixture folders of
// real fixed-width lines, checked against the rows in the database and what the view
// was told.
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <thread>

#include "SystemTesting.h"
#include "TestSupport.h"
#include "catalogue/exports/LineReader.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/store/PackagingPrices.h"
#include "catalogue/run/RunLock.h"
#include "catalogue/store/Schema.h"
#include "catalogue/exports/SourceFolders.h"
#include "catalogue/run/Texts.h"
#include "host/core/PrivateProfile.h"

using namespace catalogue;
using testing::Exec;
using testing::Query;

namespace {

const QString kProductColumns =
    QStringLiteral("SELECT Tipo, Linha, Montadora, Descricao, Codigo, Pais, Ano, Observacao, DataUltima, Preco "
                   "FROM Produtos ORDER BY rowid");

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
const QStringList kOldCatalogue = {"T|old", "L|old", "M|old", "A|OLD"};
// The products table as `init` makes it, for catalogues whose other tables differ.
const QString kInitProdutos =
    QStringLiteral("CREATE TABLE Produtos (Tipo VARCHAR(1), Linha VARCHAR(4), Montadora VARCHAR(3),"
                   " Descricao VARCHAR(45), Codigo VARCHAR(8), Pais VARCHAR(7), Ano VARCHAR(4),"
                   " Observacao VARCHAR(34), DataUltima DATE, Preco DOUBLE);");

}  // namespace

class TestImport : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  QString db_;
  QString compacted_;
  QString ini_;
  QString cromavel_;
  QString nuvarel_;

  // The lock is waited for briefly: these runs are alone unless a test holds it.
  bool RunImport(testing::RecordingView& view, int lockWaitMs = 200) {
    view.cromavel = cromavel_;
    view.nuvarel = nuvarel_;
    host::PrivateProfile settings(ini_);
    ImportRun run(view, settings, {db_, compacted_});
    return run.Run(lockWaitMs);
  }

  // What a run that stopped in its first pass leaves: the old catalogue, no settings,
  // no compaction, and no success text anywhere.
  void CheckStoppedRun(const testing::RecordingView& view) {
    QCOMPARE(Catalogue(), kOldCatalogue);
    QCOMPARE(Query(db_, QStringLiteral("SELECT Tipo || Linha FROM Produtos")), QStringList{"AOLD"});
    QVERIFY(!QFile::exists(ini_));
    QVERIFY(!QFile::exists(compacted_));
    QVERIFY(!view.events.contains(QStringLiteral("label: ") + texts::kCompacting));
    for (const QString& e : view.events) QVERIFY2(!e.contains(QStringLiteral("sucesso")), qPrintable(e));
    QVERIFY(!QFile::exists(RunLock::LockPath(db_)));
    QVERIFY(!view.busy);
  }

  void PutOldCatalogue() {
    Exec(db_, QStringLiteral("INSERT INTO Tipos VALUES ('T', 'old'); INSERT INTO Linhas VALUES ('L', 'old');"
                             "INSERT INTO Montadora VALUES ('M', 'old');"
                             "INSERT INTO Produtos (Tipo, Linha) VALUES ('A', 'OLD');"));
  }

  QStringList Catalogue() {
    return Query(db_, QStringLiteral("SELECT Codigo, Descricao FROM Tipos UNION ALL "
                                     "SELECT Codigo, Descricao FROM Linhas UNION ALL "
                                     "SELECT Codigo, Descricao FROM Montadora UNION ALL "
                                     "SELECT Tipo, Linha FROM Produtos WHERE Linha = 'OLD'"));
  }

  void Write(const QString& path, const QByteArray& bytes) { testing::WriteFile(path, bytes); }

  // A schema other than the one `init` makes, for the tests of refusals.
  void ReplaceDatabase(const QString& produtos) {
    QFile::remove(db_);
    Exec(db_, QStringLiteral("CREATE TABLE Tipos (Codigo VARCHAR(1), Descricao VARCHAR(50));"
                             "CREATE TABLE Linhas (Codigo VARCHAR(4), Descricao VARCHAR(50));"
                             "CREATE TABLE Montadora (Codigo VARCHAR(3), Descricao VARCHAR(50));") +
                  produtos);
  }

 private slots:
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

    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Tipos")), (QStringList{"1|Poliéster", "2|Acrílica", "X|"}));
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Linhas")), (QStringList{"0012|Linha doze", "C001|Básica"}));
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Montadora")),
             (QStringList{"FIA|Fiat", "VW|Volkswagen", "CIT|Citroën"}));
    QCOMPARE(Query(db_, kProductColumns), kCromavelProducts + kNuvarelProducts);

    QCOMPARE(view.messages, QStringList{QStringLiteral("info: ") + texts::kSuccess});
    QVERIFY(!QFile::exists(compacted_));
    QVERIFY(view.disabled > 0);
    QVERIFY(!view.busy);
    host::PrivateProfile settings(ini_);
    QCOMPARE(settings.GetString(u"Tintas", u"Arquivo Cromavel", QString(), 100), cromavel_);
    QCOMPARE(settings.GetString(u"Tintas", u"Arquivo Nuvarel", QString(), 100), nuvarel_);

    // Titles in order, the rows of each table import counted 1..n; the second folder
    // gives products only, its line factors read first under the first products' title.
    const QStringList firstPass = {
        "titulo: Importando tipos ...",
        "label: Lendo registro",
        "rows: 3",
        "titulo: Importando linhas ...",
        "label: Lendo registro",
        "rows: 2",
        "titulo: Importando montadoras ...",
        "label: Lendo registro",
        "rows: 3",
        "titulo: Importando produtos América do Sul ...",
        "label: Lendo registro",
        "rows: 5",
        "titulo: Importando produtos Importados ...",
        "label: Lendo registro",
        "rows: 1",
        "titulo: Importando produtos Especiais ...",
        "label: Lendo registro",
        "rows: 1",
    };
    const QStringList secondPass = {
        "titulo: Importando produtos América do Sul ...",
        "label: Lendo registro",
        "titulo: Importando produtos América do Sul ...",
        "label: Lendo registro",
        "rows: 4",
        "titulo: Importando produtos Importados ...",
        "label: Lendo registro",
        "titulo: Importando produtos Especiais ...",
        "label: Lendo registro",
        "rows: 1",
        "mensagem hidden",
        "label: Compactando a base de dados ...",
        "mensagem hidden",
        "label: Importação finalizada com sucesso !",
        "info: Importação finalizada com sucesso !",
    };
    QCOMPARE(view.events, firstPass + secondPass);
    // The run looks at the catalogue once; the exports are read without a pause.
    QCOMPARE(view.processed, 1);
    // What it built was shown before the swap, judged against the catalogue it replaced.
    QVERIFY(view.judged);
    QCOMPARE(view.judged->changes.newRows, qint64(kCromavelProducts.size() + kNuvarelProducts.size()));
  }

  void foldersTypedWithoutFinalSeparator() {
    // Typed or pasted without the separator at the end: the files are found all the same,
    // and the settings keep the folders as they were typed.
    cromavel_.chop(1);
    nuvarel_.chop(1);
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QCOMPARE(view.messages, QStringList{QStringLiteral("info: ") + texts::kSuccess});
    QCOMPARE(Query(db_, kProductColumns), kCromavelProducts + kNuvarelProducts);
    host::PrivateProfile settings(ini_);
    QCOMPARE(settings.GetString(u"Tintas", u"Arquivo Cromavel", QString(), 100), cromavel_);
    QCOMPARE(settings.GetString(u"Tintas", u"Arquivo Nuvarel", QString(), 100), nuvarel_);
  }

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
    QVERIFY(QFile::remove((inFirstFolder ? cromavel_ : nuvarel_) + file));
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    // Both folders are read into the work file, which is thrown away: the catalogue stays
    // as it was whichever folder lacks the file, and the message names the folder and the file.
    QCOMPARE(view.messages, QStringList{QStringLiteral("error: ") + texts::kExportsMissing +
                                        QStringLiteral("\n\nPasta da %1: %2\nFaltam: %3")
                                            .arg(inFirstFolder ? QStringLiteral("Cromavel") : QStringLiteral("Nuvarel"),
                                                 inFirstFolder ? cromavel_ : nuvarel_, file)});
    CheckStoppedRun(view);
    QCOMPARE(view.processed, 1);  // the look at the catalogue
    QVERIFY(view.judged && view.judged->CannotImport());
  }

  void missingDatabase() {
    QVERIFY(QFile::remove(db_));
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    QCOMPARE(view.messages, QStringList{QStringLiteral("error: Banco de dados - Cromavel.mdb - não foi encontrado.")});
    QCOMPARE(view.disabled, 0);
    QVERIFY(!QFile::exists(db_));
    QVERIFY(!QFile::exists(ini_));
  }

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
    QCOMPARE(view.messages.size(), 1);
    for (const QString& m : view.messages) {
      QVERIFY2(m.startsWith(QStringLiteral("error: Não foi possível usar o banco de dados Cromavel.mdb")) &&
                   m.contains(reason),
               qPrintable(m));
    }
    QCOMPARE(testing::ReadFile(db_), content);
    QVERIFY(!QFile::exists(ini_));
  }

  void referenceRowRefused() {
    // A catalogue that declares 50 characters for Tipos.Descricao: the import enforces it.
    ReplaceDatabase(kInitProdutos);
    PutOldCatalogue();
    Write(cromavel_ + "Tipos.txt", "1Um\r\n2" + QByteArray(51, 'd') + "\r\n3Tres\r\n");
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    QCOMPARE(view.messages.size(), 1);
    const QString& error = view.messages[0];
    QVERIFY2(error.startsWith(QStringLiteral("error: Erro na linha 2 do arquivo ") + cromavel_ + "Tipos.txt: ") &&
                 error.contains(QStringLiteral("no máximo 50")),
             qPrintable(error));
    QVERIFY2(error.endsWith(QStringLiteral("\n\nO catálogo não foi alterado.")), qPrintable(error));
    // The run stopped and the catalogue is as it was: half an export is not a catalogue.
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Tipos")), QStringList{"T|old"});
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Linhas")), QStringList{"L|old"});
    QCOMPARE(Query(db_, QStringLiteral("SELECT Tipo || Linha FROM Produtos")), QStringList{"AOLD"});
    QVERIFY(!QFile::exists(ini_));
  }

  void refusedValueIsQuotedShort() {
    ReplaceDatabase(kInitProdutos);
    // A long description that starts with a terminal escape sequence.
    Write(cromavel_ + "Linhas.txt", "0012\x1b[2J\x07" + QByteArray(2000, 'd') + "\r\n");
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    QCOMPARE(view.messages.size(), 1);
    const QString& error = view.messages[0];
    QVERIFY2(error.contains(QStringLiteral("o valor \"\\x1B[2J\\x07") + QString(55, u'd') + QChar(0x2026) +
                            QStringLiteral("\" tem 2005 caracteres")),
             qPrintable(error));
    QVERIFY(!error.contains(QChar(0x1b)));
    QVERIFY(error.size() < 300);
  }

  void longReferenceDescriptions() {
    // The catalogue that `init` makes sets no size for the reference descriptions.
    // Among lines of the usual length, or the file would not be an export of product lines.
    const QByteArray description = "Linha " + QByteArray(300, 'x');
    Write(cromavel_ + "Linhas.txt", "0011Linha um\r\n0012" + description + "\r\n0013Linha tres\r\n");
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Linhas")),
             QStringList({"0011|Linha um", "0012|" + QString::fromLatin1(description), "0013|Linha tres"}));
  }

  void emptyFiles() {
    PutOldCatalogue();
    Write(cromavel_ + "Tipos.txt", {});
    Write(cromavel_ + "America.txt", {});
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QCOMPARE(view.messages, QStringList{QStringLiteral("info: ") + texts::kSuccess});
    QVERIFY(Query(db_, QStringLiteral("SELECT * FROM Tipos")).isEmpty());
    // The "A" file empties Produtos even when it holds no line.
    QCOMPARE(Query(db_, kProductColumns), kCromavelProducts.mid(5) + kNuvarelProducts);
  }

  void productRowRefusedEndsThePass_data() {
    QTest::addColumn<QString>("produtos");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    const QString columns = QStringLiteral("Tipo TEXT, Linha TEXT, Montadora TEXT, Descricao TEXT, Observacao TEXT,"
                                           " DataUltima DATE, Ano TEXT, ");
    QTest::newRow("repeated code")
        << columns + "Codigo TEXT UNIQUE, Pais TEXT, Preco DOUBLE" << "America.txt" << 3
        << "repete um valor que a tabela não aceita repetido (UNIQUE constraint failed: Produtos.Codigo)";
    QTest::newRow("price over a limit")
        << columns + "Codigo TEXT, Pais TEXT, Preco DOUBLE CONSTRAINT preco_limite CHECK (Preco < 50)"
        << "Importa.txt" << 1 << "(CHECK constraint failed: preco_limite)";
    QTest::newRow("type E rows without a country")
        << columns + "Codigo TEXT, Pais TEXT NOT NULL, Preco DOUBLE" << "Especial.txt" << 1
        << "deixa vazio um campo que a tabela exige (NOT NULL constraint failed: Produtos.Pais)";
  }
  void productRowRefusedEndsThePass() {
    QFETCH(QString, produtos);
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(QString, reason);
    ReplaceDatabase(QStringLiteral("CREATE TABLE Produtos (%1);").arg(produtos));
    QByteArray america;
    for (const char* code : {"X1", "X2", "X1", "X4"}) {
      // Of the export's full width, without a price.
      america += (QByteArray("0012FIA") + QByteArray("Item").leftJustified(45) + QByteArray(code).leftJustified(8) +
                  "Brasil").leftJustified(453) + "\r\n";
    }
    Write(cromavel_ + "America.txt", america);
    const QByteArray before = testing::ReadFile(db_);
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    QCOMPARE(view.messages.size(), 1);
    const QString expected = QStringLiteral("error: Erro na linha %1 do arquivo %2: o registro foi recusado")
                                 .arg(line)
                                 .arg(cromavel_ + file);
    QVERIFY2(view.messages[0].startsWith(expected) &&
                 view.messages[0].endsWith(reason + QStringLiteral(".\n\nO catálogo não foi alterado.")),
             qPrintable(view.messages[0]));
    // The pass stopped there, and the catalogue is as it was.
    QCOMPARE(testing::ReadFile(db_), before);
    QVERIFY(!QFile::exists(ini_));
    QVERIFY(!view.events.contains(QStringLiteral("label: ") + texts::kCompacting));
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
    // The refused countries are counted and reported after the success message.
    QCOMPARE(view.messages, (QStringList{QStringLiteral("info: ") + texts::kSuccess,
                                         QStringLiteral("info: ") + texts::RefusedValues(5, QStringLiteral("Pais (5)"))}));
    QCOMPARE(Query(db_, QStringLiteral("SELECT Codigo, Pais, DataUltima, Preco, Origem FROM Produtos"
                                       " WHERE Codigo IN ('A0000001', 'A0000004', 'N0000001')")),
             (QStringList{"A0000001|NULL|15/03/2001|11.25|conversor", "A0000004|NULL|1/2/01    |6.35|conversor",
                          "N0000001|NULL|NULL|13.5|conversor"}));
  }

  void withoutFactorFile() {
    QVERIFY(QFile::remove(nuvarel_ + "v_preco.txt"));
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QCOMPARE(Query(db_, QStringLiteral("SELECT Preco FROM Produtos WHERE Codigo LIKE 'N%' OR Codigo = 'E0000002'")),
             (QStringList{"11.25", "9", "9", "9", "2.7"}));
  }

  void leftoverCompactionFile() {
    Write(compacted_, "left over from an interrupted run");
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QVERIFY(!QFile::exists(compacted_));
    QCOMPARE(Query(db_, kProductColumns), kCromavelProducts + kNuvarelProducts);
  }

  void sourceFolderSettings() {
    host::PrivateProfile settings(ini_);
    // No settings file: the default folders ("C:\Cromavel\" on Windows, in the home
    // folder elsewhere).
    SourceFolders folders = ReadSourceFolders(settings);
    const QString root = QDir::separator() == u'\\' ? QStringLiteral("C:\\") : QDir::homePath() + u'/';
    QCOMPARE(folders.cromavel, QDir::toNativeSeparators(root + "Cromavel/"));
    QCOMPARE(folders.nuvarel, QDir::toNativeSeparators(root + "Nuvarel/"));
    // A stored value of 120 characters reads as its first 99.
    const QString longFolder = "/" + QString(119, u'p');
    QVERIFY(WriteSourceFolders(settings, {longFolder, QStringLiteral("/nuv/")}));
    folders = ReadSourceFolders(settings);
    QCOMPARE(folders.cromavel, longFolder.left(99));
    QCOMPARE(folders.nuvarel, QStringLiteral("/nuv/"));
    QCOMPARE(testing::ReadFile(ini_),
             QByteArray("[Tintas]\r\nArquivo Cromavel=" + longFolder.toLatin1() + "\r\nArquivo Nuvarel=/nuv/\r\n"));
  }

  // A run that completes but cannot save its folders says so after its success, and
  // leaves the settings file as it was: an unreadable file would otherwise be rewritten
  // from nothing (losing the other programs' sections), and a folder outside code page
  // 1252 saved as "?" (a folder that does not exist).
  void foldersNotSaved_data() {
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("nuvarelFolder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("settings that cannot be read")
        << true << "Nuvarel" << "Tevra.ini existe mas não pôde ser lido";
    QTest::newRow("a folder outside the code page")
        << false << "Nuvarel Краска" << "tem o caractere \"К\", que Tevra.ini não pode guardar";
  }
  void foldersNotSaved() {
    QFETCH(bool, unreadable);
    QFETCH(QString, nuvarelFolder);
    QFETCH(QString, reason);
    const QByteArray settings("[Outro programa]\r\nChave=valor\r\n[Tintas]\r\nArquivo Cromavel=/velha/\r\n");
    Write(ini_, settings);
    if (nuvarelFolder != QStringLiteral("Nuvarel")) {
      QVERIFY(QDir().rename(nuvarel_, dir_->filePath(nuvarelFolder)));
      nuvarel_ = dir_->filePath(nuvarelFolder) + u'/';
    }
    testing::RecordingView view;
    {
      std::optional<testing::UnreadableFile> hidden;
      if (unreadable) {
        hidden.emplace(ini_);
        if (!hidden->Holds()) QSKIP("this system lets the test read a file whatever its mode");
      }
      QVERIFY(RunImport(view));
    }
    QCOMPARE(view.messages.size(), 2);
    QCOMPARE(view.messages[0], QStringLiteral("info: ") + texts::kSuccess);
    const QString notSaved = QStringLiteral("error: As pastas de importação não foram gravadas em %1: ").arg(QDir::toNativeSeparators(ini_));
    QVERIFY2(view.messages[1].startsWith(notSaved) && view.messages[1].contains(reason) &&
                 view.messages[1].endsWith(QStringLiteral("Continuam valendo as gravadas antes.")),
             qPrintable(view.messages[1]));
    QCOMPARE(testing::ReadFile(ini_), settings);
    // The import itself is complete.
    QCOMPARE(Query(db_, kProductColumns), kCromavelProducts + kNuvarelProducts);
    QVERIFY(!QFile::exists(compacted_));
  }

  void rowsOfTheFileEstimatedFromItsSize() {
    // 3,000 lines of the same length: the estimate at the first row and every 1,024
    // rows after it is the file's count within 2 % (a line's break may still be unread),
    // for a view that shows the counter as a share of the file.
    testing::EstimateView view;
    Write(cromavel_ + "Importa.txt", testing::EstimateView::LongProductFile(3000));
    QVERIFY(RunImport(view));
    view.VerifyThreeThousand();
  }

  // A line past the reader's limit is refused like a row the catalogue refuses: the pass
  // stops at it with its file and line, and nothing of it is imported cut short.
  void overlongLineRefused_data() {
    QTest::addColumn<bool>("firstFolder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("line");
    const QByteArray overlong(LineReader::kMaxLineBytes + 1 - 7, 'z');
    const QByteArray product = QByteArray("0012FIA") + QByteArray("Curta").leftJustified(45) + "A0000001Brasil\r\n";
    QTest::newRow("reference line") << true << "Tipos.txt" << QByteArray("1Um\r\n2" + overlong + "zzzzzz\r\n3Tres\r\n")
                                    << 2;
    QTest::newRow("product line") << true << "America.txt" << QByteArray(product + "0012FIA" + overlong + "\r\n" + product)
                                  << 2;
    QTest::newRow("last product line, no break") << true << "Importa.txt" << QByteArray(product + "0012FIA" + overlong)
                                                 << 2;
    QTest::newRow("line factor") << false << "v_preco.txt"
                                 << QByteArray(" 0012                1.2  \r\n" + overlong + "1234567") << 2;
    QTest::newRow("special product line") << false << "Especial.txt" << QByteArray("0012FIA" + overlong) << 1;
  }
  void overlongLineRefused() {
    QFETCH(bool, firstFolder);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(int, line);
    PutOldCatalogue();
    const QString path = (firstFolder ? cromavel_ : nuvarel_) + file;
    Write(path, content);
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    QCOMPARE(view.messages,
             QStringList{QStringLiteral("error: Erro na linha %1 do arquivo %2: a linha tem 1.048.577 bytes, mais que "
                                        "o limite de 1.048.576 bytes por linha, e não foi lida.\n\n"
                                        "O catálogo não foi alterado.")
                             .arg(line)
                             .arg(path)});
    QCOMPARE(Query(db_, QStringLiteral("SELECT count(*) FROM Tipos WHERE Descricao LIKE 'z%'")), QStringList{"0"});
    QCOMPARE(Query(db_, QStringLiteral("SELECT count(*) FROM Produtos WHERE Descricao LIKE 'z%'")), QStringList{"0"});
    QVERIFY(!QFile::exists(ini_));
    QVERIFY(!view.events.contains(QStringLiteral("label: ") + texts::kCompacting));
    for (const QString& e : view.events) QVERIFY2(!e.contains(QStringLiteral("sucesso")), qPrintable(e));
  }

  void workFileCannotBeMade() {
    // A folder where the new catalogue must be built cannot be cleared away.
    PutOldCatalogue();
    const QByteArray before = testing::ReadFile(db_);
    QVERIFY(QDir().mkpath(compacted_ + "/inside"));
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    QCOMPARE(view.messages.size(), 1);
    QVERIFY2(view.messages[0].startsWith(QStringLiteral("error: Não foi possível usar o banco de dados Cromavel.mdb: "
                                                        "não foi possível criar ")),
             qPrintable(view.messages[0]));
    QCOMPARE(testing::ReadFile(db_), before);
    QVERIFY(QFileInfo(compacted_).isDir());
  }

  void probeTakesRegularFilesOnly_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("device") << "device";
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO") << "fifo";
  }
  void probeTakesRegularFilesOnly() {
    QFETCH(QString, kind);
    PutOldCatalogue();
    const QString america = cromavel_ + "America.txt";
    QVERIFY(QFile::remove(america));
    // A FIFO would hold a reader that opens it until a writer comes; a device may never end.
    if (kind == "folder") {
      QVERIFY(QDir().mkdir(america));
    } else if (!testing::MakeSpecialFile(america, kind)) {
      QSKIP("this system has no such file");
    }
    testing::RecordingView view;
    QVERIFY(!RunImport(view));
    QCOMPARE(view.messages, QStringList{QStringLiteral("error: ") + texts::kExportsMissing +
                                        QStringLiteral("\n\nPasta da Cromavel: ") + cromavel_ +
                                        QStringLiteral("\nFaltam: America.txt")});
    CheckStoppedRun(view);
  }

  void runWaitsForTheLockThenStops() {
    PutOldCatalogue();
    RunLock other(db_);
    QVERIFY(other.Acquire(0));
    testing::RecordingView view;
    QElapsedTimer waited;
    waited.start();
    QVERIFY(!RunImport(view, 300));
    QVERIFY(waited.elapsed() >= 250);
    QCOMPARE(view.messages.size(), 1);
    QVERIFY2(view.messages[0].startsWith(QStringLiteral("error: O banco de dados Cromavel.mdb está em uso")),
             qPrintable(view.messages[0]));
    QCOMPARE(Catalogue(), kOldCatalogue);
    QVERIFY(!QFile::exists(ini_));
    QCOMPARE(view.disabled, 0);
    // Once the holder is done, the next run goes ahead.
    other.Release();
    testing::RecordingView next;
    QVERIFY(RunImport(next));
    QCOMPARE(Query(db_, kProductColumns), kCromavelProducts + kNuvarelProducts);
  }

  void lockFileThatNamesNobody() {
    // A holder killed between creating the lock file and writing its process id leaves
    // it empty: taken over once it is older than a holder needs to write its id, and
    // respected while it is fresh.
    const QString lockPath = RunLock::LockPath(db_);
    testing::WriteFile(lockPath, QByteArray());
    RunLock fresh(db_);
    QVERIFY(!fresh.Acquire(0));
    QFile lockFile(lockPath);
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    lockFile.close();
    RunLock late(db_);
    QString error;
    QVERIFY2(late.Acquire(0, &error), qPrintable(error));
  }

  void priceSaveDuringTheRunIsRefused() {
    // A save while the run compacts would be lost when the compacted copy replaces the
    // file: it must wait for the run or be refused, never be reported as saved.
    struct SavingView : testing::RecordingView {
      QString database;
      bool saved = true;
      QString error;
      void SetLabel(const QString& text) override {
        RecordingView::SetLabel(text);
        if (text == texts::kCompacting) saved = SavePackagingPrices(database, Currency{777700}, Currency{888800}, &error, 100);
      }
    } view;
    view.database = db_;
    QVERIFY(RunImport(view));
    QVERIFY(!view.saved);
    QVERIFY2(view.error.contains(QStringLiteral("em uso")), qPrintable(view.error));
    QVERIFY(Query(db_, QStringLiteral("SELECT * FROM Embalagem")).isEmpty());
    // After the run the same save goes through.
    QVERIFY(SavePackagingPrices(db_, Currency{777700}, Currency{888800}, nullptr, 100));
    QCOMPARE(Query(db_, QStringLiteral("SELECT Lata, Galao FROM Embalagem")), QStringList{"77.77|88.88"});
  }

  void priceSaveWaitsForTheLock() {
    auto other = std::make_unique<RunLock>(db_);
    QVERIFY(other->Acquire(0));
    std::thread releaser([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      other->Release();
    });
    QString error;
    const bool saved = SavePackagingPrices(db_, Currency{125000}, Currency{400000}, &error, 10000);
    releaser.join();
    QVERIFY2(saved, qPrintable(error));
    QCOMPARE(Query(db_, QStringLiteral("SELECT Lata, Galao FROM Embalagem")), QStringList{"12.5|40"});
    QVERIFY(!QFile::exists(RunLock::LockPath(db_)));
  }

  void compactionKeepsTheFile_data() {
    QTest::addColumn<bool>("link");
    QTest::newRow("plain file") << false;
    QTest::newRow("symbolic link") << true;
  }
  void compactionKeepsTheFile() {
    QFETCH(bool, link);
    QString target = db_;
    if (link) {
      // The catalogue lives in another folder; its name here is a link to it.
      target = dir_->filePath(QStringLiteral("suite/dados/Cromavel.mdb"));
      QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
      QVERIFY(QFile::rename(db_, target));
      if (!testing::MakeSpecialFile(db_, "symlink", QStringLiteral("suite/dados/Cromavel.mdb")))
        QSKIP("this system has no symbolic links for a test");
    }
    // A mode, or attributes, of its own and, where this process may set that up, another
    // owner, as when the suite's own user keeps the catalogue.
    const QString traits = testing::SetFileTraits(target);
    if (link) {
      // A run that names the catalogue by its own path holds it against the link too.
      RunLock byOwnName(target);
      QVERIFY(byOwnName.Acquire(0));
      testing::RecordingView locked;
      QVERIFY(!RunImport(locked, 100));
      QVERIFY(locked.messages.value(0).contains(QStringLiteral("em uso")));
    }
    testing::RecordingView view;
    QVERIFY(RunImport(view));
    QCOMPARE(QFileInfo(db_).isSymLink(), link);
    QCOMPARE(Query(target, kProductColumns), kCromavelProducts + kNuvarelProducts);
    QCOMPARE(testing::FileTraits(target), traits);
    QVERIFY(!QFile::exists(compacted_));
    QVERIFY(!QFile::exists(QFileInfo(target).absolutePath() + QStringLiteral("/CromNew.mdb")));
  }

  void readOnlyCatalogueNeverReportsSuccess_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("read-only folder") << true;
    QTest::newRow("read-only file") << false;
  }
  void readOnlyCatalogueNeverReportsSuccess() {
    QFETCH(bool, folder);
    PutOldCatalogue();
    // The catalogue alone in its folder, so that the exports stay readable.
    const QString home = dir_->filePath(QStringLiteral("catalogo"));
    QVERIFY(QDir().mkdir(home));
    QVERIFY(QFile::rename(db_, home + QStringLiteral("/Cromavel.mdb")));
    db_ = home + QStringLiteral("/Cromavel.mdb");
    compacted_ = home + QStringLiteral("/CromNew.mdb");
    const QString path = folder ? home : db_;
    if (!testing::MakeReadOnly(path, true)) QSKIP("permissions do not stop this process here");
    testing::RecordingView view;
    const bool ok = RunImport(view);
    testing::MakeReadOnly(path, false);
    QVERIFY(!ok);
    QCOMPARE(view.messages.size(), 1);
    QVERIFY(view.messages[0].startsWith(QStringLiteral("error: ")));
    QVERIFY2(!view.messages[0].contains(QStringLiteral("estão gravados")), qPrintable(view.messages[0]));
    CheckStoppedRun(view);
  }
};

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"

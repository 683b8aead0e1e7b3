// Report files: the pt-BR CSV's cells (quoted where a spreadsheet would cut them, guarded
// where it could take them for a formula), and the writing of a report that never costs
// the user another file (the catalogue, its copies, its lock, or any file that this
// program did not write as a report of the same kind). The cells of the workbooks are
// read back by another program's reader in tests/cli/read_reports.py.
#include <QtTest>

#include "SystemTesting.h"
#include "TestSupport.h"
#include "catalogue/reporting/Csv.h"
#include "catalogue/reporting/ReportFile.h"
#include "catalogue/reporting/XlsxWorkbook.h"

using catalogue::CsvWriter;

namespace {

const QStringList kHeader = {QStringLiteral("arquivo"), QStringLiteral("linha")};
const QByteArray kOurCsv = QByteArray("\xEF\xBB\xBF") + "arquivo;linha\r\nAmerica.txt;3\r\n";
// The same report as earlier versions wrote it, with commas.
const QByteArray kOurCommaCsv = QByteArray("\xEF\xBB\xBF") + "arquivo,linha\r\nAmerica.txt,3\r\n";

// The start of a PDF whose document information names `creator`, as Qt's PDF writer
// puts it (UTF-16 with its byte-order mark).
QByteArray PdfBy(const QString& creator) {
  QByteArray utf16("\xFE\xFF");
  for (const QChar c : creator) utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xFF);
  return "%PDF-1.4\n%\xE2\xE3\n1 0 obj\n<<\n/Title (x)\n/Creator (" + utf16 + ")\n>>\nendobj\n";
}

}  // namespace

class TestReportFile : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  QString Path(const QString& name) const { return dir_->filePath(name); }

  // The names in the test's folder, the report's own temporary files included.
  QStringList Names() const { return QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

 private slots:
  void init() { dir_ = std::make_unique<QTemporaryDir>(); }

  void csvCells_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cell");
    QTest::newRow("plain") << "Cromavel/America.txt"
                           << "Cromavel/America.txt";
    QTest::newRow("decimal comma") << "12,50"
                                   << "12,50";
    QTest::newRow("semicolon") << "Branco; perolado"
                               << "\"Branco; perolado\"";
    QTest::newRow("quote") << "\"31/02\" não"
                           << "\"\"\"31/02\"\" não\"";
    QTest::newRow("semicolon and quotes") << "Azul \"céu\"; 1 L"
                                          << "\"Azul \"\"céu\"\"; 1 L\"";
    QTest::newRow("line break") << "linha 1\nlinha 2"
                                << "\"linha 1\nlinha 2\"";
    QTest::newRow("spaces at the ends") << " 20.00 "
                                        << "\" 20.00 \"";
    QTest::newRow("negative number") << "-10,0"
                                     << "-10,0";
    QTest::newRow("negative whole number") << "-3"
                                           << "-3";
    QTest::newRow("signed number with a point") << "+2.5"
                                                << "+2.5";
    QTest::newRow("formula") << "=HYPERLINK(1)"
                             << "'=HYPERLINK(1)";
    QTest::newRow("formula with semicolon") << "@SUM(1;2)"
                                            << "\"'@SUM(1;2)\"";
    // A digit after the sign does not make a number of the rest.
    QTest::newRow("minus, digit, then a command") << "-1+cmd|' /C calc'!A0"
                                                  << "'-1+cmd|' /C calc'!A0";
    QTest::newRow("plus, digit, then a link") << "+1+HYPERLINK(\"http://x\";\"ver\")"
                                              << "\"'+1+HYPERLINK(\"\"http://x\"\";\"\"ver\"\")\"";
    QTest::newRow("minus and a comma") << "-,5"
                                       << "'-,5";
    QTest::newRow("number then text") << "-12,5x"
                                      << "'-12,5x";
    QTest::newRow("two separators") << "+1.2.3"
                                    << "'+1.2.3";
    QTest::newRow("sign alone") << "-"
                                << "'-";
    QTest::newRow("tab first") << "\t=1+1"
                               << "'\t=1+1";
    QTest::newRow("carriage return first") << "\r=1+1"
                                           << "\"'\r=1+1\"";
  }
  void csvCells() {
    QFETCH(QString, value);
    QFETCH(QString, cell);
    QCOMPARE(CsvWriter::Cell(value), cell);
  }

  // Names of the catalogue's own files are refused whether or not such a file exists;
  // an existing file is replaced only by a report of its kind.
  void targets_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("existing");  // null: no such file
    QTest::addColumn<bool>("pdf");             // else a CSV with kHeader
    QTest::addColumn<QString>("refusal");      // a part of the message; empty: accepted
    const QByteArray none;
    const QByteArray sqlite("SQLite format 3\0", 16);
    const QString catalogue = QStringLiteral("é nome de um banco de dados do catálogo e não pode receber um relatório");
    QTest::newRow("the catalogue") << "Cromavel.mdb" << sqlite << false << "Cromavel.mdb " + catalogue;
    QTest::newRow("the catalogue, other case") << "CROMAVEL.MDB" << sqlite << true << catalogue;
    QTest::newRow("no catalogue yet") << "Cromavel.mdb" << none << false << catalogue;
    QTest::newRow("the compacted copy") << "CromNew.mdb" << none << true << catalogue;
    QTest::newRow("the engine's journal") << "Cromavel.mdb-journal" << QByteArray("x") << false << catalogue;
    QTest::newRow("the copy before an import") << "Cromavel.bak" << sqlite << false
                                               << "Cromavel.bak é nome de uma cópia do catálogo";
    QTest::newRow("the copy being made") << "Cromavel.bak.tmp" << none << false << "uma cópia do catálogo";
    QTest::newRow("the lock") << "Cromavel.mdb.lock" << QByteArray("123\n") << true << "é nome de um arquivo de trava";
    QTest::newRow("any lock") << "outro.lock" << none << false << "um arquivo de trava";
    QTest::newRow("the run's mark") << "Cromavel.mdb.importando" << none << false
                                    << "a marca de uma importação em andamento";
    QTest::newRow("a text that is no report") << "notas.csv" << QByteArray("minhas notas\r\n") << false
                                              << "notas.csv já existe e não é um relatório CSV do programa com as "
                                                 "mesmas colunas; ele não foi substituído";
    QTest::newRow("a CSV with other columns") << "outro.csv"
                                              << QByteArray("\xEF\xBB\xBF" "situacao;tipo\r\n") << false
                                              << "não é um relatório CSV do programa";
    QTest::newRow("a CSV for a PDF") << "a.pdf" << kOurCsv << true
                                     << "a.pdf já existe e não é um relatório PDF deste programa";
    QTest::newRow("a PDF for a CSV") << "a.csv" << PdfBy("Tevra - Cromavel") << false << "não é um relatório CSV";
    // A shop's invoice, say: a PDF that another program made.
    QTest::newRow("another program's PDF") << "fatura.pdf" << PdfBy("Emissor de NF-e") << true
                                           << "fatura.pdf já existe e não é um relatório PDF deste programa; ele "
                                              "não foi substituído";
    QTest::newRow("a PDF without document information") << "fatura.pdf" << QByteArray("%PDF-1.4\n%...") << true
                                                        << "não é um relatório PDF deste programa";
    QTest::newRow("new file") << "ocorrencias.csv" << none << false << "";
    QTest::newRow("an earlier report") << "ocorrencias.csv" << kOurCsv << false << "";
    QTest::newRow("an earlier report with commas") << "ocorrencias.csv" << kOurCommaCsv << false << "";
    QTest::newRow("an earlier PDF") << "Alteracoes.pdf" << PdfBy("Tevra - Cromavel") << true << "";
    QTest::newRow("an empty file") << "vazio.csv" << QByteArray("") << false << "";
    QTest::newRow("a name that only contains .mdb") << "x.mdb.csv" << none << false << "";
  }
  void targets() {
    QFETCH(QString, name);
    QFETCH(QByteArray, existing);
    QFETCH(bool, pdf);
    QFETCH(QString, refusal);
    const QString path = Path(name);
    if (!existing.isNull()) testing::WriteFile(path, existing);
    const QStringList before = Names();

    QString error;
    bool written = false;
    if (pdf) {
      catalogue::ReportFile file(path, catalogue::PdfReportKind());
      written = file.Open(&error) && file.Device().write("%PDF-1.4 novo") > 0 && file.Commit(&error);
    } else {
      CsvWriter csv;
      if (csv.Open(path, kHeader, &error)) {
        csv.AddRow({QStringLiteral("Importa.txt"), QStringLiteral("7")});
        written = csv.Close(&error);
      }
    }
    if (refusal.isEmpty()) {
      QVERIFY2(written, qPrintable(error));
      QVERIFY(testing::ReadFile(path).startsWith(pdf ? QByteArray("%PDF-1.4 novo") : QByteArray("\xEF\xBB\xBF" "arquivo")));
      QVERIFY(testing::ReadFile(path).contains(pdf ? "novo" : "Importa.txt;7"));
    } else {
      QVERIFY(!written);
      QVERIFY2(error.contains(refusal), qPrintable(error));
      QCOMPARE(QFileInfo::exists(path), !existing.isNull());
      if (!existing.isNull()) QCOMPARE(testing::ReadFile(path), existing);
    }
    // Nothing is left beside the target: no temporary file, no half report.
    QStringList after = Names();
    if (!before.contains(name) && refusal.isEmpty()) after.removeOne(name);
    QCOMPARE(after, before);
  }

  // A link is judged by the file it leads to, which is where the report would go.
  void linkToTheCatalogue() {
    const QByteArray sqlite("SQLite format 3\0", 16);
    testing::WriteFile(Path("Cromavel.mdb"), sqlite);
    // (A Windows "link" is a shortcut file, which nothing writes through.)
    if (!testing::MakeSpecialFile(Path("relatorio.csv"), QStringLiteral("symlink"), Path("Cromavel.mdb")))
      QSKIP("this system has no symbolic links");
    CsvWriter csv;
    QString error;
    QVERIFY(!csv.Open(Path("relatorio.csv"), kHeader, &error));
    QVERIFY2(error.contains(QStringLiteral("(que leva a %1) é nome de um banco de dados").arg(Path("Cromavel.mdb"))),
             qPrintable(error));
    QCOMPARE(testing::ReadFile(Path("Cromavel.mdb")), sqlite);
  }

  void folderRefused() {
    QVERIFY(QDir().mkpath(Path("pasta.csv")));
    CsvWriter csv;
    QString error;
    QVERIFY(!csv.Open(Path("pasta.csv"), kHeader, &error));
    QVERIFY2(error.contains(QStringLiteral("pasta.csv é uma pasta")), qPrintable(error));
  }

  // Until it is complete, a report leaves the earlier one as it was; one that is dropped
  // (a check that could not run) leaves it for good.
  void earlierReportKeptUntilComplete() {
    testing::WriteFile(Path("ocorrencias.csv"), kOurCsv);
    {
      CsvWriter csv;
      QVERIFY(csv.Open(Path("ocorrencias.csv"), kHeader));
      for (int i = 0; i < 20000; ++i) csv.AddRow({QStringLiteral("Importa.txt"), QString::number(i)});
      QCOMPARE(testing::ReadFile(Path("ocorrencias.csv")), kOurCsv);
    }
    QCOMPARE(testing::ReadFile(Path("ocorrencias.csv")), kOurCsv);
    QCOMPARE(Names(), QStringList{"ocorrencias.csv"});
  }

  // Between the opening and the end of a long check, a file that is no report may take
  // the name; it is not replaced.
  void targetCheckedAgainWhenComplete() {
    CsvWriter csv;
    QVERIFY(csv.Open(Path("ocorrencias.csv"), kHeader));
    csv.AddRow({QStringLiteral("Importa.txt"), QStringLiteral("1")});
    testing::WriteFile(Path("ocorrencias.csv"), "planilha do usuário");
    QString error;
    QVERIFY(!csv.Close(&error));
    QVERIFY2(error.contains(QStringLiteral("já existe e não é um relatório CSV")), qPrintable(error));
    QCOMPARE(testing::ReadFile(Path("ocorrencias.csv")), QByteArray("planilha do usuário"));
    QCOMPARE(Names(), QStringList{"ocorrencias.csv"});
  }

  // A workbook replaces only a workbook of this program with the same title; anything
  // else at the name (another report, a file that only looks like a workbook, a cut one)
  // is kept as it was.
  void workbookReplacesOnlyItsOwn() {
    auto write = [&](const QString& title, QString* error) {
      catalogue::XlsxWorkbook book;
      if (!book.Open(Path("relatorio.xlsx"), title, error)) return false;
      const int sheet = book.AddSheet(QStringLiteral("Folha"), {{QStringLiteral("Nome"), {}, catalogue::CellFormat::Text}});
      book.AddRow(sheet, {QStringLiteral("linha")});
      return book.Close(error);
    };
    QString error;
    QVERIFY2(write(QStringLiteral("Verificação"), &error), qPrintable(error));
    QVERIFY2(write(QStringLiteral("Verificação"), &error), qPrintable(error));
    const QByteArray ours = testing::ReadFile(Path("relatorio.xlsx"));
    QVERIFY(ours.startsWith("PK"));
    QVERIFY(!write(QStringLiteral("Alterações"), &error));
    QVERIFY2(error.contains(QStringLiteral("já existe e não é uma planilha de relatório deste programa (\"Alterações\")")),
             qPrintable(error));
    for (const QByteArray& other : {QByteArray("PK\x03\x04 não é bem um zip"), ours.left(ours.size() / 2),
                                    QByteArray("Nome;Preço\r\n")}) {
      testing::WriteFile(Path("relatorio.xlsx"), other);
      QVERIFY(!write(QStringLiteral("Verificação"), &error));
      QCOMPARE(testing::ReadFile(Path("relatorio.xlsx")), other);
    }
    QCOMPARE(Names(), QStringList{"relatorio.xlsx"});
  }
};

QTEST_GUILESS_MAIN(TestReportFile)
#include "tst_report_file.moc"

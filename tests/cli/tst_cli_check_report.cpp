// `cromavel check` and `cromavel report` run as a user runs them: in a folder of their
// own, judged by exit status, terminal text and the files they write.
#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "CliSupport.h"
#include "TestSupport.h"
#include "check/BrokenExports.h"

using Result = testing::ToolResult;

namespace {

// A shop's invoice: a one-page PDF that another program made.
const QByteArray kInvoice =
    "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
    "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
    "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>\nendobj\n"
    "4 0 obj\n<< /Producer (Emissor de NF-e) /Creator (Loja) /Title (Fatura 1234) >>\nendobj\n"
    "trailer\n<< /Root 1 0 R /Info 4 0 R >>\n%%EOF\n";

}  // namespace

// Each test function gets a fresh temporary folder from init(), where the tool's own `init` has
// already run, and every helper below resolves names inside that folder; a helper called before
// init() would dereference a null dir_.
class TestCliCheckReport : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;

  // Every run goes through dir_, so fixture folders copied in with Copy() can be named in the
  // arguments by the same relative names, such as "faulty/Cromavel".
  Result Run(const QStringList& args) { return testing::RunTool(dir_->path(), args); }
  QString Path(const QString& name) const { return dir_->filePath(name); }
  // The fixture lands under its own name inside the folder, so Copy("after") yields the
  // "after/Cromavel" and "after/Nuvarel" folders that the runs name.
  void Copy(const QString& fixture) { testing::CopyFixture(fixture, Path(fixture)); }
  // Reads a report CSV as a list of rows. A file without the UTF-8 byte-order mark yields a single
  // sentinel row, so any comparison fails and prints it rather than indexing into nothing. Rows
  // are split on CRLF with empty parts skipped, so a trailing line break adds no empty row.
  QStringList CsvRows(const QString& name) {
    const QByteArray bytes = testing::ReadFile(Path(name));
    if (!bytes.startsWith("\xEF\xBB\xBF")) return {"<no byte-order mark>"};
    QStringList rows = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    // The file named in the first column, in '/' separators whatever the system's own.
    for (QString& row : rows) {
      // Only the text before the first ';' is rewritten; the other fields, such as a value with a
      // backslash, keep their characters.
      const qsizetype separator = row.indexOf(u';');
      row = QDir::fromNativeSeparators(row.left(separator)) + row.mid(separator);
    }
    return rows;
  }
  // What the tool printed, its file names in '/' separators whatever the system's own.
  static QString Shown(const Result& r) { return QDir::fromNativeSeparators(r.out); }

 private slots:
  // Runs once before any test, so the unset variables stay unset for every child process the tool
  // is started as.
  void initTestCase() {
    // The tool runs without a display, as on a server: the report's PDF must not need one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) qunsetenv(name);
  }
  // Runs before each test function and each data row. Resetting the unique_ptr deletes the
  // previous QTemporaryDir and its folder. Tests that read Cromavel.mdb without copying one in,
  // such as reportWithoutCopy, rely on this `init` having succeeded.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QCOMPARE(Run({"init"}).status, 0);
  }

  // Each row misuses the command line in one way: a missing second folder, an unknown option, an
  // option without its file, or an extra argument.
  void usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("check with one folder") << QStringList{"check", "faulty/Cromavel"};
    QTest::newRow("check with an unknown option") << QStringList{"check", "--csv", "x.csv"};
    QTest::newRow("check --report without a file") << QStringList{"check", "--report"};
    QTest::newRow("report with an argument") << QStringList{"report", "x"};
    QTest::newRow("report --pdf without a file") << QStringList{"report", "--pdf"};
    QTest::newRow("report with an unknown option") << QStringList{"report", "--html", "x"};
  }
  // A usage error has its own exit status, 2, distinct from the 1 of findings or refused files.
  // The message goes to stderr with the program's prefix, and nothing at all goes to stdout.
  void usageErrors() {
    QFETCH(QStringList, args);
    const Result r = Run(args);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.startsWith("cromavel: "), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
  }

  // The replaced Produtos table gives the check columns and a CHECK constraint that some fixture
  // rows cannot satisfy, producing the "campo recusado" and "registro recusado" findings, while
  // the pre-existing 'OLD' product gives it a catalogue to compare against.
  void checkListsEveryFaultAndChangesNothing() {
    Copy("faulty");
    // The shop's catalogue: a narrower Pais, a price ceiling and products of its own.
    testing::Exec(Path("Cromavel.mdb"),
                  "DROP TABLE Produtos; CREATE TABLE Produtos (Tipo VARCHAR(1), Linha VARCHAR(4), Montadora "
                  "VARCHAR(3), Descricao VARCHAR(45), Codigo VARCHAR(8), Pais VARCHAR(6), Ano VARCHAR(4), Observacao "
                  "VARCHAR(34), DataUltima DATE, Preco DOUBLE, CHECK (Preco IS NULL OR Preco < 1000)); "
                  "INSERT INTO Produtos (Tipo, Codigo, Preco) VALUES ('A', 'OLD', 1.5)");
    // Bytes taken after the table change but before the check, so the comparison below proves the
    // check itself wrote nothing.
    const QByteArray before = testing::ReadFile(Path("Cromavel.mdb"));
    // Exit 1 means findings that need attention, as opposed to 2 for usage errors.
    const Result r = Run({"check", "faulty/Cromavel", "faulty/Nuvarel", "--report", "ocorrencias.csv"});
    QCOMPARE(r.status, 1);
    QCOMPARE(testing::ReadFile(Path("Cromavel.mdb")), before);
    // Beyond equal bytes, no leftover journal file may sit beside the catalogue.
    QVERIFY(!QFile::exists(Path("Cromavel.mdb-journal")));

    // A file missing and a row refused leave no whole catalogue: no rows are said to be written.
    QVERIFY2(Shown(r).contains("faulty/Cromavel/America.txt: 9 linhas lidas\n"
                            "  caractere de controle: 1 (linha 5)\n"
                            "  código repetido: 1 (linha 6)\n"
                            "  preço não numérico: 1 (linha 2)\n"
                            "  preço zero: 1 (linha 3)\n"
                            "  data inválida: 1 (linha 4)\n"
                            "  campo recusado: 1 (linha 7)\n"
                            "  registro recusado: 1 (linha 8)\n"),
             qPrintable(r.out));
    // A file that is absent is listed with its folder's name and a count, but no "linhas lidas"
    // figure.
    QVERIFY2(Shown(r).contains("faulty/Nuvarel/Montador.txt:\n  arquivo ausente: 1\n"), qPrintable(r.out));
    // The 13 here matches the 13 data rows the CSV comparison below expects.
    QVERIFY2(r.out.contains("13 ocorrências; 8 pedem atenção antes de importar. Estas exportações não podem ser importadas"), qPrintable(r.out));
    // Progress on the terminal, as for the import.
    QVERIFY2(QDir::fromNativeSeparators(r.err).contains("Verificando faulty/Cromavel/America.txt ..."), qPrintable(r.err));

    // The report uses ';' separators with a fixed header; the columns are file, line, column
    // range, kind, value and message.
    const QStringList rows = CsvRows("ocorrencias.csv");
    QCOMPARE(rows.value(0), QString("arquivo;linha;colunas;tipo;valor;mensagem"));
    QStringList brief;  // file, line, columns, kind
    // section(';', 0, 3) keeps the first four fields, so values and messages, which may contain
    // quoted ';', do not disturb the comparison.
    for (const QString& row : rows.mid(1)) brief << row.section(';', 0, 3);
    // The order is part of the contract: Cromavel before Nuvarel, and within a file by line. An
    // empty line or column field marks a finding about a whole record or file, and "5-" is a range
    // with no end.
    QCOMPARE(brief, QStringList({
                        "faulty/Cromavel/Linhas.txt;3;5-;linha curta",
                        "faulty/Cromavel/America.txt;2;446-453;preço não numérico",
                        "faulty/Cromavel/America.txt;3;446-453;preço zero",
                        "faulty/Cromavel/America.txt;4;106-115;data inválida",
                        "faulty/Cromavel/America.txt;5;8-52;caractere de controle",
                        "faulty/Cromavel/America.txt;6;53-60;código repetido",
                        "faulty/Cromavel/America.txt;7;61-67;campo recusado",
                        "faulty/Cromavel/America.txt;8;;registro recusado",
                        "faulty/Nuvarel/Montador.txt;;;arquivo ausente",
                        "faulty/Nuvarel/v_preco.txt;2;22-26;fator não numérico",
                        "faulty/Nuvarel/v_preco.txt;3;2-5;fator repetido",
                        "faulty/Nuvarel/America.txt;2;1-4;linha sem fator",
                        "faulty/Nuvarel/Importa.txt;;;arquivo vazio",
                    }));
    // Index 5 is the fifth finding, since rows[0] is the header. The control character appears
    // escaped as \x01 rather than as the raw byte.
    QVERIFY2(rows[5].startsWith("faulty/Cromavel/America.txt;5;8-52;caractere de controle;Azul\\x01Claro;"),
             qPrintable(rows[5]));
    QVERIFY2(rows[2].startsWith("faulty/Cromavel/America.txt;2;446-453;preço não numérico;\"12,50   \";\"o preço não é um número; seria"),
             qPrintable(rows[2]));
  }

  // Sound exports still produce findings (3 here), but none that blocks, so the exit status is 0.
  void checkOfSoundExportsExitsZero() {
    Copy("after");
    const Result r = Run({"check", "after/Cromavel", "after/Nuvarel"});
    QCOMPARE(r.status, 0);
    QVERIFY2(Shown(r).contains("after/Cromavel/America.txt: 6 linhas lidas, 6 registros seriam gravados\n"),
             qPrintable(r.out));
    QVERIFY2(r.out.contains("3 ocorrências; nada seria recusado nem perdido."), qPrintable(r.out));
  }

  // The products the new exports no longer list, per brand where the catalogue's
  // description tells which brand brought each in: in the summary and in the report's
  // finding about the share removed; without the description, "—" and why.
  void checkTellsRemovedProductsPerBrand_data() {
    // The same removals are run with and without the catalogue's description file, which decides
    // whether removed products can be split by brand.
    QTest::addColumn<bool>("described");
    QTest::newRow("catalogue with its description") << true;
    QTest::newRow("catalogue without a description") << false;
  }
  void checkTellsRemovedProductsPerBrand() {
    QFETCH(bool, described);
    Copy("after");
    // The import fills the catalogue with the "after" products first, so that the products dropped
    // from the exports next count as removed.
    QCOMPARE(Run({"import", "after/Cromavel", "after/Nuvarel"}).status, 0);
    testing::DropProducts(Path("after/Cromavel/America.txt"), {"A002", "A004"});
    testing::DropProducts(Path("after/Nuvarel/America.txt"), {"N001"});
    // Removing Cromavel.mdb.json takes the description away; the removal must succeed, or the row
    // would test nothing.
    if (!described) QVERIFY(QFile::remove(Path("Cromavel.mdb.json")));

    const Result r = Run({"check", "after/Cromavel", "after/Nuvarel", "--report", "ocorrencias.csv"});
    // Removing 3 of the catalogue's 9 products is a large enough share to make the check exit 1.
    QCOMPARE(r.status, 1);  // a third of the catalogue removed
    // 3 of 9 products is 33.3 %, printed with a comma decimal: "33,3 %".
    QVERIFY2(r.out.contains("  incluídos: 0  excluídos: 3 (33,3 %)"), qPrintable(r.out));
    QString largeChange;
    // Keeps the last row whose kind is "mudança grande no catálogo"; if there is none, largeChange
    // stays empty and the checks below fail with an empty message.
    for (const QString& row : CsvRows("ocorrencias.csv"))
      if (row.contains(";mudança grande no catálogo;")) largeChange = row;
    if (described) {
      QVERIFY2(r.out.contains("  Cromavel: 6 produtos, 0 incluídos, 2 excluídos, ") &&
                   r.out.contains("  Nuvarel: 0 produtos, 0 incluídos, 1 excluídos, "),
               qPrintable(r.out));
      QVERIFY2(!r.out.contains("Não se sabe"), qPrintable(r.out));
      // With the description, the share lists each brand's count: Cromavel lost 2 (A002, A004) and
      // Nuvarel lost 1 (N001).
      QVERIFY2(largeChange.contains("excluiria 3 dos 9 produtos do catálogo (33,3 %; Cromavel 2, Nuvarel 1)"),
               qPrintable(largeChange));
    } else {
      // Without the description, per-brand removal counts print as "—", and one line says why.
      QVERIFY2(r.out.contains("  Cromavel: 6 produtos, 0 incluídos, — excluídos, ") &&
                   r.out.contains("  Nuvarel: 0 produtos, 0 incluídos, — excluídos, ") &&
                   r.out.contains("  Não se sabe de que marca eram os produtos excluídos"),
               qPrintable(r.out));
      QVERIFY2(largeChange.contains("excluiria 3 dos 9 produtos do catálogo (33,3 %)"), qPrintable(largeChange));
    }
  }

  // A report option never costs the user another file: the catalogue, its copies and
  // lock, and any file that is not an earlier report of the same kind are refused by
  // name, before anything is written, and the folder is left exactly as it was.
  void reportOptionsNeverReplaceOtherFiles_data() {
    // Each row pairs a report target that must be refused with the start of the expected error
    // message.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // Shared text for targets that are the catalogue's database names, covering both Cromavel.mdb
    // and CromNew.mdb.
    const QString catalogue = QStringLiteral("é nome de um banco de dados do catálogo e não pode receber um relatório");
    QTest::newRow("check over the catalogue") << QStringList{"check", "after/Cromavel", "after/Nuvarel", "--report",
                                                             "Cromavel.mdb"}
                                              << "cromavel: Cromavel.mdb " + catalogue + "; escolha outro nome.\n";
    QTest::newRow("report over the copy") << QStringList{"report", "--csv", "Cromavel.bak"}
                                          << "cromavel: Cromavel.bak é nome de uma cópia do catálogo";
    QTest::newRow("report over the compacted copy") << QStringList{"report", "--pdf", "CromNew.mdb"}
                                                    << "cromavel: CromNew.mdb " + catalogue;
    QTest::newRow("report as the lock") << QStringList{"report", "--pdf", "Cromavel.mdb.lock"}
                                        << "cromavel: Cromavel.mdb.lock é nome de um arquivo de trava";
    QTest::newRow("check over a spreadsheet") << QStringList{"check", "after/Cromavel", "after/Nuvarel", "--report",
                                                             "planilha.csv"}
                                              << "cromavel: planilha.csv já existe e não é um relatório CSV do "
                                                 "programa com as mesmas colunas; ele não foi substituído";
    QTest::newRow("check over another program's workbook")
        << QStringList{"check", "after/Cromavel", "after/Nuvarel", "--report", "planilha.xlsx"}
        << "cromavel: planilha.xlsx já existe e não é uma planilha de relatório deste programa";
    QTest::newRow("report over a shop's invoice") << QStringList{"report", "--pdf", "fatura.pdf"}
                                                  << "cromavel: fatura.pdf já existe e não é um relatório PDF deste "
                                                     "programa; ele não foi substituído";
    QTest::newRow("workbook over the check's workbook") << QStringList{"report", "--xlsx", "ocorrencias.xlsx"}
                                                        << "cromavel: ocorrencias.xlsx já existe e não é uma planilha";
    // Two targets where the first is acceptable: the folder snapshot proves novo.csv was not
    // written either, so every target is vetted before anything is written.
    QTest::newRow("PDF over notes, CSV first") << QStringList{"report", "--csv", "novo.csv", "--pdf", "notas.txt"}
                                               << "cromavel: notas.txt já existe e não é um relatório PDF deste programa";
  }
  // Every row exits 1 with its message as the very start of stderr, and it leaves every file name
  // and content unchanged.
  void reportOptionsNeverReplaceOtherFiles() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    Copy("after");
    // A backup copy of the catalogue is present, so that `report` rows reach the target check
    // rather than stopping on a missing Cromavel.bak.
    QVERIFY(QFile::copy(Path("Cromavel.mdb"), Path("Cromavel.bak")));
    testing::WriteFile(Path("planilha.csv"), "Produto;Preço\r\nBranco;10\r\n");
    testing::WriteFile(Path("notas.txt"), "conferir os preços da Nuvarel\n");
    // (A workbook that another program made is in read_reports.py, which has a writer of them.)
    testing::WriteFile(Path("planilha.xlsx"), QByteArray("PK\x03\x04\x14\0\0\0\x08\0 planilha da loja"));
    testing::WriteFile(Path("fatura.pdf"), kInvoice);
    // A real workbook from the check, so that the row asking `report --xlsx` to overwrite it
    // proves a check workbook is not taken for a report workbook.
    QCOMPARE(Run({"check", "after/Cromavel", "after/Nuvarel", "--report", "ocorrencias.xlsx"}).status, 0);
    // Records each file, hidden files included, as its name plus the SHA-1 of its contents, so any
    // added, removed or changed file alters the list.
    auto snapshot = [&] {
      QStringList files;
      for (const QString& name : QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden))
        files << name + u'=' + QString::fromLatin1(QCryptographicHash::hash(testing::ReadFile(Path(name)),
                                                                            QCryptographicHash::Sha1).toHex());
      return files;
    };
    const QStringList before = snapshot();
    const Result r = Run(args);
    // A refused target is exit 1, not the usage-error status 2.
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    QCOMPARE(snapshot(), before);
  }

  // An earlier report of the same kind is replaced, by the tool's next run.
  void earlierReportsReplaced() {
    Copy("after");
    QVERIFY(QFile::copy(Path("Cromavel.mdb"), Path("Cromavel.bak")));
    // Two passes: in the second, each target already holds the output of the first, so every
    // report kind must replace its own earlier file.
    for (int run = 0; run < 2; ++run) {
      for (const char* name : {"ocorrencias.csv", "ocorrencias.xlsx"}) {
        const Result r = Run({"check", "after/Cromavel", "after/Nuvarel", "--report", name});
        QVERIFY2(r.status == 0, qPrintable(r.err));
      }
      const Result r =
          Run({"report", "--csv", "alteracoes.csv", "--xlsx", "alteracoes.xlsx", "--pdf", "alteracoes.pdf"});
      QVERIFY2(r.status == 0, qPrintable(r.err));
    }
    // Header plus the 3 findings that sound exports give, so the second run replaced the file
    // rather than appending to it.
    QCOMPARE(CsvRows("ocorrencias.csv").size(), 4);
    QVERIFY(testing::ReadFile(Path("alteracoes.pdf")).startsWith("%PDF-"));
    QVERIFY(testing::ReadFile(Path("alteracoes.xlsx")).startsWith("PK"));
    // entryList sorts by name. This exact list shows that replacing left no renamed, temporary or
    // backup report files behind.
    QCOMPARE(QDir(dir_->path()).entryList({"ocorrencias*", "alteracoes*"}, QDir::Files | QDir::Hidden),
             (QStringList{"alteracoes.csv", "alteracoes.pdf", "alteracoes.xlsx", "ocorrencias.csv", "ocorrencias.xlsx"}));
  }

  // `report --pdf` over a shop's invoice leaves it byte for byte; over its own earlier
  // report it writes the new one.
  void pdfReplacesOnlyItsOwn() {
    Copy("after");
    QVERIFY(QFile::copy(Path("Cromavel.mdb"), Path("Cromavel.bak")));
    testing::WriteFile(Path("fatura.pdf"), kInvoice);
    // The refusal exits 1 and leaves the invoice unchanged, byte for byte.
    Result r = Run({"report", "--pdf", "fatura.pdf"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("fatura.pdf já existe e não é um relatório PDF deste programa"), qPrintable(r.err));
    QCOMPARE(testing::ReadFile(Path("fatura.pdf")), kInvoice);

    r = Run({"report", "--pdf", "alteracoes.pdf"});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QByteArray first = testing::ReadFile(Path("alteracoes.pdf"));
    QVERIFY(first.startsWith("%PDF-"));
    // A product more: the second report differs from the first even within the same second.
    testing::Exec(Path("Cromavel.mdb"), "INSERT INTO Produtos (Tipo, Linha, Codigo, Descricao, Preco) "
                                        "VALUES ('A', '0012', '99999999', 'Nova', 10)");
    r = Run({"report", "--pdf", "alteracoes.pdf"});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QByteArray second = testing::ReadFile(Path("alteracoes.pdf"));
    QVERIFY(second.startsWith("%PDF-"));
    QVERIFY(second != first);
  }

  // The "after" exports imported by the tool, then broken as `action` says (BrokenExports.h);
  // the catalogue's bytes before anything else runs.
  QByteArray ImportedThenBroken(const QString& action, const QString& target, const QByteArray& bytes) {
    Copy("after");
    // QCOMPARE returns from its enclosing function on failure, which a function returning
    // QByteArray cannot do, so it sits in a void lambda and the caller checks for failure.
    [&] { QCOMPARE(Run({"import", "after/Cromavel", "after/Nuvarel"}).status, 0); }();
    testing::broken::Apply(Path("after"), Path("Cromavel.mdb"), action, target, bytes);
    return testing::ReadFile(Path("Cromavel.mdb"));
  }

  void brokenExports_data() { testing::broken::AddRows(); }
  // An empty `flagged` list means the damage must go unnoticed: exit 0 and a successful import.
  void brokenExports() {
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, flagged);
    const QByteArray before = ImportedThenBroken(action, target, bytes);
    if (QTest::currentTestFailed()) return;

    const Result r = Run({"check", "after/Cromavel", "after/Nuvarel", "--report", "ocorrencias.csv"});
    // The check exits 1 exactly when some finding is expected.
    QCOMPARE(r.status, flagged.isEmpty() ? 0 : 1);
    QCOMPARE(testing::ReadFile(Path("Cromavel.mdb")), before);
    // Exports that cannot be imported at all say so, and what to do, instead.
    const bool barred = testing::broken::Barred(flagged);
    if (!flagged.isEmpty()) {
      QVERIFY2(r.out.contains(barred ? " antes de importar. Estas exportações não podem ser importadas"
                                     : " antes de importar: a importação recusaria"),
               qPrintable(r.out));
    }
    // Each flagged finding in the CSV with its file, line and kind.
    QStringList brief;
    for (const QString& row : CsvRows("ocorrencias.csv").mid(1)) {
      // Each entry keeps the file and line fields plus the kind field, skipping the column range.
      brief << row.section(';', 0, 1) + u';' + row.section(';', 3, 3);
    }
    // Each flagged entry is "file|line|kind". A line of "0" means the finding has no line, and
    // Cromavel.mdb is named without the "after/" prefix.
    for (const QString& f : flagged) {
      const QStringList parts = f.split(u'|');
      const QString file = parts[0] == u"Cromavel.mdb" ? parts[0] : "after/" + parts[0];
      const QString entry = file + u';' + (parts[1] == u"0" ? QString() : parts[1]) + u';' + parts[2];
      // The count must match exactly, so a finding listed twice in `flagged` must appear twice in
      // the CSV.
      QVERIFY2(brief.count(entry) == flagged.count(f), qPrintable(entry + "\n" + brief.join("\n")));
    }

    // The import that checks first stops before the catalogue for the same exports.
    const Result imported = Run({"import", "--check", "after/Cromavel", "after/Nuvarel"});
    QCOMPARE(imported.status, flagged.isEmpty() ? 0 : 1);
    if (!flagged.isEmpty()) {
      QCOMPARE(testing::ReadFile(Path("Cromavel.mdb")), before);
      QVERIFY2(imported.err.contains("a importação não foi feita"), qPrintable(imported.err));
      // Stopping before the catalogue means no compaction step was even started.
      QVERIFY2(!imported.err.contains("Compactando"), qPrintable(imported.err));
      // Only what can be imported around is offered to be.
      QCOMPARE(imported.err.contains("importe sem --check"), !barred);
    } else {
      QVERIFY2(imported.err.contains("Importação finalizada com sucesso !") ||
                   imported.out.contains("Importação finalizada com sucesso !"),
               qPrintable(imported.out + imported.err));
    }
  }

  // What cannot be an import, at a terminal: `check` and `import --check` name it, say
  // what to do and exit 1, with no way around offered; a plain `import` stops on it with
  // the same advice. The catalogue stays byte for byte through all three.
  void nonExportsCannotBeImported_data() { testing::broken::AddNonExportRows(); }
  // Each row names the damaged file, the kind of finding, and advice text that all three runs must
  // show.
  void nonExportsCannotBeImported() {
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, todo);
    const QByteArray before = ImportedThenBroken(action, target, bytes);
    if (QTest::currentTestFailed()) return;

    const Result checked = Run({"check", "after/Cromavel", "after/Nuvarel"});
    QCOMPARE(checked.status, 1);
    QVERIFY2(Shown(checked).contains(QStringLiteral("after/%1:").arg(file)) &&
                 Shown(checked).contains(QStringLiteral("  %1: 1\n").arg(kind)),
             qPrintable(checked.out));
    QVERIFY2(checked.out.contains("Estas exportações não podem ser importadas") && checked.out.contains(todo),
             qPrintable(checked.out));
    // A file that is not an export must not also be reported as a cut-off file, nor given a count
    // of records that would be written.
    QVERIFY2(!checked.out.contains("arquivo cortado"), qPrintable(checked.out));
    QVERIFY2(!checked.out.contains("seriam gravados"), qPrintable(checked.out));
    QCOMPARE(testing::ReadFile(Path("Cromavel.mdb")), before);

    const Result checkedFirst = Run({"import", "--check", "after/Cromavel", "after/Nuvarel"});
    QCOMPARE(checkedFirst.status, 1);
    QVERIFY2(checkedFirst.err.contains("a importação não foi feita") && checkedFirst.err.contains(todo) &&
                 !checkedFirst.err.contains("sem --check"),
             qPrintable(checkedFirst.err));
    QCOMPARE(testing::ReadFile(Path("Cromavel.mdb")), before);

    const Result imported = Run({"import", "after/Cromavel", "after/Nuvarel"});
    QCOMPARE(imported.status, 1);
    QVERIFY2(!imported.err.contains("Importação finalizada com sucesso !") &&
                 !imported.out.contains("Importação finalizada com sucesso !"),
             qPrintable(imported.out + imported.err));
    // For the removeFolder action, the plain import's advice and its "catalogue not changed" line
    // are not checked; only its exit status, the absence of success and the unchanged bytes are.
    if (action != u"removeFolder") {
      QVERIFY2(imported.err.contains(todo) && imported.err.contains("O catálogo não foi alterado."),
               qPrintable(imported.err));
    }
    QCOMPARE(testing::ReadFile(Path("Cromavel.mdb")), before);
  }

  // Only `init` has run, so there is no Cromavel.bak to compare against, and the error names it.
  void reportWithoutCopy() {
    const Result r = Run({"report"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("Cromavel.bak"), qPrintable(r.err));
  }

  // Two imports in a row leave the current catalogue and the copy taken before the last import for
  // `report` to compare.
  void reportOfTwoImports() {
    Copy("before");
    Copy("after");
    QCOMPARE(Run({"import", "before/Cromavel", "before/Nuvarel"}).status, 0);
    QCOMPARE(Run({"import", "after/Cromavel", "after/Nuvarel"}).status, 0);
    const QByteArray catalogue = testing::ReadFile(Path("Cromavel.mdb"));

    const Result r = Run({"report", "--csv", "alteracoes.csv", "--pdf", "alteracoes.pdf"});
    QCOMPARE(r.status, 0);
    // Current 9 = 6 changed + 2 unchanged + 1 included, and previous 9 = 6 + 2 + 1 excluded.
    QVERIFY2(r.out.startsWith("Catálogo atual: 9 produtos; cópia anterior à última importação: 9 produtos.\n"
                              "Incluídos: 1  Excluídos: 1  Preço alterado: 6  Sem alteração: 2\n"
                              "Variação mediana dos preços alterados: +10,0 %\n"),
             qPrintable(r.out));
    QVERIFY2(r.out.contains("  C01         4     +7,5 %        0        0\n"), qPrintable(r.out));
    QVERIFY2(
        r.out.contains(
            "Maiores aumentos:\n  A N01  N001      Nuvarel um                      R$ 9,00 -> R$ 13,50  +50,0 %\n"),
        qPrintable(r.out));
    QVERIFY2(
        r.out.contains(
            "Maiores reduções:\n  A C01  A002      Prata                           R$ 180,00 -> R$ 162,00  -10,0 %\n"),
        qPrintable(r.out));
    // Reporting only reads the catalogue; its bytes are unchanged.
    QCOMPARE(testing::ReadFile(Path("Cromavel.mdb")), catalogue);

    const QStringList rows = CsvRows("alteracoes.csv");
    // The header plus 8 rows (1 included, 1 excluded, 6 changed): the 2 unchanged products get no
    // row.
    QCOMPARE(rows.size(), 9);
    // 90,00 to 99,00 is +10 %, written in the CSV without a sign.
    QCOMPARE(rows[1], QString("alterado;A;C01;A001;Branco;90,00;99,00;10,0"));
    // An excluded product has no new price and no change, so its last two fields are empty.
    QCOMPARE(rows[8], QString("excluído;A;C02;A005;Verde;72,00;;"));

    // A valid PDF, drawn without a display.
    const QByteArray pdf = testing::ReadFile(Path("alteracoes.pdf"));
    QVERIFY(pdf.startsWith("%PDF-"));
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    // The rendering half is skipped where the renderer is absent; the "%PDF-" check above still
    // counts.
    if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
    QProcess render;
    // Renders only page 1 at 40 dpi, which pdftoppm names page-1.png.
    render.start(pdftoppm, {"-png", "-r", "40", "-f", "1", "-l", "1", Path("alteracoes.pdf"), Path("page")});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QImage page(Path("page-1.png"));
    QVERIFY(!page.isNull());
    // A4 portrait is taller than it is wide at any resolution.
    QVERIFY(page.width() < page.height());  // A4 portrait
    // Not blank: some dark ink on the page.
    int dark = 0;
    for (int y = 0; y < page.height(); ++y) {
      for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    }
    // More than 500 pixels below mid-gray in the low-resolution rendering, so the page carries
    // drawn text or lines.
    QVERIFY2(dark > 500, qPrintable(QString::number(dark)));
  }
};

// The test runner itself starts without a GUI application, in keeping with the display variables
// being unset.
QTEST_GUILESS_MAIN(TestCliCheckReport)
#include "tst_cli_check_report.moc"

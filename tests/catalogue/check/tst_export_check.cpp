// The dry-run check of the exports: every planted fault found on its line with its
// kind and columns, the rows that would be written, the catalogue file left as it was,
// and the value and CSV rules of the report.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "TestSupport.h"
#include "check/BrokenExports.h"
#include "catalogue/run/ImportRun.h"
#include "host/core/PrivateProfile.h"
#include "catalogue/check/CheckFindings.h"
#include "catalogue/check/ExportCheck.h"
#include "catalogue/check/FindingsReport.h"
#include "catalogue/check/FindingsSpool.h"
#include "catalogue/check/NotAnExport.h"
#include "catalogue/reporting/Csv.h"
#include "catalogue/exports/LineReader.h"
#include "catalogue/pricing/Pricing.h"
#include "catalogue/store/Schema.h"
#include "catalogue/exports/ShownValue.h"

namespace {

// The suite's catalogue as a shop may have it: stricter than the one `init` makes.
const char* const kStrictSchema = R"sql(
CREATE TABLE Tipos (Codigo VARCHAR(1), Descricao VARCHAR(50));
CREATE TABLE Linhas (Codigo VARCHAR(4), Descricao VARCHAR(50));
CREATE TABLE Montadora (Codigo VARCHAR(3), Descricao VARCHAR(50));
CREATE TABLE Produtos (Tipo VARCHAR(1), Linha VARCHAR(4), Montadora VARCHAR(3), Descricao VARCHAR(45),
  Codigo VARCHAR(8), Pais VARCHAR(6), Ano VARCHAR(4), Observacao VARCHAR(34), DataUltima DATE, Preco DOUBLE,
  CHECK (Preco IS NULL OR Preco < 1000));
CREATE TABLE Embalagem (Lata CURRENCY, Galao CURRENCY);
INSERT INTO Produtos (Tipo, Codigo, Preco) VALUES ('A', 'OLD', 1.5);
)sql";

// "file|line|columns|kind" of each finding.
QStringList Brief(const std::vector<catalogue::Finding>& findings) {
  QStringList out;
  for (const auto& f : findings) {
    out << QStringLiteral("%1|%2|%3|%4").arg(f.file).arg(f.line).arg(f.Columns(), catalogue::FindingKindName(f.kind));
  }
  return out;
}

}  // namespace

class TestExportCheck : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  QString Path(const QString& name) const { return dir_->filePath(name); }

  // Runs the check over the exports in the folder, collecting its findings when asked.
  // The check is the import's own run into a work file that is thrown away.
  catalogue::CheckSummary CheckNow(std::vector<catalogue::Finding>* findings = nullptr) {
    testing::RecordingView view;
    return CheckWith(view, findings);
  }
  catalogue::CheckSummary CheckWith(testing::RecordingView& view, std::vector<catalogue::Finding>* findings = nullptr) {
    view.cromavel = Path("Cromavel/");
    view.nuvarel = Path("Nuvarel/");
    host::PrivateProfile settings(Path("Tevra.ini"));
    catalogue::ImportRun run(view, settings, {Path("Cromavel.mdb"), Path("CromNew.mdb")});
    catalogue::CheckSummary summary;
    QString error;
    [&] { QVERIFY2(run.CheckOnly(&summary, &error), qPrintable(error)); }();
    if (findings) *findings = view.found;
    return summary;
  }
  // The same over the copied fixture `name`.
  catalogue::CheckSummary Check(const QString& name, std::vector<catalogue::Finding>* findings) {
    testing::CopyFixture(name, dir_->path());
    return CheckNow(findings);
  }
  // A new catalogue with the exports in the folder imported into it.
  bool Imported() {
    if (!catalogue::CreateCatalogue(Path("Cromavel.mdb"))) return false;
    testing::RecordingView view;
    view.cromavel = Path("Cromavel/");
    view.nuvarel = Path("Nuvarel/");
    host::PrivateProfile settings(Path("Tevra.ini"));
    return catalogue::ImportRun(view, settings, {Path("Cromavel.mdb"), Path("CromNew.mdb")}).Run(200);
  }
  // The import of the exports in the folder over the catalogue there; its messages in `said`.
  bool ImportedAgain(QStringList* said) {
    testing::RecordingView view;
    view.cromavel = Path("Cromavel/");
    view.nuvarel = Path("Nuvarel/");
    host::PrivateProfile settings(Path("Tevra.ini"));
    const bool ok = catalogue::ImportRun(view, settings, {Path("Cromavel.mdb"), Path("CromNew.mdb")}).Run(200);
    *said = view.messages;
    return ok;
  }

  // The catalogue as the unbroken "after" exports make it, those exports then broken as
  // `action` says (BrokenExports.h); the catalogue's bytes before anything else runs.
  QByteArray ImportedThenBroken(const QString& action, const QString& target, const QByteArray& bytes) {
    testing::CopyFixture("after", dir_->path());
    [&] { QVERIFY(Imported()); }();
    testing::broken::Apply(dir_->path(), Path("Cromavel.mdb"), action, target, bytes);
    return testing::ReadFile(Path("Cromavel.mdb"));
  }

  const catalogue::FileSummary* File(const catalogue::CheckSummary& s, const QString& name) {
    for (const auto& f : s.files) {
      if (f.file == Path(name)) return &f;
    }
    return nullptr;
  }

 private slots:
  void init() { dir_ = std::make_unique<QTemporaryDir>(); }

  void everyPlantedFaultOnItsLine() {
    // A catalogue with the strict schema and one row of its own.
    testing::Exec(Path("Cromavel.mdb"), QString::fromLatin1(kStrictSchema));
    const QByteArray before = testing::ReadFile(Path("Cromavel.mdb"));
    const QDateTime modified = QFileInfo(Path("Cromavel.mdb")).lastModified();

    std::vector<catalogue::Finding> findings;
    const catalogue::CheckSummary summary = Check("faulty", &findings);
    const QString c = Path("Cromavel/"), n = Path("Nuvarel/");
    const QStringList expected = {
        c + "Linhas.txt|3|5-|linha curta",
        c + "America.txt|2|446-453|preço não numérico",
        c + "America.txt|3|446-453|preço zero",
        c + "America.txt|4|106-115|data inválida",
        c + "America.txt|5|8-52|caractere de controle",
        c + "America.txt|6|53-60|código repetido",
        c + "America.txt|7|61-67|campo recusado",
        c + "America.txt|8||registro recusado",
        n + "Montador.txt|0||arquivo ausente",
        n + "v_preco.txt|2|22-26|fator não numérico",
        n + "v_preco.txt|3|2-5|fator repetido",
        n + "America.txt|2|1-4|linha sem fator",
        n + "Importa.txt|0||arquivo vazio",
    };
    QCOMPARE(Brief(findings).join("\n"), expected.join("\n"));
    QCOMPARE(summary.findings, qint64(expected.size()));
    // Refused, lost or wrong: the unread price part, the date, the refused field and row,
    // the missing file, the factor that is not a number, the ignored second factor and
    // the product without a factor. The missing file stops the import at its probes, so
    // it would change nothing in the catalogue.
    QCOMPARE(summary.losing, qint64(8));
    QVERIFY(!summary.changes.compared);
    QVERIFY(summary.WouldRefuseOrLose());

    // The values and messages that explain them.
    QCOMPARE(findings[1].value, QString("12,50   "));
    QVERIFY2(findings[1].message.contains("seria lido como 12"), qPrintable(findings[1].message));
    QCOMPARE(findings[4].value, QString("Azul\\x01Claro"));
    QVERIFY(findings[5].message.contains("linha 1"));
    QCOMPARE(findings[6].value, QString("Argent."));
    QVERIFY2(findings[6].message.contains("Pais") && findings[6].message.contains("no máximo 6"),
             qPrintable(findings[6].message));
    QVERIFY2(findings[7].message.contains("pararia"), qPrintable(findings[7].message));
    QVERIFY(findings[10].message.contains("vale o primeiro (1.10)"));

    // The import stops at the refused row: nine lines read, seven rows written.
    const catalogue::FileSummary* america = File(summary, "Cromavel/America.txt");
    QVERIFY(america);
    QCOMPARE(america->linesRead, qint64(9));
    QCOMPARE(america->rowsWritten, qint64(7));
    QCOMPARE(america->counts[static_cast<size_t>(catalogue::FindingKind::PriceZero)], qint64(1));
    QCOMPARE(america->firstLines[static_cast<size_t>(catalogue::FindingKind::PriceZero)], std::vector<qint64>{3});
    const catalogue::FileSummary* factors = File(summary, "Nuvarel/v_preco.txt");
    QVERIFY(factors);
    QCOMPARE(factors->linesRead, qint64(3));

    // The catalogue is only read.
    QCOMPARE(testing::ReadFile(Path("Cromavel.mdb")), before);
    QCOMPARE(QFileInfo(Path("Cromavel.mdb")).lastModified(), modified);
    QVERIFY(!QFile::exists(Path("Cromavel.mdb-journal")));
  }

  void soundExportsGiveOnlyNotices() {
    QVERIFY(catalogue::CreateCatalogue(Path("Cromavel.mdb")));
    std::vector<catalogue::Finding> findings;
    const catalogue::CheckSummary summary = Check("after", &findings);
    // Notices only: a code that the export repeats (on purpose: two rows of a key) and
    // the Nuvarel export's two empty files.
    QCOMPARE(Brief(findings).join("\n"),
             QStringList({Path("Cromavel/America.txt|4|53-60|código repetido"),
                          Path("Nuvarel/Importa.txt|0||arquivo vazio"), Path("Nuvarel/Especial.txt|0||arquivo vazio")})
                 .join("\n"));
    QVERIFY(!summary.WouldRefuseOrLose());
    const catalogue::FileSummary* america = File(summary, "Cromavel/America.txt");
    QVERIFY(america);
    QCOMPARE(america->linesRead, qint64(6));
    QCOMPARE(america->rowsWritten, qint64(6));
  }

  void missingCatalogueIsCheckedWithNewTables() {
    std::vector<catalogue::Finding> findings;
    const catalogue::CheckSummary summary = Check("after", &findings);
    QVERIFY(!findings.empty());
    QCOMPARE(findings[0].kind, catalogue::FindingKind::MissingFile);
    QCOMPARE(findings[0].file, QString("Cromavel.mdb"));
    QVERIFY(findings[0].message.startsWith("Banco de dados - Cromavel.mdb - não foi encontrado."));
    QVERIFY(summary.WouldRefuseOrLose());
    QVERIFY(!QFile::exists(Path("Cromavel.mdb")));
    QCOMPARE(File(summary, "Cromavel/America.txt")->rowsWritten, qint64(6));
  }

  // Without products to compare with, the rows are only counted: nothing is said to be
  // added or removed.
  void nothingToCompareWith_data() {
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("no catalogue") << "none";
    QTest::newRow("no products") << "empty";
    QTest::newRow("no table of products") << "without Produtos";
  }
  void nothingToCompareWith() {
    QFETCH(QString, catalogue);
    if (catalogue != "none") QVERIFY(catalogue::CreateCatalogue(Path("Cromavel.mdb")));
    if (catalogue == "without Produtos") testing::Exec(Path("Cromavel.mdb"), "DROP TABLE Produtos");
    const catalogue::ExpectedChanges c = Check("after", nullptr).changes;
    QVERIFY(!c.compared);
    QCOMPARE(c.newRows, qint64(9));
    QCOMPARE(c.brands[0].rows, qint64(8));
    QCOMPARE(c.brands[1].rows, qint64(1));
    QCOMPARE(c.added + c.removed + c.changed + c.unchanged, qint64(0));
  }

  void catalogueWithoutTheTablesIsUnusable() {
    testing::Exec(Path("Cromavel.mdb"), "CREATE TABLE Outra (x)");
    std::vector<catalogue::Finding> findings;
    const catalogue::CheckSummary summary = Check("after", &findings);
    QCOMPARE(findings[0].kind, catalogue::FindingKind::UnusableCatalogue);
    QVERIFY2(findings[0].message.contains("Tipos"), qPrintable(findings[0].message));
    QVERIFY(summary.WouldRefuseOrLose());
    QCOMPARE(testing::Query(Path("Cromavel.mdb"), "SELECT name FROM sqlite_master"), QStringList{"Outra"});
  }

  void withoutFactorFileOneFinding() {
    QVERIFY(catalogue::CreateCatalogue(Path("Cromavel.mdb")));
    testing::CopyFixture("faulty", dir_->path());
    QVERIFY(QFile::remove(Path("Nuvarel/v_preco.txt")));
    std::vector<catalogue::Finding> findings;
    const catalogue::CheckSummary summary = CheckNow(&findings);
    QStringList nuvarel;
    for (const QString& line : Brief(findings)) {
      if (line.startsWith(Path("Nuvarel/"))) nuvarel << line.mid(Path("Nuvarel/").size());
    }
    // No per-product "linha sem fator": the missing file says it once; the Nuvarel prices
    // would go in without their factors, so it must be looked at.
    QCOMPARE(nuvarel, QStringList({"Montador.txt|0||arquivo ausente", "v_preco.txt|0||arquivo ausente",
                                   "Importa.txt|0||arquivo vazio"}));
    QVERIFY(findings[findings.size() - 2].losesData);
    QVERIFY(summary.WouldRefuseOrLose());
  }

  void brokenExports_data() { testing::broken::AddRows(); }
  void brokenExports() {
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, flagged);
    const QByteArray before = ImportedThenBroken(action, target, bytes);
    if (QTest::currentTestFailed()) return;

    std::vector<catalogue::Finding> findings;
    const catalogue::CheckSummary summary = CheckNow(&findings);
    QStringList found;
    for (const catalogue::Finding& f : findings) {
      if (!f.losesData) continue;
      const QString file = f.file.startsWith(dir_->path()) ? f.file.mid(dir_->path().size() + 1) : f.file;
      found << QStringLiteral("%1|%2|%3").arg(file).arg(f.line).arg(catalogue::FindingKindName(f.kind));
      QVERIFY2(!f.message.isEmpty(), qPrintable(found.last()));
    }
    QCOMPARE(found.join("\n"), flagged.join("\n"));
    QCOMPARE(summary.WouldRefuseOrLose(), !flagged.isEmpty());
    QCOMPARE(summary.CannotImport(), testing::broken::Barred(flagged));
    QCOMPARE(testing::ReadFile(Path("Cromavel.mdb")), before);
    // The import stops on what the check bars, and on nothing else of the kind.
    QStringList said;
    const bool imported = ImportedAgain(&said);
    const bool refusedAsNoExport = said.join("\n").contains(QStringLiteral("não pode ser importado")) ||
                                   said.join("\n").contains(QStringLiteral("Escolha a pasta certa"));
    QCOMPARE(refusedAsNoExport, summary.CannotImport() && action != u"removeFolder");
    if (summary.CannotImport()) {
      QVERIFY(!imported);
      QCOMPARE(testing::ReadFile(Path("Cromavel.mdb")), before);
    }
    // The unbroken exports against their own catalogue: nothing would change.
    if (action == u"none") {
      QCOMPARE(summary.changes.currentRows, qint64(9));
      QCOMPARE(summary.changes.unchanged, qint64(9));
      QCOMPARE(summary.changes.added + summary.changes.removed + summary.changes.changed, qint64(0));
    }
  }

  // What cannot be an import is named for what it is, bars the import (nothing would
  // change: the import stops on it), and says what to do; the import, run all the same,
  // stops on it with the same words and leaves the catalogue byte for byte.
  void nonExportsCannotBeImported_data() { testing::broken::AddNonExportRows(); }
  void nonExportsCannotBeImported() {
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, todo);
    const QByteArray before = ImportedThenBroken(action, target, bytes);
    if (QTest::currentTestFailed()) return;

    std::vector<catalogue::Finding> findings;
    const catalogue::CheckSummary summary = CheckNow(&findings);
    QVERIFY(summary.CannotImport());
    QStringList ofTheFile;
    for (const catalogue::Finding& f : findings) {
      if (f.file == Path(file)) ofTheFile << catalogue::FindingKindName(f.kind);
    }
    QVERIFY2(ofTheFile.contains(kind), qPrintable(ofTheFile.join(", ")));
    // Not a file cut short by a copy: it never was the export.
    QVERIFY2(!ofTheFile.contains("arquivo cortado"), qPrintable(ofTheFile.join(", ")));
    QVERIFY(!summary.changes.compared);
    QVERIFY2(catalogue::WhatToDo(summary).contains(todo), qPrintable(catalogue::WhatToDo(summary)));

    QStringList said;
    QVERIFY(!ImportedAgain(&said));
    QCOMPARE(said.size(), 1);
    if (action != u"removeFolder") {
      QVERIFY2(said[0].contains(todo) && said[0].endsWith("O catálogo não foi alterado."), qPrintable(said[0]));
    }
    QCOMPARE(testing::ReadFile(Path("Cromavel.mdb")), before);
    QCOMPARE(testing::Query(Path("Cromavel.mdb"), "SELECT count(*) FROM Produtos"), QStringList{"9"});
  }

  void expectedChangesOfARepricing() {
    // A catalogue 30 % cheaper than the exports, one product of its own and one missing.
    testing::CopyFixture("after", dir_->path());
    QVERIFY(Imported());
    testing::Exec(Path("Cromavel.mdb"), "UPDATE Produtos SET Preco = round(Preco / 1.3, 2) WHERE Tipo = 'A';"
                                        "DELETE FROM Produtos WHERE Codigo = 'A006';"
                                        "INSERT INTO Produtos (Tipo, Linha, Codigo, Preco) VALUES ('A', 'C09', 'Z1', 5)");
    const catalogue::CheckSummary summary = CheckNow();
    const catalogue::ExpectedChanges& c = summary.changes;
    QVERIFY(c.compared);
    QCOMPARE(c.currentRows, qint64(9));
    QCOMPARE(c.newRows, qint64(9));
    QCOMPARE(c.added, qint64(1));    // A006
    QCOMPARE(c.removed, qint64(1));  // Z1
    QCOMPARE(c.brands[0].rows, qint64(8));
    QCOMPARE(c.brands[0].changed, qint64(5));  // the America products that stayed
    QCOMPARE(c.brands[0].unchanged, qint64(2));
    QCOMPARE(c.brands[1].changed, qint64(1));
    // Five of the seven Cromavel products up by some 30 %: the median moves with them.
    QVERIFY2(c.brands[0].medianPercent && std::abs(*c.brands[0].medianPercent - 30.0) < 0.2,
             qPrintable(QString::number(c.brands[0].medianPercent.value_or(0))));
    QVERIFY(c.TooLargeMedian(c.brands[0]));
    QVERIFY(c.TooManyRemoved());  // one of nine is 11 %, above the limit of 10 %
  }

  void expectedChangesInAnotherOrder() {
    // The catalogue's rows in the reverse order of the exports: every product is found all
    // the same, and the two rows of code A003 pair up in file order (the first with the
    // first), so their prices swap places.
    testing::CopyFixture("after", dir_->path());
    QVERIFY(Imported());
    testing::Exec(Path("Cromavel.mdb"), "CREATE TABLE t AS SELECT * FROM Produtos ORDER BY rowid DESC;"
                                        "DELETE FROM Produtos; INSERT INTO Produtos SELECT * FROM t; DROP TABLE t");
    const catalogue::CheckSummary summary = CheckNow();
    const catalogue::ExpectedChanges& c = summary.changes;
    QCOMPARE(c.added, qint64(0));
    QCOMPARE(c.removed, qint64(0));
    QCOMPARE(c.changed, qint64(2));
    QCOMPARE(c.unchanged, qint64(7));
  }

  // Catalogue and exports that agree in part, in another order here and there: the
  // expected changes are those of pairing the rows of each key in file order, the first
  // written with the first in the catalogue. Moved and reversed blocks, removed and
  // added products, keys repeated within a brand and across the two.
  void expectedChangesPairRowsInFileOrder() {
    testing::CopyFixture("after", dir_->path());
    QRandomGenerator random(19);
    auto products = [&](int count, int codes) {
      QByteArray lines;
      for (int i = 0; i < count; ++i) {
        const QByteArray code = "P" + QByteArray::number(random.bounded(codes));
        const QByteArray price = QByteArray::number(random.bounded(1, 50000) / 100.0, 'f', 2);
        lines += QByteArray(random.bounded(4) == 0 ? "C02 " : "C01 ") + "FIA" + QByteArray("Cor").leftJustified(45) +
                 code.leftJustified(8) + QByteArray(385, ' ') + price.rightJustified(8) + "\r\n";
      }
      return lines;
    };
    testing::WriteFile(Path("Cromavel/America.txt"), products(3000, 400));
    testing::WriteFile(Path("Nuvarel/America.txt"), products(1200, 600));
    QVERIFY(Imported());
    const QString select = QStringLiteral("SELECT Tipo, Linha, Codigo, Preco FROM Produtos ORDER BY rowid");
    const QStringList written = testing::Query(Path("Cromavel.mdb"), select);
    testing::Exec(Path("Cromavel.mdb"),
                  "CREATE TABLE t AS SELECT rowid AS n, * FROM Produtos;"
                  "DELETE FROM t WHERE n % 11 = 3;"
                  "UPDATE t SET Preco = round(Preco * 1.25, 2) WHERE n % 4 = 0;"
                  "INSERT INTO t SELECT n + 0.5, Tipo, Linha, Codigo || 'x', Montadora, Descricao, Pais, Ano, Observacao, "
                  "DataUltima, Preco FROM t WHERE n % 50 = 7;"
                  "INSERT INTO t SELECT n + 1000000, Tipo, Linha, Codigo, Montadora, Descricao, Pais, Ano, Observacao, "
                  "DataUltima, Preco + 1 FROM t WHERE n % 97 = 5;"
                  "DELETE FROM Produtos;"
                  "INSERT INTO Produtos (Tipo, Linha, Codigo, Montadora, Descricao, Pais, Ano, Observacao, DataUltima, "
                  "Preco) SELECT Tipo, Linha, Codigo, Montadora, Descricao, Pais, Ano, Observacao, DataUltima, Preco "
                  "FROM t ORDER BY CASE WHEN n BETWEEN 300 AND 700 THEN 1000 - n WHEN n BETWEEN 1500 AND 2100 "
                  "THEN 100000 + n ELSE n END;"
                  "DROP TABLE t");
    const QStringList catalogueRows = testing::Query(Path("Cromavel.mdb"), select);

    const catalogue::CheckSummary summary = CheckNow();
    const catalogue::ExpectedChanges& c = summary.changes;

    // The same pairing, done plainly: the catalogue's rows by key, taken first to last.
    auto cents = [](const QString& row) { return qRound64(row.section(u'|', 3).toDouble() * 100); };
    QHash<QString, QList<qint64>> waiting;
    for (const QString& row : catalogueRows) waiting[row.section(u'|', 0, 2)] << cents(row);
    const qint64 cromavelRows = c.brands[0].rows;
    std::array<qint64, 2> added{}, changed{}, unchanged{};
    for (qsizetype i = 0; i < written.size(); ++i) {
      const size_t brand = i < cromavelRows ? 0 : 1;
      QList<qint64>& prices = waiting[written[i].section(u'|', 0, 2)];
      if (prices.isEmpty()) {
        ++added[brand];
      } else {
        ++(prices.takeFirst() == cents(written[i]) ? unchanged : changed)[brand];
      }
    }
    qint64 removed = 0;
    for (const QList<qint64>& prices : waiting) removed += prices.size();

    QVERIFY(removed > 100 && added[0] > 100 && changed[1] > 100);  // the case is what it says
    QCOMPARE(c.currentRows, qint64(catalogueRows.size()));
    QCOMPARE(c.newRows, qint64(written.size()));
    QCOMPARE(c.removed, removed);
    for (const size_t b : {size_t{0}, size_t{1}}) {
      QCOMPARE(c.brands[b].added, added[b]);
      QCOMPARE(c.brands[b].changed, changed[b]);
      QCOMPARE(c.brands[b].unchanged, unchanged[b]);
    }
  }

  // Each removed product is told to the brand whose export brought it in, from its place
  // in the catalogue's row order and the products per brand of the catalogue's
  // description, while that description fits the catalogue: whatever order the new exports
  // list their products in. With no description (or one without products per brand), or
  // one that does not fit (another program changed or made the catalogue), only the total
  // is known, and the result says why.
  void removedPerBrand_data() {
    QTest::addColumn<QString>("afterImport");  // what happens to the catalogue and its description
    QTest::addColumn<bool>("reordered");       // the new exports list their products in another order
    QTest::addColumn<int>("origin");
    using O = catalogue::ExpectedChanges::Origin;
    QTest::newRow("as imported") << "" << false << int(O::Known);
    QTest::newRow("as imported, exports in another order") << "" << true << int(O::Known);
    QTest::newRow("description removed") << "remove description" << true << int(O::Undescribed);
    QTest::newRow("description damaged") << "damage description" << false << int(O::Undescribed);
    QTest::newRow("description without brands") << "no brands" << false << int(O::Undescribed);
    QTest::newRow("a table changed since") << "add a maker" << false << int(O::Changed);
    QTest::newRow("brands that do not add up") << "brands off by one" << false << int(O::Changed);
  }
  void removedPerBrand() {
    QFETCH(QString, afterImport);
    QFETCH(bool, reordered);
    QFETCH(int, origin);
    testing::CopyFixture("after", dir_->path());
    // Distinct codes for each brand, so that each removed product is one export's line.
    auto lines = [](const char* prefix, int count) {
      QList<QByteArray> all;
      for (int i = 0; i < count; ++i) {
        all << QByteArray(i % 3 == 0 ? "C02 " : "C01 ") + "FIA" + QByteArray("Cor").leftJustified(45) +
                   (prefix + QByteArray::number(i)).leftJustified(8) + QByteArray(385, ' ') +
                   QByteArray::number(10 + i % 50, 'f', 2).rightJustified(8) + "\r\n";
      }
      return all;
    };
    const QList<QByteArray> cromavel = lines("C", 300), nuvarel = lines("N", 200);
    testing::WriteFile(Path("Cromavel/America.txt"), cromavel.join());
    testing::WriteFile(Path("Nuvarel/America.txt"), nuvarel.join());
    QVERIFY(Imported());

    // The new exports drop every seventh Cromavel product and every fifth Nuvarel one.
    std::array<qint64, 2> dropped{};
    auto keep = [&](const QList<QByteArray>& all, int every, size_t brand) {
      QList<QByteArray> kept;
      for (qsizetype i = 0; i < all.size(); ++i) {
        if (i % every == 3) ++dropped[brand];
        else kept << all[i];
      }
      return kept;
    };
    QList<QByteArray> newCromavel = keep(cromavel, 7, 0), newNuvarel = keep(nuvarel, 5, 1);
    if (reordered) {
      std::reverse(newCromavel.begin(), newCromavel.end());
      std::rotate(newNuvarel.begin(), newNuvarel.begin() + newNuvarel.size() / 2, newNuvarel.end());
    }
    testing::WriteFile(Path("Cromavel/America.txt"), newCromavel.join());
    testing::WriteFile(Path("Nuvarel/America.txt"), newNuvarel.join());

    const QString description = Path("Cromavel.mdb.json");
    QVERIFY(QFile::exists(description));
    QJsonObject json = QJsonDocument::fromJson(testing::ReadFile(description)).object();
    const QJsonArray brands = json.value("produtosPorMarca").toArray();
    QCOMPARE(brands, QJsonArray({300 + 2, 200}));  // with the fixture's other Cromavel files
    if (afterImport == "remove description") {
      QVERIFY(QFile::remove(description));
    } else if (afterImport == "damage description") {
      testing::WriteFile(description, testing::ReadFile(description).left(40));
    } else if (afterImport == "no brands" || afterImport == "brands off by one") {
      json.remove("produtosPorMarca");
      if (afterImport == "brands off by one") json.insert("produtosPorMarca", QJsonArray{300 + 2, 200 + 1});
      testing::WriteFile(description, QJsonDocument(json).toJson());
    } else if (afterImport == "add a maker") {
      testing::Exec(Path("Cromavel.mdb"), "INSERT INTO Montadora (Codigo, Descricao) VALUES ('ZZZ', 'Outra')");
    }

    const catalogue::CheckSummary summary = CheckNow();
    const catalogue::ExpectedChanges& c = summary.changes;
    QVERIFY(c.compared);
    QCOMPARE(int(c.origin), origin);
    QCOMPARE(c.removed, dropped[0] + dropped[1]);
    QCOMPARE(c.added, qint64(0));
    if (origin == int(catalogue::ExpectedChanges::Origin::Known)) {
      QVERIFY(c.RemovedPerBrandKnown());
      QCOMPARE(c.brands[0].removed, dropped[0]);
      QCOMPARE(c.brands[1].removed, dropped[1]);
      QCOMPARE(c.RemovedPerBrandText(), QStringLiteral("Cromavel 43, Nuvarel 40"));
      QVERIFY(c.RemovedPerBrandUnknownText().isEmpty());
    } else {
      QVERIFY(!c.RemovedPerBrandKnown());
      QCOMPARE(c.brands[0].removed + c.brands[1].removed, qint64(0));
      QVERIFY(c.RemovedPerBrandText().isEmpty());
      const QString why = c.RemovedPerBrandUnknownText();
      QVERIFY2(why.startsWith("Não se sabe de que marca eram os produtos excluídos") &&
                   why.contains(origin == int(catalogue::ExpectedChanges::Origin::Changed) ? "não confere"
                                                                                          : "não tem ao lado a descrição"),
               qPrintable(why));
    }
  }

  // Keys are compared as the export writes them (code page 1252) with the catalogue's
  // text: an accented line code matches its row; a catalogue key that no export line can
  // hold (a character outside the code page, a code longer than the field) matches none.
  void expectedChangesMatchKeysAsWritten() {
    testing::CopyFixture("after", dir_->path());
    QVERIFY(Imported());
    QByteArray america = testing::ReadFile(Path("Cromavel/America.txt"));
    QVERIFY(america.startsWith("C01 FIABranco"));
    america.replace(0, 3, "\xC7" "01");
    testing::WriteFile(Path("Cromavel/America.txt"), america);
    testing::Exec(Path("Cromavel.mdb"), QString::fromUtf8("UPDATE Produtos SET Linha = 'Ç01' WHERE Codigo = 'A001';"
                                                          "INSERT INTO Produtos (Tipo, Linha, Codigo, Preco) VALUES "
                                                          "('A', 'C01', 'Ж1', 5), ('A', 'C01', 'A00000001', 5),"
                                                          "('A', 'C01', 'A00' || char(0) || '1', 5)"));
    const catalogue::CheckSummary summary = CheckNow();
    const catalogue::ExpectedChanges& c = summary.changes;
    QCOMPARE(c.currentRows, qint64(12));
    QCOMPARE(c.added, qint64(0));
    QCOMPARE(c.removed, qint64(3));
    QCOMPARE(c.unchanged, qint64(9));
  }

  // A code seen before is found wherever it was, in ascending order or not.
  void repeatedCodesInAnyOrder() {
    testing::CopyFixture("after", dir_->path());
    QVERIFY(catalogue::CreateCatalogue(Path("Cromavel.mdb")));
    QByteArray lines;
    for (const char* code : {"B5", "B3", "B7", "B3", "B5", "B9", "B1", "B1", "B10", "B9"}) {
      lines += QByteArray("C01 FIA") + QByteArray("Cor").leftJustified(45) + QByteArray(code).leftJustified(8) +
               QByteArray(385, ' ') + "   12.50\r\n";
    }
    testing::WriteFile(Path("Cromavel/Importa.txt"), lines);
    std::vector<catalogue::Finding> findings;
    const catalogue::CheckSummary summary = CheckNow(&findings);
    QStringList repeated;
    for (const catalogue::Finding& f : findings) {
      if (f.kind == catalogue::FindingKind::RepeatedCode && f.file.endsWith("Importa.txt"))
        repeated << QStringLiteral("%1 %2: %3").arg(f.line).arg(f.value, f.message);
    }
    QCOMPARE(repeated, QStringList({"4 B3: o código B3 já aparece na linha 2 deste arquivo",
                                    "5 B5: o código B5 já aparece na linha 1 deste arquivo",
                                    "8 B1: o código B1 já aparece na linha 7 deste arquivo",
                                    "10 B9: o código B9 já aparece na linha 6 deste arquivo"}));
    const catalogue::FileSummary* importa = File(summary, "Cromavel/Importa.txt");
    QVERIFY(importa);
    QCOMPARE(importa->counts[static_cast<size_t>(catalogue::FindingKind::RepeatedCode)], qint64(4));
  }

  // The check gives its progress a maximum as the import does, the lines of the file
  // guessed from the share of it read, so that the counter reads as a share of the file
  // (a screen reader takes a bar without one for a busy indicator).
  void progressMaximumFromTheShareRead() {
    QVERIFY(catalogue::CreateCatalogue(Path("Cromavel.mdb")));
    testing::CopyFixture("after", dir_->path());
    testing::EstimateView view;
    testing::WriteFile(Path("Cromavel/Importa.txt"), testing::EstimateView::LongProductFile(3000));
    CheckWith(view);
    view.VerifyThreeThousand();
  }

  // A line past the reader's limit is a row the import would refuse (it stops there),
  // reported with its file and line; the check goes on with the lines after it.
  void overlongLineIsRefusedRow_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("linesRead");
    QTest::addColumn<int>("rowsWritten");
    const QByteArray overlong(catalogue::LineReader::kMaxLineBytes, 'z');
    const QByteArray product = QByteArray("0012FIA") + QByteArray("Curta").leftJustified(45) + "A0000001Brasil";
    QTest::newRow("reference line") << "Cromavel/Tipos.txt" << QByteArray("1Um\r\n2" + overlong + "\r\n3Tres\r\n")
                                    << 2 << 3 << 1;
    QTest::newRow("product line") << "Cromavel/America.txt"
                                  << QByteArray(product + "\r\nz" + overlong + "\r\n" + product + "2\r\n") << 2 << 3
                                  << 1;
    QTest::newRow("last special product line") << "Nuvarel/Especial.txt" << QByteArray("0012FIA" + overlong) << 1
                                               << 1 << 0;
    QTest::newRow("line factor") << "Nuvarel/v_preco.txt"
                                 << QByteArray(" 0012                1.2  \r\n" + overlong + "z\r\n") << 2 << 2 << 0;
  }
  void overlongLineIsRefusedRow() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(int, line);
    QFETCH(int, linesRead);
    QFETCH(int, rowsWritten);
    QVERIFY(catalogue::CreateCatalogue(Path("Cromavel.mdb")));
    testing::CopyFixture("after", dir_->path());
    testing::WriteFile(Path(file), content);
    std::vector<catalogue::Finding> findings;
    const catalogue::CheckSummary summary = CheckNow(&findings);

    std::vector<catalogue::Finding> refused;
    for (const auto& f : findings) {
      if (f.kind == catalogue::FindingKind::RefusedRow || f.kind == catalogue::FindingKind::ReadError) refused.push_back(f);
    }
    QCOMPARE(Brief(refused), QStringList{Path(file) + QStringLiteral("|%1||registro recusado").arg(line)});
    QVERIFY2(refused[0].message.contains(QStringLiteral("mais que o limite de 1.048.576 bytes por linha, e não foi "
                                                        "lida; a importação pararia nesta linha")),
             qPrintable(refused[0].message));
    QVERIFY(refused[0].losesData);
    QVERIFY(summary.WouldRefuseOrLose());
    const catalogue::FileSummary* summed = File(summary, file);
    QVERIFY(summed);
    QCOMPARE(summed->linesRead, qint64(linesRead));
    if (summed->writesRows) QCOMPARE(summed->rowsWritten, qint64(rowsWritten));
  }

  void wholeNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    QTest::newRow("plain") << "  12.50 " << true;
    QTest::newRow("blanks inside") << "1 2.5\t" << true;
    QTest::newRow("sign and exponent") << "-1.5D+2" << true;
    QTest::newRow("point only") << "." << false;
    QTest::newRow("comma") << "12,50" << false;
    QTest::newRow("letters after") << "20.00 xyz" << false;
    QTest::newRow("exponent without digits") << "12e" << false;
    QTest::newRow("blank") << "   " << false;
  }
  void wholeNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, whole);
    const QByteArray bytes = text.toLatin1();
    QCOMPARE(catalogue::IsWholeNumber({bytes.constData(), static_cast<size_t>(bytes.size())}), whole);
  }

  // The findings kept for a CSV saved later: the same file as writing them all at once,
  // in their order, whether they stayed in memory or went to a temporary file (also
  // where none can be made).
  void findingsSpoolSavesEveryRow_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("temporaryFolder");
    QTest::newRow("a few") << 3 << true;
    QTest::newRow("many, in a temporary file") << 5000 << true;
    QTest::newRow("many, without a temporary folder") << 5000 << false;
    QTest::newRow("none") << 0 << true;
  }
  void findingsSpoolSavesEveryRow() {
    QFETCH(int, count);
    QFETCH(bool, temporaryFolder);
    const QByteArray tmpdir = qgetenv("TMPDIR");
    if (!temporaryFolder) qputenv("TMPDIR", QFile::encodeName(Path("not-there")));
    std::vector<catalogue::Finding> findings;
    {
      catalogue::FindingsSpool spool;
      for (int i = 0; i < count; ++i) {
        findings.push_back({Path("Cromavel/America.txt"), i + 1, 446, 453, catalogue::FindingKind::PriceNotNumber,
                            QStringLiteral("12,5O %1").arg(i), QStringLiteral("o preço não é um número, \"%1\"").arg(i),
                            true});
        spool.Add(findings.back());
      }
      if (!temporaryFolder) qputenv("TMPDIR", tmpdir);
      QCOMPARE(spool.Count(), qint64(count));
      QString why;
      QVERIFY2(spool.SaveAs(Path("spooled.csv"), nullptr, &why), qPrintable(why));
    }
    catalogue::FindingsReport all;
    QVERIFY(all.Open(Path("direct.csv")));
    for (const catalogue::Finding& f : findings) all.Add(f);
    QVERIFY(all.Close(nullptr));
    const QByteArray direct = testing::ReadFile(Path("direct.csv"));
    QVERIFY(direct.count("\r\n") == count + 1);
    QCOMPARE(testing::ReadFile(Path("spooled.csv")), direct);
  }

  // The first control byte of a line, wherever it falls among the blocks the scan reads
  // at once; the printable bytes of 0x80-0x9F ("€", "…") and accents are text.
  void controlBytesFoundAnywhere_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("first");
    const QByteArray text = QByteArray("Cor met\xE1lica \x80 \x85 \xA0 ~").leftJustified(40, 'x');
    QTest::newRow("none") << text << -1;
    QTest::newRow("empty") << QByteArray() << -1;
    for (const int at : {0, 7, 15, 16, 17, 31, 32, 38, 39}) {
      for (const char byte : {'\x01', '\x7F', '\x9D'}) {
        QByteArray line = text;
        line[at] = byte;
        QTest::addRow("0x%02X at %d", static_cast<unsigned char>(byte), at) << line << at;
      }
    }
    QTest::newRow("tab after a euro") << QByteArray("\x80\x80\tx") << 2;
    QTest::newRow("two, the first counts") << QByteArray("abcdefghijklmnopq\x81rs\x00", 21) << 17;
  }
  void controlBytesFoundAnywhere() {
    QFETCH(QByteArray, line);
    QFETCH(int, first);
    QCOMPARE(catalogue::FirstControlByte(line), qsizetype(first));
  }

  void shownValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Branco Ção €"
                           << "Branco Ção €";
    QTest::newRow("control bytes") << QString("a\rb\x1b\x7f") << "a\\x0Db\\x1B\\x7F";
    QTest::newRow("C1 control") << QString(QChar(0x81)) << "\\x81";
    QTest::newRow("backslash") << "a\\b"
                               << "a\\\\b";
    QTest::newRow("60 characters") << QString(60, u'x') << QString(60, u'x');
    QTest::newRow("61 characters") << QString(61, u'x') << QString(59, u'x') + u'…';
    QTest::newRow("escape not cut") << QString(57, u'x') + "\r\r" << QString(57, u'x') + u'…';
  }
  void shownValue() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(catalogue::ShownValue(text), shown);
    QVERIFY(catalogue::ShownValue(text).size() <= catalogue::kShownValueChars);
  }
};

QTEST_GUILESS_MAIN(TestExportCheck)
#include "tst_export_check.moc"

// The comparison behind the change report: two imports of known exports, then the
// catalogue against the copy kept before the second one.
#include <QtTest>

#include "TestSupport.h"
#include "catalogue/pricing/BrFormat.h"
#include "catalogue/changes/ChangeReport.h"
#include "catalogue/changes/ChangeSheets.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/store/Schema.h"
#include "host/core/PrivateProfile.h"

// Each test gets a fresh temporary folder from init, holding an empty catalogue Cromavel.mdb that
// the imports and comparisons work on.
class TestChangeReport : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  QString Path(const QString& name) const { return dir_->filePath(name); }

  // Copies the fixture folder into dir_ under its own name and points the view at its Cromavel and
  // Nuvarel sub-folders. It then runs a full import into Cromavel.mdb with CromNew.mdb; if the run
  // fails, the view's messages become the failure text.
  void Import(const QString& fixture) {
    testing::CopyFixture(fixture, Path(fixture));
    testing::RecordingView view;
    view.cromavel = Path(fixture + "/Cromavel/");
    view.nuvarel = Path(fixture + "/Nuvarel/");
    host::PrivateProfile settings(Path("Tevra.ini"));
    catalogue::ImportRun run(view, settings, {Path("Cromavel.mdb"), Path("CromNew.mdb")});
    QVERIFY2(run.Run(), qPrintable(view.messages.join('\n')));
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(catalogue::CreateCatalogue(Path("Cromavel.mdb")));
  }

  // The second import leaves Cromavel.bak behind, and the comparison reads it as the previous
  // side.
  void twoImportsOfKnownExports() {
    Import("before");
    Import("after");
    catalogue::ChangeReport r;
    QString error;
    QVERIFY2(catalogue::CompareCatalogues(Path("Cromavel.bak"), Path("Cromavel.mdb"), &r, &error), qPrintable(error));

    // The counts add up on both sides: 6 changed + 2 unchanged + 1 added = 9 current rows, and 6 +
    // 2 + 1 removed = 9 previous rows.
    QCOMPARE(r.previousRows, 9);
    QCOMPARE(r.currentRows, 9);
    QCOMPARE(r.added, 1);
    QCOMPARE(r.removed, 1);
    QCOMPARE(r.changed, 6);
    QCOMPARE(r.unchanged, 2);
    // -10, +5, +10, +10, +25, +50
    QCOMPARE(r.medianPercent, std::optional<double>(10.0));

    QCOMPARE(r.lines.size(), size_t(3));
    const auto line = [&](int i) {
      const auto& l = r.lines[static_cast<size_t>(i)];
      return QStringLiteral("%1 %2 %3 +%4 -%5")
          .arg(l.linha)
          .arg(l.changed)
          .arg(l.medianPercent ? catalogue::FormatPercent(*l.medianPercent) : "—")
          .arg(l.added)
          .arg(l.removed);
    };
    // Product lines group across types: C01 holds E001 as well as A001 to A003. Sorted, its
    // percents are -10, 5, 10, 10, so the median is (5 + 10) / 2 = 7.5.
    QCOMPARE(line(0), QString("C01 4 +7,5 % +0 -0"));  // -10, +5, +10, +10
    // C02 holds the one repriced A004, the added A006 and the removed A005.
    QCOMPARE(line(1), QString("C02 1 +25,0 % +1 -1"));
    QCOMPARE(line(2), QString("N01 1 +50,0 % +0 -0"));

    auto codes = [&](const std::vector<size_t>& which) {
      QStringList out;
      for (const size_t i : which) out << r.changes[i].codigo.toString() + ' ' + catalogue::FormatPercent(*r.changes[i].percent);
      return out;
    };
    // Equal percentages: the larger amount first (A001 gains R$ 9,00, the second A003 R$ 5,40).
    QCOMPARE(codes(r.increases),
             QStringList({"N001 +50,0 %", "A004 +25,0 %", "A001 +10,0 %", "A003 +10,0 %", "E001 +5,0 %"}));
    QCOMPARE(codes(r.decreases), QStringList({"A002 -10,0 %"}));

    QStringList bins;
    for (const auto& b : r.histogram) bins << QStringLiteral("%1:%2").arg(b.label).arg(b.count);
    // The bins take their lower bound and leave out their upper one. -10 falls in "-10 a -5", 5 in
    // "5 a 10", both +10 % rows in "10 a 20", and 25 and 50 in "≥ 20".
    QCOMPARE(bins, QStringList({"< -20:0", "-20 a -10:0", "-10 a -5:1", "-5 a 0:0", "0 a 5:0", "5 a 10:1", "10 a 20:2",
                                "≥ 20:2"}));

    // CSV rows: changed and added in the catalogue's order, then the removed ones.
    const QString csv = Path("alteracoes.csv");
    QString why;
    QVERIFY2(catalogue::WriteChangeSheets(r, csv, QDateTime::currentDateTime(), nullptr, &why), qPrintable(why));
    const QByteArray bytes = testing::ReadFile(csv);
    // The sheet starts with the UTF-8 byte order mark, skipped below before the CRLF-separated
    // rows are split.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList rows = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    // Prices use a decimal comma and percents have no sign. An added row leaves the old price and
    // the percent empty, and a removed row leaves the new price and the percent empty.
    QCOMPARE(rows, QStringList({
                       "situacao;tipo;linha;codigo;descricao;preco_anterior;preco_novo;variacao_pct",
                       "alterado;A;C01;A001;Branco;90,00;99,00;10,0",
                       "alterado;A;C01;A002;Prata;180,00;162,00;-10,0",
                       "alterado;A;C01;A003;Preto fosco;54,00;59,40;10,0",
                       "alterado;A;C02;A004;Azul;9,00;11,25;25,0",
                       "incluído;A;C02;A006;Vinho;;27,00;",
                       "alterado;E;C01;E001;Especial;18,00;18,90;5,0",
                       "alterado;A;N01;N001;Nuvarel um;9,00;13,50;50,0",
                       "excluído;A;C02;A005;Verde;72,00;;",
                   }));
  }

  // Builds both sides by hand, without an import: four products in line L, copied as the .bak
  // before they change.
  void pricesWithoutAPercentage() {
    testing::Exec(Path("Cromavel.mdb"),
                  "INSERT INTO Produtos (Tipo, Linha, Codigo, Preco) VALUES ('A','L','1',0), ('A','L','2',NULL), "
                  "('A','L','3',5), ('A','L','4',5)");
    QVERIFY(QFile::copy(Path("Cromavel.mdb"), Path("Cromavel.bak")));
    // Product 1 goes from 0 to 7, product 2 from NULL to 7 and product 3 from 5 to NULL, while
    // product 4 stays at 5.
    testing::Exec(Path("Cromavel.mdb"),
                  "UPDATE Produtos SET Preco = 7 WHERE Codigo IN ('1','2'); UPDATE Produtos SET Preco = NULL WHERE "
                  "Codigo = '3'");
    catalogue::ChangeReport r;
    QVERIFY(catalogue::CompareCatalogues(Path("Cromavel.bak"), Path("Cromavel.mdb"), &r));
    // From 0, from no price and to no price are changes without a percentage.
    QCOMPARE(r.changed, 3);
    QCOMPARE(r.unchanged, 1);
    // None of the three changes yields a percentage, so there is no median and neither ranking
    // list has an entry.
    QVERIFY(!r.medianPercent);
    QVERIFY(r.increases.empty() && r.decreases.empty());
    QCOMPARE(r.lines.size(), size_t(1));
    QCOMPARE(r.lines[0].changed, 3);
  }

  void missingCopyIsAnError() {
    catalogue::ChangeReport r;
    QString error;
    // init never creates Cromavel.bak, so the comparison must fail, and the error must name that
    // file.
    QVERIFY(!catalogue::CompareCatalogues(Path("Cromavel.bak"), Path("Cromavel.mdb"), &r, &error));
    QVERIFY(error.contains("Cromavel.bak"));
  }

  void median_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("median");
    QTest::newRow("one") << QList<double>{4} << 4.0;
    QTest::newRow("odd") << QList<double>{9, -1, 3} << 3.0;
    // Sorted, the values are -10, 5, 10, 10, so the median is the mean of the middle two: (5 + 10)
    // / 2 = 7.5.
    QTest::newRow("even") << QList<double>{10, -10, 5, 10} << 7.5;
  }
  void median() {
    QFETCH(QList<double>, values);
    QFETCH(double, median);
    QCOMPARE(catalogue::Median({values.begin(), values.end()}), std::optional<double>(median));
  }

  void brazilianNumbers() {
    // Amounts are in cents: 123456 is R$ 1.234,56 and -5 is -R$ 0,05, with the minus sign placed
    // before the currency.
    QCOMPARE(catalogue::FormatBrl(123456), QString("R$ 1.234,56"));
    QCOMPARE(catalogue::FormatBrl(-5), QString("-R$ 0,05"));
    QCOMPARE(catalogue::FormatPercent(12.5), QString("+12,5 %"));
    // -0.04 rounds to zero at one decimal and is shown without a sign.
    QCOMPARE(catalogue::FormatPercent(-0.04), QString("0,0 %"));
    QCOMPARE(catalogue::FormatPercent(-3), QString("-3,0 %"));
    QCOMPARE(catalogue::FormatCount(1234567), QString("1.234.567"));
  }
};

QTEST_GUILESS_MAIN(TestChangeReport)
#include "tst_change_report.moc"

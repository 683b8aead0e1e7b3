// Closing the window during an import, and the warning of an import that did not
// finish: the window on the offscreen platform, message boxes recorded.
#include <QTimer>
#include <QtTest>

#include "TestSupport.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/RunMark.h"
#include "catalogue/store/PackagingPrices.h"
#include "catalogue/store/Schema.h"
#include "controls/push_button/BotaoXP2.h"
#include "host/Messages.h"
#include "main_window/CheckDialog.h"
#include "main_window/Converte.h"

class TestConverteClose : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<host::ScopedRecordingMessages> messages_;
  // Findings of the check before an import are imported anyway: these tests are about the import.
  check_dialog::ScopedRecordingCheckQuestion checkQuestion_{check_dialog::Answer::ImportAnyway};

  QString Db() const { return dir_->filePath("Cromavel.mdb"); }
  Converte::Options Options() const {
    Converte::Options o;
    o.settingsPath = dir_->filePath("Tevra.ini");
    o.files.database = Db();
    o.files.compacted = dir_->filePath("CromNew.mdb");
    return o;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    messages_ = std::make_unique<host::ScopedRecordingMessages>();
    QVERIFY(catalogue::CreateCatalogue(Db()));
    testing::Exec(Db(), "INSERT INTO Tipos VALUES ('T', 'antes'); INSERT INTO Produtos (Tipo, Linha) VALUES ('A', 'OLD');"
                        "INSERT INTO Embalagem VALUES (12.5, 40)");
    testing::CopyFixture("complete", dir_->path());
    testing::WriteFile(dir_->filePath("Tevra.ini"), ("[Tintas]\r\nArquivo Cromavel=" + dir_->filePath("Cromavel/") +
                                                     "\r\nArquivo Nuvarel=" + dir_->filePath("Nuvarel/") + "\r\n")
                                                        .toUtf8());
  }
  void cleanup() {
    messages_.reset();
    dir_.reset();
  }

  void closingDuringImport_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
  }
  void closingDuringImport() {
    QFETCH(bool, confirm);
    const QStringList before = testing::Dump(Db());
    const QByteArray beforeBytes = testing::ReadFile(Db());
    messages_->answer = confirm;
    Converte w(Options());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The user closes the window once the run has started on the tables (after the
    // check of the exports), the way a window manager asks a window to close.
    QTimer closer;
    int closes = 0;
    connect(&closer, &QTimer::timeout, &w, [&] {
      if (!w.Titulo->text().startsWith(QLatin1String("Importando")) || closes > 0) return;
      ++closes;
      w.windowHandle()->close();
    });
    closer.start(0);
    QTest::mouseClick(w.Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12));
    closer.stop();

    QCOMPARE(closes, 1);
    QCOMPARE(messages_->asked.size(), 1);
    QVERIFY2(messages_->asked[0].text.startsWith("Uma importação está em andamento. Deseja interrompê-la"),
             qPrintable(messages_->asked[0].text));
    QCOMPARE(messages_->asked[0].title, QString("Tevra - Cromavel"));
    QCOMPARE(messages_->shown.size(), 1);
    QCOMPARE(messages_->shown[0].icon, host::MessageIcon::Information);
    if (confirm) {
      QCOMPARE(messages_->shown[0].text, QString("Importação cancelada. O catálogo não foi alterado."));
      QCOMPARE(testing::ReadFile(Db()), beforeBytes);
      QVERIFY(!QFile::exists(dir_->filePath("CromNew.mdb")));
      QVERIFY(!w.isVisible());  // the window closes once the user has read so
    } else {
      QVERIFY2(messages_->shown[0].text.startsWith("Importação finalizada com sucesso !\n\nProdutos importados:"), qPrintable(messages_->shown[0].text));
      QVERIFY(testing::Dump(Db()) != before);
      QVERIFY(w.isVisible());
    }
  }

  void closingWhenIdleAsksNothing() {
    Converte w(Options());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.close());
    QVERIFY(messages_->asked.isEmpty());
    QVERIFY(messages_->shown.isEmpty());
  }

  // The warning offers the way back in the window: "Restaurar", then the confirmation
  // that names the copy; the mark stays until the copy is restored.
  void startWarnsOfAnUnfinishedImport_data() {
    QTest::addColumn<bool>("pressRestore");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("OK only") << false << false;
    QTest::newRow("Restaurar, then Cancelar") << true << false;
    QTest::newRow("Restaurar, confirmed") << true << true;
  }
  void startWarnsOfAnUnfinishedImport() {
    QFETCH(bool, pressRestore);
    QFETCH(bool, confirm);
    const QStringList kept = testing::Dump(Db());
    QVERIFY(catalogue::MakeBackup(Db()));
    // Half of an import's products (a restore brings back what an import writes).
    testing::Exec(Db(), "INSERT INTO Produtos (Tipo, Descricao) VALUES ('A', 'metade')");
    const QStringList halfImported = testing::Dump(Db());
    QVERIFY(catalogue::PutRunMark(Db()));
    messages_->pressButton = pressRestore;
    messages_->answer = confirm;
    {
      Converte w(Options());
      QCOMPARE(messages_->shown[0].icon, host::MessageIcon::Warning);
      QVERIFY2(messages_->shown[0].text.startsWith("A última importação não terminou (iniciada em "),
               qPrintable(messages_->shown[0].text));
      QVERIFY(messages_->shown[0].text.endsWith("clique em Restaurar."));
      QCOMPARE(messages_->shown[0].button, QString("&Restaurar"));
      QCOMPARE(messages_->asked.size(), pressRestore ? 1 : 0);
      if (pressRestore) {
        QVERIFY2(messages_->asked[0].text.startsWith("Restaurar a cópia 1, substituída em "), qPrintable(messages_->asked[0].text));
        QVERIFY(messages_->asked[0].text.contains("Ficam os preços de embalagem de agora"));
      }
      QCOMPARE(messages_->shown.size(), confirm ? 2 : 1);
    }
    QCOMPARE(testing::Dump(Db()), confirm ? kept : halfImported);
    QCOMPARE(catalogue::HasRunMark(Db()), !confirm);
    // Until the copy is restored.
    messages_->pressButton = false;
    if (!confirm) QVERIFY(catalogue::RestoreBackup(Db()));
    messages_->shown.clear();
    Converte again(Options());
    QVERIFY(messages_->shown.isEmpty());
  }

  // The warning, and its Restaurar, are of the catalogue the window works on: the one of
  // the folder given on the command line, or of the folder remembered when the working
  // folder has none; not of a catalogue that happens to lie in the working folder.
  void startWarningIsOfTheCatalogueInUse_data() {
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("folder on the command line, another catalogue here") << true;
    QTest::newRow("folder remembered, none here") << false;
  }
  void startWarningIsOfTheCatalogueInUse() {
    QFETCH(bool, commandLine);
    const QString shop = dir_->filePath("loja");
    QVERIFY(QDir().mkpath(shop));
    const QString shopDb = shop + "/Cromavel.mdb";
    QVERIFY(catalogue::CreateCatalogue(shopDb));
    testing::Exec(shopDb, "INSERT INTO Tipos VALUES ('L', 'loja'); INSERT INTO Embalagem VALUES (3, 4)");
    const QStringList kept = testing::Dump(shopDb);
    QVERIFY(catalogue::MakeBackup(shopDb));
    testing::Exec(shopDb, "DELETE FROM Tipos");  // half imported
    QVERIFY(catalogue::PutRunMark(shopDb));
    const QStringList here = testing::Dump(Db());
    Converte::Options o = Options();
    o.findCatalogue = true;
    if (commandLine) {
      o.catalogueFolder = shop;
    } else {
      QVERIFY(QFile::remove(Db()));
      testing::WriteFile(o.settingsPath, testing::ReadFile(o.settingsPath) +
                                             "Pasta do Catalogo=" + QFile::encodeName(shop) + "\r\n");
    }
    messages_->pressButton = true;
    messages_->answer = true;
    {
      Converte w(o);
      QCOMPARE(messages_->shown.size(), 2);
      QVERIFY2(messages_->shown[0].text.startsWith("A última importação não terminou"),
               qPrintable(messages_->shown[0].text));
      QCOMPARE(messages_->asked.size(), 1);
      QVERIFY2(messages_->shown[1].text.startsWith("Catálogo restaurado"), qPrintable(messages_->shown[1].text));
    }
    QCOMPARE(testing::Dump(shopDb), kept);
    QVERIFY(!catalogue::HasRunMark(shopDb));
    if (commandLine) QCOMPARE(testing::Dump(Db()), here);
    else QVERIFY(!QFile::exists(Db()));
    // Nothing more to say at the next start.
    messages_->shown.clear();
    Converte again(o);
    QVERIFY(messages_->shown.isEmpty());
  }
};

QTEST_MAIN(TestConverteClose)
#include "tst_converte_close.moc"

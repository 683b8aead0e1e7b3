// The success box of a complete import offers "Ver alterações" when the copy of the
// catalogue before the import exists: the button writes "Alteracoes.pdf" beside the
// catalogue and hands it to the desktop's viewer (replaced here).
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "OpenedDocuments.h"
#include "TestSupport.h"
#include "catalogue/store/Schema.h"
#include "controls/push_button/BotaoXP2.h"
#include "host/Messages.h"
#include "main_window/ChangesDocument.h"
#include "main_window/CheckDialog.h"
#include "main_window/Converte.h"

class TestChangesButton : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<OpenedDocuments> opened_;
  // Findings of the check before an import are imported anyway: these tests are about the import.
  check_dialog::ScopedRecordingCheckQuestion checkQuestion_{check_dialog::Answer::ImportAnyway};

  QString Path(const QString& name) const { return dir_->filePath(name); }
  QString Pdf() const { return Path("Alteracoes.pdf"); }

  // A window whose folder boxes point at the fixture `exports`.
  std::unique_ptr<Converte> Window(const QString& exports) {
    testing::CopyFixture(exports, Path(exports));
    testing::WriteFile(Path("Tevra.ini"), ("[Tintas]\r\nArquivo Cromavel=" + Path(exports + "/Cromavel/") +
                                           "\r\nArquivo Nuvarel=" + Path(exports + "/Nuvarel/") + "\r\n")
                                              .toUtf8());
    Converte::Options o;
    o.settingsPath = Path("Tevra.ini");
    o.files.database = Path("Cromavel.mdb");
    o.files.compacted = Path("CromNew.mdb");
    auto w = std::make_unique<Converte>(o);
    w->show();
    [&] { QVERIFY(QTest::qWaitForWindowExposed(w.get())); }();
    return w;
  }
  static void ClickImport(Converte& w) { QTest::mouseClick(w.Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12)); }
  // Imports "after", presses "Ver alterações" in the success box and returns the error
  // shown after it (empty, and the test failed, when there is none).
  QString ChangesError() {
    host::ScopedRecordingMessages messages;
    messages.pressButton = true;
    auto w = Window("after");
    ClickImport(*w);
    [&] {
      QCOMPARE(messages.shown.size(), 2);
      QCOMPARE(messages.shown[1].icon, host::MessageIcon::Error);
    }();
    return messages.shown.size() == 2 ? messages.shown[1].text : QString();
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(catalogue::CreateCatalogue(Path("Cromavel.mdb")));
    opened_ = std::make_unique<OpenedDocuments>();
  }
  void cleanup() {
    opened_.reset();
    dir_.reset();
  }

  void everyCompleteImportOffersTheChanges() {
    // Only a catalogue that never went through an import has no copy to compare with;
    // a complete run keeps the catalogue as it was before it, so its box offers the changes.
    QVERIFY(!changes_document::Available(Path("Cromavel.mdb")));
    host::ScopedRecordingMessages messages;  // answers OK
    auto w = Window("before");
    ClickImport(*w);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown[0].text.startsWith("Importação finalizada com sucesso !\n\nProdutos importados:"), qPrintable(messages.shown[0].text));
    QCOMPARE(messages.shown[0].icon, host::MessageIcon::Information);
    QCOMPARE(messages.shown[0].button, changes_document::kButton);
    QVERIFY(changes_document::Available(Path("Cromavel.mdb")));
    QVERIFY(!QFile::exists(Pdf()));
    QVERIFY(opened_->urls.isEmpty());
  }

  void buttonWritesAndOpensThePdf() {
    {
      host::ScopedRecordingMessages first;
      auto w = Window("before");
      ClickImport(*w);
    }
    auto w = Window("after");
    // The real message box: its text, its buttons, then a click on "Ver alterações".
    QString text, title;
    QStringList buttons;
    bool clicked = false;
    // The import lets events through before the box is up, so the box is looked for
    // until it is there.
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      poll.stop();
      text = box->text();
      title = box->windowTitle();
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      for (QAbstractButton* b : box->buttons()) {
        if (b->text() == "Ver alterações") {
          QTest::mouseClick(b, Qt::LeftButton);
          clicked = true;
        }
      }
      if (!clicked) box->reject();
    });
    poll.start();
    ClickImport(*w);
    QVERIFY2(text.startsWith("Importação finalizada com sucesso !\n\nProdutos importados:"), qPrintable(text));
    QCOMPARE(title, QString("Tevra - Cromavel"));
    buttons.sort();
    QCOMPARE(buttons, QStringList({"OK", "Ver alterações"}));
    QVERIFY(clicked);
    QCOMPARE(opened_->urls, QList<QUrl>{QUrl::fromLocalFile(Pdf())});
    QVERIFY(testing::ReadFile(Pdf()).startsWith("%PDF-"));
    // The window itself is as after any complete import.
    QCOMPARE(w->Label->text(), QString("Importação finalizada com sucesso !"));
    QVERIFY(w->Botao_Importar->Enabled());
  }

  void okLeavesItAtThat() {
    host::ScopedRecordingMessages messages;  // answers OK
    auto w = Window("after");
    ClickImport(*w);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].button, QString("Ver alterações"));
    QVERIFY(!QFile::exists(Pdf()));
    QVERIFY(opened_->urls.isEmpty());
  }

  // A file of that name that this program did not write (notes the user keeps there, a
  // PDF of another program) is left as it is, and the message says why no report was shown.
  void fileThatIsNoReportIsKept_data() {
    QTest::addColumn<QByteArray>("existing");
    QTest::newRow("notes") << QByteArray("minhas anotações sobre os preços\n");
    QTest::newRow("another program's PDF")
        << QByteArray("%PDF-1.4\n1 0 obj\n<< /Producer (Emissor de NF-e) /Title (Fatura) >>\nendobj\n%%EOF\n");
  }
  void fileThatIsNoReportIsKept() {
    QFETCH(QByteArray, existing);
    testing::WriteFile(Pdf(), existing);
    QCOMPARE(ChangesError(),
             QStringLiteral("Não foi possível mostrar as alterações: %1 já existe e não é um relatório PDF deste "
                            "programa; ele não foi substituído (mude o nome dele ou apague-o para gravar o "
                            "relatório).")
                 .arg(Pdf()));
    QCOMPARE(testing::ReadFile(Pdf()), existing);
    QVERIFY(opened_->urls.isEmpty());
    QCOMPARE(QDir(dir_->path()).entryList({"Alteracoes*"}, QDir::Files | QDir::Hidden), QStringList{"Alteracoes.pdf"});
  }

  void viewerMissingIsTold() {
    changes_document::SetOpener([](const QUrl&) { return false; });
    const QString error = ChangesError();
    QVERIFY2(error.contains(Pdf()), qPrintable(error));
    QVERIFY(QFile::exists(Pdf()));
  }
};

QTEST_MAIN(TestChangesButton)
#include "tst_changes_button.moc"

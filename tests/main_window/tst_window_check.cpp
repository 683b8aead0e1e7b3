// The window checks the exports before it imports: broken exports bring up the check's
// dialog, answered here through real keys and clicks on its window; "Cancelar" (and Esc,
// and Enter) leaves the catalogue byte for byte, "Importar assim mesmo" imports, and
// "Salvar relatório..." writes the CSV of `cromavel check --report` and keeps the dialog
// open. Sound exports import with no dialog. Also: a close during the check just stops
// it, the success box's products per brand, and the start dialog's new catalogue.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QToolTip>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "TestSupport.h"
#include "check/BrokenExports.h"
#include "catalogue/check/ExpectedChanges.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/run/Texts.h"
#include "catalogue/store/Schema.h"
#include "controls/push_button/BotaoXP2.h"
#include "host/Messages.h"
#include "host/core/PrivateProfile.h"
#include "main_window/CheckDialog.h"
#include "main_window/Converte.h"
#include "main_window/PictureBox.h"

namespace {

const QString kSuccess = QStringLiteral("Importação finalizada com sucesso !");

// Presses a button of the dialog where the user would: with the mouse on its window.
void ClickOn(check_dialog::CheckDialog& d, QPushButton* button) {
  QTest::mouseClick(d.windowHandle(), Qt::LeftButton, {}, button->mapTo(&d, button->rect().center()));
}

// What the import page still shows of a check or an import once its work is over: the
// shown labels beyond the page's captions and the success line of a complete import, and
// the title, row and counter the progress labels hold, shown or not.
QStringList LeftOfTheWork(const Converte& w) {
  static const QStringList kept = {"Diretório de Origem", "Cromavel", "Nuvarel", kSuccess};
  QStringList left;
  for (const QLabel* l : w.PICImportacao->findChildren<QLabel*>()) {
    if (l->isVisible() && !l->text().isEmpty() && !kept.contains(l->text())) left << l->text();
  }
  if (!w.Titulo->text().isEmpty()) left << "Titulo: " + w.Titulo->text();
  if (!w.Mensagem->text().isEmpty()) left << "Mensagem: " + w.Mensagem->text();
  if (w.Label->text() != "Lendo registro" && w.Label->text() != kSuccess) left << "Label: " + w.Label->text();
  return left;
}

// Notes, as each box opens, what the window's labels still show of the work.
struct LabelsAtMessage : host::ScopedRecordingMessages {
  const Converte* window = nullptr;
  QList<QStringList> left;
  void Show(QWidget* parent, const QString& text, host::MessageIcon icon, const QString& title) override {
    if (window) left << LeftOfTheWork(*window);
    RecordingMessages::Show(parent, text, icon, title);
  }
  bool ShowWithButton(QWidget* parent, const QString& text, host::MessageIcon icon, const QString& title,
                      const QString& button) override {
    if (window) left << LeftOfTheWork(*window);
    return RecordingMessages::ShowWithButton(parent, text, icon, title, button);
  }
};

// The captions of the dialog's buttons, in their order on the screen.
QStringList Offered(check_dialog::CheckDialog& d) {
  QList<QPushButton*> buttons;
  for (QPushButton* b : d.findChildren<QPushButton*>()) {
    if (b->isVisible()) buttons << b;
  }
  std::sort(buttons.begin(), buttons.end(),
            [&](QPushButton* a, QPushButton* b) { return a->mapTo(&d, QPoint()).x() < b->mapTo(&d, QPoint()).x(); });
  QStringList captions;
  for (const QPushButton* b : buttons) captions << b->text();
  return captions;
}

// The texts of the dialog's labels, joined.
QString Said(check_dialog::CheckDialog& d) {
  QStringList texts;
  for (const QLabel* l : d.findChildren<QLabel*>()) texts << l->text();
  return texts.join(u'\n');
}

}  // namespace

class TestWindowCheck : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<LabelsAtMessage> messages_;

  QString Path(const QString& name) const { return dir_->filePath(name); }
  QString Db() const { return Path("Cromavel.mdb"); }

  // The catalogue as the unbroken "after" exports make it, and the folders in the settings.
  void ImportedCatalogue() {
    testing::CopyFixture("after", dir_->path());
    testing::RecordingView view;
    view.cromavel = Path("Cromavel/");
    view.nuvarel = Path("Nuvarel/");
    host::PrivateProfile settings(Path("Tevra.ini"));
    catalogue::ImportRun run(view, settings, {Db(), Path("CromNew.mdb")});
    QVERIFY(run.Run(200));
    QVERIFY(QFile::exists(Path("Tevra.ini")));
  }

  std::unique_ptr<Converte> Window() {
    Converte::Options o;
    o.settingsPath = Path("Tevra.ini");
    o.files.database = Db();
    o.files.compacted = Path("CromNew.mdb");
    auto w = std::make_unique<Converte>(o);
    w->show();
    [&] { QVERIFY(QTest::qWaitForWindowExposed(w.get())); }();
    return w;
  }

  // Presses "Importar" and hands the check's dialog, once it is up, to `answer`; returns
  // the dialog's text, or a null text when no dialog came.
  static QString ImportThrough(Converte& w, const std::function<void(check_dialog::CheckDialog&)>& answer) {
    QString text;
    QTimer poll;
    poll.setInterval(10);
    // A dialog that an answer left open (a check inside the answer failed, or its keys
    // never arrived) is closed after a few seconds, so that the test fails instead of
    // waiting for good.
    bool leftOpen = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* d = qobject_cast<check_dialog::CheckDialog*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      poll.stop();
      text = d->Findings()->toPlainText();
      QPointer<check_dialog::CheckDialog> dialog(d);
      QTimer::singleShot(5000, d, [&leftOpen, dialog] {
        if (!dialog || !dialog->isVisible()) return;
        leftOpen = true;
        dialog->reject();
      });
      answer(*d);
    });
    poll.start();
    QTest::mouseClick(w.Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12));
    [&] { QVERIFY2(!leftOpen, "the check's dialog stayed open after the answer"); }();
    return text;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    messages_ = std::make_unique<LabelsAtMessage>();
    QVERIFY(catalogue::CreateCatalogue(Db()));
  }
  void cleanup() {
    check_dialog::SetSaveDialog({});
    messages_.reset();
    dir_.reset();
  }

  // Each broken export of the shared table, then the sound one.
  void brokenExportsAskFirst_data() { testing::broken::AddRows(); }
  void brokenExportsAskFirst() {
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, flagged);
    ImportedCatalogue();
    testing::broken::Apply(dir_->path(), Db(), action, target, bytes);
    const QByteArray before = testing::ReadFile(Db());
    auto w = Window();
    messages_->window = w.get();

    // Esc: the dialog lists each finding; nothing is imported and the window is as before.
    // The check is over as its dialog opens: the page no longer shows its last file and row.
    QStringList leftAtDialog{"no dialog"};
    QStringList offered;
    const QString text = ImportThrough(*w, [&](check_dialog::CheckDialog& d) {
      leftAtDialog = LeftOfTheWork(*w);
      offered = Offered(d);
      QVERIFY(d.CancelButton()->isDefault());
      QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
    });
    if (flagged.isEmpty()) {
      QVERIFY2(text.isNull(), qPrintable(text));
      QCOMPARE(messages_->shown.size(), 1);
      QVERIFY2(messages_->shown[0].text.startsWith(kSuccess), qPrintable(messages_->shown[0].text));
      QCOMPARE(messages_->left, QList<QStringList>{{}});
      QVERIFY(w->Label->isVisible());
      QVERIFY(w->Botao_Importar->Enabled());
      return;
    }
    QCOMPARE(leftAtDialog, QStringList());
    QVERIFY(!text.isNull());
    for (const QString& entry : flagged) {
      const QStringList parts = entry.split(u'|');
      const QString kind = parts[2];
      // "preço não numérico: 1 (linha 5)": the kind with its count and its first lines.
      const QRegularExpression line(QStringLiteral("^%1: \\d+%2").arg(
          QRegularExpression::escape(kind),
          parts[1] == u"0" ? QString() : QStringLiteral(" \\(linhas? ([0-9, ]*, )?%1\\b").arg(parts[1])),
          QRegularExpression::MultilineOption);
      QVERIFY2(line.match(text).hasMatch(), qPrintable(entry + "\n\n" + text));
      if (kind == u"mudança grande no catálogo") {
        QVERIFY2(text.contains(catalogue::ExpectedChanges::LimitsText()), qPrintable(text));
      }
    }
    QVERIFY(messages_->shown.isEmpty());
    QCOMPARE(testing::ReadFile(Db()), before);
    QVERIFY(w->Botao_Importar->Enabled());
    QCOMPARE(LeftOfTheWork(*w), QStringList());
    QVERIFY(w->Titulo->isHidden());
    QVERIFY(w->Label->isHidden());
    // What cannot be an import is not offered as one.
    if (testing::broken::Barred(flagged)) {
      QCOMPARE(offered, QStringList({check_dialog::kSaveReport, check_dialog::kCancel}));
      return;
    }
    QVERIFY2(offered.contains(check_dialog::kImportAnyway), qPrintable(offered.join(", ")));

    // Again, "Importar assim mesmo": the import runs and says how it went. Whether it
    // completed or stopped (a missing folder at its probes, a line too long midway), the
    // page shows nothing of its last file and row from its first box on, and the button
    // works again for the next import or a price save.
    const QString again = ImportThrough(*w, [](check_dialog::CheckDialog& d) { ClickOn(d, d.ImportAnywayButton()); });
    QCOMPARE(again, text);
    QVERIFY(!messages_->shown.isEmpty());
    for (const QStringList& left : messages_->left) QCOMPARE(left, QStringList());
    QCOMPARE(LeftOfTheWork(*w), QStringList());
    QVERIFY(w->Botao_Importar->Enabled());
    QVERIFY(w->Mensagem->isHidden());
    QVERIFY(w->Titulo->isHidden());
    // A run that completed ends with its success line; one that stopped said so in its box.
    if (messages_->shown[0].text.startsWith(kSuccess)) {
      QCOMPARE(w->Label->text(), kSuccess);
      QVERIFY(w->Label->isVisible());
    } else {
      QCOMPARE(messages_->shown[0].icon, host::MessageIcon::Error);
      QVERIFY(w->Label->isHidden());
    }
  }

  // Files that cannot be an import: the dialog names each for what it is, says what to do,
  // and offers only "Salvar relatório..." and "Cancelar"; the report is saved as with any
  // other findings, and nothing is imported, even by a question that answers "Importar
  // assim mesmo" (as a test's does).
  void nonExportsOfferNoImport_data() { testing::broken::AddNonExportRows(); }
  void nonExportsOfferNoImport() {
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(QString, todo);
    ImportedCatalogue();
    testing::broken::Apply(dir_->path(), Db(), action, target, bytes);
    const QByteArray before = testing::ReadFile(Db());
    check_dialog::SetSaveDialog([&](QWidget*, const QString&, const QString&) { return Path("ocorrencias.csv"); });
    auto w = Window();

    QStringList offered;
    QString said;
    bool openAfterSave = false;
    const QString text = ImportThrough(*w, [&](check_dialog::CheckDialog& d) {
      offered = Offered(d);
      said = Said(d);
      QVERIFY(!d.ImportAnywayButton());
      QVERIFY(d.CancelButton()->isDefault());
      ClickOn(d, d.SaveButton());
      openAfterSave = d.isVisible();
      QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
    });
    QCOMPARE(offered, QStringList({check_dialog::kSaveReport, check_dialog::kCancel}));
    QVERIFY2(QRegularExpression(QStringLiteral("^%1: 1$").arg(QRegularExpression::escape(kind)),
                                QRegularExpression::MultilineOption)
                 .match(text)
                 .hasMatch(),
             qPrintable(text));
    QVERIFY2(!text.contains("arquivo cortado") && !text.contains("seriam gravados") &&
                 !text.contains("Alterações previstas"),
             qPrintable(text));
    QVERIFY2(said.contains("não podem ser importadas") && said.contains(todo) && !said.contains("assim mesmo"),
             qPrintable(said));
    QVERIFY(openAfterSave);
    QVERIFY2(QString::fromUtf8(testing::ReadFile(Path("ocorrencias.csv"))).contains(";" + kind + ";"),
             qPrintable(Path("ocorrencias.csv")));
    QCOMPARE(messages_->shown.size(), 1);  // "Relatório gravado em ..."
    QCOMPARE(testing::ReadFile(Db()), before);
    QVERIFY(w->Botao_Importar->Enabled());

    // A question that answers "Importar assim mesmo" all the same: no import.
    check_dialog::ScopedRecordingCheckQuestion question(check_dialog::Answer::ImportAnyway);
    QTest::mouseClick(w->Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12));
    QCOMPARE(question.asked.size(), 1);
    QVERIFY(question.asked[0].CannotImport());
    QCOMPARE(messages_->shown.size(), 1);
    QCOMPARE(testing::ReadFile(Db()), before);
    QVERIFY(w->Botao_Importar->Enabled());
  }

  // Work that stops after it has shown its files and rows: exports that a rule of the
  // suite's schema refuses midway (nothing whole to swap in: the dialog offers no import),
  // and a catalogue that cannot be read (the run says why). The page keeps nothing of
  // their files and rows, and the button works again.
  void workThatStopsLeavesNoFileOrRow_data() {
    QTest::addColumn<bool>("refusedImport");
    QTest::newRow("import refused midway") << true;
    QTest::newRow("catalogue that cannot be read") << false;
  }
  void workThatStopsLeavesNoFileOrRow() {
    QFETCH(bool, refusedImport);
    ImportedCatalogue();
    if (refusedImport) {
      testing::Exec(Db(), "CREATE TRIGGER Recusa BEFORE INSERT ON Produtos WHEN (SELECT count(*) FROM Produtos) >= 4 "
                          "BEGIN SELECT RAISE(ABORT, 'limite'); END;");
    } else {
      testing::WriteFile(Db(), QByteArray(4096, 'x'));
    }
    const QByteArray before = testing::ReadFile(Db());
    auto w = Window();
    messages_->window = w.get();
    check_dialog::ScopedRecordingCheckQuestion question(check_dialog::Answer::ImportAnyway);
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, w->Botao_Importar->geometry().center());

    QVERIFY(w->Botao_Importar->Enabled());
    QVERIFY(w->Mensagem->isHidden());
    QVERIFY(w->Label->isHidden());
    QCOMPARE(testing::ReadFile(Db()), before);
    QVERIFY(w->Titulo->isHidden());
    if (refusedImport) {
      QCOMPARE(LeftOfTheWork(*w), QStringList());
      // Asked once, from what was built, with no import offered; nothing else is said.
      QCOMPARE(question.asked.size(), 1);
      QVERIFY(question.asked[0].CannotImport());
      QVERIFY(messages_->shown.isEmpty());
    } else {
      QVERIFY(question.asked.isEmpty());
      QCOMPARE(messages_->shown.size(), 1);
      QCOMPARE(messages_->shown[0].icon, host::MessageIcon::Error);
    }
  }

  // Enter, like Esc, answers "Cancelar", the button with the focus.
  void enterCancels() {
    ImportedCatalogue();
    testing::broken::Apply(dir_->path(), Db(), "price", "Cromavel/America.txt", "12.5O   ");
    const QByteArray before = testing::ReadFile(Db());
    auto w = Window();
    bool focused = false;
    ImportThrough(*w, [&](check_dialog::CheckDialog& d) {
      // Cancelar is the default button, and has the focus wherever the system makes the
      // dialog active (Wine's offscreen platform does not). On a busy machine the focus
      // arrives a moment after the activation.
      focused = d.CancelButton()->isDefault() &&
                (!QTest::qWaitForWindowActive(d.windowHandle(), 1000) ||
                 QTest::qWaitFor([&] { return d.CancelButton()->hasFocus(); }, 1000));
      QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    });
    QVERIFY(focused);
    QVERIFY(messages_->shown.isEmpty());
    QCOMPARE(testing::ReadFile(Db()), before);
  }

  void saveReportWritesTheReportAndStaysOpen() {
    ImportedCatalogue();
    testing::broken::Apply(dir_->path(), Db(), "price", "Cromavel/America.txt", "12.5O   ");
    const QByteArray before = testing::ReadFile(Db());
    QString offered;
    check_dialog::SetSaveDialog([&](QWidget*, const QString&, const QString& suggested) {
      offered = suggested;
      return Path("ocorrencias.csv");
    });
    auto w = Window();
    bool openAfterSave = false;
    ImportThrough(*w, [&](check_dialog::CheckDialog& d) {
      ClickOn(d, d.SaveButton());
      openAfterSave = d.isVisible();
      QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
    });
    QVERIFY(openAfterSave);
    // The workbook is offered; a name ending in .csv gets the pt-BR CSV.
    QCOMPARE(offered, QDir(dir_->path()).filePath("verificacao.xlsx"));
    const QByteArray bytes = testing::ReadFile(Path("ocorrencias.csv"));
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "arquivo;linha;colunas;tipo;valor;mensagem\r\n"));
    const QString csv = QString::fromUtf8(bytes);
    QVERIFY2(csv.contains(Path("Cromavel/America.txt") + ";5;446-453;preço não numérico;\"12.5O   \";"), qPrintable(csv));
    QCOMPARE(messages_->shown.size(), 1);
    QVERIFY2(messages_->shown[0].text.startsWith("Relatório gravado em "), qPrintable(messages_->shown[0].text));
    // Cancelled after the save: nothing imported.
    QCOMPARE(testing::ReadFile(Db()), before);
  }

  // Saved as a workbook by its name; over a file that this program did not write, a
  // message box names the file and the file stays as it was.
  void saveReportByNameNeverOverOtherFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("existing");  // null: no such file
    QTest::addColumn<QString>("message");
    QTest::newRow("workbook") << "ocorrencias.xlsx" << QByteArray() << "Relatório gravado em ";
    QTest::newRow("over a shop's spreadsheet") << "precos.xlsx" << QByteArray("PK\x03\x04 planilha da loja")
                                               << "O relatório não foi gravado: %1 já existe e não é uma planilha de "
                                                  "relatório deste programa";
    QTest::newRow("over a shop's CSV") << "precos.csv" << QByteArray("Produto;Preço\r\n")
                                       << "O relatório não foi gravado: %1 já existe e não é um relatório CSV";
  }
  void saveReportByNameNeverOverOtherFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, existing);
    QFETCH(QString, message);
    ImportedCatalogue();
    testing::broken::Apply(dir_->path(), Db(), "price", "Cromavel/America.txt", "12.5O   ");
    if (!existing.isNull()) testing::WriteFile(Path(name), existing);
    check_dialog::SetSaveDialog([&](QWidget*, const QString&, const QString&) { return Path(name); });
    auto w = Window();
    ImportThrough(*w, [&](check_dialog::CheckDialog& d) {
      ClickOn(d, d.SaveButton());
      QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
    });
    QCOMPARE(messages_->shown.size(), 1);
    const QString expected = message.contains("%1") ? message.arg(QDir::toNativeSeparators(Path(name))) : message;
    QVERIFY2(messages_->shown[0].text.startsWith(expected) ||
                 messages_->shown[0].text.startsWith(message.arg(Path(name))),
             qPrintable(messages_->shown[0].text));
    if (existing.isNull()) {
      QVERIFY(testing::ReadFile(Path(name)).startsWith("PK"));
    } else {
      QCOMPARE(testing::ReadFile(Path(name)), existing);
    }
  }

  void closeDuringTheReadingStopsIt() {
    ImportedCatalogue();
    // An America.txt long enough to be still in the check when the close comes.
    const QByteArray lines = testing::ReadFile(Path("Cromavel/America.txt"));
    QByteArray many;
    for (int i = 0; i < 20000; ++i) many += lines;
    testing::WriteFile(Path("Cromavel/America.txt"), many);
    const QByteArray before = testing::ReadFile(Db());
    auto w = Window();
    QTimer closer;
    int closes = 0;
    connect(&closer, &QTimer::timeout, w.get(), [&] {
      if (closes > 0 || !w->Titulo->text().startsWith("Importando produtos América do Sul")) return;
      ++closes;
      w->windowHandle()->close();
    });
    closer.start(0);
    const QString text = ImportThrough(*w, [](check_dialog::CheckDialog& d) { d.reject(); });
    closer.stop();
    QCOMPARE(closes, 1);
    QVERIFY(text.isNull());
    // The reading is the import: the close asks whether to stop it, and once it has
    // stopped the window says that the catalogue is as it was, then closes.
    QCOMPARE(messages_->asked.size(), 1);
    QCOMPARE(messages_->shown.size(), 1);
    QVERIFY2(messages_->shown[0].text.contains(catalogue::texts::kCatalogueUnchanged), qPrintable(messages_->shown[0].text));
    QVERIFY(!w->isVisible());
    QCOMPARE(testing::ReadFile(Db()), before);
  }

  // The dialog's table gives the products each brand would lose where the catalogue's
  // description tells which brand brought each in; where it cannot be known (no
  // description, or one that does not fit the catalogue), "—", and the tip over it, as
  // the user's mouse brings it up, says why.
  void removedPerBrandInTheTable_data() {
    QTest::addColumn<QString>("afterImport");
    QTest::addColumn<QStringList>("cells");  // the brands' "Excluídos", as "text|tip"
    QTest::newRow("as imported") << "" << QStringList{"2|", "1|"};
    QTest::newRow("description removed") << "remove description"
                                          << QStringList{"—|não tem ao lado a descrição", "—|não tem ao lado a descrição"};
    QTest::newRow("a table changed since") << "add a maker" << QStringList{"—|não confere", "—|não confere"};
  }
  void removedPerBrandInTheTable() {
    QFETCH(QString, afterImport);
    QFETCH(QStringList, cells);
    ImportedCatalogue();
    testing::DropProducts(Path("Cromavel/America.txt"), {"A002", "A004"});
    testing::DropProducts(Path("Nuvarel/America.txt"), {"N001"});
    if (afterImport == "remove description") QVERIFY(QFile::remove(Path("Cromavel.mdb.json")));
    if (afterImport == "add a maker") testing::Exec(Db(), "INSERT INTO Montadora (Codigo, Descricao) VALUES ('ZZZ', 'Outra')");
    auto w = Window();
    QStringList shown, tips;
    ImportThrough(*w, [&](check_dialog::CheckDialog& d) {
      QTextBrowser* text = d.Findings();
      QTextTable* table = nullptr;
      for (QTextFrame* frame : text->document()->rootFrame()->childFrames())
        if (!table) table = qobject_cast<QTextTable*>(frame);
      if (table && table->rows() == 4 && table->columns() >= 4) {
        QCOMPARE(table->cellAt(0, 3).firstCursorPosition().block().text().trimmed(), QString("Excluídos"));
        for (int row : {1, 2}) {
          const QTextTableCell cell = table->cellAt(row, 3);
          QTextCursor cursor = cell.firstCursorPosition();
          cursor.movePosition(QTextCursor::NextCharacter);
          shown << cell.firstCursorPosition().block().text() + u'|' + cursor.charFormat().toolTip();
          // The tip as the mouse resting over the cell brings it up.
          const QPoint at = text->cursorRect(cursor).center();
          QHelpEvent hover(QEvent::ToolTip, at, text->viewport()->mapToGlobal(at));
          QApplication::sendEvent(text->viewport(), &hover);
          tips << (QToolTip::isVisible() ? QToolTip::text() : QString());
          QToolTip::hideText();
        }
      }
      ClickOn(d, d.CancelButton());
    });
    QCOMPARE(shown.size(), 2);
    for (int i = 0; i < 2; ++i) {
      const QString expectedTip = cells[i].section(u'|', 1);
      QCOMPARE(shown[i].section(u'|', 0, 0), cells[i].section(u'|', 0, 0));
      QCOMPARE(shown[i].section(u'|', 1), tips[i]);
      if (expectedTip.isEmpty()) {
        QVERIFY2(tips[i].isEmpty(), qPrintable(tips[i]));
      } else {
        QVERIFY2(tips[i].startsWith("Não se sabe de que marca eram os produtos excluídos") &&
                     tips[i].contains(expectedTip),
                 qPrintable(tips[i]));
      }
    }
  }

  void successBoxCountsTheProductsPerBrand() {
    ImportedCatalogue();
    auto w = Window();
    QTest::mouseClick(w->Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12));
    QCOMPARE(messages_->shown.size(), 1);
    QCOMPARE(testing::Query(Db(), "SELECT count(*) FROM Produtos"), QStringList{"9"});
    // The same exports again: nothing added, removed or repriced; the products without a
    // price counted from the new catalogue itself, in red when there are any.
    const QString zero = testing::Query(Db(), "SELECT count(*) FROM Produtos WHERE Preco IS NULL OR Preco = 0")[0];
    QString expected = kSuccess + "\n\nProdutos importados:\nCromavel: 8\nNuvarel: 1\n\nEm relação ao catálogo "
                                  "anterior: 0 incluídos, 0 excluídos, 0 com preço alterado.\n\nProdutos com preço "
                                  "R$ 0,00: " + zero;
    QCOMPARE(messages_->shown[0].text, expected);
    // In red when there are any.
    QCOMPARE(messages_->shown[0].alert, zero == "0" ? QString() : "Produtos com preço R$ 0,00: " + zero);
    QCOMPARE(messages_->shown[0].button, QString("Ver alterações"));
  }

  void startDialogCreatesACatalogue() {
    QVERIFY(QFile::remove(Db()));
    messages_->pressButton = true;
    Converte::Options o;
    o.settingsPath = Path("Tevra.ini");
    o.files.database = Db();
    o.files.compacted = Path("CromNew.mdb");
    o.findCatalogue = true;
    Converte w(o);
    QCOMPARE(messages_->shown.size(), 1);
    QCOMPARE(messages_->shown[0].button, QString("Criar catálogo novo aqui"));
    QCOMPARE(messages_->shown[0].icon, host::MessageIcon::Warning);
    QVERIFY2(messages_->shown[0].text.contains(QDir::toNativeSeparators(Db())), qPrintable(messages_->shown[0].text));
    // What `cromavel init` makes: the five tables, empty.
    QCOMPARE(testing::Query(Db(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
             QStringList({"Embalagem", "Linhas", "Montadora", "Produtos", "Tipos"}));
    QCOMPARE(testing::Query(Db(), "SELECT count(*) FROM Produtos"), QStringList{"0"});
  }
};

QTEST_MAIN(TestWindowCheck)
#include "tst_window_check.moc"

// The window's third page, "Histórico", driven as a user drives it: the tab clicked or
// turned to with Ctrl+Tab, a copy chosen in the list, "Restaurar" confirmed or cancelled
// and undone, "Ver alterações" opening the report; the first two pages look as they did.
#include <QAccessible>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "HistoryFixture.h"
#include "OpenedDocuments.h"
#include "TestSupport.h"
#include "catalogue/history/History.h"
#include "catalogue/run/RunLock.h"
#include "catalogue/store/Schema.h"
#include "controls/push_button/BotaoXP2.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "host/FormDesign.h"
#include "host/Messages.h"
#include "main_window/ChangesDocument.h"
#include "main_window/Converte.h"
#include "main_window/HistoryPage.h"

using testing::Generation;

class TestHistoryPage : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<host::ScopedRecordingMessages> messages_;
  std::unique_ptr<OpenedDocuments> opened_;

  QString Path(const QString& name) const { return dir_->filePath(name); }
  QString Db() const { return Path("Cromavel.mdb"); }
  Converte::Options Options(const QString& formDesign = {}) const {
    Converte::Options o;
    o.formDesignPath = formDesign;
    o.settingsPath = Path("Tevra.ini");
    o.files.database = Db();
    o.files.compacted = Path("CromNew.mdb");
    return o;
  }

  // Clicks `target` (a widget of `w`) at its centre, through the window as the mouse does.
  static void Click(Converte& w, QWidget* target, QPoint at = {-1, -1}) {
    if (at.x() < 0) at = target->rect().center();
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, target->mapTo(&w, at));
  }
  // The third tab of the strip, as the user sees it beside the first two.
  static QPoint ThirdTab(const Converte& w) {
    return QPoint(w.ABA->TabWidth(1) + w.ABA->TabWidth(2) + w.ABA->TabWidth(3) / 2, w.ABA->TabHeight() / 2);
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    messages_ = std::make_unique<host::ScopedRecordingMessages>();
    QVERIFY(catalogue::CreateCatalogue(Db()));
    testing::Exec(Db(), "INSERT INTO Tipos VALUES ('G', 'g0'); INSERT INTO Embalagem VALUES (12.5, 40);"
                        "INSERT INTO Produtos (Tipo, Descricao) VALUES ('A', 'Branco'), ('E', 'Prata')");
    opened_ = std::make_unique<OpenedDocuments>();
  }
  void cleanup() {
    opened_.reset();
    messages_.reset();
    dir_.reset();
  }

  void restoreFromThePageAndUndoIt_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
  }
  void restoreFromThePageAndUndoIt() {
    QFETCH(bool, confirm);
    for (int g = 1; g <= 3; ++g) QVERIFY(testing::ReplaceWithGeneration(Db(), Path("CromNew.mdb"), g));
    Converte w(Options());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.ABA->mapTo(&w, ThirdTab(w)));
    QCOMPARE(w.ABA->SelectedTab(), 3);
    QVERIFY(w.PICHistorico->isVisible());
    QVERIFY(!w.PICImportacao->isVisible() && !w.PiCEmbalagem->isVisible());
    QVERIFY(!w.Botao_Importar->isVisible());  // the page has its own buttons
    QListWidget* list = w.PICHistorico->Lista;
    QCOMPARE(list->count(), 3);
    // Each copy told by the import that made it and what it holds.
    const QString first = list->item(0)->data(Qt::AccessibleTextRole).toString();
    QVERIFY2(first.startsWith("1. Importação de ") && first.endsWith(" - 2 produtos"), qPrintable(first));
    QVERIFY2(list->item(0)->text().endsWith(" - 2 produtos"), qPrintable(list->item(0)->text()));
    Click(w, list->viewport(), list->visualItemRect(list->item(1)).center());
    QCOMPARE(list->currentRow(), 1);
    // The folders whole in the tip (and for a screen reader), cut at the left on the page.
    const QString details = w.PICHistorico->Detalhes->toolTip();
    QVERIFY2(details.contains(QDir::toNativeSeparators("/exportacoes/1/Cromavel/")) &&
                 details.contains("Substituída pela importação de ") && details.contains("Embalagem: lata R$ 12,50"),
             qPrintable(details));

    // The oldest copy: generation 0, made before any import, replaced by the import of generation 1.
    Click(w, list->viewport(), list->visualItemRect(list->item(2)).center());
    QCOMPARE(list->currentRow(), 2);
    QVERIFY2(!w.PICHistorico->Detalhes->toolTip().contains("/exportacoes/") &&
                 w.PICHistorico->Detalhes->toolTip().contains("Substituída pela importação de "),
             qPrintable(w.PICHistorico->Detalhes->toolTip()));
    messages_->answer = confirm;
    Click(w, w.PICHistorico->Restaurar);
    QCOMPARE(messages_->asked.size(), 1);
    const QString question = messages_->asked[0].text;
    // What comes back, and what stays: the packaging prices of now.
    QVERIFY2(question.startsWith("Restaurar a cópia 3, substituída em ") &&
                 question.contains("Volta o catálogo guardado (de origem desconhecida), com 2 produtos.") &&
                 question.contains("Ficam os preços de embalagem de agora (lata R$ 12,50, galão R$ 40,00)."),
             qPrintable(question));
    QCOMPARE(messages_->asked[0].button, QString("&Restaurar"));
    if (!confirm) {
      QCOMPARE(Generation(Db()), QString("g3"));
      QCOMPARE(list->count(), 3);
      QVERIFY(messages_->shown.isEmpty());
      return;
    }
    QCOMPARE(Generation(Db()), QString("g0"));
    QCOMPARE(messages_->shown.size(), 1);
    QCOMPARE(messages_->shown[0].icon, host::MessageIcon::Information);
    QVERIFY(messages_->shown[0].text.startsWith("Catálogo restaurado da cópia substituída em "));
    // The catalogue it replaced is the newest copy now, replaced by the restore; the copy
    // restored stays, marked as the catalogue's twin.
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->currentRow(), 0);
    QVERIFY2(w.PICHistorico->Detalhes->toolTip().contains("Substituída ao restaurar outra cópia"),
             qPrintable(w.PICHistorico->Detalhes->toolTip()));
    QVERIFY2(list->item(3)->text().endsWith(" (atual)") &&
                 list->item(3)->data(Qt::AccessibleTextRole).toString().endsWith("(igual ao catálogo atual)"),
             qPrintable(list->item(3)->text()));
    // Undone from the keyboard: the list has the newest copy selected; Tab to the
    // buttons, then Space on "Restaurar".
    list->setFocus();
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.PICHistorico->Restaurar);
    QTest::keyClick(w.windowHandle(), Qt::Key_Space);
    QCOMPARE(Generation(Db()), QString("g3"));
    // The restore and its undo kept each catalogue once.
    QCOMPARE(catalogue::history::List(Db()).size(), 4);
  }

  // Under the lock that imports and saves take: while another run holds it, the restore
  // says so and the catalogue stays as it is. It waits off the window's thread: the window
  // answers meanwhile, and a close comes after the restore and its message, never in the
  // middle of it.
  void restoreWaitsForTheRunLock_data() {
    QTest::addColumn<bool>("closedAndReleased");
    QTest::newRow("held throughout") << false;
    QTest::newRow("closed, then let go") << true;
  }
  void restoreWaitsForTheRunLock() {
    QFETCH(bool, closedAndReleased);
    QVERIFY(testing::ReplaceWithGeneration(Db(), Path("CromNew.mdb"), 1));
    catalogue::RunLock other(Db());
    QVERIFY(other.Acquire(0));
    Converte w(Options());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ABA->setSelectedTab(3);
    bool openAfterClose = false;
    if (closedAndReleased) {
      QTimer::singleShot(100, &w, [&] {
        w.close();
        openAfterClose = w.isVisible();
        other.Release();
      });
    }
    Click(w, w.PICHistorico->Restaurar);
    QCOMPARE(messages_->asked.size(), 1);
    QCOMPARE(messages_->shown.size(), 1);
    if (closedAndReleased) {
      QVERIFY(openAfterClose);
      QCOMPARE(messages_->shown[0].icon, host::MessageIcon::Information);
      QCOMPARE(Generation(Db()), QString("g0"));
      QVERIFY(!w.isVisible());
      return;
    }
    QCOMPARE(messages_->shown[0].icon, host::MessageIcon::Error);
    QVERIFY2(messages_->shown[0].text.startsWith("O catálogo não foi restaurado: ") &&
                 messages_->shown[0].text.contains("está em uso"),
             qPrintable(messages_->shown[0].text));
    QCOMPARE(Generation(Db()), QString("g1"));
    QCOMPARE(w.PICHistorico->Lista->count(), 1);
    QVERIFY(w.isVisible());
  }

  void pageKeysTurnToTheHistory() {
    QVERIFY(testing::ReplaceWithGeneration(Db(), Path("CromNew.mdb"), 1));
    Converte w(Options());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(w.windowHandle(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(w.ABA->SelectedTab(), 3);
    QCOMPARE(w.PICHistorico->Lista->count(), 1);
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(w.ABA->SelectedTab(), 1);
    QVERIFY(w.Botao_Importar->isVisible());
    QCOMPARE(w.Botao_Importar->Caption(), QString("I&mportar"));
    // To a screen reader the list and the buttons say what they are.
    for (QWidget* part : std::initializer_list<QWidget*>{w.PICHistorico->Lista, w.PICHistorico->VerAlteracoes,
                                                         w.PICHistorico->Restaurar}) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(part);
      QVERIFY(a);
      QVERIFY(!a->text(QAccessible::Name).isEmpty());
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(w.PICHistorico->Lista)->text(QAccessible::Name),
             QString("Cópias do catálogo"));
  }

  // "Ver alterações" of a copy reports what the import that replaced it changed: from
  // that copy to the catalogue the import put in place; the report names that copy and
  // goes to the temporary folder, not beside the catalogue.
  void changesOfACopy() {
    for (int g = 1; g <= 2; ++g) QVERIFY(testing::ReplaceWithGeneration(Db(), Path("CromNew.mdb"), g));
    testing::Exec(Db(), "INSERT INTO Produtos (Tipo, Descricao) VALUES ('I', 'Azul')");
    Converte w(Options());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ABA->setSelectedTab(3);
    for (int row : {1, 0}) {
      w.PICHistorico->Lista->setCurrentRow(row);
      Click(w, w.PICHistorico->VerAlteracoes);
      QCOMPARE(opened_->urls.size(), 2 - row);
      const QFileInfo pdf(opened_->urls.last().toLocalFile());
      QVERIFY2(pdf.fileName().startsWith(QStringLiteral("Alteracoes-copia-%1-").arg(row + 1)), qPrintable(pdf.filePath()));
      QVERIFY(pdf.size() > 0);
      QVERIFY(pdf.absolutePath() != QFileInfo(Db()).absolutePath());
      QFile::remove(pdf.filePath());
    }
    QVERIFY(!QFile::exists(Path("Alteracoes.pdf")));
    QVERIFY(messages_->shown.isEmpty());
  }

  void emptyHistory() {
    Converte w(Options());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ABA->setSelectedTab(3);
    QCOMPARE(w.PICHistorico->Lista->count(), 0);
    QVERIFY(!w.PICHistorico->Restaurar->isEnabled());
    QVERIFY(!w.PICHistorico->VerAlteracoes->isEnabled());
    QVERIFY(w.PICHistorico->Detalhes->text().startsWith("Ainda não há cópias"));
  }

  // The first two pages paint as they did when the strip had two tabs.
  void firstPagesKeepTheirLook() {
    host::FormDesign design;
    QVERIFY(host::FormDesign::FromJson(Converte::BuiltInFormDesign(), &design));
    host::PropertyBag& strip = design.Find("ABA")->properties;
    strip.WriteProperty("NumberOfTabs", 2);
    const QString twoTabs = Path("duas-abas.form.json");
    QVERIFY(design.Save(twoTabs));
    Converte now(Options());
    Converte before(Options(twoTabs));
    QCOMPARE(before.ABA->NumberOfTabs(), 2);
    QCOMPARE(now.ABA->NumberOfTabs(), 3);
    for (int tab : {1, 2}) {
      now.ABA->setSelectedTab(tab);
      before.ABA->setSelectedTab(tab);
      for (auto page : {&Converte::PICImportacao, &Converte::PiCEmbalagem}) {
        QCOMPARE((now.*page)->isVisible(), (before.*page)->isVisible());
        QCOMPARE((now.*page)->grab().toImage(), (before.*page)->grab().toImage());
      }
      QCOMPARE(now.Botao_Importar->grab().toImage(), before.Botao_Importar->grab().toImage());
    }
  }
};

QTEST_MAIN(TestHistoryPage)
#include "tst_history_page.moc"

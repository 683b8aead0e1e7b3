#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

#include "EnglishWords.h"
#include "TestSupport.h"
#include "catalogue/store/Schema.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "host/core/Portuguese.h"
#include "main_window/Converte.h"
#include "main_window/CurrencyEdit.h"

// The window as the program starts it (pt-BR made the default as in main()), on a machine
// whose own language is not Portuguese (LANG=C): every text the user can see is
// Portuguese, Qt's own dialogs and menus included.
class TestPortuguese : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void folderDialog();
  void contextMenus();
  void messageBoxes();

 private:
  Converte::Options Options() const;
  std::unique_ptr<QTemporaryDir> dir_;
};

namespace {

// Every text a widget tree shows: captions, labels, tooltips, items, headers, actions.
QStringList VisibleTexts(QWidget* root) {
  QStringList texts{root->windowTitle(), root->toolTip()};
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (!w->isVisibleTo(root) && w != root) continue;
    texts << w->toolTip() << w->whatsThis();
    if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) texts << e->placeholderText();
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    if (auto* h = qobject_cast<QHeaderView*>(w); h && h->model())
      for (int i = 0; i < h->count(); ++i) texts << h->model()->headerData(i, h->orientation()).toString();
    for (QAction* a : w->actions()) texts << a->text() << a->toolTip();
  }
  if (auto* box = qobject_cast<QMessageBox*>(root)) texts << box->text() << box->informativeText();
  return texts;
}

QStringList MenuTexts(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions()) {
    texts << a->text();
    if (a->menu()) texts << MenuTexts(a->menu());
  }
  return texts;
}

QString English(const QStringList& texts) {
  QStringList found;
  for (const QString& t : texts) {
    const QStringList words = testing::EnglishWords(t);
    if (!words.isEmpty()) found << QStringLiteral("\"%1\": %2").arg(t, words.join(u','));
  }
  return found.join(QStringLiteral("; "));
}

// Runs `inspect` on the modal dialog or popup that `open` shows, then closes it.
template <typename Open, typename Inspect>
void WhileShown(Open open, Inspect inspect) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* shown = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                       : QApplication::activeModalWidget();
    if (!shown || seen) return;
    seen = true;
    inspect(shown);
    shown->close();
  });
  poll.start();
  open();  // a modal dialog returns once closed, a popup menu at once
  QTRY_VERIFY_WITH_TIMEOUT(seen, 5000);
  poll.stop();
}

}  // namespace

void TestPortuguese::initTestCase() {
  QCOMPARE(qgetenv("LANG"), QByteArray("C"));
  QVERIFY2(host::InstallPortuguese(*QCoreApplication::instance()), "Qt's pt-BR catalogue is not installed");
}

void TestPortuguese::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(catalogue::CreateCatalogue(dir_->filePath("Cromavel.mdb")));
}

void TestPortuguese::cleanup() { dir_.reset(); }

Converte::Options TestPortuguese::Options() const {
  Converte::Options o;
  o.settingsPath = dir_->filePath("Tevra.ini");
  o.files.database = dir_->filePath("Cromavel.mdb");
  o.files.compacted = dir_->filePath("CromNew.mdb");
  return o;
}

// The folder dialog of the folder images: Portuguese, and open at the box's folder.
void TestPortuguese::folderDialog() {
  QVERIFY(QDir().mkpath(dir_->filePath("exportacao/Cromavel")));
  Converte w(Options());
  w.TxCromavel->setText(dir_->filePath("exportacao/Cromavel/"));
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QString folder, english;
  WhileShown([&] { QTest::mouseClick(w.imgAbrir[0], Qt::LeftButton); },
             [&](QWidget* shown) {
               auto* dialog = qobject_cast<QFileDialog*>(shown);
               QVERIFY(dialog);
               folder = dialog->directory().absolutePath();
               english = English(VisibleTexts(dialog));
             });
  QCOMPARE(folder, dir_->filePath("exportacao/Cromavel"));
  QVERIFY2(english.isEmpty(), qPrintable(english));
  QCOMPARE(w.TxCromavel->text(), dir_->filePath("exportacao/Cromavel/"));  // cancelled
}

void TestPortuguese::contextMenus() {
  Converte w(Options());
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.ABA->setSelectedTab(2);
  for (QLineEdit* edit : {w.TxCromavel, w.TxNuvarel, w.Preco_Lata->Editor(), w.Preco_Galao->Editor()}) {
    if (edit == w.Preco_Lata->Editor()) w.ABA->setSelectedTab(2);
    else w.ABA->setSelectedTab(1);
    QStringList texts;
    WhileShown(
        [&] {
          const QPoint at = edit->rect().center();
          QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
          QApplication::sendEvent(edit, &event);
        },
        [&](QWidget* shown) {
          auto* menu = qobject_cast<QMenu*>(shown);
          QVERIFY(menu);
          texts = MenuTexts(menu);
        });
    QVERIFY2(texts.size() >= 5, qPrintable(texts.join(u',')));
    const QString english = English(texts);
    QVERIFY2(english.isEmpty(), qPrintable(english));
    // A price changes only by typing: its menu offers no step.
    QVERIFY2(!texts.join(u' ').contains(QStringLiteral("Step"), Qt::CaseInsensitive), qPrintable(texts.join(u',')));
  }
}

// The program's message boxes as shown: a form design that cannot be read, a missing
// catalogue.
void TestPortuguese::messageBoxes() {
  testing::WriteFile(dir_->filePath("ruim.form.json"), "{ isto não é json");
  for (const QString& design : {dir_->filePath("ruim.form.json"), dir_->filePath("falta.form.json")}) {
    Converte::Options o = Options();
    o.formDesignPath = design;
    QString english, text;
    WhileShown([&] { Converte w(o); },
               [&](QWidget* shown) {
                 auto* box = qobject_cast<QMessageBox*>(shown);
                 QVERIFY(box);
                 text = box->text();
                 english = English(VisibleTexts(box));
               });
    QVERIFY2(text.startsWith("O desenho do formulário não pôde ser lido"), qPrintable(text));
    QVERIFY2(english.isEmpty(), qPrintable(english));
  }
}

QTEST_MAIN(TestPortuguese)
#include "tst_portuguese.moc"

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
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QtTest>
#include <chrono>
#include <filesystem>

#include "EnglishWords.h"
#include "TestSupport.h"
#include "catalogue/store/Schema.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "host/core/Portuguese.h"
#include "main_window/CheckDialog.h"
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
  void fileDialogs_data();
  void fileDialogs();
  void contextMenus();
  void messageBoxes();

 private:
  Converte::Options Options() const;
  std::unique_ptr<QTemporaryDir> dir_;
  QTemporaryDir settings_;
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
  // Run twice: on a machine whose language is not Portuguese, and on a Brazilian one.
  const QByteArray lang = qgetenv("LANG");
  QVERIFY2(lang == "C" || lang == "pt_BR.UTF-8", lang.constData());
  // Qt's file dialog keeps its column widths and folders in the user's settings; these
  // tests start from none (a first use), in a settings folder of their own.
  QVERIFY(settings_.isValid());
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_.path()));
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

void TestPortuguese::fileDialogs_data() {
  QTest::addColumn<bool>("folderDialog");
  QTest::newRow("folder dialog of a folder image") << true;
  QTest::newRow("save dialog of the check's report") << false;
}

// The folder dialog of the folder images and the save dialog of the check's report, as
// Qt draws them where the system offers no dialog of its own: every text Portuguese (the
// type column, dates and sizes written the pt-BR way whatever the system's language), no
// header and no cell cut, and the dialog open at the folder in question.
void TestPortuguese::fileDialogs() {
  QFETCH(bool, folderDialog);
  // On Windows the picker and the save dialog are the system's own, in its language.
  if (QSysInfo::kernelType() == QLatin1String("winnt")) QSKIP("the system's own file dialogs");
  // What a shop's export folder holds: a folder, files of known and unknown kinds.
  const QString folder = dir_->filePath("exportacao/Cromavel");
  QVERIFY(QDir().mkpath(folder + "/Anteriores"));
  testing::WriteFile(folder + "/ocorrencias.csv", QByteArray(748, 'a'));
  testing::WriteFile(folder + "/America.txt", QByteArray(5000, 'b'));
  testing::WriteFile(folder + "/relatorio.xlsx", QByteArray(3 * 1024 * 1024, '\0'));
  const QDateTime modified(QDate(2024, 12, 13), QTime(14, 5));
  for (const QString& name : {"Anteriores", "ocorrencias.csv", "America.txt", "relatorio.xlsx"}) {
    const std::chrono::sys_seconds when{std::chrono::seconds(modified.toSecsSinceEpoch())};
    std::filesystem::last_write_time(QFile::encodeName(folder + u'/' + name).toStdString(),
                                     std::chrono::file_clock::from_sys(when));
  }
  Converte w(Options());
  w.TxCromavel->setText(folder + u'/');
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  check_dialog::CheckReport report;
  report.reportFolder = folder;
  check_dialog::CheckDialog check(report, &w);
  if (!folderDialog) check.show();

  QString opened, english;
  QStringList cut, cells;
  QMap<QString, QStringList> rows;  // by name: size, type, date
  const auto open = [&] {
    if (folderDialog)
      QTest::mouseClick(w.imgAbrir[0], Qt::LeftButton);
    else
      QTest::mouseClick(static_cast<QWidget*>(check.SaveButton()), Qt::LeftButton);
  };
  WhileShown(open, [&](QWidget* shown) {
    auto* dialog = qobject_cast<QFileDialog*>(shown);
    QVERIFY(dialog);
    opened = dialog->directory().absolutePath();
    auto* list = dialog->findChild<QTreeView*>("treeView");
    QVERIFY(list && list->isVisible());
    QAbstractItemModel* model = list->model();
    // The folder's entries come as it is read, and the columns widen to them.
    QVERIFY(QTest::qWaitFor([&] { return model->rowCount(list->rootIndex()) >= (folderDialog ? 1 : 2); }, 5000));
    QTest::qWait(200);
    QStringList texts = VisibleTexts(dialog);
    for (QWidget* child : dialog->findChildren<QWidget*>()) texts << child->accessibleName() << child->accessibleDescription();
    for (int r = 0; r < model->rowCount(list->rootIndex()); ++r) {
      QStringList row;
      for (int c = 0; c < model->columnCount(list->rootIndex()); ++c) {
        const QModelIndex cell = model->index(r, c, list->rootIndex());
        const QString text = cell.data().toString();
        row << text;
        texts << text;
        // Drawn whole: the cell is as wide as its text (the names aside, which the user
        // reads in the box below as well).
        const int room = list->visualRect(cell).width() - 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
        if (c != 0 && list->fontMetrics().horizontalAdvance(text) > room)
          cut << QStringLiteral("%1 (%2 of %3 px)").arg(text).arg(room).arg(list->fontMetrics().horizontalAdvance(text));
      }
      rows[row.takeFirst()] = row;
    }
    QHeaderView* header = list->header();
    for (int c = 0; c < header->count(); ++c) {
      const QString text = model->headerData(c, Qt::Horizontal).toString();
      texts << text;
      // As wide as its text, and within the list as it opens, without scrolling.
      if (header->sectionSize(c) < header->sectionSizeHint(c) ||
          header->sectionSize(c) < header->fontMetrics().horizontalAdvance(text) ||
          header->sectionViewportPosition(c) + header->sectionSize(c) > header->viewport()->width())
        cut << QStringLiteral("header %1 (%2 px at %3 of %4)")
                   .arg(text)
                   .arg(header->sectionSize(c))
                   .arg(header->sectionViewportPosition(c))
                   .arg(header->viewport()->width());
    }
    english = English(texts);
  });
  QCOMPARE(opened, folder);
  QVERIFY2(english.isEmpty(), qPrintable(english));
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
  // "13/12/2024 14:05": the pt-BR short date and time, whatever the system's language.
  const QString date = QStringLiteral("13/12/2024 14:05");
  QCOMPARE(rows.value("Anteriores"), QStringList({"", "Pasta", date}));
  // The sizes of the files the save dialog lists (those of its kind), as Windows writes
  // them in Portuguese.
  const QMap<QString, QString> sizes = {
      {"ocorrencias.csv", "748 bytes"}, {"America.txt", "4,9 KB"}, {"relatorio.xlsx", "3,0 MB"}};
  QCOMPARE(rows.size(), folderDialog ? 1 : 2);
  for (auto [name, row] : rows.asKeyValueRange()) {
    if (name == "Anteriores") continue;
    QVERIFY2(sizes.contains(name), qPrintable(name));
    QCOMPARE(row.value(0), sizes[name]);
    QCOMPARE(row.value(2), date);
  }
  QCOMPARE(w.TxCromavel->text(), folder + u'/');  // cancelled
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

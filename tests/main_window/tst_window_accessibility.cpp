// What a screen reader learns of the window Converte and of an import run, through Qt's
// accessibility interfaces with the platform's accessibility switched on.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "AccessibleEvents.h"
#include "TestSupport.h"
#include "check/BrokenExports.h"
#include "catalogue/run/Backup.h"
#include "catalogue/store/Schema.h"
#include "controls/push_button/BotaoXP2.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "host/Messages.h"
#include "main_window/CheckDialog.h"
#include "main_window/Converte.h"
#include "main_window/HistoryPage.h"
#include "main_window/CurrencyEdit.h"
#include "main_window/FolderPicker.h"
#include "main_window/PictureBox.h"
#include "main_window/RunAnnouncer.h"

namespace {

// Messages recorded with whether the window was told busy when each was shown.
class BusyAtMessage : public host::RecordingMessages {
 public:
  BusyAtMessage() { host::Messages::SetCurrent(this); }
  ~BusyAtMessage() override { host::Messages::SetCurrent(nullptr); }
  void Show(QWidget* parent, const QString& text, host::MessageIcon icon, const QString& title) override {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(parent->window());
    busy << bool(window->state().busy);
    RecordingMessages::Show(parent, text, icon, title);
  }
  // The success box of an import that kept a copy has a second button.
  bool ShowWithButton(QWidget* parent, const QString& text, host::MessageIcon icon, const QString& title,
                      const QString& button) override {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(parent->window());
    busy << bool(window->state().busy);
    return RecordingMessages::ShowWithButton(parent, text, icon, title, button);
  }
  QList<bool> busy;
};

// Messages recorded with what the screen reader would find as each box opens: the
// focused widget (where closing the box returns the focus), the tab strip's description
// and how many accessibility events had been raised.
class StateAtMessage : public host::ScopedRecordingMessages {
 public:
  explicit StateAtMessage(const AccessibleEventRecorder& recorder) : recorder_(recorder) {}
  void Show(QWidget* parent, const QString& text, host::MessageIcon icon, const QString& title) override {
    Note();
    RecordingMessages::Show(parent, text, icon, title);
  }
  bool ShowWithButton(QWidget* parent, const QString& text, host::MessageIcon icon, const QString& title,
                      const QString& button) override {
    Note();
    return RecordingMessages::ShowWithButton(parent, text, icon, title, button);
  }
  QList<QWidget*> focus;
  QStringList stripDescription;
  QList<int> eventsBefore;
  QWidget* strip = nullptr;

 private:
  void Note() {
    focus << QApplication::focusWidget();
    stripDescription << QAccessible::queryAccessibleInterface(strip)->text(QAccessible::Description);
    eventsBefore << int(recorder_.All().size());
  }
  const AccessibleEventRecorder& recorder_;
};

bool IsOrInside(const QWidget* w, const QWidget* target) { return w && (w == target || target->isAncestorOf(w)); }

void ShowActive(QWidget& w) {
  w.show();
  QApplication::setActiveWindow(&w);
  QVERIFY(QTest::qWaitForWindowActive(&w));
}

// The names of the widgets the focus visits with Tab, starting from `start`.
QStringList TabRound(Converte& w, QWidget* start, const QList<std::pair<QString, QWidget*>>& names, int steps) {
  start->setFocus(Qt::TabFocusReason);
  QStringList visited;
  for (int i = 0; i < steps; ++i) {
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
    QString name = QStringLiteral("?");
    for (const auto& [n, widget] : names)
      if (IsOrInside(QApplication::focusWidget(), widget)) name = n;
    visited << name;
  }
  return visited;
}

}  // namespace

class TestWindowAccessibility : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();

  void treeOnEveryPage();
  void tabOrder();
  void folderImagesByKeyboard_data();
  void folderImagesByKeyboard();
  void fieldsNamedByTheirLabels();
  void folderImageShowsKeyboardFocusOnly();
  void importToldAsProgressWhileBusy();
  void counterToldAFewTimesASecond();
  void focusDuringAndAfterImport_data();
  void focusDuringAndAfterImport();
  void checkToldAsTheImportsStart_data();
  void checkToldAsTheImportsStart();

 private:
  Converte::Options Options() const;
  // The exports of `fixture` and the settings that name their folders; "complete" has
  // faults that the check asks about, "after" none.
  void PrepareImport(const char* fixture = "complete");
  QString Db() const { return dir_->filePath("Cromavel.mdb"); }
  std::unique_ptr<QTemporaryDir> dir_;
  // The fixture's faults are imported anyway: these tests are about what the window tells.
  check_dialog::ScopedRecordingCheckQuestion checkQuestion_{check_dialog::Answer::ImportAnyway};
};

void TestWindowAccessibility::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QString error;
  QVERIFY2(catalogue::CreateCatalogue(Db(), &error), qPrintable(error));
}

void TestWindowAccessibility::cleanup() {
  folder_picker::SetFolderDialog({});
  dir_.reset();
}

Converte::Options TestWindowAccessibility::Options() const {
  Converte::Options o;
  o.settingsPath = dir_->filePath("Tevra.ini");
  o.files.database = Db();
  o.files.compacted = dir_->filePath("CromNew.mdb");
  return o;
}

void TestWindowAccessibility::PrepareImport(const char* fixture) {
  testing::CopyFixture(fixture, dir_->path());
  testing::WriteFile(dir_->filePath("Tevra.ini"), ("[Tintas]\r\nArquivo Cromavel=" + dir_->filePath("Cromavel/") +
                                                   "\r\nArquivo Nuvarel=" + dir_->filePath("Nuvarel/") + "\r\n")
                                                      .toUtf8());
}

// Walks the window's accessible tree as a screen reader does: every node that can be
// seen and operated has a name, a role and, where it can be pressed, an action; the
// decorative pictures and the line are not in the tree.
void TestWindowAccessibility::treeOnEveryPage() {
  AccessibleEventRecorder recorder;
  host::ScopedRecordingMessages messages;
  Converte w(Options());
  ShowActive(w);
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
  QCOMPARE(window->role(), QAccessible::Window);
  QVERIFY(window->text(QAccessible::Name).startsWith("Tevra - Cromavel"));
  const QList<QObject*> decorative{w.Line1, w.Picture1, w.Picture2, w.Picture3, w.Image1};

  for (int page : {1, 2, 3}) {
    w.ABA->setSelectedTab(page);
    QStringList faults;
    QSet<QObject*> operable;
    std::function<void(QAccessibleInterface*, const QString&)> walk = [&](QAccessibleInterface* node,
                                                                           const QString& path) {
      const QString here = path + "/" + node->text(QAccessible::Name) + "(" +
                           QString::number(int(node->role()), 16) + ")";
      if (decorative.contains(node->object())) faults << here + ": decorative part in the tree";
      if (node->state().invisible) return;
      if (node->role() == QAccessible::NoRole) faults << here + ": no role";
      const QStringList actions = node->actionInterface() ? node->actionInterface()->actionNames() : QStringList{};
      const bool pressable = actions.contains(QAccessibleActionInterface::pressAction()) ||
                             actions.contains(QAccessibleActionInterface::toggleAction());
      if (node->state().focusable || pressable) {
        operable << node->object();
        if (node->text(QAccessible::Name).trimmed().isEmpty()) faults << here + ": operable without a name";
        if (node->role() == QAccessible::Client || node->role() == QAccessible::Graphic)
          faults << here + ": operable without a role of its own";
      }
      const QList<QAccessible::Role> pressRoles{QAccessible::Button, QAccessible::CheckBox, QAccessible::RadioButton,
                                                QAccessible::PageTab};
      if (pressRoles.contains(node->role()) && !node->state().disabled && !pressable)
        faults << here + ": can be pressed but has no action";
      if (node->role() == QAccessible::Graphic && node->text(QAccessible::Name).isEmpty())
        faults << here + ": unnamed picture";
      for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child) {
          faults << here + ": missing child " + QString::number(i);
          continue;
        }
        if (child->parent() != node) faults << here + ": child " + QString::number(i) + " has another parent";
        walk(child, here);
      }
    };
    walk(window, QString());
    QVERIFY2(faults.isEmpty(), qPrintable(QString("page %1:\n").arg(page) + faults.join('\n')));

    // The controls of the page are all reached, the folder images as push buttons.
    const QList<QWidget*> controls =
        page == 1   ? QList<QWidget*>{w.TxCromavel, w.TxNuvarel, w.imgAbrir[0], w.imgAbrir[1], w.Botao_Importar}
        : page == 2 ? QList<QWidget*>{w.Preco_Lata->Editor(), w.Preco_Galao->Editor(), w.Botao_Importar}
                    : QList<QWidget*>{w.PICHistorico->Lista, w.PICHistorico->VerAlteracoes, w.PICHistorico->Restaurar};
    for (QWidget* c : controls) QVERIFY2(operable.contains(c), qPrintable(c->objectName()));
  }

  const QStringList imageNames{"Escolher a pasta da Cromavel", "Escolher a pasta da Nuvarel"};
  w.ABA->setSelectedTab(1);
  for (int i = 0; i < 2; ++i) {
    QAccessibleInterface* image = QAccessible::queryAccessibleInterface(w.imgAbrir[i]);
    QCOMPARE(image->role(), QAccessible::Button);
    QCOMPARE(image->text(QAccessible::Name), imageNames[i]);
    QVERIFY(image->state().focusable);
    QVERIFY(image->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  }
  // Each page is the panel of its tab.
  QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(w.ABA);
  QAccessibleInterface* prices = QAccessible::queryAccessibleInterface(w.PiCEmbalagem);
  QCOMPARE(prices->text(QAccessible::Name), QString("Embalagem"));
  QCOMPARE(prices->relations(QAccessible::Controller).value(0).first, tabs->child(1));
  QCOMPARE(tabs->child(0)->relations(QAccessible::Controlled).value(0).first,
           QAccessible::queryAccessibleInterface(w.PICImportacao));
}

// Tab goes down each page: each box, its folder button, then the action button.
void TestWindowAccessibility::tabOrder() {
  host::ScopedRecordingMessages messages;
  Converte w(Options());
  ShowActive(w);
  const QList<std::pair<QString, QWidget*>> names{
      {"ABA", w.ABA},          {"TxCromavel", w.TxCromavel}, {"imgAbrir(0)", w.imgAbrir[0]},
      {"TxNuvarel", w.TxNuvarel}, {"imgAbrir(1)", w.imgAbrir[1]}, {"Preco_Lata", w.Preco_Lata},
      {"Preco_Galao", w.Preco_Galao}, {"Botao_Importar", w.Botao_Importar}, {"Lista", w.PICHistorico->Lista},
      {"VerAlteracoes", w.PICHistorico->VerAlteracoes}, {"Restaurar", w.PICHistorico->Restaurar}};
  QCOMPARE(TabRound(w, w.ABA, names, 6),
           QStringList({"TxCromavel", "imgAbrir(0)", "TxNuvarel", "imgAbrir(1)", "Botao_Importar", "ABA"}));
  w.ABA->setSelectedTab(2);
  QCOMPARE(TabRound(w, w.ABA, names, 4), QStringList({"Preco_Lata", "Preco_Galao", "Botao_Importar", "ABA"}));
  // The history page has no action button; with a copy kept, its two buttons follow the list.
  QVERIFY(catalogue::MakeBackup(Db()));
  w.ABA->setSelectedTab(3);
  QCOMPARE(TabRound(w, w.ABA, names, 4), QStringList({"Lista", "VerAlteracoes", "Restaurar", "ABA"}));
}

void TestWindowAccessibility::folderImagesByKeyboard_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("key");  // 0: the Press action of assistive technology
  QTest::newRow("Space on Cromavel's") << 0 << int(Qt::Key_Space);
  QTest::newRow("Enter on Nuvarel's") << 1 << int(Qt::Key_Return);
  QTest::newRow("keypad Enter on Cromavel's") << 0 << int(Qt::Key_Enter);
  QTest::newRow("Press action on Nuvarel's") << 1 << 0;
}

void TestWindowAccessibility::folderImagesByKeyboard() {
  QFETCH(int, index);
  QFETCH(int, key);
  host::ScopedRecordingMessages messages;
  Converte w(Options());
  int opened = 0;
  folder_picker::SetFolderDialog([&](QWidget*, const QString&) {
    ++opened;
    return QStringLiteral("/srv/escolhida");
  });
  ShowActive(w);
  QLineEdit* box = index == 0 ? w.TxCromavel : w.TxNuvarel;
  box->setFocus();
  QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), w.imgAbrir[index]);
  if (key == 0) {
    QAccessible::queryAccessibleInterface(w.imgAbrir[index])
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(opened, 0);  // queued, as a push button's press: the caller is answered first
    QTRY_COMPARE(opened, 1);
  } else if (key == Qt::Key_Space) {
    QTest::keyPress(w.windowHandle(), Qt::Key_Space);
    QCOMPARE(opened, 0);  // Space clicks on release
    QTest::keyRelease(w.windowHandle(), Qt::Key_Space);
  } else {
    QTest::keyClick(w.windowHandle(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
  }
  QCOMPARE(opened, 1);
  QCOMPARE(box->text(), QDir::toNativeSeparators("/srv/escolhida/"));
}

void TestWindowAccessibility::fieldsNamedByTheirLabels() {
  host::ScopedRecordingMessages messages;
  Converte w(Options());
  // A price box is its frame (the label's buddy, beside the label) around the line edit
  // that takes the focus and carries the name.
  const QList<std::tuple<QWidget*, QWidget*, QLabel*, QString>> fields{
      {w.TxCromavel, w.TxCromavel, w.Label1[3], "Cromavel"},
      {w.TxNuvarel, w.TxNuvarel, w.Label1[4], "Nuvarel"},
      {w.Preco_Lata, w.Preco_Lata->Editor(), w.Label1[1], "Preço da lata de 1L"},
      {w.Preco_Galao, w.Preco_Galao->Editor(), w.Label1[2], "Preço do galão de 3,6L"}};
  for (const auto& [field, editor, label, name] : fields) {
    QCOMPARE(label->buddy(), field);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(editor);
    QCOMPARE(iface->text(QAccessible::Name), name);
    const auto labelled = QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled[0].first->object(), label);
  }
  // The import's title labels its progress bar: a screen reader does not read it as a
  // loose text of the page, where after a run it would name the last table read.
  const auto titled = QAccessible::queryAccessibleInterface(w.Titulo)->relations();
  QCOMPARE(titled.size(), 1);
  QCOMPARE(titled[0].first->object(), w.Mensagem);
}

// The focus frame is drawn while the image has the keyboard focus, and the image looks
// as before once the focus has moved on; a mouse click does not take the focus.
void TestWindowAccessibility::folderImageShowsKeyboardFocusOnly() {
  host::ScopedRecordingMessages messages;
  Converte w(Options());
  folder_picker::SetFolderDialog([](QWidget*, const QString&) { return QString(); });
  ShowActive(w);
  ImageButton* image = w.imgAbrir[0];
  const QImage plain = image->grab().toImage();
  QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, image->mapTo(&w, image->rect().center()));
  QVERIFY(!image->hasFocus());
  QCOMPARE(image->grab().toImage(), plain);
  w.TxCromavel->setFocus();
  QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
  QVERIFY(image->hasFocus());
  QVERIFY(image->grab().toImage() != plain);
  QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
  QVERIFY(!image->hasFocus());
  QCOMPARE(image->grab().toImage(), plain);
}

// The run is told as a progress bar named after the table being read, its value the
// record number, while the window is busy; the message boxes are read when it is not.
void TestWindowAccessibility::importToldAsProgressWhileBusy() {
  PrepareImport();
  AccessibleEventRecorder recorder;
  BusyAtMessage messages;
  Converte w(Options());
  ShowActive(w);
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
  QVERIFY(!window->state().busy);
  recorder.Clear();
  QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.Botao_Importar->geometry().center());

  QCOMPARE(messages.shown.size(), 1);
  QVERIFY2(messages.shown[0].text.startsWith("Importação finalizada com sucesso !\n\nProdutos importados:"), qPrintable(messages.shown[0].text));
  QCOMPARE(messages.busy, QList<bool>{false});
  QVERIFY(!window->state().busy);
  QList<bool> busy;
  for (const AccessibleEventRecord& e : recorder.Of(&w, QAccessible::StateChanged))
    if (e.changed.busy) busy << bool(e.state.busy);
  // Busy from the start of the run, idle for the message box at its end.
  QVERIFY(busy.size() >= 2);
  QVERIFY(busy.first());
  QVERIFY(!busy.last());
  for (int i = 1; i < busy.size(); ++i) QVERIFY(busy[i] != busy[i - 1]);  // only real changes

  const auto values = recorder.Of(w.Mensagem, QAccessible::ValueChanged);
  QVERIFY(!values.isEmpty());
  for (const AccessibleEventRecord& v : values) {
    QCOMPARE(v.state.busy, false);
    QVERIFY(v.value.toInt() >= 1);
  }
  // The record counter no longer tells its text row by row: one name per table read.
  const auto names = recorder.Of(w.Mensagem, QAccessible::NameChanged);
  QVERIFY(!names.isEmpty());
  QVERIFY2(names.first().name.startsWith("Importando"), qPrintable(names.first().name));
  QVERIFY2(names.last().name.startsWith("Importando"), qPrintable(names.last().name));
  for (const AccessibleEventRecord& n : names)
    QVERIFY2(n.name.startsWith("Importando"), qPrintable(n.name));
  QAccessibleInterface* counter = QAccessible::queryAccessibleInterface(w.Mensagem);
  QCOMPARE(counter->role(), QAccessible::ProgressBar);
  QVERIFY(counter->valueInterface());
  QCOMPARE(counter->valueInterface()->currentValue(), values.last().value);
  // With a maximum, the estimate of the last file's records, the bar is read as the
  // share of the file read rather than as a busy indicator.
  const int maximum = counter->valueInterface()->maximumValue().toInt();
  QVERIFY2(maximum > 0 && maximum >= values.last().value.toInt(), qPrintable(QString::number(maximum)));
}

// A counter set for every row is told at most four times a second; a new table's first
// record is told as soon as the table's estimate gives the bar a maximum (the run gives
// it right after the record), never before: a value without one is a share of nothing.
void TestWindowAccessibility::counterToldAFewTimesASecond() {
  AccessibleEventRecorder recorder;
  host::ScopedRecordingMessages messages;
  Converte w(Options());
  testing::RecordingView shown;
  RunAnnouncer announcer(shown, {&w, w.ABA, w.Botao_Importar, w.Mensagem});
  QAccessibleInterface* counter = QAccessible::queryAccessibleInterface(w.Mensagem);
  auto row = [&](int n) {
    announcer.SetMensagem(n);
    if (n == 1 || n % 1024 == 0) announcer.SetExpectedRows(100000);
  };
  announcer.SetTitulo("Importando produtos A ...");
  QElapsedTimer clock;
  clock.start();
  int rows = 0;
  while (clock.elapsed() < 1100) {
    row(++rows);
    QTest::qSleep(1);
  }
  announcer.SetTitulo("Importando produtos B ...");
  const qsizetype beforeB = recorder.Of(w.Mensagem, QAccessible::ValueChanged).size();
  announcer.SetMensagem(1);
  QCOMPARE(recorder.Of(w.Mensagem, QAccessible::ValueChanged).size(), beforeB);  // no maximum yet
  QCOMPARE(counter->valueInterface()->maximumValue().toInt(), 0);
  announcer.SetExpectedRows(3000);
  const auto values = recorder.Of(w.Mensagem, QAccessible::ValueChanged);
  QCOMPARE(values.size(), beforeB + 1);
  QCOMPARE(counter->valueInterface()->maximumValue().toInt(), 3000);
  QVERIFY2(values.size() >= 4 && values.size() <= 7, qPrintable(QString::number(values.size())));
  QCOMPARE(values.first().value.toInt(), 1);
  QCOMPARE(values.last().value.toInt(), 1);  // the second table's first record
  for (int i = 1; i + 1 < values.size(); ++i)
    QVERIFY2(values[i].ms - values[i - 1].ms >= RunAnnouncer::kIntervalMs - 10, qPrintable(QString::number(i)));
  QVERIFY(rows > 10);  // many rows, few values
}

void TestWindowAccessibility::focusDuringAndAfterImport_data() {
  QTest::addColumn<bool>("fromButton");
  QTest::newRow("started on the focused button with Space") << true;
  QTest::newRow("started from a folder box with the access key") << false;
}

// Disabling the focused button does not leave the focus to chance: it goes to the tab
// strip, read with the running import. Once the work is over, before the success box
// opens, the button works again, the focus is back where the user was (the button
// included) and the strip no longer says that an import is running: closing the box
// returns the focus there and the screen reader reads what is true now; nothing changes
// on the focused control after the box.
void TestWindowAccessibility::focusDuringAndAfterImport() {
  QFETCH(bool, fromButton);
  PrepareImport("after");
  AccessibleEventRecorder recorder;
  StateAtMessage messages(recorder);
  Converte w(Options());
  messages.strip = w.ABA;
  ShowActive(w);
  QWidget* start = fromButton ? static_cast<QWidget*>(w.Botao_Importar) : w.TxNuvarel;
  start->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(start->hasFocus());
  recorder.Clear();
  if (fromButton)
    QTest::keyClick(w.windowHandle(), Qt::Key_Space);
  else
    QTest::keyClick(w.windowHandle(), Qt::Key_M, Qt::AltModifier);

  QCOMPARE(messages.shown.size(), 1);
  QVERIFY2(messages.shown[0].text.startsWith("Importação finalizada com sucesso !\n\nProdutos importados:"), qPrintable(messages.shown[0].text));
  QVERIFY(w.Botao_Importar->Enabled());
  QWidget* const end = start;
  const auto stripFocus = recorder.Of(w.ABA, QAccessible::Focus);
  if (fromButton) {
    QCOMPARE(stripFocus.size(), 1);
    QCOMPARE(stripFocus[0].description, RunAnnouncer::RunningText());
  } else {
    QVERIFY(stripFocus.isEmpty());
  }
  // As the box opens.
  QCOMPARE(messages.focus[0], end);
  QCOMPARE(messages.stripDescription[0], QString());
  // After it: the focus where it was at the box, and nothing more told of it.
  QVERIFY(end->hasFocus());
  QVERIFY(QAccessible::queryAccessibleInterface(w.ABA)->text(QAccessible::Description).isEmpty());
  const QList<AccessibleEventRecord> all = recorder.All();
  for (qsizetype i = messages.eventsBefore[0]; i < all.size(); ++i) {
    const AccessibleEventRecord& e = all[i];
    QVERIFY2(e.type != QAccessible::Focus && e.type != QAccessible::DescriptionChanged,
             qPrintable(QStringLiteral("event %1 on %2 after the box").arg(int(e.type)).arg(
                 e.object ? e.object->metaObject()->className() : "?")));
  }
}

// What the check asks about, with what a screen reader finds as its dialog opens.
class FocusAtQuestion : public check_dialog::RecordingCheckQuestion {
 public:
  explicit FocusAtQuestion(QWidget* strip) : strip_(strip) { check_dialog::CheckQuestion::SetCurrent(this); }
  ~FocusAtQuestion() override { check_dialog::CheckQuestion::SetCurrent(nullptr); }
  check_dialog::Answer Ask(QWidget* parent, const check_dialog::CheckReport& report) override {
    focus << QApplication::focusWidget();
    stripDescription << QAccessible::queryAccessibleInterface(strip_)->text(QAccessible::Description);
    return RecordingCheckQuestion::Ask(parent, report);
  }
  QList<QWidget*> focus;
  QStringList stripDescription;

 private:
  QWidget* strip_;
};

void TestWindowAccessibility::checkToldAsTheImportsStart_data() {
  QTest::addColumn<bool>("broken");
  QTest::addColumn<bool>("importAnyway");
  QTest::newRow("sound exports") << false << false;
  QTest::newRow("a price with a letter, import anyway") << true << true;
  QTest::newRow("a price with a letter, cancel") << true << false;
}

// The reading of the exports is the import to the user: the tab strip takes the focus
// from the action button, told with the running import, before the first file is read,
// and keeps it to the end. A finding that needs a look ends the
// telling before its dialog opens, so that the answer returns the focus to the button,
// read as it is; an import after it is told again.
void TestWindowAccessibility::checkToldAsTheImportsStart() {
  QFETCH(bool, broken);
  QFETCH(bool, importAnyway);
  PrepareImport("after");
  if (broken) testing::broken::Apply(dir_->path(), Db(), "price", "Cromavel/America.txt", "12.5O   ");
  AccessibleEventRecorder recorder;
  host::ScopedRecordingMessages messages;
  Converte w(Options());
  FocusAtQuestion question(w.ABA);
  question.answer = importAnyway ? check_dialog::Answer::ImportAnyway : check_dialog::Answer::Cancel;
  ShowActive(w);
  w.Botao_Importar->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(w.Botao_Importar->hasFocus());
  recorder.Clear();
  QTest::keyClick(w.windowHandle(), Qt::Key_Space);

  const QList<AccessibleEventRecord> all = recorder.All();
  QList<qsizetype> stripFocus;
  qsizetype firstChecked = -1;
  for (qsizetype i = 0; i < all.size(); ++i) {
    if (all[i].object == w.ABA && all[i].type == QAccessible::Focus) {
      QCOMPARE(all[i].description, RunAnnouncer::RunningText());
      stripFocus << i;
    }
    if (firstChecked < 0 && all[i].object == w.Mensagem && all[i].type == QAccessible::NameChanged &&
        all[i].name.startsWith("Importando"))
      firstChecked = i;
  }
  QVERIFY(firstChecked >= 0);
  QVERIFY(!stripFocus.isEmpty());
  QVERIFY2(stripFocus[0] < firstChecked, "the strip took the focus after the check began");
  QCOMPARE(question.asked.size(), broken ? 1 : 0);
  if (broken) {
    QCOMPARE(question.focus[0], w.Botao_Importar);
    QCOMPARE(question.stripDescription[0], QString());
  }
  // Told once before a question, once more for an import after one.
  QCOMPARE(stripFocus.size(), broken && importAnyway ? 2 : 1);
  QCOMPARE(messages.shown.size(), broken && !importAnyway ? 0 : 1);
  // Cancelled or imported, the focus is back on the button, which works again.
  QVERIFY(w.Botao_Importar->Enabled());
  QVERIFY(w.Botao_Importar->hasFocus());
  QVERIFY(QAccessible::queryAccessibleInterface(w.ABA)->text(QAccessible::Description).isEmpty());
}

QTEST_MAIN(TestWindowAccessibility)
#include "tst_window_accessibility.moc"

#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include "SystemTesting.h"
#include "TestSupport.h"
#include "catalogue/store/Schema.h"
#include "controls/push_button/BotaoXP2.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "host/Messages.h"
#include "host/core/Platform.h"
#include "main_window/CheckDialog.h"
#include "main_window/Converte.h"
#include "main_window/HistoryPage.h"
#include "main_window/CurrencyEdit.h"
#include "main_window/FolderPicker.h"
#include "main_window/PictureBox.h"

// Each test gets a fresh folder with its own database, settings file and export folders.
class TestConverte : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();

  void startState();
  void pagesSwitchBothWaysWithPricesLoaded();
  void buttonOnPricePageSavesAndNeverImports();
  void buttonOnImportPageImportsAndNeverSaves();
  void importThenPricesThenImportAgain_data();
  void importThenPricesThenImportAgain();
  void savingWithoutDatabaseWritesNothing();
  void focusedButtonIsDefaultAndEnterClicksIt_data();
  void focusedButtonIsDefaultAndEnterClicksIt();
  void missingCatalogueChosenAndRemembered();
  void catalogueFolderFromTheCommandLine();
  void folderImages_data();
  void folderImages();
  void settingsDefaultsAndLongValues();
  void designFromFileChangesControls();
  void priceTypedWithAPointIsSavedAsTyped();
  void refusedPriceStopsTheSave();
  void largestPriceFitsTheBox();
  void importKeepsPaintingTheCaptionAndAnswering();
  void importBesideAReaderOfTheCatalogue();
  void pageKeysTurnThePagesFromAnywhere_data();
  void pageKeysTurnThePagesFromAnywhere();
  void catalogueOpenElsewhereIsReplacedWithoutAsking();

 private:
  Converte::Options Options() const;
  void WriteSettings(const QString& cromavel, const QString& nuvarel);
  QString Db() const { return dir_->filePath("Cromavel.mdb"); }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<host::ScopedRecordingMessages> messages_;
  // Findings of the check before an import are imported anyway: these tests are about the import.
  check_dialog::ScopedRecordingCheckQuestion checkQuestion_{check_dialog::Answer::ImportAnyway};
};

void TestConverte::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  messages_ = std::make_unique<host::ScopedRecordingMessages>();
  QString error;
  QVERIFY2(catalogue::CreateCatalogue(Db(), &error), qPrintable(error));
}

void TestConverte::cleanup() {
  messages_.reset();
  dir_.reset();
  folder_picker::SetFolderDialog({});
}

Converte::Options TestConverte::Options() const {
  Converte::Options o;
  o.settingsPath = dir_->filePath("Tevra.ini");
  o.files.database = Db();
  o.files.compacted = dir_->filePath("CromNew.mdb");
  o.findCatalogue = true;  // as the program starts it
  return o;
}

void TestConverte::WriteSettings(const QString& cromavel, const QString& nuvarel) {
  testing::WriteFile(dir_->filePath("Tevra.ini"),
                     ("[Tintas]\r\nArquivo Cromavel=" + cromavel + "\r\nArquivo Nuvarel=" + nuvarel + "\r\n").toLatin1());
}

// Types into the focused widget of `w` through its window, as the keyboard does.
static void TypeInto(Converte& w, QWidget* box, const QString& text) {
  box->setFocus();
  QTest::keyClick(w.windowHandle(), Qt::Key_A, Qt::ControlModifier);
  for (QChar c : text) QTest::keyClick(w.windowHandle(), c.toLatin1());
}

void TestConverte::startState() {
  Converte w(Options());
  QCOMPARE(w.windowTitle(), QString("Tevra - Cromavel - v7.01.10"));
  QCOMPARE(w.size(), QSize(370, 272));
  QCOMPARE(w.minimumSize(), w.maximumSize());
  QCOMPARE(w.ABA->SelectedTab(), 1);
  QCOMPARE(w.Botao_Importar->Caption(), QString("I&mportar"));
  QVERIFY(w.Botao_Importar->Enabled());
  QVERIFY(!w.PICImportacao->isHidden());
  QVERIFY(w.PiCEmbalagem->isHidden());
  for (QLabel* l : {w.Titulo, w.Label, w.Mensagem}) QVERIFY(l->isHidden());
  QCOMPARE(w.Label->text(), QString("Lendo registro"));
  // The background panel covers the inner area below the top strip, painted from white.
  QCOMPARE(w.Picture2->geometry(), QRect(0, 21, 370, 251));
  QCOMPARE(w.Picture2->Drawing().pixelColor(0, 0), QColor(255, 255, 255));
  QCOMPARE(w.Picture2->Drawing().pixelColor(369, 250).red(), 169);
  QCOMPARE(w.ABA->TabCaption(1), QString("Importação"));
  QCOMPARE(w.ABA->TabCaption(2), QString("Embalagem"));
  QCOMPARE(w.Botao_Importar->geometry(), QRect(255, 240, 106, 24));
  QCOMPARE(w.Preco_Lata->findChild<QLineEdit*>()->text(), QString("R$0,00"));
}

void TestConverte::pagesSwitchBothWaysWithPricesLoaded() {
  testing::Exec(Db(), "INSERT INTO Embalagem (Lata, Galao) VALUES (12.5, 40.1234)");
  Converte w(Options());
  w.ABA->setSelectedTab(2);
  QCOMPARE(w.Botao_Importar->Caption(), QString("&Gravar"));
  QVERIFY(!w.PiCEmbalagem->isHidden());
  QVERIFY(w.PICImportacao->isHidden());
  QCOMPARE(w.Preco_Lata->CurrencyValue(), qint64(125000));
  QCOMPARE(w.Preco_Galao->findChild<QLineEdit*>()->text(), QString("R$40,12"));

  // Unsaved edits are replaced by the next visit of the page.
  w.Preco_Lata->SetCurrencyValue(990000);
  w.ABA->setSelectedTab(1);
  QCOMPARE(w.Botao_Importar->Caption(), QString("I&mportar"));
  QVERIFY(!w.PICImportacao->isHidden());
  QVERIFY(w.PiCEmbalagem->isHidden());
  w.ABA->setSelectedTab(2);
  QCOMPARE(w.Preco_Lata->CurrencyValue(), qint64(125000));
  QVERIFY(messages_->shown.isEmpty());
}

void TestConverte::buttonOnPricePageSavesAndNeverImports() {
  testing::CopyFixture("complete", dir_->path());
  WriteSettings(dir_->filePath("Cromavel/"), dir_->filePath("Nuvarel/"));
  Converte w(Options());
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.ABA->setSelectedTab(2);
  w.Preco_Lata->SetCurrencyValue(125000);
  w.Preco_Galao->SetCurrencyValue(401234);  // the box holds two decimals
  QTest::mouseClick(w.Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12));
  QCOMPARE(messages_->shown.size(), 1);
  QCOMPARE(messages_->shown[0].text, QString("Preços da embalagens gravados com sucesso."));
  QCOMPARE(messages_->shown[0].title, QString("Tevra - Cromavel"));
  QCOMPARE(testing::Query(Db(), "SELECT Lata, Galao FROM Embalagem"), QStringList{"12.5|40.12"});
  QCOMPARE(testing::Query(Db(), "SELECT COUNT(*) FROM Produtos"), QStringList{"0"});
  QVERIFY(w.Botao_Importar->Enabled());
  // A second save changes the one row and adds none.
  w.Preco_Lata->SetCurrencyValue(130000);
  QTest::mouseClick(w.Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12));
  QCOMPARE(testing::Query(Db(), "SELECT Lata, Galao FROM Embalagem"), QStringList{"13|40.12"});
}

void TestConverte::buttonOnImportPageImportsAndNeverSaves() {
  testing::CopyFixture("complete", dir_->path());
  WriteSettings(dir_->filePath("Cromavel/"), dir_->filePath("Nuvarel/"));
  Converte w(Options());
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.ABA->setSelectedTab(2);
  w.Preco_Lata->SetCurrencyValue(990000);  // edited, not saved
  w.ABA->setSelectedTab(1);
  QTest::mouseClick(w.Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12));

  QCOMPARE(messages_->shown.size(), 1);
  QVERIFY2(messages_->shown[0].text.startsWith("Importação finalizada com sucesso !\n\nProdutos importados:"), qPrintable(messages_->shown[0].text));
  QCOMPARE(messages_->shown[0].icon, host::MessageIcon::Information);
  // The success line stays, alone: the last file read and its counter go.
  QCOMPARE(w.Label->text(), QString("Importação finalizada com sucesso !"));
  QVERIFY(w.Label->isVisible());
  QVERIFY(w.Mensagem->isHidden());
  QVERIFY(w.Titulo->isHidden());
  QCOMPARE(w.Titulo->text(), QString());
  QVERIFY(testing::Query(Db(), "SELECT COUNT(*) FROM Produtos").value(0).toInt() > 0);
  QCOMPARE(testing::Query(Db(), "SELECT COUNT(*) FROM Embalagem"), QStringList{"0"});
  QVERIFY(!QFile::exists(dir_->filePath("CromNew.mdb")));
  const QByteArray ini = testing::ReadFile(dir_->filePath("Tevra.ini"));
  QVERIFY(ini.contains(QFile::encodeName(dir_->filePath("Nuvarel/"))));
  // The button works again, on both pages.
  QVERIFY(w.Botao_Importar->Enabled());
  w.ABA->setSelectedTab(2);
  QVERIFY(w.Botao_Importar->Enabled());
}

void TestConverte::importThenPricesThenImportAgain_data() {
  QTest::addColumn<QString>("press");
  QTest::newRow("mouse") << "mouse";
  QTest::newRow("Space on the focused button") << "space";
  QTest::newRow("Enter on the focused button") << "enter";
}

// A session as a shop has it, through the window system's own input routes: an import,
// then this month's prices on "Embalagem" with Gravar, then the import again. Each run
// gives the button back when it ends, and the save and the second import both go on
// under the catalogue's run lock, which the first import has let go.
void TestConverte::importThenPricesThenImportAgain() {
  QFETCH(QString, press);
  testing::CopyFixture("complete", dir_->path());
  WriteSettings(dir_->filePath("Cromavel/"), dir_->filePath("Nuvarel/"));
  Converte w(Options());
  w.show();
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  QWindow* window = w.windowHandle();
  const auto pressButton = [&] {
    if (press == "mouse") {
      QTest::mouseClick(window, Qt::LeftButton, {}, w.Botao_Importar->mapTo(&w, w.Botao_Importar->rect().center()));
      return;
    }
    w.Botao_Importar->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w.Botao_Importar->hasFocus());
    QTest::keyClick(window, press == "space" ? Qt::Key_Space : Qt::Key_Return);
  };
  const auto turnPage = [&](Qt::Key key) { QTest::keyClick(window, key, Qt::ControlModifier); };

  pressButton();
  QCOMPARE(messages_->shown.size(), 1);
  QVERIFY2(messages_->shown[0].text.startsWith("Importação finalizada com sucesso !"), qPrintable(messages_->shown[0].text));
  const QStringList imported = testing::Query(Db(), "SELECT COUNT(*) FROM Produtos");
  QVERIFY(imported.value(0).toInt() > 0);
  QVERIFY(w.Botao_Importar->Enabled());

  turnPage(Qt::Key_PageDown);
  QCOMPARE(w.ABA->SelectedTab(), 2);
  QCOMPARE(w.Botao_Importar->Caption(), QString("&Gravar"));
  QVERIFY(w.Botao_Importar->Enabled());
  TypeInto(w, w.Preco_Lata, "12,50");
  TypeInto(w, w.Preco_Galao, "45,90");
  pressButton();
  QCOMPARE(messages_->shown.size(), 2);
  QCOMPARE(messages_->shown[1].text, QString("Preços da embalagens gravados com sucesso."));
  QCOMPARE(testing::Query(Db(), "SELECT Lata, Galao FROM Embalagem"), QStringList{"12.5|45.9"});

  // The second import keeps the prices saved since the first.
  turnPage(Qt::Key_PageUp);
  QCOMPARE(w.ABA->SelectedTab(), 1);
  testing::Exec(Db(), "DELETE FROM Produtos");
  pressButton();
  QCOMPARE(messages_->shown.size(), 3);
  QVERIFY2(messages_->shown[2].text.startsWith("Importação finalizada com sucesso !"), qPrintable(messages_->shown[2].text));
  QCOMPARE(testing::Query(Db(), "SELECT COUNT(*) FROM Produtos"), imported);
  QCOMPARE(testing::Query(Db(), "SELECT Lata, Galao FROM Embalagem"), QStringList{"12.5|45.9"});
  QVERIFY(w.Botao_Importar->Enabled());
}

void TestConverte::focusedButtonIsDefaultAndEnterClicksIt_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestConverte::focusedButtonIsDefaultAndEnterClicksIt() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  Converte w(Options());
  w.show();
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  w.ABA->setSelectedTab(2);
  w.Preco_Lata->SetCurrencyValue(125000);
  w.Preco_Galao->SetCurrencyValue(401234);
  w.Preco_Lata->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(w.Preco_Lata->hasFocus());
  QApplication::processEvents();
  QVERIFY(!(w.Botao_Importar->StateFlags() & BotaoXP2::DefaultLook));
  const QImage unfocused = w.Botao_Importar->grab().toImage();
  // Enter in a price box clicks nothing: the form has no default button of its own.
  QTest::keyClick(w.windowHandle(), Qt::Key(key), modifiers);
  QVERIFY(messages_->shown.isEmpty());

  // The button with the keyboard focus takes the default look (its blue inner frame)...
  w.Botao_Importar->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(w.Botao_Importar->hasFocus());
  QVERIFY(w.Botao_Importar->StateFlags() & BotaoXP2::DefaultLook);
  const QImage focused = w.Botao_Importar->grab().toImage();
  QVERIFY(focused != unfocused);
  QCOMPARE(focused.pixelColor(2, 12), QColor(181, 209, 240));  // inner left frame line of a default button
  // ...and Enter clicks it, here saving the prices.
  QTest::keyClick(w.windowHandle(), Qt::Key(key), modifiers);
  QCOMPARE(messages_->shown.size(), 1);
  QCOMPARE(messages_->shown[0].text, QString("Preços da embalagens gravados com sucesso."));
  QCOMPARE(testing::Query(Db(), "SELECT Lata, Galao FROM Embalagem"), QStringList{"12.5|40.12"});

  // Focus elsewhere gives the normal look back.
  w.Preco_Galao->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(w.Preco_Galao->hasFocus());
  QVERIFY(!(w.Botao_Importar->StateFlags() & BotaoXP2::DefaultLook));
  QCOMPARE(w.Botao_Importar->grab().toImage(), unfocused);
}

void TestConverte::savingWithoutDatabaseWritesNothing() {
  QFile::remove(Db());
  int dialogs = 0;
  folder_picker::SetFolderDialog([&](QWidget*, const QString&) { return ++dialogs, QString(); });
  Converte w(Options());
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // Said once at start, with the file looked for; the user declined to choose a folder.
  QCOMPARE(dialogs, 1);
  QCOMPARE(messages_->shown.size(), 1);
  QVERIFY2(messages_->shown[0].text.contains(QDir::toNativeSeparators(Db())), qPrintable(messages_->shown[0].text));
  w.ABA->setSelectedTab(2);
  w.Preco_Lata->SetCurrencyValue(125000);
  QTest::mouseClick(w.Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12));
  QCOMPARE(messages_->shown.size(), 2);
  QCOMPARE(messages_->shown[1].icon, host::MessageIcon::Error);
  QVERIFY(!messages_->shown[1].text.contains("sucesso"));
  QVERIFY2(messages_->shown[1].text.contains(Db()), qPrintable(messages_->shown[1].text));
  QVERIFY(!QFile::exists(Db()));
  QCOMPARE(dialogs, 1);
  QVERIFY(!testing::ReadFile(dir_->filePath("Tevra.ini")).contains("Pasta do Catalogo"));
}

void TestConverte::missingCatalogueChosenAndRemembered() {
  // The shop's catalogue lives elsewhere; the window starts where there is none.
  const QString shop = dir_->filePath("loja");
  QVERIFY(QDir().mkpath(shop));
  QVERIFY(QFile::rename(Db(), shop + "/Cromavel.mdb"));
  testing::Exec(shop + "/Cromavel.mdb", "INSERT INTO Embalagem (Lata, Galao) VALUES (3.2, 9)");
  const QString empty = dir_->filePath("vazia");
  QVERIFY(QDir().mkpath(empty));
  QStringList answers{empty, shop};
  QStringList titles;
  folder_picker::SetFolderDialog([&](QWidget*, const QString& title) {
    titles << title;
    return answers.isEmpty() ? QString() : answers.takeFirst();
  });
  {
    Converte w(Options());
    // The file looked for, then a folder without it, then the right one.
    QCOMPARE(titles.size(), 2);
    QCOMPARE(titles[0], QString("Selecione a pasta onde está o catálogo Cromavel.mdb."));
    QCOMPARE(messages_->shown.size(), 2);
    QVERIFY(messages_->shown[0].text.contains(QDir::toNativeSeparators(Db())));
    QVERIFY(messages_->shown[1].text.contains(QDir::toNativeSeparators(empty)));
    w.ABA->setSelectedTab(2);
    QCOMPARE(w.Preco_Lata->Editor()->text(), QString("R$3,20"));
    w.Preco_Lata->SetCurrencyValue(41000);
    QTest::mouseClick(w.Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12));
    QCOMPARE(testing::Query(shop + "/Cromavel.mdb", "SELECT Lata FROM Embalagem"), QStringList{"4.1"});
    QVERIFY(!QFile::exists(Db()));
  }
  // The folder is kept under the window's own key; the suite's keys are untouched.
  const QByteArray ini = testing::ReadFile(dir_->filePath("Tevra.ini"));
  QVERIFY2(ini.contains("Pasta do Catalogo=" + QFile::encodeName(QDir::toNativeSeparators(shop))), ini.constData());
  QVERIFY(!ini.contains("Arquivo Cromavel"));
  // Next start from a place without a catalogue: the remembered folder, without a word.
  messages_->shown.clear();
  titles.clear();
  Converte again(Options());
  QVERIFY(titles.isEmpty());
  QVERIFY(messages_->shown.isEmpty());
  again.ABA->setSelectedTab(2);
  QCOMPARE(again.Preco_Lata->Editor()->text(), QString("R$4,10"));
}

// A folder given on the command line wins over the working folder and is not remembered.
void TestConverte::catalogueFolderFromTheCommandLine() {
  const QString shop = dir_->filePath("loja");
  QVERIFY(QDir().mkpath(shop));
  QString error;
  QVERIFY(catalogue::CreateCatalogue(shop + "/Cromavel.mdb", &error));
  testing::Exec(shop + "/Cromavel.mdb", "INSERT INTO Embalagem (Lata, Galao) VALUES (5, 6)");
  int dialogs = 0;
  folder_picker::SetFolderDialog([&](QWidget*, const QString&) { return ++dialogs, QString(); });
  Converte::Options o = Options();
  o.catalogueFolder = shop;
  Converte w(o);
  QCOMPARE(dialogs, 0);
  QVERIFY(messages_->shown.isEmpty());
  w.ABA->setSelectedTab(2);
  QCOMPARE(w.Preco_Lata->Editor()->text(), QString("R$5,00"));
  QVERIFY(!testing::ReadFile(dir_->filePath("Tevra.ini")).contains("Pasta do Catalogo"));
  // A folder without a catalogue is said, and the working folder's is not used instead.
  o.catalogueFolder = dir_->filePath("nada");
  Converte missing(o);
  QCOMPARE(dialogs, 1);
  QCOMPARE(messages_->shown.size(), 1);
  QVERIFY(messages_->shown[0].text.contains(QDir::toNativeSeparators(dir_->filePath("nada/Cromavel.mdb"))));
}

void TestConverte::folderImages_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QString>("cromavel");
  QTest::addColumn<QString>("nuvarel");
  // The box takes the folder in the system's own separators.
  const auto native = [](const char* path) { return QDir::toNativeSeparators(QString::fromUtf8(path)); };
  QTest::newRow("pick for Cromavel") << 0 << "/srv/exportacao/Cromavel" << native("/srv/exportacao/Cromavel/") << "/b/";
  QTest::newRow("pick for Nuvarel, separator kept") << 1 << "/srv/Nuvarel/" << "/a/" << native("/srv/Nuvarel/");
  QTest::newRow("cancel keeps the box") << 1 << QString() << "/a/" << "/b/";
}

void TestConverte::folderImages() {
  QFETCH(int, index);
  QFETCH(QString, answer);
  QFETCH(QString, cromavel);
  QFETCH(QString, nuvarel);
  WriteSettings("/a/", "/b/");
  Converte w(Options());
  QString title;
  QWidget* owner = nullptr;
  folder_picker::SetFolderDialog([&](QWidget* parent, const QString& t) -> QString {
    title = t;
    owner = parent;
    return answer;
  });
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QTest::mouseClick(w.imgAbrir[index], Qt::LeftButton);
  // The dialog names the brand whose folder is being chosen.
  QCOMPARE(title, QString("Selecione a pasta onde está o arquivo da %1.").arg(index == 0 ? "Cromavel" : "Nuvarel"));
  QCOMPARE(w.imgAbrir[index]->toolTip(), title);
  QCOMPARE(owner, &w);
  QCOMPARE(w.TxCromavel->text(), cromavel);
  QCOMPARE(w.TxNuvarel->text(), nuvarel);
  // Picking a folder is not remembered until a complete import.
  QVERIFY(testing::ReadFile(dir_->filePath("Tevra.ini")).contains("=/b/"));
}

void TestConverte::settingsDefaultsAndLongValues() {
  {
    // "C:\Cromavel\" on Windows, in the home folder elsewhere.
    Converte w(Options());
    const QString root = QDir::separator() == u'\\' ? QStringLiteral("C:\\") : QDir::homePath() + u'/';
    QCOMPARE(w.TxCromavel->text(), QDir::toNativeSeparators(root + "Cromavel/"));
    QCOMPARE(w.TxNuvarel->text(), QDir::toNativeSeparators(root + "Nuvarel/"));
  }
  const QString longValue = "/" + QString(119, QChar('p'));
  WriteSettings(longValue, "/b/");
  Converte w(Options());
  QCOMPARE(w.TxCromavel->text(), longValue.left(99));
  QCOMPARE(w.TxNuvarel->text(), QString("/b/"));
}

void TestConverte::designFromFileChangesControls() {
  host::FormDesign design;
  QVERIFY(host::FormDesign::FromJson(Converte::BuiltInFormDesign(), &design));
  design.Find("Botao_Importar")->properties.WriteProperty("Shape", 4);
  design.Find("ABA")->properties.WriteProperty("TabText2", QString("Preços"));
  design.Find("Botao_Importar")->twips = QRect(3825 - 300, 3600, 1890, 360);
  const QString path = dir_->filePath("Converte.form.json");
  QVERIFY(design.Save(path));
  Converte::Options o = Options();
  o.formDesignPath = path;
  Converte w(o);
  QCOMPARE(w.Botao_Importar->ButtonShape(), 4);
  QCOMPARE(w.ABA->TabCaption(2), QString("Preços"));
  QCOMPARE(w.Botao_Importar->geometry(), QRect(235, 240, 126, 24));

  // An unreadable design falls back to the built-in one, with a message.
  o.formDesignPath = dir_->filePath("missing.json");
  Converte fallback(o);
  QCOMPARE(fallback.ABA->TabCaption(2), QString("Embalagem"));
  QCOMPARE(messages_->shown.size(), 1);
  QCOMPARE(messages_->shown[0].icon, host::MessageIcon::Error);
}

void TestConverte::priceTypedWithAPointIsSavedAsTyped() {
  Converte w(Options());
  w.show();
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  w.ABA->setSelectedTab(2);
  TypeInto(w, w.Preco_Lata, "12.50");
  TypeInto(w, w.Preco_Galao, "40,1");
  QTest::mouseClick(w.Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12));
  QCOMPARE(messages_->shown.size(), 1);
  QCOMPARE(messages_->shown[0].text, QString("Preços da embalagens gravados com sucesso."));
  QCOMPARE(testing::Query(Db(), "SELECT Lata, Galao FROM Embalagem"), QStringList{"12.5|40.1"});
  QCOMPARE(w.Preco_Lata->Editor()->text(), QString("R$12,50"));
  QCOMPARE(w.Preco_Galao->Editor()->text(), QString("R$40,10"));
}

void TestConverte::refusedPriceStopsTheSave() {
  testing::Exec(Db(), "INSERT INTO Embalagem (Lata, Galao) VALUES (3.2, 9)");
  Converte w(Options());
  w.show();
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  w.ABA->setSelectedTab(2);
  TypeInto(w, w.Preco_Lata, "7,00");
  TypeInto(w, w.Preco_Galao, "12.50.1");
  QTest::mouseClick(w.Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12));
  QTest::qWait(1);
  // One message, naming the text; nothing saved, not even the good price.
  QCOMPARE(messages_->shown.size(), 1);
  QCOMPARE(messages_->shown[0].icon, host::MessageIcon::Error);
  QVERIFY2(messages_->shown[0].text.contains("do galão de 3,6L") && messages_->shown[0].text.contains("\"12.50.1\""),
           qPrintable(messages_->shown[0].text));
  QCOMPARE(testing::Query(Db(), "SELECT Lata, Galao FROM Embalagem"), QStringList{"3.2|9"});
  QCOMPARE(w.Preco_Galao->Editor()->text(), QString("12.50.1"));
  QVERIFY(w.Preco_Galao->Editor()->hasFocus());
}

void TestConverte::largestPriceFitsTheBox() {
  Converte w(Options());
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.ABA->setSelectedTab(2);
  w.Preco_Lata->SetCurrencyValue(9999999900);
  QLineEdit* edit = w.Preco_Lata->Editor();
  QCOMPARE(edit->text(), QString("R$999.999,99"));
  if (!testing::GlyphsAsInReferences())
    QSKIP("the box was measured with DejaVu Sans as FreeType hints it on Linux; this system's glyphs are wider");
  // Painted whole: the dark pixels of the text span its full advance, inside the frame.
  const QImage shot = edit->grab().toImage();
  int left = shot.width(), right = -1;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      if (qGray(shot.pixel(x, y)) < 96) left = std::min(left, x), right = std::max(right, x);
    }
  }
  const int advance = edit->fontMetrics().horizontalAdvance(edit->text());
  QVERIFY2(left >= 2 && right <= shot.width() - 3 && right - left + 1 >= advance - 3,
           qPrintable(QStringLiteral("text from %1 to %2, advance %3, box %4").arg(left).arg(right).arg(advance).arg(shot.width())));
}

// Through a long product file the window keeps painting and answering (its timers are
// a stand-in for the window system's requests), and each time the caption
// "Lendo registro" stands beside the counter and has been painted.
void TestConverte::importKeepsPaintingTheCaptionAndAnswering() {
  testing::CopyFixture("complete", dir_->path());
  const QString america = dir_->filePath("Cromavel/America.txt");
  const QByteArray lines = testing::ReadFile(america);
  const QByteArray first = lines.left(lines.indexOf("\r\n") + 2);
  testing::WriteFile(america, first.repeated(60000));
  WriteSettings(dir_->filePath("Cromavel/"), dir_->filePath("Nuvarel/"));
  Converte w(Options());
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));

  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++paints;
      return false;
    }
  } captionPaints;
  w.Label->installEventFilter(&captionPaints);
  int answers = 0, unpainted = 0;
  QTimer probe;
  probe.setInterval(5);
  connect(&probe, &QTimer::timeout, [&] {
    // The long file of the first pass, well into it.
    if (!w.Titulo->text().contains("América do Sul") || w.Mensagem->isHidden() || w.Mensagem->text().toInt() <= 100)
      return;
    ++answers;
    if (!w.Label->isVisible() || w.Label->text() != "Lendo registro" || captionPaints.paints == 0) ++unpainted;
  });
  probe.start();
  QTest::mouseClick(w.Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12));
  probe.stop();
  QCOMPARE(messages_->shown.size(), 1);
  QVERIFY2(messages_->shown[0].text.startsWith("Importação finalizada com sucesso !\n\nProdutos importados:"), qPrintable(messages_->shown[0].text));
  QVERIFY(answers >= 1);
  QCOMPARE(unpainted, 0);
}

void TestConverte::importBesideAReaderOfTheCatalogue() {
  // Another program of the suite reads the catalogue over and over while the window
  // imports three times: every import completes, the reader never fails, and the
  // catalogue stays whole.
  QProcess exports;
  exports.start("python3", {TEVRA_DEMO_EXPORTS, dir_->filePath("exports"), "60000"});
  // The reader is a shell loop of the sqlite3 tool: a test of a Unix-like system.
  if (!exports.waitForStarted()) QSKIP("needs python3, sh and sqlite3");
  QVERIFY(exports.waitForFinished(120000) && exports.exitCode() == 0);
  WriteSettings(dir_->filePath("exports/Cromavel/"), dir_->filePath("exports/Nuvarel/"));
  testing::Exec(Db(), "INSERT INTO Embalagem VALUES (12.5, 40)");
  QProcess reader;
  reader.setWorkingDirectory(dir_->path());
  reader.start("sh", {"-c", "while :; do sqlite3 -cmd '.timeout 5000' Cromavel.mdb "
                            "'SELECT Lata FROM Embalagem; SELECT count(*) FROM Produtos; PRAGMA quick_check' "
                            ">/dev/null 2>>reader.err || echo falhou >>reader.err; done"});
  QVERIFY(reader.waitForStarted());
  for (int run = 0; run < 3; ++run) {
    messages_->shown.clear();
    Converte w(Options());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12));
    QCOMPARE(messages_->shown.size(), 1);
    QVERIFY2(messages_->shown[0].text.startsWith("Importação finalizada com sucesso !\n\nProdutos importados:"), qPrintable(messages_->shown[0].text));
  }
  reader.kill();
  reader.waitForFinished();
  QCOMPARE(testing::ReadFile(dir_->filePath("reader.err")), QByteArray());
  QCOMPARE(testing::Query(Db(), "PRAGMA integrity_check"), QStringList{"ok"});
  QCOMPARE(testing::Query(Db(), "SELECT count(*), Lata FROM Produtos, Embalagem"), QStringList{"60000|12.5"});
}

void TestConverte::pageKeysTurnThePagesFromAnywhere_data() {
  QTest::addColumn<QKeyCombination>("keys");
  QTest::addColumn<bool>("forward");
  QTest::addColumn<bool>("fromButton");
  const QKeyCombination next(Qt::ControlModifier, Qt::Key_Tab), down(Qt::ControlModifier, Qt::Key_PageDown),
      previous(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Backtab), up(Qt::ControlModifier, Qt::Key_PageUp);
  QTest::newRow("Ctrl+Tab") << next << true << false;
  QTest::newRow("Ctrl+PgDn") << down << true << false;
  QTest::newRow("Ctrl+Shift+Tab") << previous << false << false;
  QTest::newRow("Ctrl+PgUp") << up << false << false;
  QTest::newRow("Ctrl+PgDn on the action button") << down << true << true;
  QTest::newRow("Ctrl+Shift+Tab on the action button") << previous << false << true;
}

void TestConverte::pageKeysTurnThePagesFromAnywhere() {
  // Through the window system's key route, with the focus in a folder box: each key
  // turns the page, round the three of them, the button's caption follows (and the
  // button is hidden on the history page) and the focused box keeps its text.
  // From the action button, which keeps its place through the pages, the focus goes to
  // the tab strip, so that the new page is read out.
  QFETCH(QKeyCombination, keys);
  QFETCH(bool, forward);
  QFETCH(bool, fromButton);
  Converte w(Options());
  w.show();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  QWidget* const start = fromButton ? static_cast<QWidget*>(w.Botao_Importar) : w.TxCromavel;
  start->setFocus();
  QTRY_VERIFY(start->hasFocus());
  const QString text = w.TxCromavel->text();
  const QList<int> round = forward ? QList<int>{2, 3, 1} : QList<int>{3, 2, 1};
  for (int page : round) {
    QTest::keyClick(w.windowHandle(), keys.key(), keys.keyboardModifiers());
    if (fromButton) QVERIFY(w.ABA->hasFocus());
    QCOMPARE(w.ABA->SelectedTab(), page);
    QCOMPARE(w.PICImportacao->isVisible(), page == 1);
    QCOMPARE(w.PiCEmbalagem->isVisible(), page == 2);
    QCOMPARE(w.PICHistorico->isVisible(), page == 3);
    QCOMPARE(w.Botao_Importar->isVisible(), page != 3);
    if (page != 3) QCOMPARE(w.Botao_Importar->Caption(), page == 1 ? QString("I&mportar") : QString("&Gravar"));
  }
  QCOMPARE(w.TxCromavel->text(), text);
}

// Another program of the suite keeps the catalogue open (reading, as SQLite opens it):
// the import replaces it all the same, without a question, on every system (where an open
// file cannot be renamed over, the new rows are written into it in one transaction).
void TestConverte::catalogueOpenElsewhereIsReplacedWithoutAsking() {
  testing::CopyFixture("complete", dir_->path());
  WriteSettings(dir_->filePath("Cromavel/"), dir_->filePath("Nuvarel/"));
  sqlite3* other = nullptr;
  QCOMPARE(sqlite3_open_v2(host::platform::SqliteFileName(Db()).constData(), &other, SQLITE_OPEN_READONLY, nullptr),
           SQLITE_OK);
  QCOMPARE(sqlite3_exec(other, "SELECT count(*) FROM Produtos", nullptr, nullptr, nullptr), SQLITE_OK);
  messages_.reset();
  host::ScopedRecordingMessages user;
  {
    Converte w(Options());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.Botao_Importar, Qt::LeftButton, {}, QPoint(50, 12));
  }
  sqlite3_close(other);
  QVERIFY(user.asked.isEmpty());
  QCOMPARE(user.shown.size(), 1);
  QVERIFY2(user.shown[0].text.startsWith("Importação finalizada com sucesso !"), qPrintable(user.shown[0].text));
  QVERIFY(testing::Query(Db(), "SELECT count(*) FROM Produtos") != QStringList{"0"});
  QCOMPARE(testing::Query(Db(), "PRAGMA integrity_check"), QStringList{"ok"});
  QVERIFY(!QFile::exists(dir_->filePath("CromNew.mdb")));
}

QTEST_MAIN(TestConverte)
#include "tst_converte.moc"

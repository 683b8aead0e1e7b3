/*
 * Checks several window helpers with QtTest: twips-to-pixel rounding, the text a folder box shows
 * for a chosen path, the folder dialog hook, and currency display. QtTest pairs each `_data`
 * function with the slot of the same name and runs that slot once per row.
 */
#include <QLineEdit>
#include <QtTest>

#include "main_window/CurrencyEdit.h"
#include "main_window/FolderPicker.h"
#include "host/Twips.h"

class TestWindowParts : public QObject {
  Q_OBJECT
 private slots:
  void twipsToPixels_data();
  void twipsToPixels();
  void folderBoxText_data();
  void folderBoxText();
  void folderDialogGetsOwnerAndTitle();
  void currencyDisplay_data();
  void currencyDisplay();
};

void TestWindowParts::twipsToPixels_data() {
  QTest::addColumn<int>("twips");
  QTest::addColumn<int>("pixels");
  // Each row fits 15 twips to a pixel, rounded to nearest: 1590/15 = 106, 22/15 ≈ 1.47 gives 1,
  // and 23/15 ≈ 1.53 gives 2.
  QTest::newRow("button width") << 1590 << 106;
  QTest::newRow("window") << 5550 << 370;
  QTest::newRow("under half") << 22 << 1;
  QTest::newRow("over half") << 23 << 2;
  // -1/15 ≈ -0.07 rounds to 0.
  QTest::newRow("negative") << -1 << 0;
}

void TestWindowParts::twipsToPixels() {
  QFETCH(int, twips);
  QFETCH(int, pixels);
  QCOMPARE(twips::ToPixels(twips), pixels);
}

void TestWindowParts::folderBoxText_data() {
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("box");
  // The dialog answers in the system's own separators.
  const auto native = [](const char* path) { return QDir::toNativeSeparators(QString::fromUtf8(path)); };
  // A null input must come back null.
  QTest::newRow("cancelled") << QString() << QString();
  QTest::newRow("separator appended") << native("/home/loja/Cromavel") << native("/home/loja/Cromavel/");
  QTest::newRow("already ends with it") << native("/home/loja/Nuvarel/") << native("/home/loja/Nuvarel/");
  QTest::newRow("root folder is a choice") << native("/") << native("/");
}

void TestWindowParts::folderBoxText() {
  QFETCH(QString, chosen);
  QFETCH(QString, box);
  QCOMPARE(FolderBoxText(chosen), box);
  // QString equality treats null and empty as equal, so nullness is compared on its own.
  QCOMPARE(FolderBoxText(chosen).isNull(), box.isNull());
}

void TestWindowParts::folderDialogGetsOwnerAndTitle() {
  QWidget owner;
  QWidget* seenParent = nullptr;
  QString seenTitle;
  // The lambda stands in for the dialog and records what it was given.
  folder_picker::SetFolderDialog([&](QWidget* parent, const QString& title) {
    seenParent = parent;
    seenTitle = title;
    return QStringLiteral("/srv/exports");
  });
  // The dialog answered with forward slashes, but the result is expected in native separators.
  QCOMPARE(SelecionarPasta(&owner, "Selecione"), QDir::toNativeSeparators("/srv/exports"));
  QCOMPARE(seenParent, &owner);
  QCOMPARE(seenTitle, QString("Selecione"));
  // Clears the hook so the lambda, which captures this test's locals by reference, does not stay
  // installed.
  folder_picker::SetFolderDialog({});
}

void TestWindowParts::currencyDisplay_data() {
  QTest::addColumn<qint64>("value");
  QTest::addColumn<QString>("shown");
  QTest::newRow("start") << qint64(0) << "R$0,00";
  // Values carry four implied decimals: 125000/10000 = 12.50, shown with a comma for cents and a
  // point between thousands.
  QTest::newRow("cents") << qint64(125000) << "R$12,50";
  QTest::newRow("thousands") << qint64(12345000) << "R$1.234,50";
}

void TestWindowParts::currencyDisplay() {
  QFETCH(qint64, value);
  QFETCH(QString, shown);
  CurrencyEdit edit;
  edit.SetCurrencyValue(value);
  // Reads the first QLineEdit child, which holds what is displayed.
  QCOMPARE(edit.findChild<QLineEdit*>()->text(), shown);
  QCOMPARE(edit.CurrencyValue(), value);
}

QTEST_MAIN(TestWindowParts)
#include "tst_window_parts.moc"

/*
 * Tests the Tabs property page against an xpFolioTab strip that it edits. The Fixture builds a
 * strip on a RecordingHost, opens the page on it through SelectionChanged and then clears the
 * host's records, so each test sees only what its own actions notify. Text typed into the page's
 * boxes stays pending until ApplyChanges, a move of the hsb scroll bar or an Add Tab click writes
 * it to the tab shown. In the tests shown, a width that does not parse as an integer stops each of
 * these and raises one message, which ScopedRecordingMessages records. Picture loading goes
 * through a replaced open-file request that answers with files from a temporary folder.
 */
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "controls/tab_strip/Tabs.h"
#include "controls/tab_strip/mCommonDialog.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "host/ControlHost.h"
#include "host/Messages.h"

namespace {

// Fills a square RGB32 image with one colour and wraps it as a host picture. The fixture uses it
// as tab 1's picture, so tests can tell it apart both from no picture and from a newly loaded one.
host::PictureRef SolidBitmap(QRgb color, int size = 16) {
  QImage img(size, size, QImage::Format_RGB32);
  img.fill(color);
  return host::MakeBitmap(img);
}

// A tab strip with three tabs: Alpha (70, red picture), B&eta (80), Gamma (90), and
// the property page opened on it.
struct Fixture {
  // Declaration order matters. The strip takes the host's address, so the host must be built
  // first. The page is destroyed first, in reverse order, so it never outlives the strip it was
  // opened on.
  host::RecordingHost host;
  xpFolioTab strip{&host};
  Tabs page;
  host::PictureRef red = SolidBitmap(qRgb(255, 0, 0));

  // `tabs` must be 1 to 3, the size of `more` plus one. With 3, the loop adds B&eta at 70 + 10·1 =
  // 80 and Gamma at 70 + 10·2 = 90. With 1, only Alpha is left.
  explicit Fixture(int tabs = 3) {
    host.SetUserMode(false);
    // Gives the strip its single default tab, which the next three setters turn into Alpha.
    strip.InitNewInstance();
    strip.setTabCaption(1, QStringLiteral("Alpha"));
    strip.setTabWidth(1, 70);
    strip.setTabPicture(1, red);
    const QStringList more{QStringLiteral("B&eta"), QStringLiteral("Gamma")};
    for (int i = 1; i < tabs; ++i) {
      // AddTab takes its caption by non-const reference and may write a default back into it, so a
      // local copy is passed rather than the list element.
      QString text = more[i - 1];
      strip.AddTab(70 + 10 * i, text, nullptr);
    }
    // Opening the page fills its boxes from tab 1. Clearing the records afterwards keeps this
    // setup out of every later check of host.changed.
    page.SelectionChanged({&strip});
    host.ClearRecords();
  }

  QLineEdit* Box(const char* name) { return page.findChild<QLineEdit*>(QLatin1String(name)); }
  QScrollBar* Hsb() { return page.findChild<QScrollBar*>(QStringLiteral("hsb")); }
  QPushButton* Button(const char* name) { return page.findChild<QPushButton*>(QLatin1String(name)); }
  // Dereferences Box's result, so the name must belong to an existing QLineEdit on the page.
  QString Shown(const char* name) { return Box(name)->text(); }
};

}  // namespace

class TestTabsPage : public QObject {
  Q_OBJECT

 private slots:
  void layoutAndTexts();
  void opensOnIndexOne();
  void opensEmptyWithoutTabs();
  void scrollAppliesEditsToTheTabShownBefore();
  void scrollRefusedWhileWidthIsNotANumber();
  void applyWidth_data();
  void applyWidth();
  void editsSetTheChangedFlag();
  void addTabThenApply();
  void addTabAppliesPendingEditsFirst();
  void deleteTab_data();
  void deleteTab();
  void openDialog_data();
  void openDialog();
  void removePicture();
};

// Uses a page never opened on a strip. Each listed child is found by object name and its geometry
// is compared at 15 twips a pixel, e.g. 4800 / 15 = 320. picTab's rectangle is relative to Frame1,
// its parent, which is checked after the loop.
void TestTabsPage::layoutAndTexts() {
  Tabs page;
  QCOMPARE(page.windowTitle(), QStringLiteral("PropertyPage1"));
  QCOMPARE(page.size(), QSize(320, 240));  // 4800 x 3600 twips
  struct Expect {
    const char* name;
    QRect rect;  // pixels, 15 twips a pixel
    QString text;
  };
  const Expect expected[] = {
      {"lbl3", QRect(17, 18, 65, 17), QStringLiteral("Index :")},
      {"txtIndex", QRect(98, 16, 49, 19), QString()},
      {"hsb", QRect(148, 16, 29, 19), QString()},
      {"cmdAddTab", QRect(180, 16, 69, 19), QStringLiteral("Add Tab")},
      {"cmdDelete", QRect(252, 16, 63, 19), QStringLiteral("Delete")},
      {"lbl0", QRect(18, 40, 65, 17), QStringLiteral("Tab Text :")},
      {"txt0", QRect(98, 40, 217, 19), QString()},
      {"lbl1", QRect(18, 64, 65, 17), QStringLiteral("Tab Width :")},
      {"txt1", QRect(98, 64, 73, 19), QString()},
      {"Frame1", QRect(8, 90, 164, 89), QStringLiteral("Tab Picture")},
      {"picTab", QRect(9, 18, 62, 58), QString()},
      {"cmdOpenDlg", QRect(78, 19, 29, 29), QString()},
      {"cmdDel", QRect(113, 19, 29, 29), QString()},
  };
  for (const Expect& e : expected) {
    auto* w = page.findChild<QWidget*>(QLatin1String(e.name));
    QVERIFY2(w, e.name);
    QCOMPARE(w->geometry(), e.rect);
    // A null expected text means only the geometry is checked for that label or button. A group
    // box's title is always compared, which is why Frame1 carries its title.
    if (auto* label = qobject_cast<QLabel*>(w); label && !e.text.isNull()) QCOMPARE(label->text(), e.text);
    if (auto* button = qobject_cast<QPushButton*>(w); button && !e.text.isNull()) QCOMPARE(button->text(), e.text);
    if (auto* frame = qobject_cast<QGroupBox*>(w)) QCOMPARE(frame->title(), e.text);
  }
  QCOMPARE(page.findChild<QWidget*>(QStringLiteral("picTab"))->parentWidget()->objectName(), QStringLiteral("Frame1"));
  auto* txtIndex = page.findChild<QLineEdit*>(QStringLiteral("txtIndex"));
  QVERIFY(txtIndex->isReadOnly());
  QCOMPARE(txtIndex->palette().color(QPalette::Base), host::ToQColor(host::SystemColor(0)));
  auto* hsb = page.findChild<QScrollBar*>(QStringLiteral("hsb"));
  // With no strip selected, the scroll bar's range collapses to the single index 1.
  QCOMPARE(hsb->minimum(), 1);
  QCOMPARE(hsb->maximum(), 1);
  QCOMPARE(hsb->value(), 1);
}

void TestTabsPage::opensOnIndexOne() {
  Fixture f;
  QCOMPARE(f.Shown("txtIndex"), QStringLiteral("1"));
  // The scroll bar's maximum follows NumberOfTabs, which is 3 here.
  QCOMPARE(f.Hsb()->maximum(), 3);
  QCOMPARE(f.Hsb()->value(), 1);
  QCOMPARE(f.page.CurrentIndex(), 1);
  QCOMPARE(f.Shown("txt0"), QStringLiteral("Alpha"));
  QCOMPARE(f.Shown("txt1"), QStringLiteral("70"));
  QCOMPARE(f.page.Picture(), f.red);
  QVERIFY(!f.page.findChild<QLabel*>(QStringLiteral("picTab"))->pixmap().isNull());
  QVERIFY(f.Button("cmdDelete")->isEnabled());
  // Filling the boxes counts as an edit.
  QVERIFY(f.page.Changed());
}

// Covers two selections that give the page no tabs to show: a strip that was never initialised,
// and an object that is no strip. In both, the index is 0, the boxes are empty, an apply succeeds
// and Add Tab can be clicked. The last check accepts either no notification or a single
// NumberOfTabs from the click on the strip.
void TestTabsPage::opensEmptyWithoutTabs() {
  host::RecordingHost host;
  xpFolioTab strip(&host);  // never initialised: no tabs
  QObject notAStrip;
  // The cast makes the braced list deduce QObject* for both elements.
  for (QObject* selected : {static_cast<QObject*>(&strip), &notAStrip}) {
    Tabs page;
    page.SelectionChanged({selected});
    QCOMPARE(page.CurrentIndex(), 0);
    QVERIFY(page.findChild<QLineEdit*>(QStringLiteral("txt0"))->text().isEmpty());
    QVERIFY(page.ApplyChanges());  // nothing to write to, nothing refused
    page.findChild<QPushButton*>(QStringLiteral("cmdAddTab"))->click();
  }
  QVERIFY(host.changed.isEmpty() || host.changed == QStringList{QStringLiteral("NumberOfTabs")});
}

void TestTabsPage::scrollAppliesEditsToTheTabShownBefore() {
  Fixture f;
  // Resets the flag first, so that Changed() proves the typed edits alone set it.
  f.page.setChanged(false);
  f.Box("txt0")->setText(QStringLiteral("Edited"));
  f.Box("txt1")->setText(QStringLiteral("99"));
  QVERIFY(f.page.Changed());
  // The scroll writes the pending caption and width to tab 1 before loading tab 2. The picture is
  // written unchanged, so tab 1 keeps the red one.
  f.Hsb()->setValue(2);
  QCOMPARE(f.strip.TabCaption(1), QStringLiteral("Edited"));
  QCOMPARE(f.strip.TabWidth(1), 99);
  QCOMPARE(f.strip.TabPicture(1), f.red);
  QVERIFY(f.host.changed.contains(QStringLiteral("TabCaption")));
  // ... and then shows the tab chosen, leaving it untouched.
  QCOMPARE(f.page.CurrentIndex(), 2);
  QCOMPARE(f.Shown("txtIndex"), QStringLiteral("2"));
  QCOMPARE(f.Shown("txt0"), QStringLiteral("B&eta"));
  QCOMPARE(f.Shown("txt1"), QStringLiteral("80"));
  QVERIFY(!f.page.Picture());
  QCOMPARE(f.strip.TabCaption(2), QStringLiteral("B&eta"));
}

void TestTabsPage::scrollRefusedWhileWidthIsNotANumber() {
  host::ScopedRecordingMessages messages;
  Fixture f;
  f.Box("txt0")->setText(QStringLiteral("Edited"));
  // "wide" cannot be parsed as a width, so the scroll that follows must be refused.
  f.Box("txt1")->setText(QStringLiteral("wide"));
  f.Hsb()->setValue(3);
  QCOMPARE(messages.shown.size(), 1);
  QCOMPARE(messages.shown[0].title, QStringLiteral("Tevra - Cromavel"));
  // Nothing written, the page stays on its tab with the edits.
  QCOMPARE(f.strip.TabCaption(1), QStringLiteral("Alpha"));
  QCOMPARE(f.strip.TabWidth(1), 70);
  // The scroll bar itself is moved back to 1, not just left showing 3.
  QCOMPARE(f.Hsb()->value(), 1);
  QCOMPARE(f.Shown("txtIndex"), QStringLiteral("1"));
  QCOMPARE(f.page.CurrentIndex(), 1);
  QCOMPARE(f.Shown("txt0"), QStringLiteral("Edited"));
  QCOMPARE(f.Shown("txt1"), QStringLiteral("wide"));
  QVERIFY(f.page.Changed());
}

// Each row gives the width text typed, whether ApplyChanges accepts it, tab 1's width afterwards
// and the box's text afterwards. An empty box is written as 60. An accepted text is not
// reformatted, so " 42 " stays. Letters, a fraction, or 99999999999 (above the 2147483647 int
// maximum) are refused, and tab 1 keeps 70.
void TestTabsPage::applyWidth_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<int>("width");
  QTest::addColumn<QString>("shownAfter");
  QTest::newRow("empty becomes 60") << "" << true << 60 << "60";
  QTest::newRow("number") << "125" << true << 125 << "125";
  QTest::newRow("spaces around") << " 42 " << true << 42 << " 42 ";
  QTest::newRow("zero") << "0" << true << 0 << "0";
  QTest::newRow("negative") << "-5" << true << -5 << "-5";
  QTest::newRow("trailing letters") << "12abc" << false << 70 << "12abc";
  QTest::newRow("fraction") << "1.5" << false << 70 << "1.5";
  QTest::newRow("too large") << "99999999999" << false << 70 << "99999999999";
}

void TestTabsPage::applyWidth() {
  QFETCH(QString, typed);
  QFETCH(bool, accepted);
  QFETCH(int, width);
  QFETCH(QString, shownAfter);
  host::ScopedRecordingMessages messages;
  Fixture f;
  // The caption is edited too, so that a refused width can be seen to block the caption as well:
  // tab 1 stays Alpha.
  f.Box("txt0")->setText(QStringLiteral("Renamed"));
  f.Box("txt1")->setText(typed);
  QCOMPARE(f.page.ApplyChanges(), accepted);
  QCOMPARE(f.strip.TabWidth(1), width);
  QCOMPARE(f.Shown("txt1"), shownAfter);
  QCOMPARE(f.strip.TabCaption(1), accepted ? QStringLiteral("Renamed") : QStringLiteral("Alpha"));
  QCOMPARE(messages.shown.size(), accepted ? 0 : 1);
}

// For each action, the flag is cleared first. The action must then set it and emit ChangedChanged
// exactly once with true. cmdDel clears the picture, cmdDelete removes a tab and cmdAddTab adds
// one.
void TestTabsPage::editsSetTheChangedFlag() {
  Fixture f;
  QSignalSpy spy(&f.page, &Tabs::ChangedChanged);
  const std::function<void()> edits[] = {
      [&] { f.Box("txt0")->setText(QStringLiteral("x")); },
      [&] { f.Box("txt1")->setText(QStringLiteral("1")); },
      [&] { f.Button("cmdDel")->click(); },
      [&] { f.Button("cmdDelete")->click(); },
      [&] { f.Button("cmdAddTab")->click(); },
  };
  for (const auto& edit : edits) {
    f.page.setChanged(false);
    spy.clear();
    edit();
    QVERIFY(f.page.Changed());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
  }
}

void TestTabsPage::addTabThenApply() {
  Fixture f;
  f.page.setChanged(false);
  f.Button("cmdAddTab")->click();
  // The new tab's defaults, "Tab4" and width 60, are the ones AddTab gives a tab whose caption is
  // empty.
  QCOMPARE(f.strip.NumberOfTabs(), 4);
  QCOMPARE(f.Hsb()->maximum(), 4);
  QVERIFY(f.page.Changed());
  // The page shows the new tab's own values ...
  QCOMPARE(f.page.CurrentIndex(), 4);
  QCOMPARE(f.Hsb()->value(), 4);
  QCOMPARE(f.Shown("txtIndex"), QStringLiteral("4"));
  QCOMPARE(f.Shown("txt0"), QStringLiteral("Tab4"));
  QCOMPARE(f.Shown("txt1"), QStringLiteral("60"));
  QVERIFY(!f.page.Picture());
  // ... so an apply leaves it with them, and the tab shown before is untouched.
  QVERIFY(f.page.ApplyChanges());
  QCOMPARE(f.strip.TabCaption(4), QStringLiteral("Tab4"));
  QCOMPARE(f.strip.TabWidth(4), 60);
  QVERIFY(!f.strip.TabPicture(4));
  QCOMPARE(f.strip.TabCaption(1), QStringLiteral("Alpha"));
  QCOMPARE(f.strip.TabPicture(1), f.red);
  // Edits made now go to the new tab.
  f.Box("txt0")->setText(QStringLiteral("&Novo"));
  f.Box("txt1")->setText(QStringLiteral("75"));
  QVERIFY(f.page.ApplyChanges());
  QCOMPARE(f.strip.TabCaption(4), QStringLiteral("&Novo"));
  QCOMPARE(f.strip.TabWidth(4), 75);
  // Keys are collected in tab order and in lower case: e from B&eta and n from &Novo. Alpha, Gamma
  // and the old Tab4 have none.
  QCOMPARE(f.strip.AccessKeyList(), QStringLiteral("en"));
}

void TestTabsPage::addTabAppliesPendingEditsFirst() {
  host::ScopedRecordingMessages messages;
  Fixture f;
  // The caption edit is still pending when Add Tab is clicked, so the click must write it to tab 1
  // before adding.
  f.Box("txt0")->setText(QStringLiteral("Pending"));
  f.Button("cmdAddTab")->click();
  QCOMPARE(f.strip.TabCaption(1), QStringLiteral("Pending"));
  QCOMPARE(f.strip.NumberOfTabs(), 4);
  // A width that cannot be written stops the add, the edits stay on the page.
  f.Box("txt1")->setText(QStringLiteral("?"));
  // The "?" width is refused, so no fifth tab is added.
  f.Button("cmdAddTab")->click();
  QCOMPARE(f.strip.NumberOfTabs(), 4);
  QCOMPARE(messages.shown.size(), 1);
  QCOMPARE(f.Shown("txt1"), QStringLiteral("?"));
}

// Each row gives the tab count, the tab shown at the delete, and both values afterwards. cmdDelete
// removes the last tab. Showing tab 3 of 3 therefore moves the page to 2. Showing tab 1 leaves it
// there. A single tab is never removed.
void TestTabsPage::deleteTab_data() {
  QTest::addColumn<int>("tabs");
  QTest::addColumn<int>("shown");
  QTest::addColumn<int>("tabsAfter");
  QTest::addColumn<int>("shownAfter");
  QTest::newRow("one tab stays") << 1 << 1 << 1 << 1;
  QTest::newRow("last of three, shown") << 3 << 3 << 2 << 2;
  QTest::newRow("last of three, first shown") << 3 << 1 << 2 << 1;
}

void TestTabsPage::deleteTab() {
  QFETCH(int, tabs);
  QFETCH(int, shown);
  QFETCH(int, tabsAfter);
  QFETCH(int, shownAfter);
  Fixture f(tabs);
  f.Hsb()->setValue(shown);
  f.Box("txt0")->setText(QStringLiteral("Pending"));
  // Clears the records made by the scroll, so the NumberOfTabs check belongs to the delete alone.
  f.host.ClearRecords();
  f.Button("cmdDelete")->click();
  QCOMPARE(f.strip.NumberOfTabs(), tabsAfter);
  QVERIFY(f.host.changed.contains(QStringLiteral("NumberOfTabs")));
  QCOMPARE(f.Hsb()->maximum(), tabsAfter);
  QCOMPARE(f.page.CurrentIndex(), shownAfter);
  QCOMPARE(f.Shown("txtIndex"), QString::number(shownAfter));
  QVERIFY(f.page.Changed());
  if (shownAfter == shown) {
    // The tab shown is still there: its pending edit is kept for the next apply.
    QCOMPARE(f.Shown("txt0"), QStringLiteral("Pending"));
  } else {
    // The edited tab is gone; its edit went nowhere and the new last tab is unchanged.
    QCOMPARE(f.Shown("txt0"), f.strip.TabCaption(shownAfter));
    // Tab 2 of the fixture is B&eta, and the deleted tab's pending "Pending" was not written to
    // it.
    QCOMPARE(f.strip.TabCaption(shownAfter), QStringLiteral("B&eta"));
  }
}

void TestTabsPage::openDialog_data() {
  QTest::addColumn<QString>("answer");  // file name in the temporary folder; empty = cancel
  QTest::addColumn<bool>("loaded");
  QTest::addColumn<int>("messages");
  QTest::newRow("cancel") << "" << false << 0;
  QTest::newRow("bitmap") << "blue.bmp" << true << 0;
  QTest::newRow("icon") << "blue.ico" << true << 0;
  QTest::newRow("not a picture") << "notes.bmp" << false << 1;
  QTest::newRow("missing file") << "gone.gif" << false << 1;
}

void TestTabsPage::openDialog() {
  QFETCH(QString, answer);
  QFETCH(bool, loaded);
  QFETCH(int, messages);
  // The folder holds one 24 × 20 blue image saved as both BMP and ICO, and the text file named
  // like a bitmap.
  QTemporaryDir dir;
  QImage blue(24, 20, QImage::Format_RGB32);
  blue.fill(qRgb(0, 0, 255));
  QVERIFY(blue.save(dir.filePath(QStringLiteral("blue.bmp")), "BMP"));
  QVERIFY(blue.save(dir.filePath(QStringLiteral("blue.ico")), "ICO"));
  QFile notes(dir.filePath(QStringLiteral("notes.bmp")));
  QVERIFY(notes.open(QIODevice::WriteOnly));
  notes.write("plain text, not a bitmap");
  notes.close();

  QStringList asked;
  // Answers the page's open-file request. It records the title and filter passed in, and returns
  // the answer's full path in the folder, or an empty string when the answer is empty.
  mCommonDialog::ScopedOpenDialog dialog([&](QWidget*, const QString& title, const QString& filter) {
    asked << title << filter;
    return answer.isEmpty() ? QString() : dir.filePath(answer);
  });
  host::ScopedRecordingMessages shown;
  Fixture f;
  f.page.setChanged(false);
  f.Button("cmdOpenDlg")->click();
  QCOMPARE(asked, (QStringList{QStringLiteral("Load Picture"), QStringLiteral("All Picture Files (*.bmp *.ico *.gif)")}));
  QCOMPARE(shown.shown.size(), messages);
  // Only a successful load counts as an edit. A cancel or a failed load leaves the flag false and
  // the red picture in place.
  QCOMPARE(f.page.Changed(), loaded);
  if (loaded) {
    QVERIFY(f.page.Picture() != f.red);
    QCOMPARE(f.page.Picture()->Width(), 24);
    // The box sizes itself to the picture (plus its border).
    auto* box = f.page.findChild<QLabel*>(QStringLiteral("picTab"));
    // frameWidth is added on each side, so the label is the picture size plus twice its frame in
    // both directions.
    QCOMPARE(box->size(), QSize(24, 20) + QSize(2 * box->frameWidth(), 2 * box->frameWidth()));
    QVERIFY(f.page.ApplyChanges());
    QCOMPARE(f.strip.TabPicture(1), f.page.Picture());
  } else {
    QCOMPARE(f.page.Picture(), f.red);
  }
}

void TestTabsPage::removePicture() {
  Fixture f;
  f.page.setChanged(false);
  f.Button("cmdDel")->click();
  QVERIFY(f.page.Changed());
  QVERIFY(!f.page.Picture());
  QVERIFY(f.page.findChild<QLabel*>(QStringLiteral("picTab"))->pixmap().isNull());
  // Removing the picture only changes the page's copy until the apply writes it.
  QCOMPARE(f.strip.TabPicture(1), f.red);  // not before the apply
  QVERIFY(f.page.ApplyChanges());
  QVERIFY(!f.strip.TabPicture(1));
}

QTEST_MAIN(TestTabsPage)
#include "tst_tabs_page.moc"

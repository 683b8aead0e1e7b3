/*
 * Qt Test cases that drive the form designer through its document, window, property browser,
 * property sheets and canvas, against a sample form saved as JSON in a temporary directory. Each
 * test builds its own fixture: Files writes the sample, and Opened or OpenedDocument opens it with
 * or without a window. The tests then change controls by the routes a user takes: browser texts,
 * sheet pages with OK, Apply and Cancel, and mouse clicks and drags on the canvas. They check the
 * live controls, the modified flag and what Save and Load bring back. Other tests write broken
 * files and check that opening fails, the earlier form stays open, and the recorded message names
 * the file and the offending key.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "controls/push_button/BotaoXP2.h"
#include "controls/tab_strip/Tabs.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "designer/DesignerWindow.h"
#include "designer/FormCanvas.h"
#include "designer/FormDocument.h"
#include "designer/PropertyBrowser.h"
#include "designer/PropertySheet.h"
#include "designer/StandardPages.h"
#include "host/FormDesign.h"
#include "host/Messages.h"

using designer::DesignerWindow;
using designer::FormDocument;
using designer::PropertySheet;

namespace {

// A form of its own with controls like the program's window: an action button, a tab
// strip with two tabs, and a label of a class the designer does not show (it must survive
// a save untouched).
host::FormDesign SampleDesign() {
  host::FormDesign d;
  d.name = QStringLiteral("Amostra");
  // At the 15 twips per pixel the tests divide by, this form is about 533 by 333 pixels.
  d.widthTwips = 8000;
  d.heightTwips = 5000;
  host::ControlDesign button;
  button.name = QStringLiteral("Botao_Importar");
  button.className = QStringLiteral("BotaoXP2");
  button.twips = QRect(5407, 4200, 1455, 435);  // not a whole pixel across
  QFont verdana(QStringLiteral("Verdana"));
  verdana.setPointSizeF(8.25);
  verdana.setBold(true);
  // The ampersand marks "m" as the access key, which the design-mode test reads back from the
  // host.
  button.properties.WriteProperty(QStringLiteral("Caption"), QStringLiteral("I&mportar"));
  button.properties.WriteProperty(QStringLiteral("CapAlign"), 2);
  button.properties.WriteProperty(QStringLiteral("Font"), host::PropertyBag::FontValue(verdana));
  button.properties.WriteProperty(QStringLiteral("cGradient"), 0);
  button.properties.WriteProperty(QStringLiteral("Mode"), 0);
  button.properties.WriteProperty(QStringLiteral("Value"), false);
  button.properties.WriteProperty(QStringLiteral("cBack"), host::kColorButtonFace);
  host::ControlDesign strip;
  strip.name = QStringLiteral("ABA");
  strip.className = QStringLiteral("xpFolioTab");
  strip.twips = QRect(120, 120, 7500, 3900);
  strip.properties.WriteProperty(QStringLiteral("TabHeight"), 22);
  // Tab keys are numbered from 1 (TabWidth1, TabText1 and so on); a file with TabText0 is refused.
  strip.properties.WriteProperty(QStringLiteral("NumberOfTabs"), 2);
  strip.properties.WriteProperty(QStringLiteral("TabWidth1"), 90);
  strip.properties.WriteProperty(QStringLiteral("TabText1"), QStringLiteral("Importação"));
  strip.properties.WriteProperty(QStringLiteral("TabWidth2"), 90);
  strip.properties.WriteProperty(QStringLiteral("TabText2"), QStringLiteral("Embalagem"));
  host::ControlDesign label;
  label.name = QStringLiteral("Label1");
  label.className = QStringLiteral("Label");
  // Placed on the strip through its container name. The designer builds no live control for the
  // Label class, so it is kept only in the design and must come back unchanged on save.
  label.container = QStringLiteral("ABA");
  label.twips = QRect(240, 600, 2000, 255);
  label.properties.WriteProperty(QStringLiteral("Caption"), QStringLiteral("Pasta Cromavel"));
  d.controls = {button, strip, label};
  return d;
}

// Every instance owns a fresh temporary directory, removed when it is destroyed, so tests never
// share files.
struct Files {
  QTemporaryDir dir;
  // These paths are built from dir, so dir must stay declared before them; members are set up in
  // declaration order.
  QString sample = dir.filePath(QStringLiteral("Converte.json"));
  QString saved = dir.filePath(QStringLiteral("saved.json"));
  // Writes the sample form at construction, so every fixture that holds a Files can open the
  // sample at once.
  Files() { SampleDesign().Save(sample); }
};

// The designer's window with the sample form open.
struct Opened {
  // Declaration order is the set-up order: files writes the sample, then the window is built, the
  // two references are taken from it, and only then does OpenForm run to set ok.
  Files files;
  DesignerWindow window;
  FormDocument& doc = *window.Document();
  designer::PropertyBrowser& browser = *window.Browser();
  // Tests check ok first, since a failed open leaves the references pointing at an empty document.
  bool ok = window.OpenForm(files.sample);
  // Selects the control as a click on it would, for the browser to show.
  template <class T>
  T* Select(const QString& name) {
    // qobject_cast yields nullptr if the named control is not of class T, so a wrong template
    // argument shows up as a null pointer.
    doc.Select(doc.Control(name));
    return qobject_cast<T*>(doc.Selected());
  }
};

// The sample form open in a document without a window.
struct OpenedDocument {
  Files files;
  FormDocument doc;
  // Opened after files so the sample already exists on disk.
  bool ok = doc.Open(files.sample);
};

// Presses the left button at `from`, moves with it held to `to` and lets go there.
void DragOnCanvas(QWidget* canvas, const QPoint& from, const QPoint& to) {
  // Drag helper: press, one move, release, all in canvas coordinates.
  QTest::mousePress(canvas, Qt::LeftButton, {}, from);
  // The move is built by hand so its buttons field reports the left button held, which is how a
  // drag shows during a move; its own button is NoButton because no button changes state.
  QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(canvas, &move);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
}

// Clicks must be sent to the canvas, not to the control, because design-mode controls ignore the
// mouse; this maps the control's centre into canvas coordinates.
QPoint CentreOnCanvas(FormDocument& doc, QWidget* control) {
  return control->mapTo(doc.Canvas(), control->rect().center());
}

}  // namespace

// Each private slot is one test that QTest runs; a slot ending in _data supplies the rows for the
// slot of the same name without it.
class TestDesigner : public QObject {
  Q_OBJECT

 private slots:
  void opensControlsInDesignMode();
  void roundTripThroughPropertyPaths();
  void newInstancesAreNamedAndSaveTheirDefaults();
  void sheetApplyFollowsTheChangedFlag();
  void sheetOkRefusedByThePageStaysOpen();
  void standardPagesWriteThroughTheSetters();
  void designModeMessagesAppearInTheDesigner();
  void browserRefusesBadTexts();
  void canvasSelectsMovesAndActivates();
  void removeControl();
  void openRefusesBadFiles_data();
  void openRefusesBadFiles();
  void brokenFileMessageNamesTheKey_data();
  void brokenFileMessageNamesTheKey();
  void everythingTheControlsWriteOpensAgain();
  void formWithoutSizeHoldsItsControls();
  void missingFileStartsANewForm();
};

// Opening builds live controls from the design, places them in pixels and puts them in design mode
// without marking the form modified.
void TestDesigner::opensControlsInDesignMode() {
  Opened o;
  QVERIFY(o.ok);
  DesignerWindow& window = o.window;
  FormDocument& doc = *window.Document();
  QCOMPARE(doc.Controls().size(), 2);  // the label is kept, not shown
  auto* button = qobject_cast<BotaoXP2*>(doc.Control(QStringLiteral("Botao_Importar")));
  auto* strip = qobject_cast<xpFolioTab*>(doc.Control(QStringLiteral("ABA")));
  QVERIFY(button && strip);
  QCOMPARE(button->Caption(), QStringLiteral("I&mportar"));
  QCOMPARE(strip->NumberOfTabs(), 2);
  QCOMPARE(strip->TabCaption(2), QStringLiteral("Embalagem"));
  // Traced: 5407/15 is 360.47, giving 360; 4200/15 is 280; 1455/15 is 97; 435/15 is 29. The
  // fraction in the left edge is dropped from the pixel geometry.
  QCOMPARE(button->geometry(), QRect(360, 280, 97, 29));  // twips / 15
  for (QWidget* c : doc.Controls()) {
    QVERIFY(doc.HostOf(c)->DesignMode());
    // Transparent controls let the canvas, not the control, receive clicks and drags.
    QVERIFY(c->testAttribute(Qt::WA_TransparentForMouseEvents));
  }
  // Access keys are not live while the form is designed.
  QCOMPARE(doc.HostOf(button)->AccessKeys(), QStringLiteral("m"));
  // A fresh open is unmodified in both the document and the window's title flag.
  QVERIFY(!doc.IsModified());
  QVERIFY(!window.isWindowModified());
}

void TestDesigner::roundTripThroughPropertyPaths() {
  Files files;
  {
    DesignerWindow window;
    QVERIFY(window.OpenForm(files.sample));
    FormDocument& doc = *window.Document();
    // The button's caption through the property browser.
    doc.Select(doc.Control(QStringLiteral("Botao_Importar")));
    // CommitText returns true when the text is taken; ShownValue then reads what the browser
    // displays.
    QVERIFY(window.Browser()->CommitText(QStringLiteral("Caption"), QStringLiteral("&Gravar")));
    QCOMPARE(window.Browser()->ShownValue(QStringLiteral("Caption")), QStringLiteral("&Gravar"));
    QVERIFY(doc.IsModified());
    // The tab caption through the Tabs page of the property sheet, confirmed with OK.
    QWidget* strip = doc.Control(QStringLiteral("ABA"));
    doc.Select(strip);
    std::unique_ptr<PropertySheet> sheet(window.MakePropertySheet(strip));
    QVERIFY(sheet);
    auto* page = qobject_cast<Tabs*>(sheet->Page(QStringLiteral("Tabs")));
    QVERIFY(page);
    // The Tabs page appears in the sheet under the title PropertyPage1.
    QCOMPARE(sheet->Pages()->tabText(0), QStringLiteral("PropertyPage1"));
    // The scroll bar picks which tab the page's boxes edit; at 2, txt0 holds tab 2's caption,
    // which is why TabText2 changes below and TabText1 does not.
    page->findChild<QScrollBar*>(QStringLiteral("hsb"))->setValue(2);
    page->findChild<QLineEdit*>(QStringLiteral("txt0"))->setText(QStringLiteral("&Preços"));
    // OK applies the pending page and accepts the dialog.
    sheet->OkButton()->click();
    QCOMPARE(sheet->result(), int(QDialog::Accepted));
    // A successful Save clears the modified flag.
    QVERIFY(doc.Save(files.saved));
    QVERIFY(!doc.IsModified());
  }
  // Reloaded, both values are back, in the file and in the live controls.
  host::FormDesign saved;
  QVERIFY(host::FormDesign::Load(files.saved, &saved));
  // The lower-case key still finds "Caption", so reads here do not depend on the key's case.
  QCOMPARE(saved.Find(QStringLiteral("Botao_Importar"))->properties.ReadProperty(QStringLiteral("caption")).toString(),
           QStringLiteral("&Gravar"));
  QCOMPARE(saved.Find(QStringLiteral("ABA"))->properties.ReadProperty(QStringLiteral("TabText2")).toString(),
           QStringLiteral("&Preços"));
  // Tab 1 keeps its caption because only tab 2 was edited.
  QCOMPARE(saved.Find(QStringLiteral("ABA"))->properties.ReadProperty(QStringLiteral("TabText1")).toString(),
           QStringLiteral("Importação"));
  const host::ControlDesign* label = saved.Find(QStringLiteral("Label1"));
  QVERIFY(label);
  QCOMPARE(label->className, QStringLiteral("Label"));
  QCOMPARE(label->container, QStringLiteral("ABA"));
  QCOMPARE(label->properties.ReadProperty(QStringLiteral("Caption")).toString(), QStringLiteral("Pasta Cromavel"));
  // Three controls: the two shown ones plus the untouched label.
  QCOMPARE(saved.controls.size(), 3);

  // A document with no window opens the saved file to check the live controls, not just the JSON.
  FormDocument again;
  QVERIFY(again.Open(files.saved));
  QCOMPARE(qobject_cast<BotaoXP2*>(again.Control(QStringLiteral("Botao_Importar")))->Caption(), QStringLiteral("&Gravar"));
  auto* strip = qobject_cast<xpFolioTab*>(again.Control(QStringLiteral("ABA")));
  QCOMPARE(strip->TabCaption(2), QStringLiteral("&Preços"));
  // The access key list follows the new caption "&Preços", giving "p".
  QCOMPARE(strip->AccessKeyList(), QStringLiteral("p"));
  QCOMPARE(again.HostOf(strip)->AccessKeys(), QStringLiteral("p"));
}

// New controls get a class name plus a counter starting at 1, and their default property values
// are written to the file.
void TestDesigner::newInstancesAreNamedAndSaveTheirDefaults() {
  OpenedDocument o;
  QVERIFY(o.ok);
  FormDocument& doc = o.doc;
  Files& files = o.files;
  QWidget* b1 = doc.AddControl(QStringLiteral("BotaoXP2"));
  QWidget* b2 = doc.AddControl(QStringLiteral("BotaoXP2"));
  QWidget* t1 = doc.AddControl(QStringLiteral("xpFolioTab"));
  // A class the designer cannot show gives no control and returns null.
  QVERIFY(!doc.AddControl(QStringLiteral("Label")));
  QCOMPARE(doc.NameOf(b1), QStringLiteral("BotaoXP21"));
  QCOMPARE(doc.NameOf(b2), QStringLiteral("BotaoXP22"));
  QCOMPARE(doc.NameOf(t1), QStringLiteral("xpFolioTab1"));
  // The last added control becomes the selection.
  QCOMPARE(doc.Selected(), t1);
  // A new button's caption defaults to its generated name.
  QCOMPARE(qobject_cast<BotaoXP2*>(b1)->Caption(), QStringLiteral("BotaoXP21"));
  QVERIFY(doc.IsModified());
  QVERIFY(doc.Save(files.saved));

  host::FormDesign saved;
  QVERIFY(host::FormDesign::Load(files.saved, &saved));
  // Three from the sample plus three added gives six.
  QCOMPARE(saved.controls.size(), 6);
  const host::PropertyBag& button = saved.Find(QStringLiteral("BotaoXP21"))->properties;
  // Defaults are written even when the value is zero.
  QVERIFY(button.Contains(QStringLiteral("cGradient")));
  QCOMPARE(button.ReadProperty(QStringLiteral("cGradient")).toInt(), 0);
  QCOMPARE(button.ReadProperty(QStringLiteral("Caption")).toString(), QStringLiteral("BotaoXP21"));
  QCOMPARE(button.ReadProperty(QStringLiteral("cBack")).toInt(), host::kColorButtonFace);
  QCOMPARE(saved.Find(QStringLiteral("BotaoXP21"))->className, QStringLiteral("BotaoXP2"));
  const host::PropertyBag& strip = saved.Find(QStringLiteral("xpFolioTab1"))->properties;
  // A new strip starts with one tab, "Tab1", 60 wide, with the tabs 22 high.
  QCOMPARE(strip.ReadProperty(QStringLiteral("NumberOfTabs")).toInt(), 1);
  QCOMPARE(strip.ReadProperty(QStringLiteral("TabText1")).toString(), QStringLiteral("Tab1"));
  QCOMPARE(strip.ReadProperty(QStringLiteral("TabWidth1")).toInt(), 60);
  QCOMPARE(strip.ReadProperty(QStringLiteral("TabHeight")).toInt(), 22);
  // A name taken by a saved control is not given again.
  FormDocument reopened;
  QVERIFY(reopened.Open(files.saved));
  // BotaoXP21 and BotaoXP22 come back from the file, so the next free number is 3.
  QCOMPARE(reopened.NameOf(reopened.AddControl(QStringLiteral("BotaoXP2"))), QStringLiteral("BotaoXP23"));
}

// Apply is enabled only while a page reports a pending change, and Cancel discards what was not
// applied.
void TestDesigner::sheetApplyFollowsTheChangedFlag() {
  Opened o;
  QVERIFY(o.ok);
  DesignerWindow& window = o.window;
  auto* strip = qobject_cast<xpFolioTab*>(window.Document()->Control(QStringLiteral("ABA")));
  std::unique_ptr<PropertySheet> sheet(window.MakePropertySheet(strip));
  // Three pages: the Tabs page first, then the Fonte and Cor pages.
  QCOMPARE(sheet->Pages()->count(), 3);
  QCOMPARE(sheet->Pages()->tabText(1), QStringLiteral("Fonte"));
  QCOMPARE(sheet->Pages()->tabText(2), QStringLiteral("Cor"));
  auto* page = qobject_cast<Tabs*>(sheet->Page(QStringLiteral("Tabs")));
  // Filling the page's boxes counts as an edit, so Apply starts enabled.
  QVERIFY(sheet->ApplyButton()->isEnabled());
  sheet->ApplyButton()->click();
  // Apply clears the page's Changed flag and disables the button again.
  QVERIFY(!page->Changed());
  QVERIFY(!sheet->ApplyButton()->isEnabled());
  // txt1 is the width box of the tab the scroll bar shows, tab 1 here.
  page->findChild<QLineEdit*>(QStringLiteral("txt1"))->setText(QStringLiteral("120"));
  QVERIFY(sheet->ApplyButton()->isEnabled());
  QCOMPARE(strip->TabWidth(1), 90);  // not before Apply
  sheet->ApplyButton()->click();
  QCOMPARE(strip->TabWidth(1), 120);
  QVERIFY(!sheet->ApplyButton()->isEnabled());
  // Cancel drops what is still pending.
  page->findChild<QLineEdit*>(QStringLiteral("txt0"))->setText(QStringLiteral("Dropped"));
  // Cancel rejects the dialog, and the caption typed in txt0 never reaches the strip.
  sheet->CancelButton()->click();
  QCOMPARE(sheet->result(), int(QDialog::Rejected));
  QCOMPARE(strip->TabCaption(1), QStringLiteral("Importação"));
}

// When a page refuses OK, the sheet stays open on that page with Apply still enabled.
void TestDesigner::sheetOkRefusedByThePageStaysOpen() {
  // Collects every shown message in messages.shown so the test can count them and read their text.
  host::ScopedRecordingMessages messages;
  Opened o;
  QVERIFY(o.ok);
  DesignerWindow& window = o.window;
  QWidget* strip = window.Document()->Control(QStringLiteral("ABA"));
  std::unique_ptr<PropertySheet> sheet(window.MakePropertySheet(strip));
  sheet->show();
  // Index 2 is the Cor page, so the check below shows the sheet moving to the page that refused.
  sheet->Pages()->setCurrentIndex(2);
  auto* page = qobject_cast<Tabs*>(sheet->Page(QStringLiteral("Tabs")));
  // "wide" is not a number, so the Tabs page refuses the width when OK is pressed.
  page->findChild<QLineEdit*>(QStringLiteral("txt1"))->setText(QStringLiteral("wide"));
  sheet->OkButton()->click();
  QVERIFY(sheet->isVisible());
  // The refusal is explained in exactly one message.
  QCOMPARE(messages.shown.size(), 1);
  QCOMPARE(sheet->Pages()->currentWidget(), page);  // the page that refused is shown
  QVERIFY(sheet->ApplyButton()->isEnabled());
  // No sheet for a control without pages.
  QVERIFY(!window.MakePropertySheet(window.Document()->Control(QStringLiteral("Botao_Importar"))));
}

// The standard font and colour pages apply through the control's setters: only the edited part of
// the font changes, and the document is marked modified.
void TestDesigner::standardPagesWriteThroughTheSetters() {
  Opened o;
  QVERIFY(o.ok);
  DesignerWindow& window = o.window;
  auto* strip = qobject_cast<xpFolioTab*>(window.Document()->Control(QStringLiteral("ABA")));
  // A family this machine lacks must survive an edit of another part of the font.
  QFont stored(QStringLiteral("No Such Family Here"));
  stored.setPointSizeF(9.75);
  strip->setFont(stored);
  std::unique_ptr<PropertySheet> sheet(window.MakePropertySheet(strip));
  sheet->ApplyButton()->click();  // the Tabs page's own filling
  // Cleared so the later modified check shows that only the standard pages' Apply set it.
  window.Document()->SetModified(false);
  auto* font = qobject_cast<designer::StandardFontPage*>(sheet->Page(QStringLiteral("StandardFont")));
  auto* color = qobject_cast<designer::StandardColorPage*>(sheet->Page(QStringLiteral("StandardColor")));
  QVERIFY(font && color);
  QVERIFY(!font->Changed() && !color->Changed());
  font->findChild<QCheckBox*>()->setChecked(!strip->Font().bold());  // the Bold box comes first
  QVERIFY(font->Changed());
  // The colour page edits one property at a time; FrameColor is chosen before the colour is set.
  color->ShowPropertyNamed(QStringLiteral("FrameColor"));
  color->ChooseColor(host::Rgb(0, 128, 0));
  QVERIFY(color->Changed());
  QVERIFY(sheet->ApplyButton()->isEnabled());
  const bool wasBold = strip->Font().bold();
  // Pending page edits do not mark the document until Apply.
  QVERIFY(window.Document()->IsModified() == false);
  sheet->ApplyButton()->click();
  QCOMPARE(strip->Font().bold(), !wasBold);
  // Family and size of the stored font come through unchanged although only the bold box was
  // edited.
  QCOMPARE(strip->Font().family(), QStringLiteral("No Such Family Here"));
  QCOMPARE(strip->Font().pointSizeF(), 9.75);
  QCOMPARE(strip->FrameColor(), host::Rgb(0, 128, 0));
  QVERIFY(window.Document()->IsModified());
  QVERIFY(!sheet->ApplyButton()->isEnabled());
}

// Refusals that the control explains show up as message boxes while designing, and linked
// properties follow in the browser.
void TestDesigner::designModeMessagesAppearInTheDesigner() {
  host::ScopedRecordingMessages messages;
  Opened o;
  QVERIFY(o.ok);
  auto* button = o.Select<BotaoXP2>(QStringLiteral("Botao_Importar"));
  designer::PropertyBrowser& browser = o.browser;
  // A refused combination is explained in a message box while designing.
  QVERIFY(browser.CommitText(QStringLiteral("Value"), QStringLiteral("True")));
  QCOMPARE(messages.shown.size(), 1);
  QCOMPARE(messages.shown[0].text, QStringLiteral("This property is not applicable for command button modes."));
  QCOMPARE(messages.shown[0].title, QStringLiteral("Tevra - Cromavel"));
  QVERIFY(!button->Value());
  QCOMPARE(browser.ShownValue(QStringLiteral("Value")), QStringLiteral("False"));
  // ResetDefaultColors acts at design time, and the browser shows the linked colours.
  QVERIFY(browser.CommitText(QStringLiteral("BackColor"), QStringLiteral("&H000000FF&")));
  QCOMPARE(browser.ShownValue(QStringLiteral("HoverBackColor")), QStringLiteral("&H000000FF&"));
  // ResetDefaultColors works like a button: it restores the face colour, reads back False and
  // shows no message, since the count stays at one.
  QVERIFY(browser.CommitText(QStringLiteral("ResetDefaultColors"), QStringLiteral("True")));
  QCOMPARE(button->BackColor(), host::kColorButtonFace);
  QCOMPARE(browser.ShownValue(QStringLiteral("BackColor")), QStringLiteral("&H8000000F&"));
  QCOMPARE(browser.ShownValue(QStringLiteral("ResetDefaultColors")), QStringLiteral("False"));
  QCOMPARE(messages.shown.size(), 1);
  // Named values are chosen from a list; a linked property follows on screen.
  QVERIFY(browser.CommitText(QStringLiteral("CaptionAlign"), QStringLiteral("0")));
  auto* shape = browser.Editor(QStringLiteral("ButtonShape"))->findChild<QComboBox*>();
  QCOMPARE(shape->currentText(), QStringLiteral("0 - ShapeRectangle"));
  // setCurrentIndex alone does not emit activated, which fires only on user choice, so the test
  // emits it to commit the pick.
  shape->setCurrentIndex(3);
  emit shape->activated(3);
  QCOMPARE(button->ButtonShape(), 3);
  QCOMPARE(button->CaptionAlign(), 2);  // a slanted-both button centres its caption
  QCOMPARE(browser.Editor(QStringLiteral("CaptionAlign"))->findChild<QComboBox*>()->currentText(),
           QStringLiteral("2 - CapAlignCenter"));
  // Boolean properties are also offered as a list showing True or False.
  QCOMPARE(browser.Editor(QStringLiteral("Enabled"))->findChild<QComboBox*>()->currentText(), QStringLiteral("True"));
}

// Texts that do not parse as the property's type are refused with one message each, and a
// read-only property refuses any text; none of this marks the form.
void TestDesigner::browserRefusesBadTexts() {
  host::ScopedRecordingMessages messages;
  Opened o;
  QVERIFY(o.ok);
  auto* strip = o.Select<xpFolioTab>(QStringLiteral("ABA"));
  designer::PropertyBrowser& browser = o.browser;
  // Not a number, bad hex digits, a value too large for the property, and an empty text.
  for (const char* bad : {"abc", "&HZZ&", "99999999999", ""}) {
    QVERIFY(!browser.CommitText(QStringLiteral("TabHeight"), QLatin1String(bad)));
    QCOMPARE(strip->TabHeight(), 22);
  }
  QCOMPARE(messages.shown.size(), 4);
  QVERIFY(!browser.CommitText(QStringLiteral("NumberOfTabs"), QStringLiteral("5")));  // read only
  QCOMPARE(strip->NumberOfTabs(), 2);
  // Refused commits leave the document unmodified.
  QVERIFY(!o.doc.IsModified());
  QVERIFY(browser.CommitText(QStringLiteral("TabHeight"), QStringLiteral("30")));
  QCOMPARE(strip->TabHeight(), 30);
  QVERIFY(o.doc.IsModified());
}

// Clicks select, an empty spot clears the selection, drags move and resize in grid steps while the
// twips are kept, and a double click asks for the property pages.
void TestDesigner::canvasSelectsMovesAndActivates() {
  OpenedDocument o;
  QVERIFY(o.ok);
  FormDocument& doc = o.doc;
  QWidget* button = doc.Control(QStringLiteral("Botao_Importar"));
  QWidget* strip = doc.Control(QStringLiteral("ABA"));
  designer::FormCanvas* canvas = doc.Canvas();
  canvas->show();
  // Point 20,80 lies inside the strip, which starts near 8,8 pixels and spans 500 by 260, and away
  // from the button.
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(20, 80));  // on the strip's page area
  QCOMPARE(doc.Selected(), strip);
  QTest::mouseClick(canvas, Qt::LeftButton, {}, CentreOnCanvas(doc, button));
  QCOMPARE(doc.Selected(), button);
  // Two pixels in from the lower right corner, where neither control lies.
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() - 2, canvas->height() - 2));
  QCOMPARE(doc.Selected(), nullptr);
  // A drag moves the control by whole grid steps and records the place in twips.
  const QPoint start = CentreOnCanvas(doc, button);
  // Asked to move 19 across and 10 up, the button moves 16 and 8: whole grid steps only.
  DragOnCanvas(canvas, start, start + QPoint(19, -10));
  QCOMPARE(button->pos(), QPoint(360 + 16, 280 - 8));
  // The stored twips change by the pixel move times 15, so the sample's odd left edge survives:
  // 5407 + 240 = 5647 and 4200 − 120 = 4080.
  QCOMPARE(doc.CurrentDesign().Find(QStringLiteral("Botao_Importar"))->twips.topLeft(), QPoint(5407 + 16 * 15, 4200 - 8 * 15));
  QVERIFY(doc.IsModified());
  // The lower right handle resizes, by whole grid steps, and the new size is kept in twips.
  doc.Select(button);
  const QRect before = button->geometry();
  // HandleRect takes the button's rectangle in canvas coordinates; the drag starts at the centre
  // of its lower right handle.
  const QPoint handle = designer::FormCanvas::HandleRect(QRect(button->mapTo(canvas, QPoint(0, 0)), button->size()),
                                                         designer::FormCanvas::Handle::BottomRight)
                            .center();
  DragOnCanvas(canvas, handle, handle + QPoint(25, 9));
  QCOMPARE(doc.Selected(), button);
  // 25 and 9 become 24 and 8, again in whole grid steps.
  QCOMPARE(button->geometry(), QRect(before.topLeft(), before.size() + QSize(24, 8)));
  // Width 1455 + 360 = 1815 and height 435 + 120 = 555 twips.
  QCOMPARE(doc.CurrentDesign().Find(QStringLiteral("Botao_Importar"))->twips,
           QRect(5407 + 16 * 15, 4200 - 8 * 15, 1455 + 24 * 15, 435 + 8 * 15));
  // A double click asks for the property pages.
  QSignalSpy activate(&doc, &FormDocument::ActivateRequested);
  QTest::mouseDClick(canvas, Qt::LeftButton, {}, QPoint(20, 80));
  QCOMPARE(activate.count(), 1);
  QCOMPARE(activate.at(0).at(0).value<QWidget*>(), strip);
}

void TestDesigner::removeControl() {
  OpenedDocument o;
  QVERIFY(o.ok);
  FormDocument& doc = o.doc;
  QWidget* strip = doc.Control(QStringLiteral("ABA"));
  doc.Select(strip);
  // The spy starts after Select, so only the removal's selection change is counted.
  QSignalSpy selection(&doc, &FormDocument::SelectionChanged);
  doc.RemoveControl(strip);
  QCOMPARE(selection.count(), 1);
  QCOMPARE(doc.Selected(), nullptr);
  // Only the button is left as a live control.
  QCOMPARE(doc.Controls().size(), 1);
  QVERIFY(!doc.Control(QStringLiteral("ABA")));
  QVERIFY(doc.IsModified());
  const host::FormDesign design = doc.CurrentDesign();
  QVERIFY(!design.Find(QStringLiteral("ABA")));
  // The label that stood on the strip is kept, now on the form.
  QCOMPARE(design.Find(QStringLiteral("Label1"))->container, QString());
  // The freed name is given again.
  QCOMPARE(doc.NameOf(doc.AddControl(QStringLiteral("xpFolioTab"))), QStringLiteral("xpFolioTab1"));
}

// Broken JSON, a control with no class, and two names that differ only in case, which counts as
// the same name.
void TestDesigner::openRefusesBadFiles_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::newRow("not json") << QByteArray("{ not a design");
  QTest::newRow("control without class") << QByteArray(R"({"controls":[{"name":"X"}]})");
  QTest::newRow("two controls of one name")
      << QByteArray(R"({"controls":[{"name":"A","class":"BotaoXP2"},{"name":"a","class":"xpFolioTab"}]})");
}

void TestDesigner::openRefusesBadFiles() {
  QFETCH(QByteArray, content);
  Files files;
  const QString bad = files.dir.filePath(QStringLiteral("bad.json"));
  QFile f(bad);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(content);
  f.close();
  FormDocument doc;
  // A good form is opened first so the test can check that a failed open leaves it in place.
  QVERIFY(doc.Open(files.sample));
  QString error;
  // The failed open fills error with a text.
  QVERIFY(!doc.Open(bad, &error));
  QVERIFY(!error.isEmpty());
  // The form open before is still there, untouched.
  QCOMPARE(doc.Path(), files.sample);
  QCOMPARE(doc.Controls().size(), 2);
  QVERIFY(!doc.IsModified());
}

// Each row pairs broken content with the path of the key the message must name: dots for objects,
// an index for list entries.
void TestDesigner::brokenFileMessageNamesTheKey_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("key");
  const QByteArray strip = R"("name":"ABA","class":"xpFolioTab")";
  const QByteArray button = R"("name":"B","class":"BotaoXP2")";
  // Wraps one control's members into a form holding just that control.
  auto one = [](const QByteArray& control) { return "{\"controls\":[{" + control + "}]}"; };
  QTest::newRow("form name of the wrong type") << QByteArray(R"({"form": 5})") << "form";
  QTest::newRow("misspelt form size") << QByteArray(R"({"form":"F","widht":100})") << "widht";
  QTest::newRow("negative form size") << QByteArray(R"({"height":-1})") << "height";
  QTest::newRow("controls not a list") << QByteArray(R"({"controls":{}})") << "controls";
  QTest::newRow("control without class") << one(R"("name":"X")") << "controls[0].class";
  // The first control is valid, so the index in the path must point at the second.
  QTest::newRow("place written as text") << QByteArray(R"({"controls":[{"name":"A","class":"Label"},{"name":"C","class":"Label","left":"10"}]})")
                                         << "controls[1].left";
  QTest::newRow("fractional width") << one(button + R"(,"width":10.5)") << "controls[0].width";
  QTest::newRow("unknown control key") << one(button + R"(,"colour":1)") << "controls[0].colour";
  QTest::newRow("caption not a text") << one(button + R"(,"properties":{"Caption":5})") << "controls[0].properties.Caption";
  QTest::newRow("boolean as text") << one(button + R"(,"properties":{"Enabled":"yes"})") << "controls[0].properties.Enabled";
  QTest::newRow("tab height as a word") << one(strip + R"(,"properties":{"TabHeight":"alto"})")
                                        << "controls[0].properties.TabHeight";
  // 4294967296 is one past the largest unsigned 32-bit value.
  QTest::newRow("colour past 32 bits") << one(strip + R"(,"properties":{"BackColor":4294967296})")
                                       << "controls[0].properties.BackColor";
  QTest::newRow("misspelt tab key") << one(strip + R"(,"properties":{"TabWidht1":60})") << "controls[0].properties.TabWidht1";
  QTest::newRow("tab numbered from 0") << one(strip + R"(,"properties":{"TabText0":"x"})") << "controls[0].properties.TabText0";
  // With the same key in two cases, the later spelling is the one named.
  QTest::newRow("key twice in two cases") << one(button + R"(,"properties":{"Caption":"a","caption":"b"})")
                                          << "controls[0].properties.caption";
  QTest::newRow("font of no size") << one(button + R"(,"properties":{"Font":{"font":{"name":"Verdana","size":0}}})")
                                   << "controls[0].properties.Font.font.size";
  QTest::newRow("font as a text") << one(button + R"(,"properties":{"Font":"Verdana"})") << "controls[0].properties.Font";
  QTest::newRow("picture that is no PNG") << one(button + R"(,"properties":{"Image":{"picture":{"kind":"bitmap","png":"AAAA"}}})")
                                          << "controls[0].properties.Image.picture.png";
  QTest::newRow("two controls of one name")
      << QByteArray(R"({"controls":[{"name":"A","class":"BotaoXP2"},{"name":"a","class":"xpFolioTab"}]})") << "controls[1].name";
}

// OpenFormShowingErrors refuses the file and reports it once, over the window, as an error that
// quotes the key and names the file.
void TestDesigner::brokenFileMessageNamesTheKey() {
  QFETCH(QByteArray, content);
  QFETCH(QString, key);
  host::ScopedRecordingMessages messages;
  Files files;
  const QString bad = files.dir.filePath(QStringLiteral("quebrado.json"));
  QFile f(bad);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(content);
  f.close();
  DesignerWindow window;
  QVERIFY(window.OpenForm(files.sample));
  QVERIFY(!window.OpenFormShowingErrors(bad));
  // One message, over the designer's window, that names the file and the key.
  QCOMPARE(messages.shown.size(), 1);
  QCOMPARE(messages.shown[0].parent, &window);
  QCOMPARE(messages.shown[0].icon, host::MessageIcon::Error);
  const QString text = messages.shown[0].text;
  // The key must appear in double quotes; the file path and the word "chave" must also appear.
  QVERIFY2(text.contains(QStringLiteral("\"%1\"").arg(key)), qPrintable(text));
  QVERIFY2(text.contains(bad), qPrintable(text));
  QVERIFY2(text.contains(QStringLiteral("chave")), qPrintable(text));
  // The form open before stays open.
  QCOMPARE(window.Document()->Path(), files.sample);
  QCOMPARE(window.Document()->Controls().size(), 2);
}

// Saving and reopening gives back the same JSON, so the file's rules accept everything these
// setters produce.
void TestDesigner::everythingTheControlsWriteOpensAgain() {
  // The rules of the file accept whatever the controls write: pictures, a cursor, the
  // button's colours and a tab picture included.
  OpenedDocument o;
  QVERIFY(o.ok);
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::red);
  auto* button = qobject_cast<BotaoXP2*>(o.doc.Control(QStringLiteral("Botao_Importar")));
  button->setPicture(host::MakeBitmap(image));
  button->setMouseIcon(host::MakeIcon(image, true));
  button->setMode(1);
  button->setValue(true);
  button->setHoverBackColor(host::Rgb(1, 2, 3));
  button->setButtonShape(5);
  auto* strip = qobject_cast<xpFolioTab*>(o.doc.Control(QStringLiteral("ABA")));
  strip->setTabPicture(2, host::MakeIcon(image));
  QString error;
  QVERIFY2(o.doc.Save(o.files.saved, &error), qPrintable(error));
  FormDocument again;
  QVERIFY2(again.Open(o.files.saved, &error), qPrintable(error));
  // Comparing the reopened design's JSON with that of the design saved shows nothing lost or
  // changed by the round trip.
  QCOMPARE(again.CurrentDesign().ToJson(), o.doc.CurrentDesign().ToJson());
}

// A form of zero size still gets a canvas large enough for its controls, while the file keeps
// saying zero.
void TestDesigner::formWithoutSizeHoldsItsControls() {
  QTemporaryDir dir;
  host::FormDesign d = SampleDesign();
  d.widthTwips = 0;
  d.heightTwips = 0;
  const QString path = dir.filePath(QStringLiteral("nosize.json"));
  QVERIFY(d.Save(path));
  FormDocument doc;
  QVERIFY(doc.Open(path));
  // The button, the lowest and rightmost control, ends at 6862 x 4635 twips.
  QVERIFY(doc.Canvas()->width() >= 6862 / 15);
  QVERIFY(doc.Canvas()->height() >= 4635 / 15);
  // Save with no path writes back to the path the form was opened from.
  QVERIFY(doc.Save());
  host::FormDesign saved;
  QVERIFY(host::FormDesign::Load(path, &saved));
  QCOMPARE(saved.widthTwips, 0);  // the design keeps what it said
}

// Opening a path that does not exist gives an empty form on that path, written only on save.
void TestDesigner::missingFileStartsANewForm() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Novo.json"));
  DesignerWindow window;
  QVERIFY(window.OpenForm(path));
  QCOMPARE(window.Document()->Path(), path);
  QVERIFY(window.Document()->Controls().isEmpty());
  QVERIFY(!QFile::exists(path));  // nothing written before the user saves
  window.Document()->AddControl(QStringLiteral("BotaoXP2"));
  QVERIFY(window.Document()->Save());
  host::FormDesign saved;
  QVERIFY(host::FormDesign::Load(path, &saved));
  // The form's name comes from the file's base name.
  QCOMPARE(saved.name, QStringLiteral("Novo"));
  QCOMPARE(saved.controls.size(), 1);
}

// QTEST_MAIN builds the application object and runs every private slot of TestDesigner.
QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"

/*
 * Tests the xpFolioTab strip through its setters, its painted surface, mouse and key events,
 * property-bag saving and loading, and its accessibility interfaces. The Strip subclass counts
 * DrawTab calls. When logPaints is set, it also adds a marker to the RecordingHost's changed list,
 * so a test can check whether a setter notifies before or after repainting. PressLog and MouseLog
 * record the strip's signals. ThreeTabs builds the common three-tab layout and paints it once, and
 * that first paint also sets the first selection. Tests that need real focus, mouse capture or key
 * routing show a window.
 */
#include <QAccessible>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QtTest>

#include "AccessibleEvents.h"
#include "controls/tab_strip/TabStripAccessible.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "host/ControlHost.h"
#include "host/SystemColors.h"

using host::Rgb;
using mXPFolio::Rect;

Q_DECLARE_METATYPE(Rect)

namespace {

// Angle brackets keep the marker from matching any property name that the host records.
constexpr const char* kPaint = "<paint>";

// A strip that notes its repaints, in the host's list of notifications too, so the
// order of "notify" and "repaint" can be checked.
class Strip : public xpFolioTab {
 public:
  // The host may be nullptr, as in hoverRepaints and focusBand. logPaints must then stay false,
  // because DrawTab writes through host_.
  explicit Strip(host::RecordingHost* h, QWidget* parent = nullptr) : xpFolioTab(h, parent), host_(h) {}
  // Counts and logs the repaint before the base class paints it.
  void DrawTab() override {
    ++paints;
    if (logPaints) host_->changed << kPaint;
    xpFolioTab::DrawTab();
  }
  int paints = 0;
  bool logPaints = false;

 private:
  host::RecordingHost* host_;
};

// Records the PreviousTab argument of every TabPressed, with the selection the handler saw.
struct PressLog {
  QList<int> previous;
  QList<int> selectedSeen;
  void Attach(xpFolioTab* strip) {
    // The connection takes its context from the strip, so it ends with the strip. The previous tab
    // arrives by reference, and the selection is read while the signal runs.
    QObject::connect(strip, &xpFolioTab::TabPressed, strip, [this, strip](int16_t& previousTab) {
      previous << previousTab;
      selectedSeen << strip->SelectedTab();
      // tabPressedOnEverySet and saveAndLoadRoundTrip later expect real previous values, never 99,
      // which shows the write is discarded.
      previousTab = 99;  // a handler's change has no lasting effect
    });
  }
};

// Counts each mouse signal and ignores its button, shift and position arguments.
struct MouseLog {
  int in = 0, out = 0, down = 0, up = 0;
  void Attach(xpFolioTab* strip) {
    QObject::connect(strip, &xpFolioTab::MouseIn, strip, [this](int16_t&, int16_t&, float&, float&) { ++in; });
    QObject::connect(strip, &xpFolioTab::MouseOut, strip, [this](int16_t&, int16_t&, float&, float&) { ++out; });
    QObject::connect(strip, &xpFolioTab::MouseDown, strip, [this](int16_t&, int16_t&, float&, float&) { ++down; });
    QObject::connect(strip, &xpFolioTab::MouseUp, strip, [this](int16_t&, int16_t&, float&, float&) { ++up; });
  }
};

// Three tabs of width 80 (tab 1 selected after the first paint): rectangles
// (0,0,84,24), (84,2,164,22), (166,2,246,22); page from y 22.
void ThreeTabs(xpFolioTab& strip) {
  // The tabs are Tab1 (InitNewInstance's caption, with its width set to 80), &Beta and Gamma, all
  // 80 wide. The resize comes before DrawTab, so the paint lays the tabs out on a 300 × 200
  // surface.
  strip.InitNewInstance();
  QString b = "&Beta", c = "Gamma";
  strip.setTabWidth(1, 80);
  strip.AddTab(80, b);
  strip.AddTab(80, c);
  strip.resize(300, 200);
  strip.DrawTab();
}

// Adds a focusable widget below the strip to `window` and shows the window at a size holding
// both: somewhere for the keyboard focus to go when it leaves the strip.
QWidget* ShowWithFocusNeighbour(QWidget& window) {
  auto* other = new QWidget(&window);
  other->setFocusPolicy(Qt::StrongFocus);
  // Placed at y 210, below the 200-high strip. The 320 × 230 window holds both.
  other->setGeometry(0, 210, 10, 10);
  window.resize(320, 230);
  window.show();
  return other;
}

// The scalar settings in a fixed order, to compare a whole control at once.
struct Settings {
  // Signed 32-bit fields match the getters. The defaulted operator== compares the fields one by
  // one.
  int32_t tabHeight, backColor, foreColor, foreColorActive, foreColorHot, frameColor, maskColor, alignment;
  bool operator==(const Settings&) const = default;
};
Settings SettingsOf(const xpFolioTab& s) {
  return {s.TabHeight(),    s.BackColor(),  s.ForeColor(), s.ForeColorActive(),
          s.ForeColorHot(), s.FrameColor(), s.MaskColor(), s.Alignment()};
}
// QTest finds toString through argument-dependent lookup to print a Settings value when QCOMPARE
// fails. It frees the string with delete[], hence qstrdup.
char* toString(const Settings& s) {
  return qstrdup(qPrintable(QStringLiteral("TabHeight %1, BackColor %2, ForeColor %3, ForeColorActive %4, "
                                           "ForeColorHot %5, FrameColor %6, MaskColor %7, Alignment %8")
                                .arg(s.tabHeight).arg(s.backColor).arg(s.foreColor).arg(s.foreColorActive)
                                .arg(s.foreColorHot).arg(s.frameColor).arg(s.maskColor).arg(s.alignment)));
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button = Qt::NoButton) {
  const QPointF global = target->mapToGlobal(QPointF(local));
  // A release reports no buttons held. Other events report the given button as held, as a real
  // press or drag would.
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(local), global, button, buttons, Qt::NoModifier);
  // sendEvent delivers the event at once, so tests can check paints and state on the next line,
  // even on a window that is not shown.
  QApplication::sendEvent(target, &event);
}

}  // namespace

class TestXpFolioTab : public QObject {
  Q_OBJECT
 private slots:
  void newInstance();
  void addTab();
  void deleteTab();
  void deleteSelectedLastTabKeepsSelectionOnATab();
  void tabPressedOnEverySet();
  void settersNotifyAndRepaint_data();
  void settersNotifyAndRepaint();
  void indexedPropertiesRefuseOutOfRange();
  void alignmentOtherThanTopIsRefused();
  void accessKeys_data();
  void accessKeys();
  void altKeySelectsTab();
  void saveWritesEveryKeyInOrder();
  void saveAndLoadRoundTrip();
  void loadWithMissingKeys();
  void loadSkipsUnusableValues();
  void paintWritesTabPositions();
  void hoverRepaints();
  void pressSelectsByHitRectangle();
  void arrowKeysWithoutWrapAround_data();
  void arrowKeysWithoutWrapAround();
  void focusBand();
  void accessibility();
  void tabChangeMovesAccessibleFocus_data();
  void tabChangeMovesAccessibleFocus();
  void pagesLinkedToTheirTabs();
};

// InitNewInstance takes its back colour and font from the host's ambient values, which are set
// before it runs.
void TestXpFolioTab::newInstance() {
  host::RecordingHost h;
  h.SetAmbientBackColor(Rgb(10, 20, 30));
  const QFont ambient(QStringLiteral("DejaVu Serif"), 13);
  h.SetAmbientFont(ambient);
  Strip strip(&h);
  PressLog presses;
  presses.Attach(&strip);
  strip.InitNewInstance();
  QCOMPARE(strip.NumberOfTabs(), 1);
  QCOMPARE(strip.TabCaption(1), QString("Tab1"));
  QCOMPARE(strip.TabWidth(1), 60);
  QVERIFY(!strip.TabPicture(1));
  QCOMPARE(SettingsOf(strip),
           (Settings{22, Rgb(10, 20, 30), int32_t(0x80000012), 9982008, 16711680, 10526872, 16711935, 0}));
  QCOMPARE(strip.Font(), ambient);
  QCOMPARE(strip.palette().color(QPalette::Window), QColor(10, 20, 30));
  QCOMPARE(h.changed, QStringList{"NumberOfTabs"});  // only AddTab notifies
  // AddTab's paint was the first one: it shows tab 1 selected, without an event.
  QCOMPARE(strip.SelectedTab(), 1);
  QCOMPARE(strip.LastSelectedTab(), 0);
  QVERIFY(presses.previous.isEmpty());
  strip.resize(200, 80);  // the host's resize after placing the control
  strip.DrawTab();
  // As in ThreeTabs, the raised selected tab is 4 wider than its width and 2 taller than
  // TabHeight: 60 gives 64, 22 gives 24.
  QCOMPARE(strip.TabRects(), (QList<Rect>{{0, 0, 64, 24}}));
}

void TestXpFolioTab::addTab() {
  host::RecordingHost h;
  Strip strip(&h);
  strip.InitNewInstance();
  QString second = "Second";
  // AddTab returns the new tab's index.
  QCOMPARE(strip.AddTab(70, second), 2);
  // Clears the first AddTab's records, so that the checks below count only the second one: one
  // NumberOfTabs notification and one paint.
  h.ClearRecords();
  strip.paints = 0;
  QString text;
  QCOMPARE(strip.AddTab(50, text), 3);
  QCOMPARE(text, QString("Tab3"));  // also in the caller's variable
  QCOMPARE(strip.TabCaption(3), QString("Tab3"));
  QCOMPARE(strip.TabWidth(3), 50);
  QCOMPARE(h.changed, QStringList{"NumberOfTabs"});
  QCOMPARE(strip.paints, 1);
  QVERIFY(h.accessKeys.isEmpty());  // an empty text does not rebuild the keys

  const auto pic = host::MakeBitmap(QImage(4, 4, QImage::Format_RGB32));
  QString keyed = "&Quatro";
  // A caption with a key rebuilds the list. It holds only "q", because Tab1, Second and Tab3 have
  // no key.
  QCOMPARE(strip.AddTab(30, keyed, pic), 4);
  QCOMPARE(strip.TabPicture(4), pic);
  QCOMPARE(h.accessKeys, QStringList{"q"});
  QCOMPARE(strip.SelectedTab(), 1);  // AddTab leaves the selection alone
  QCOMPARE(strip.LastSelectedTab(), 0);
}

void TestXpFolioTab::deleteTab() {
  host::RecordingHost h;
  Strip strip(&h);
  strip.InitNewInstance();
  h.ClearRecords();
  strip.paints = 0;
  // Even the refused delete notifies NumberOfTabs and paints once.
  strip.DeleteTab();  // the last remaining tab stays
  QCOMPARE(strip.NumberOfTabs(), 1);
  QCOMPARE(h.changed, QStringList{"NumberOfTabs"});
  QCOMPARE(strip.paints, 1);

  QString b = "&Beta", c = "&Gamma";
  strip.AddTab(40, b, host::MakeBitmap(QImage(2, 2, QImage::Format_RGB32)));
  strip.AddTab(40, c);
  // DeleteTab removes the last tab, &Gamma. It lowers the count but leaves the tab's record in
  // slot 3.
  strip.DeleteTab();
  QCOMPARE(strip.NumberOfTabs(), 2);
  QCOMPARE(strip.AccessKeyList(), QString("b"));  // the removed tab's key is gone
  QCOMPARE(strip.TabCaption(3), QString("&Gamma"));  // its record stays in its slot
  // A later AddTab reuses the slot and overwrites all of it.
  QString empty;
  strip.AddTab(25, empty);
  QCOMPARE(strip.TabCaption(3), QString("Tab3"));
  QCOMPARE(strip.TabWidth(3), 25);
  QVERIFY(!strip.TabPicture(3));
}

// Deleting the selected last tab moves the selection to tab 2. Tab 2's raised rectangle (82, 0,
// 166, 24) starts 2 left of its lowered left edge of 84 and is 80 + 4 wide.
void TestXpFolioTab::deleteSelectedLastTabKeepsSelectionOnATab() {
  host::RecordingHost h;
  Strip strip(&h);
  ThreeTabs(strip);
  strip.setSelectedTab(3);
  PressLog presses;
  presses.Attach(&strip);
  h.ClearRecords();
  strip.DeleteTab();
  QCOMPARE(strip.SelectedTab(), 2);
  QCOMPARE(presses.previous, QList<int>{3});  // the form learns of the new selection
  // The selection is notified before the count.
  QCOMPARE(h.changed, (QStringList{"SelectedTab", "NumberOfTabs"}));
  QCOMPARE(strip.TabRects().at(1), (Rect{82, 0, 166, 24}));  // tab 2 drawn raised

  strip.setSelectedTab(1);
  presses.previous.clear();
  strip.DeleteTab();  // an unselected tab: the selection stays, no event
  QCOMPARE(strip.SelectedTab(), 1);
  QVERIFY(presses.previous.isEmpty());
}

// Every call to setSelectedTab raises TabPressed, even when the value is unchanged. The handler
// runs after the SelectedTab notification and before the repaint.
void TestXpFolioTab::tabPressedOnEverySet() {
  host::RecordingHost h;
  Strip strip(&h);
  ThreeTabs(strip);
  PressLog presses;
  presses.Attach(&strip);
  QImage seen;
  connect(&strip, &xpFolioTab::TabPressed, &strip, [&](int16_t&) { seen = strip.Surface(); });
  h.ClearRecords();
  strip.logPaints = true;
  strip.setSelectedTab(2);
  QCOMPARE(h.changed, (QStringList{"SelectedTab", kPaint}));
  // The handler sees the new value while the old look is still on the surface.
  QCOMPARE(presses.selectedSeen, QList<int>{2});
  // Pixel (2, 0) lies on the top row of the raised tab 1. Once tab 1 is lowered, its top is at y
  // 2, so that pixel shows the back colour.
  QCOMPARE(seen.pixel(2, 0), host::ToQColor(strip.FrameColor()).rgb());   // tab 1 still raised
  QCOMPARE(strip.Surface().pixel(2, 0), host::ToQColor(strip.BackColor()).rgb());
  strip.setSelectedTab(2);  // same value: raised again, PreviousTab 2
  strip.setSelectedTab(1);
  // The first previous value is 0, because ThreeTabs's paint selected tab 1 without recording a
  // last selection.
  QCOMPARE(presses.previous, (QList<int>{0, 2, 2}));
  QCOMPARE(strip.LastSelectedTab(), 1);
}

// Most setters notify and then repaint. ForeColorHot only notifies. The per-tab setters repaint
// before notifying.
void TestXpFolioTab::settersNotifyAndRepaint_data() {
  QTest::addColumn<QString>("property");
  QTest::addColumn<QStringList>("expected");
  const QString p = kPaint;
  QTest::newRow("TabHeight") << "TabHeight" << QStringList{"TabHeight", p};
  QTest::newRow("BackColor") << "BackColor" << QStringList{"BackColor", p};
  QTest::newRow("ForeColor") << "ForeColor" << QStringList{"ForeColor", p};
  QTest::newRow("ForeColorActive") << "ForeColorActive" << QStringList{"ForeColorActive", p};
  QTest::newRow("ForeColorHot: no repaint") << "ForeColorHot" << QStringList{"ForeColorHot"};
  QTest::newRow("FrameColor") << "FrameColor" << QStringList{"FrameColor", p};
  QTest::newRow("MaskColor") << "MaskColor" << QStringList{"MaskColor", p};
  QTest::newRow("Font") << "Font" << QStringList{"Font", p};
  QTest::newRow("Alignment") << "Alignment" << QStringList{"Alignment", p};
  QTest::newRow("TabWidth: repaint first") << "TabWidth" << QStringList{p, "TabWidth"};
  QTest::newRow("TabCaption: repaint first") << "TabCaption" << QStringList{p, "TabCaption"};
  QTest::newRow("TabPicture: repaint first") << "TabPicture" << QStringList{p, "TabPicture"};
}

// Only the branch named by the row runs. The "<keys>" marker only shows that access keys were
// handed to the host: it goes at the front of both lists, so its order relative to the other
// entries is not tested.
void TestXpFolioTab::settersNotifyAndRepaint() {
  QFETCH(QString, property);
  QFETCH(QStringList, expected);
  host::RecordingHost h;
  Strip strip(&h);
  ThreeTabs(strip);
  h.ClearRecords();
  strip.logPaints = true;
  if (property == "TabHeight") {
    strip.setTabHeight(30);
    QCOMPARE(strip.TabHeight(), 30);
  }
  if (property == "BackColor") {
    strip.setBackColor(Rgb(1, 2, 3));
    QCOMPARE(strip.BackColor(), Rgb(1, 2, 3));
    QCOMPARE(strip.palette().color(QPalette::Window), QColor(1, 2, 3));
  }
  if (property == "ForeColor") {
    strip.setForeColor(host::SystemColor(13));
    // The system colour value is kept as given, while the palette receives the colour it resolves
    // to.
    QCOMPARE(strip.ForeColor(), host::SystemColor(13));  // kept as a system colour
    QCOMPARE(strip.palette().color(QPalette::WindowText), QColor(10, 36, 106));
  }
  if (property == "ForeColorActive") {
    strip.setForeColorActive(5);
    QCOMPARE(strip.ForeColorActive(), 5);
  }
  if (property == "ForeColorHot") {
    strip.setForeColorHot(6);
    QCOMPARE(strip.ForeColorHot(), 6);
  }
  if (property == "FrameColor") {
    strip.setFrameColor(host::kColorButtonFace);
    QCOMPARE(strip.FrameColor(), host::kColorButtonFace);  // not replaced by its RGB value
  }
  if (property == "MaskColor") {
    strip.setMaskColor(8);
    QCOMPARE(strip.MaskColor(), 8);
  }
  if (property == "Font") {
    const QFont f(QStringLiteral("DejaVu Sans Mono"), 15);
    strip.setFont(f);
    QCOMPARE(strip.Font(), f);
  }
  if (property == "Alignment") {
    strip.setAlignment(1);
    QCOMPARE(strip.Alignment(), 1);
  }
  if (property == "TabWidth") {
    QVERIFY(strip.setTabWidth(2, 33));
    QCOMPARE(strip.TabWidth(2), 33);
  }
  if (property == "TabCaption") {
    QVERIFY(strip.setTabCaption(3, "&Gamma"));
    // &Beta and &Gamma give b and g, in tab order.
    QCOMPARE(strip.AccessKeyList(), QString("bg"));
    expected.prepend("<keys>");
  }
  if (property == "TabPicture") {
    const auto pic = host::MakeBitmap(QImage(3, 3, QImage::Format_RGB32));
    QVERIFY(strip.setTabPicture(1, pic));
    QCOMPARE(strip.TabPicture(1), pic);
  }
  QStringList got = h.changed;
  if (!h.accessKeys.isEmpty()) got.prepend("<keys>");
  QCOMPARE(got, expected);
}

// After the delete there are 2 tabs but 3 slots. Indexes 0, 4 and -1 are refused without a
// notification or a paint. The getters return 0 and report the refusal through `ok`, and the
// setters through their result and the optional error text.
void TestXpFolioTab::indexedPropertiesRefuseOutOfRange() {
  host::RecordingHost h;
  Strip strip(&h);
  ThreeTabs(strip);
  strip.DeleteTab();  // slot 3 remains
  h.ClearRecords();
  strip.paints = 0;
  QString error;
  QVERIFY(!strip.setTabWidth(0, 10, &error));
  QVERIFY(error.contains("out of range"));
  QVERIFY(!strip.setTabCaption(4, "x"));
  QVERIFY(!strip.setTabPicture(-1, nullptr));
  bool ok = true;
  QCOMPARE(strip.TabWidth(4, &ok), 0);
  QVERIFY(!ok);
  QVERIFY(h.changed.isEmpty());
  QCOMPARE(strip.paints, 0);
  // A slot beyond NumberOfTabs but inside the list is addressable.
  QCOMPARE(strip.TabCaption(3, &ok), QString("Gamma"));
  QVERIFY(ok);
}

void TestXpFolioTab::alignmentOtherThanTopIsRefused() {
  host::RecordingHost h;
  Strip strip(&h);
  ThreeTabs(strip);
  strip.setAlignment(1);
  h.ClearRecords();
  strip.paints = 0;
  // None of these values changes the stored 1, and none notifies or repaints.
  for (int v : {2, 3, -1, 100}) strip.setAlignment(v);
  QCOMPARE(strip.Alignment(), 1);
  QVERIFY(h.changed.isEmpty());
  QCOMPARE(strip.paints, 0);
}

// A single & marks the next character as the key, and the list stores it in lower case. && is a
// literal ampersand, and a trailing & marks nothing: "A&&B&c" yields only c. Repeated keys are all
// listed, and GetTabAccessKey returns the first tab that matches. An upper-case code such as 'B'
// matches no entry and gives 0.
void TestXpFolioTab::accessKeys_data() {
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QString>("list");
  QTest::addColumn<QString>("press");
  QTest::addColumn<int>("tab");
  QTest::newRow("main window captions") << QStringList{"I&mportar", "&Gravar"} << "mg" << "g" << 2;
  QTest::newRow("no keys") << QStringList{QString::fromUtf8("Importação"), "Embalagem"} << "" << "i" << 0;
  QTest::newRow("only the second has a key") << QStringList{"Alpha", "&Beta"} << "b" << "b" << 2;
  QTest::newRow("literal ampersands") << QStringList{"Salt && Pepper", "A&&B&c", "Tab&"} << "c" << "c" << 2;
  QTest::newRow("same key twice: first tab wins") << QStringList{"&One", "&Other"} << "oo" << "o" << 1;
  QTest::newRow("upper-case code finds nothing") << QStringList{"&Beta"} << "b" << "B" << 0;
}

void TestXpFolioTab::accessKeys() {
  QFETCH(QStringList, captions);
  QFETCH(QString, list);
  QFETCH(QString, press);
  QFETCH(int, tab);
  host::RecordingHost h;
  xpFolioTab strip(&h);
  strip.InitNewInstance();
  for (int i = 1; i < captions.size(); ++i) {
    QString text = captions[i];
    // Adding a keyed caption may hand keys to the host already. That is why the records are
    // cleared next and the first caption is set last, leaving exactly one list in h.accessKeys.
    strip.AddTab(40, text);
  }
  h.ClearRecords();
  strip.setTabCaption(1, captions[0]);
  QCOMPARE(strip.AccessKeyList(), list);
  QCOMPARE(h.accessKeys, QStringList{list});  // handed to the host
  // The key code is the character's UTF-16 value, narrowed to int16_t.
  int16_t code = static_cast<int16_t>(press.at(0).unicode());
  QCOMPARE(strip.GetTabAccessKey(code), tab);
}

void TestXpFolioTab::altKeySelectsTab() {
  host::StandardHost h;
  QWidget window;
  auto* strip = new xpFolioTab(&h, &window);
  strip->InitNewInstance();
  QString text = "&Gravar";
  strip->setTabCaption(1, "I&mportar");
  strip->AddTab(60, text);
  strip->resize(200, 100);
  window.resize(220, 120);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  PressLog presses;
  presses.Attach(strip);
  // StandardHost and a shown window let Alt+letter shortcuts reach the strip.
  QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
  QCOMPARE(strip->SelectedTab(), 2);
  QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
  QCOMPARE(strip->SelectedTab(), 1);
  QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);  // no tab's key
  QCOMPARE(presses.previous, (QList<int>{0, 2}));  // 0: the selection was never set before
  QCOMPARE(strip->SelectedTab(), 1);
}

void TestXpFolioTab::saveWritesEveryKeyInOrder() {
  host::RecordingHost h;
  xpFolioTab strip(&h);
  ThreeTabs(strip);
  const auto pic = host::MakeBitmap(QImage(4, 4, QImage::Format_RGB32));
  strip.setTabPicture(2, pic);
  host::PropertyBag bag;
  strip.WriteProperties(bag);
  // The strip settings come first, then SelectedTab, Font and NumberOfTabs. Each tab then gets its
  // width and text, plus its picture only when it has one.
  QCOMPARE(bag.Keys(), (QStringList{"Alignment", "TabHeight", "BackColor", "ForeColor", "ForeColorActive",
                                    "ForeColorHot", "FrameColor", "MaskColor", "SelectedTab", "Font", "NumberOfTabs",
                                    "TabWidth1", "TabText1", "TabWidth2", "TabText2", "TabPicture2", "TabWidth3",
                                    "TabText3"}));
  // Defaults are written too.
  QCOMPARE(bag.ReadProperty("Alignment").toInt(), 0);
  QCOMPARE(bag.ReadProperty("ForeColor").toInt(), int32_t(0x80000012));
  QCOMPARE(bag.ReadProperty("TabText2").toString(), QString("&Beta"));
  QCOMPARE(host::PropertyBag::ToPicture(bag.ReadProperty("TabPicture2")), pic);

  // Saving again after the picture is removed drops the key.
  strip.setTabPicture(2, nullptr);
  // Writing into the same bag again drops the earlier TabPicture2 key.
  strip.WriteProperties(bag);
  QVERIFY(!bag.Contains("TabPicture2"));
}

void TestXpFolioTab::saveAndLoadRoundTrip() {
  host::RecordingHost h;
  xpFolioTab strip(&h);
  ThreeTabs(strip);
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(qRgb(0, 128, 0));
  strip.setTabPicture(3, host::MakeBitmap(image));
  strip.setTabHeight(26);
  strip.setBackColor(Rgb(250, 250, 250));
  strip.setForeColor(host::SystemColor(8));
  strip.setForeColorActive(Rgb(1, 1, 1));
  strip.setForeColorHot(Rgb(2, 2, 2));
  strip.setFrameColor(Rgb(3, 3, 3));
  strip.setMaskColor(Rgb(4, 4, 4));
  strip.setAlignment(1);
  strip.setSelectedTab(2);
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setPointSizeF(10.5);
  font.setBold(true);
  strip.setFont(font);
  host::PropertyBag saved;
  strip.WriteProperties(saved);
  // Through the form-design file format.
  const QByteArray json = QJsonDocument(saved.ToJson()).toJson();
  const host::PropertyBag bag = host::PropertyBag::FromJson(QJsonDocument::fromJson(json).object());

  host::RecordingHost h2;
  xpFolioTab loaded(&h2);
  PressLog presses;
  presses.Attach(&loaded);
  loaded.ReadProperties(bag);
  // Loading raises TabPressed once, with previous 0.
  QCOMPARE(presses.previous, QList<int>{0});  // once, from the SelectedTab setter
  QCOMPARE(loaded.NumberOfTabs(), 3);
  for (int i = 1; i <= 3; ++i) {
    QCOMPARE(loaded.TabCaption(i), strip.TabCaption(i));
    QCOMPARE(loaded.TabWidth(i), strip.TabWidth(i));
  }
  QVERIFY(!loaded.TabPicture(1) && !loaded.TabPicture(2));
  QVERIFY(loaded.TabPicture(3));
  QCOMPARE(loaded.TabPicture(3)->Image().pixel(5, 5), qRgb(0, 128, 0));
  QCOMPARE(SettingsOf(loaded), SettingsOf(strip));
  QCOMPARE(SettingsOf(loaded).foreColor, host::SystemColor(8));  // still a system colour
  QCOMPARE(loaded.SelectedTab(), 2);
  QCOMPARE(loaded.Font().family(), font.family());
  QCOMPARE(loaded.Font().bold(), true);
  QCOMPARE(loaded.Font().pointSizeF(), 10.5);
  QCOMPARE(loaded.AccessKeyList(), QString("b"));
  QCOMPARE(h2.accessKeys.last(), QString("b"));
  // The next change reports the loaded selection as the previous one.
  loaded.setSelectedTab(1);
  QCOMPARE(presses.previous, (QList<int>{0, 2}));
}

// An empty bag gives the strip its built-in defaults, which are not the ones InitNewInstance
// derives from the host: TabHeight is 25, not 22. It selects tab 1, keeps the current font and
// leaves no tabs.
void TestXpFolioTab::loadWithMissingKeys() {
  host::RecordingHost h;
  xpFolioTab strip(&h);
  const QFont before = strip.Font();
  PressLog presses;
  presses.Attach(&strip);
  strip.ReadProperties(host::PropertyBag{});
  QCOMPARE(SettingsOf(strip), (Settings{25, Rgb(240, 240, 224), int32_t(0x80000012), Rgb(56, 80, 152),
                                        Rgb(0, 0, 255), Rgb(152, 160, 160), Rgb(255, 0, 255), 0}));
  QCOMPARE(strip.SelectedTab(), 1);
  QCOMPARE(strip.NumberOfTabs(), 0);
  QCOMPARE(strip.Font(), before);
  QCOMPARE(presses.previous, QList<int>{0});

  // Keys in other spellings, and tabs whose own keys are missing.
  host::PropertyBag bag;
  // Keys are matched regardless of case. A tab with no width key gets 0, and one with no text key
  // gets an empty caption.
  bag.WriteProperty("numberoftabs", 2);
  bag.WriteProperty("TABTEXT1", "&Um");
  bag.WriteProperty("tabheight", 30);
  xpFolioTab other(&h);
  other.InitNewInstance();  // its own tab is dropped by loading
  other.ReadProperties(bag);
  QCOMPARE(other.NumberOfTabs(), 2);
  QCOMPARE(other.TabCaption(1), QString("&Um"));
  QCOMPARE(other.TabWidth(1), 0);
  QCOMPARE(other.TabCaption(2), QString());
  QCOMPARE(other.TabWidth(2), 0);
  QVERIFY(!other.TabPicture(2));
  QCOMPARE(other.TabHeight(), 30);
  QCOMPARE(other.AccessKeyList(), QString("u"));
}

// Each key is judged on its own. An unknown alignment becomes 0. Values of the wrong type keep the
// current setting, as TabHeight 40, ForeColor and Font show. Numeric text is read as a number.
// TabWidth 3.6 rounds to 4. A caption or picture of the wrong type gives an empty caption or no
// picture, and a width that is not a number gives 0.
void TestXpFolioTab::loadSkipsUnusableValues() {
  host::RecordingHost h;
  xpFolioTab strip(&h);
  strip.setTabHeight(40);
  strip.setAlignment(1);
  const QFont before = strip.Font();
  host::PropertyBag bag;
  bag.WriteProperty("Alignment", 3);           // no such placement: loads as 0
  bag.WriteProperty("TabHeight", "abc");       // wrong type: skipped
  bag.WriteProperty("BackColor", "12345");     // a number in text form is still a number
  bag.WriteProperty("ForeColor", QVariantMap{{"x", 1}});
  bag.WriteProperty("Font", 12);
  bag.WriteProperty("NumberOfTabs", 2);
  bag.WriteProperty("TabWidth1", 3.6);
  bag.WriteProperty("TabText1", host::PropertyBag::FontValue(QFont()));  // wrong type: empty caption
  bag.WriteProperty("TabPicture1", 5);         // not a picture: none
  bag.WriteProperty("TabWidth2", "wide");
  bag.WriteProperty("TabText2", "ok");
  strip.ReadProperties(bag);
  QCOMPARE(strip.Alignment(), 0);
  QCOMPARE(strip.TabHeight(), 40);
  QCOMPARE(strip.BackColor(), 12345);
  QCOMPARE(strip.ForeColor(), int32_t(0x80000012));  // unchanged from before loading
  QCOMPARE(strip.Font(), before);
  QCOMPARE(strip.NumberOfTabs(), 2);
  QCOMPARE(strip.TabWidth(1), 4);
  QCOMPARE(strip.TabCaption(1), QString());
  QVERIFY(!strip.TabPicture(1));
  QCOMPARE(strip.TabWidth(2), 0);
  QCOMPARE(strip.TabCaption(2), QString("ok"));

  // A damaged tab count is refused instead of allocating or looping without end.
  for (int bad : {-3, xpFolioTab::kMaxTabs + 1, 2000000000}) {
    host::PropertyBag damaged;
    damaged.WriteProperty("NumberOfTabs", bad);
    xpFolioTab fresh(&h);
    // A refused count leaves the fresh strip with no tabs.
    fresh.ReadProperties(damaged);
    QCOMPARE(fresh.NumberOfTabs(), 0);
  }
}

void TestXpFolioTab::paintWritesTabPositions() {
  host::RecordingHost h;
  xpFolioTab strip(&h);
  ThreeTabs(strip);
  strip.setTabHeight(20);
  // With the tabs lowered, each one starts 82 after the previous one (80 of width plus 2): 2, 84,
  // 166. The page starts at y = TabHeight, which is 20.
  QCOMPARE(strip.Tab(1)->TabLeft, 2);
  QCOMPARE(strip.Tab(2)->TabLeft, 84);
  QCOMPARE(strip.Tab(3)->TabLeft, 166);
  QCOMPARE(strip.Tab(3)->TabTop, 2);
  QCOMPARE(strip.Tab(3)->TabHeight, 20);
  QCOMPARE(strip.PageRect(), (Rect{0, 20, 300, 200}));
  QCOMPARE(strip.Surface().size(), QSize(300, 200));
}

// The Strip has no host, so logPaints stays off. A paint happens only when the hot tab or the
// in-page state changes. The first hover takes the mouse capture.
void TestXpFolioTab::hoverRepaints() {
  host::StandardHost h;
  QWidget window;
  auto* strip = new Strip(nullptr, &window);
  ThreeTabs(*strip);
  auto* page = new QWidget(strip);  // a page widget placed on the strip
  page->setGeometry(50, 100, 100, 50);
  window.resize(320, 220);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  MouseLog mouse;
  mouse.Attach(strip);
  strip->paints = 0;

  SendMouse(strip, QEvent::MouseMove, {120, 10});  // onto tab 2
  QCOMPARE(strip->paints, 1);
  QCOMPARE(strip->HotTab(), 2);
  QCOMPARE(QWidget::mouseGrabber(), strip);
  // Pixel (100, 2) lies on the top band of tab 2, which is hot and not selected.
  QCOMPARE(strip->Surface().pixel(100, 2), qRgb(232, 144, 40));  // hot band
  SendMouse(strip, QEvent::MouseMove, {121, 12});  // within tab 2
  SendMouse(strip, QEvent::MouseMove, {160, 20});
  QCOMPARE(strip->paints, 1);
  SendMouse(strip, QEvent::MouseMove, {170, 10});  // onto tab 3
  QCOMPARE(strip->paints, 2);
  QCOMPARE(strip->HotTab(), 3);
  // Points right of the last tab or in the 2-pixel gap between tabs 2 and 3 leave the hot tab as
  // it was.
  SendMouse(strip, QEvent::MouseMove, {260, 10});  // right of the last tab: nothing changes
  SendMouse(strip, QEvent::MouseMove, {165, 10});  // the gap between two tabs
  QCOMPARE(strip->paints, 2);
  QCOMPARE(strip->HotTab(), 3);
  SendMouse(strip, QEvent::MouseMove, {200, 60});  // into the page area
  QCOMPARE(strip->paints, 3);
  QCOMPARE(strip->HotTab(), 0);
  QVERIFY(strip->InPageArea());
  SendMouse(strip, QEvent::MouseMove, {210, 70});
  SendMouse(strip, QEvent::MouseMove, {10, 190});
  QCOMPARE(strip->paints, 3);
  QCOMPARE(mouse.in, 9);  // every move over the strip's own window
  QCOMPARE(mouse.out, 0);

  SendMouse(strip, QEvent::MouseMove, {120, 10});  // tab 2 again
  QCOMPARE(strip->paints, 4);
  QVERIFY(!strip->InPageArea());
  // The strip holds the capture, so the move still reaches it. A point over a child widget counts
  // as outside: MouseOut fires, the hot tab clears with one paint and the capture is released.
  SendMouse(strip, QEvent::MouseMove, {80, 120});  // onto the page widget: elsewhere
  QCOMPARE(mouse.out, 1);
  QCOMPARE(strip->paints, 5);
  QCOMPARE(strip->HotTab(), 0);
  QVERIFY(QWidget::mouseGrabber() != strip);  // capture released

  // A press selects and gives the capture up while TabPressed runs (a handler may open
  // a modal window); the next move takes it again without a repaint of its own.
  SendMouse(strip, QEvent::MouseMove, {170, 10});
  QCOMPARE(strip->paints, 6);
  bool capturedDuringEvent = true;
  connect(strip, &xpFolioTab::TabPressed, strip,
          [&](int16_t&) { capturedDuringEvent = QWidget::mouseGrabber() == strip; });
  // Tab 3 is already hot, so the only paint is the one for the new selection.
  SendMouse(strip, QEvent::MouseButtonPress, {170, 10}, Qt::LeftButton);
  QCOMPARE(strip->SelectedTab(), 3);
  QVERIFY(!capturedDuringEvent);
  QCOMPARE(strip->paints, 7);
  SendMouse(strip, QEvent::MouseMove, {171, 10});
  QCOMPARE(QWidget::mouseGrabber(), strip);
  // The regained capture costs no paint, because the hot tab stays 3.
  QCOMPARE(strip->paints, 7);

  // Leaving without a move seen elsewhere (no capture on this platform) clears the
  // hot tab once; a leave after the hot tab is already clear changes nothing.
  SendMouse(strip, QEvent::MouseMove, {100, 10});
  QCOMPARE(strip->paints, 8);
  // Only the first Leave finds a hot tab to clear. Leave never raises MouseOut.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(strip, &leave);
  QCOMPARE(strip->HotTab(), 0);
  QCOMPARE(strip->paints, 9);
  QApplication::sendEvent(strip, &leave);
  QCOMPARE(strip->paints, 9);
  QCOMPARE(mouse.out, 1);
}

// Hits are tested against each tab's drawn rectangle. Tab 2's raised rectangle, 82–166 by 0–24,
// takes (90, 23), one row below TabHeight 22. (81, 23) is left of it and below tab 1's lowered
// bottom of 22, so it misses, as does the page area. MouseDown fires for every press, hit or not.
void TestXpFolioTab::pressSelectsByHitRectangle() {
  host::RecordingHost h;
  Strip strip(&h);
  ThreeTabs(strip);
  strip.setSelectedTab(1);
  PressLog presses;
  presses.Attach(&strip);
  MouseLog mouse;
  mouse.Attach(&strip);
  SendMouse(&strip, QEvent::MouseButtonPress, {100, 10}, Qt::LeftButton);
  QCOMPARE(strip.SelectedTab(), 2);
  QCOMPARE(strip.TabRects().at(1), (Rect{82, 0, 166, 24}));  // drawn raised
  SendMouse(&strip, QEvent::MouseButtonPress, {100, 10}, Qt::RightButton);  // any button, again
  SendMouse(&strip, QEvent::MouseButtonPress, {90, 23}, Qt::LeftButton);  // row TH + 1 under the tab
  // A press on the tab already selected raises TabPressed again, with previous 2.
  QCOMPARE(presses.previous, (QList<int>{1, 2, 2}));
  SendMouse(&strip, QEvent::MouseButtonPress, {81, 23}, Qt::LeftButton);  // below tab 1, left of the raised tab 2
  SendMouse(&strip, QEvent::MouseButtonPress, {200, 100}, Qt::LeftButton);  // page area
  QCOMPARE(presses.previous.size(), 3);
  QCOMPARE(mouse.down, 5);  // one per press
  SendMouse(&strip, QEvent::MouseButtonRelease, {200, 100}, Qt::LeftButton);
  QCOMPARE(mouse.up, 1);
}

void TestXpFolioTab::arrowKeysWithoutWrapAround_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("selected");
  // Right and Down select the next tab, Left and Up the previous one, clamped at both ends. A
  // selection of 7, beyond the three tabs, steps Left to 3, the last tab, not to 6.
  QTest::newRow("right") << 1 << int(Qt::Key_Right) << 2;
  QTest::newRow("down") << 2 << int(Qt::Key_Down) << 3;
  QTest::newRow("right on the last tab") << 3 << int(Qt::Key_Right) << 3;
  QTest::newRow("left") << 3 << int(Qt::Key_Left) << 2;
  QTest::newRow("up") << 2 << int(Qt::Key_Up) << 1;
  QTest::newRow("left on the first tab") << 1 << int(Qt::Key_Left) << 1;
  QTest::newRow("from a loaded selection past the end") << 7 << int(Qt::Key_Left) << 3;
}

void TestXpFolioTab::arrowKeysWithoutWrapAround() {
  QFETCH(int, start);
  QFETCH(int, key);
  QFETCH(int, selected);
  host::RecordingHost h;
  Strip strip(&h);
  ThreeTabs(strip);
  // setSelectedTab accepts 7 although only 3 tabs exist.
  strip.setSelectedTab(start);
  PressLog presses;
  presses.Attach(&strip);
  strip.paints = 0;
  QTest::keyClick(&strip, Qt::Key(key));
  QCOMPARE(strip.SelectedTab(), selected);
  QCOMPARE(presses.previous, QList<int>{start});  // raised even when nothing changes
  // Exactly one paint, even when the selection stays the same.
  QCOMPARE(strip.paints, 1);
  QTest::keyClick(&strip, Qt::Key_A);  // other keys do nothing
  QCOMPARE(presses.previous.size(), 1);
}

void TestXpFolioTab::focusBand() {
  host::StandardHost h;
  QWidget window;
  auto* strip = new Strip(nullptr, &window);
  ThreeTabs(*strip);
  QWidget* other = ShowWithFocusNeighbour(window);
  // The focus change arrives through the event loop, hence QTRY_VERIFY.
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.activateWindow();
  strip->setFocus();
  QTRY_VERIFY(strip->HasFocus());
  // With the focus, the selected tab's top rows show the focus band's colours.
  QCOMPARE(strip->Surface().pixel(2, 0), qRgb(232, 144, 40));
  QCOMPARE(strip->Surface().pixel(1, 2), qRgb(255, 200, 56));
  other->setFocus();
  QTRY_VERIFY(!strip->HasFocus());
  // After the focus leaves, the top row shows the frame colour again.
  QCOMPARE(strip->Surface().pixel(2, 0), qRgb(152, 160, 160));
}

void TestXpFolioTab::accessibility() {
  host::RecordingHost h;
  QWidget window;
  auto* strip = new xpFolioTab(&h, &window);
  ThreeTabs(*strip);
  strip->setTabCaption(1, "Salt && &Pepper");
  new QWidget(strip);  // a page widget follows the tabs
  strip->setSelectedTab(2);
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(strip);
  QVERIFY(list);
  QCOMPARE(list->role(), QAccessible::PageTabList);
  // Three tabs plus the page widget. Child widgets are listed after the tabs.
  QCOMPARE(list->childCount(), 4);
  // Names drop the key marker and turn && into a single &.
  const QStringList names{"Salt & Pepper", "Beta", "Gamma"};
  for (int i = 0; i < 3; ++i) {
    QAccessibleInterface* tab = list->child(i);
    QVERIFY(tab);
    QCOMPARE(tab->role(), QAccessible::PageTab);
    QCOMPARE(tab->text(QAccessible::Name), names[i]);
    QCOMPARE(tab->state().selected, i == 1);
    QCOMPARE(tab->parent(), list);
    QCOMPARE(list->indexOfChild(tab), i);
  }
  QCOMPARE(list->child(1)->text(QAccessible::Accelerator), QString("Alt+B"));
  QCOMPARE(list->child(3)->object(), strip->children().last());
  // Pressing a page tab selects it.
  QAccessibleInterface* third = list->child(2);
  QVERIFY(third->actionInterface());
  third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCOMPARE(strip->SelectedTab(), 3);
  QVERIFY(third->state().selected);
  // A removed tab is no longer reported.
  strip->DeleteTab();
  QCOMPARE(list->childCount(), 3);
  // After the delete, two tabs and the page widget remain, and the old interface of tab 3 is no
  // longer valid.
  QVERIFY(!third->isValid());
}

void TestXpFolioTab::tabChangeMovesAccessibleFocus_data() {
  QTest::addColumn<bool>("focused");
  QTest::addColumn<QStringList>("events");
  // The Focus event precedes Selection only when the strip holds the keyboard focus.
  QTest::newRow("strip with the focus") << true << QStringList{"focus 2", "selection 2"};
  QTest::newRow("strip without the focus") << false << QStringList{"selection 2"};
}

// As a tab bar: a new selection is told, and while the strip has the keyboard focus the
// accessible focus moves to the new tab first.
void TestXpFolioTab::tabChangeMovesAccessibleFocus() {
  QFETCH(bool, focused);
  QFETCH(QStringList, events);
  host::RecordingHost h;
  QWidget window;
  auto* strip = new xpFolioTab(&h, &window);
  ThreeTabs(*strip);
  QWidget* other = ShowWithFocusNeighbour(window);
  // The window must be active for setFocus to take effect. The key click then reaches the strip
  // through the focus widget.
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  (focused ? static_cast<QWidget*>(strip) : other)->setFocus();
  QTRY_VERIFY(focused ? strip->hasFocus() : other->hasFocus());

  AccessibleEventRecorder recorder;
  if (focused)
    QTest::keyClick(window.windowHandle(), Qt::Key_Right);
  else
    strip->setSelectedTab(2);
  QCOMPARE(strip->SelectedTab(), 2);
  QStringList seen;
  for (const AccessibleEventRecord& e : recorder.Of(strip)) {
    // The recorded child indexes start at 0, so 1 is added to give the tab number.
    if (e.type == QAccessible::Focus) seen << QStringLiteral("focus %1").arg(e.child + 1);
    if (e.type == QAccessible::Selection) seen << QStringLiteral("selection %1").arg(e.child + 1);
  }
  QCOMPARE(seen, events);
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(strip);
  // Only a focused strip reports a focused tab.
  QCOMPARE(list->focusChild(), focused ? list->child(1) : nullptr);
  if (focused) QCOMPARE(list->focusChild()->text(QAccessible::Name), QString("Beta"));
}

// A widget placed on the strip as the page of a tab is a panel named after the tab; the
// tab controls it and it is controlled by the tab.
void TestXpFolioTab::pagesLinkedToTheirTabs() {
  host::RecordingHost h;
  QWidget window;
  auto* strip = new xpFolioTab(&h, &window);
  ThreeTabs(*strip);
  auto* page = new QWidget(strip);
  // The property names the tab, 1-based, whose page the widget is. `plain` has no such property.
  page->setProperty(tab_strip::kPageOfTabProperty, 2);
  auto* plain = new QWidget(strip);
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(strip);
  QAccessibleInterface* tab = list->child(1);
  QAccessibleInterface* pageIface = QAccessible::queryAccessibleInterface(page);
  QCOMPARE(pageIface->role(), QAccessible::Pane);
  QCOMPARE(pageIface->text(QAccessible::Name), QString("Beta"));
  const auto controller = pageIface->relations(QAccessible::Controller);
  QCOMPARE(controller.size(), 1);
  QCOMPARE(controller[0].first, tab);
  const auto controlled = tab->relations(QAccessible::Controlled);
  QCOMPARE(controlled.size(), 1);
  QCOMPARE(controlled[0].first, pageIface);
  // Tab 1 has no page, so it controls nothing.
  QVERIFY(list->child(0)->relations(QAccessible::Controlled).isEmpty());
  QVERIFY(QAccessible::queryAccessibleInterface(plain)->relations(QAccessible::Controller).isEmpty());
  // The tab's caption renamed, the page follows.
  strip->setTabCaption(2, "&Preços");
  // The page's name drops the & marker and follows the caption after the rename.
  QCOMPARE(pageIface->text(QAccessible::Name), QString("Preços"));
}

QTEST_MAIN(TestXpFolioTab)
#include "tst_xp_folio_tab.moc"

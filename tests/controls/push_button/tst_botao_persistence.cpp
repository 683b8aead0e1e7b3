// Saving and loading BotaoXP2's persisted property set: keys, defaults left out, order,
// the round trip through a form design file, and what loading asks of painting.
#include <QtTest>

#include "ButtonFixture.h"
#include "host/SystemColors.h"

using host::PropertyBag;
using host::Rgb;

namespace {
// Builds the font the action button is stored with. The 8.25 point size is fractional, so the
// later QFont comparisons also check that the fractional size survives a save and a load.
QFont VerdanaBold() {
  QFont f("Verdana");
  f.setPointSizeF(8.25);
  f.setBold(true);
  return f;
}

// The main window's action button as its form design stores it.
PropertyBag ActionButtonBag() {
  // Only seven keys are stored; every key left out is read as its default when loading. For
  // example, there is no "ImgSize" key, so the loaded picture edge is 16, and there is no "cFore"
  // key, so the fore colour is the button-text system colour.
  PropertyBag bag;
  bag.WriteProperty("Caption", QString("I&mportar"));
  bag.WriteProperty("CapAlign", 2);
  bag.WriteProperty("Font", PropertyBag::FontValue(VerdanaBold()));
  bag.WriteProperty("cGradient", 0);
  bag.WriteProperty("Mode", 0);
  bag.WriteProperty("Value", false);
  bag.WriteProperty("cBack", host::kColorButtonFace);
  return bag;
}
}  // namespace

// Each slot builds its own Form, so buttons, host records and painting recorders are never shared
// between slots.
class TestBotaoPersistence : public QObject {
  Q_OBJECT
 private slots:
  void newInstanceSaves();
  void actionButtonLoadsAndSavesBack();
  void keysInOrderWithLeftOutDefaults();
  void roundTrip_data();
  void roundTrip();
  void jsonRoundTrip();
  void keysMatchWithoutCase();
  void otherBackStyleLoadsAsStyleXP_data();
  void otherBackStyleLoadsAsStyleXP();
  void loadingAsksPaintingOnceAtTheEnd();
  void damagedValuesReadAsDefaults_data();
  void damagedValuesReadAsDefaults();
  void storedCursorPicture();
};

// A button from form.NewButton is saved straight away. Its saved key list shows which of its
// starting values count as different from what loading would assume.
void TestBotaoPersistence::newInstanceSaves() {
  Form form;
  BotaoXP2* b = form.NewButton();
  PropertyBag bag;
  b->WriteProperties(bag);
  // GradientColor 0 and the unset picture edge differ from their read defaults and are written.
  QCOMPARE(bag.Keys(), (QStringList{"Caption", "Font", "cGradient", "Mode", "Value", "ImgSize", "cBack"}));
  // The caption of a fresh button is its instance name, so the name is saved as the caption.
  QCOMPARE(bag.ReadProperty("Caption").toString(), QString("BotaoXP21"));
  QCOMPARE(bag.ReadProperty("cGradient").toInt(), 0);
  // The fresh button's back colour is the system colour code itself, not a translated RGB value,
  // and that code is what gets written.
  QCOMPARE(bag.ReadProperty("cBack").toInt(), host::kColorButtonFace);
  QCOMPARE(bag.ReadProperty("Value").toBool(), false);
}

// Loads the stored action button, checks what loading filled in for keys that were absent, then
// saves it again to see which keys drop out.
void TestBotaoPersistence::actionButtonLoadsAndSavesBack() {
  Form form;
  BotaoXP2* b = form.LoadButton(ActionButtonBag());
  QCOMPARE(b->Caption(), QString("I&mportar"));
  // The access key is the character after the single ampersand, in lower case: "I&mportar" gives
  // "m".
  QCOMPARE(b->AccessKey(), QString("m"));
  QCOMPARE(b->Font().family(), QString("Verdana"));
  QVERIFY(b->Font().bold());
  QCOMPARE(b->GradientColor(), 0);
  QCOMPARE(b->BackColor(), host::kColorButtonFace);  // stored as read, not translated
  // No "cBhover" key is stored, so the hover back colour takes the loaded back colour.
  QCOMPARE(b->HoverBackColor(), host::kColorButtonFace);
  QCOMPARE(b->ForeColor(), host::kColorButtonText);
  QCOMPARE(b->ShowFocusRect(), true);
  QCOMPARE(b->Enabled(), true);
  // With no "ImgSize" key the edge reads as 16. A fresh button instead holds 0, which is why
  // newInstanceSaves writes "ImgSize".
  QCOMPARE(b->PictureEdge(), int16_t(16));
  // A finished load leaves no drawing delay behind.
  QCOMPARE(b->DrawingDelayed(), false);

  PropertyBag saved;
  b->WriteProperties(saved);
  // "CapAlign" 2 was in the loaded bag but equals the default alignment, so saving leaves it out.
  // "ImgSize" stays out because the edge is the default 16.
  QCOMPARE(saved.Keys(), (QStringList{"Caption", "Font", "cGradient", "Mode", "Value", "cBack"}));
  QCOMPARE(saved.ReadProperty("Font").value<QFont>(), VerdanaBold());
}

// Moves every persisted property off its default, so the writer emits every key. The setters run
// in a different order from the one the writer uses.
void TestBotaoPersistence::keysInOrderWithLeftOutDefaults() {
  Form form;
  BotaoXP2* b = form.NewButton();
  // Shape 2 is set after alignment 0 and does not force a centred caption, unlike shape 3 (see
  // forcedCentredCaption), so "CapAlign" 0 is kept and written.
  b->setCaptionAlign(0);
  b->setButtonShape(2);
  b->setForeColor(Rgb(1, 1, 1));
  b->setHoverForeColor(Rgb(2, 2, 2));
  b->setHoverBackColor(Rgb(3, 3, 3));
  b->setShowFocusRect(false);
  b->setGradientColor(Rgb(4, 4, 4));
  b->setGradientMode(3);
  // The locks are set after the hover fore colour and before the hover back colour. The bag's
  // "LockHover" value is not checked.
  b->setHoverColorLocks(3);
  b->setCaptionStyle(1);
  // Mode 1 comes before Value true because a push button (mode 0) refuses Value true.
  b->setMode(1);
  b->setValue(true);
  b->setPictureAlign(2);
  b->setPicture(TestBitmap());
  // Size 2 with a picture set gives an edge of 16 + 8 * 2 = 32 pixels, which is what "ImgSize"
  // holds.
  b->setPictureSize(2);
  b->setEnabled(false);
  b->setBackColor(Rgb(5, 5, 5));
  // Choosing a mouse icon also sets the pointer code to 99, so "mPointer" is written as 99.
  b->setMouseIcon(TestIcon());
  PropertyBag bag;
  b->WriteProperties(bag);
  // Every key, in the writer's order; the hover back colour under its written spelling.
  QCOMPARE(bag.Keys(), (QStringList{"Caption", "CapAlign", "Shape", "Font", "cFore", "cFHover", "cBhover", "Focus",
                                    "LockHover", "cGradient", "Gradient", "CapStyle", "Mode", "Value", "ImgAlign",
                                    "Image", "ImgSize", "Enabled", "cBack", "mPointer", "mIcon"}));
  QCOMPARE(bag.ReadProperty("ImgSize").toInt(), 32);
  // The pointer code 99 comes from setting the icon, not from a setter call of its own.
  QCOMPARE(bag.ReadProperty("mPointer").toInt(), 99);
  QCOMPARE(bag.ReadProperty("Enabled").toBool(), false);
}

// Values that differ from their defaults survive a save and a reload.
void TestBotaoPersistence::roundTrip_data() {
  // Each row gives a meta-object property name, a value that differs from its default, and the key
  // that value must be saved under. CaptionAlign has two rows because 2 is its default.
  QTest::addColumn<QByteArray>("property");
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<QString>("key");
  QTest::newRow("CaptionAlign 0") << QByteArray("CaptionAlign") << QVariant(0) << "CapAlign";
  QTest::newRow("CaptionAlign 1") << QByteArray("CaptionAlign") << QVariant(1) << "CapAlign";
  QTest::newRow("CaptionStyle") << QByteArray("CaptionStyle") << QVariant(2) << "CapStyle";
  QTest::newRow("ButtonShape") << QByteArray("ButtonShape") << QVariant(5) << "Shape";
  QTest::newRow("ForeColor") << QByteArray("ForeColor") << QVariant(Rgb(9, 8, 7)) << "cFore";
  QTest::newRow("HoverForeColor") << QByteArray("HoverForeColor") << QVariant(Rgb(9, 8, 7)) << "cFHover";
  QTest::newRow("HoverBackColor") << QByteArray("HoverBackColor") << QVariant(Rgb(9, 8, 7)) << "cBhover";
  QTest::newRow("ShowFocusRect") << QByteArray("ShowFocusRect") << QVariant(false) << "Focus";
  QTest::newRow("HoverColorLocks") << QByteArray("HoverColorLocks") << QVariant(2) << "LockHover";
  QTest::newRow("GradientColor") << QByteArray("GradientColor") << QVariant(Rgb(1, 2, 3)) << "cGradient";
  QTest::newRow("GradientMode") << QByteArray("GradientMode") << QVariant(4) << "Gradient";
  QTest::newRow("Mode") << QByteArray("Mode") << QVariant(1) << "Mode";
  QTest::newRow("PictureAlign") << QByteArray("PictureAlign") << QVariant(3) << "ImgAlign";
  QTest::newRow("PictureSize") << QByteArray("PictureSize") << QVariant(4) << "ImgSize";
  QTest::newRow("Enabled") << QByteArray("Enabled") << QVariant(false) << "Enabled";
  QTest::newRow("BackColor") << QByteArray("BackColor") << QVariant(Rgb(200, 100, 50)) << "cBack";
  QTest::newRow("MousePointer") << QByteArray("MousePointer") << QVariant(3) << "mPointer";
  // "||" is a line break in a caption, according to the Caption description metadata. The text
  // must come back unchanged.
  QTest::newRow("Caption") << QByteArray("Caption") << QVariant(QString("&Gravar||agora")) << "Caption";
}

// Sets one property through the meta-object, then saves, reloads and saves again. Both saves must
// list the same keys in the same order.
void TestBotaoPersistence::roundTrip() {
  QFETCH(QByteArray, property);
  QFETCH(QVariant, value);
  QFETCH(QString, key);
  Form form;
  BotaoXP2* b = form.NewButton();
  // A fresh button's edge of 0 would be written as "ImgSize". With size 0 the first bag carries
  // that key only for the "PictureSize" row, so the key lists stay comparable.
  b->setPictureSize(0);  // a saved picture edge of 16 is left out
  // setProperty returns false only when the name is not a writable declared property. A refused
  // value still returns true, so this checks the name.
  QVERIFY(b->setProperty(property, value));
  PropertyBag bag;
  b->WriteProperties(bag);
  QVERIFY2(bag.Keys().contains(key), qPrintable(bag.Keys().join(',')));
  // In none of these rows does the writer emit "BackStyle", even though that key is read on
  // loading.
  QVERIFY(!bag.Keys().contains("BackStyle"));

  BotaoXP2* loaded = form.LoadButton(bag);
  // The QVariant read back from the reloaded button must equal the value that was set, type
  // included.
  QCOMPARE(loaded->property(property), value);
  PropertyBag again;
  loaded->WriteProperties(again);
  QCOMPARE(again.Keys(), bag.Keys());
}

// Saves to JSON text and parses it back. Pictures, the font and a system colour must all survive
// being encoded as JSON values.
void TestBotaoPersistence::jsonRoundTrip() {
  Form form;
  BotaoXP2* b = form.NewButton();
  b->setCaption("&Gravar");
  b->setPicture(TestBitmap());
  b->setMouseIcon(TestIcon());
  b->setFont(VerdanaBold());
  b->setBackColor(Rgb(10, 20, 30));
  // The hover back colour is set after the back colour to the system colour, so it keeps the
  // system colour code. The back colour is an RGB value.
  b->setHoverBackColor(host::kColorButtonFace);
  PropertyBag bag;
  b->WriteProperties(bag);
  const PropertyBag fromDisk = PropertyBag::FromJson(bag.ToJson());
  BotaoXP2* loaded = form.LoadButton(fromDisk);
  QCOMPARE(loaded->Caption(), QString("&Gravar"));
  QCOMPARE(loaded->BackColor(), Rgb(10, 20, 30));
  QCOMPARE(loaded->HoverBackColor(), host::kColorButtonFace);  // a system colour keeps its high bit
  QCOMPARE(loaded->Font(), VerdanaBold());
  QVERIFY(loaded->Picture());
  // The loaded picture's image must equal the original picture's image, not just be present.
  QCOMPARE(loaded->Picture()->Image(), b->Picture()->Image());
  QVERIFY(loaded->MouseIcon());
  // The stored pointer code 99 came from choosing the mouse icon before saving.
  QCOMPARE(loaded->MousePointer(), 99);
}

// Key lookup ignores case. "CBHOVER" must match the written spelling "cBhover".
void TestBotaoPersistence::keysMatchWithoutCase() {
  PropertyBag bag = ActionButtonBag();
  bag.WriteProperty("CBHOVER", Rgb(1, 2, 3));
  // The bag already holds "CapAlign" 2. The checked alignment of 1 can only come from this
  // lower-case entry.
  bag.WriteProperty("capalign", 1);
  Form form;
  BotaoXP2* b = form.LoadButton(bag);
  QCOMPARE(b->HoverBackColor(), Rgb(1, 2, 3));
  QCOMPARE(b->CaptionAlign(), 1);
}

// Runs the same stored bag once at design time and once at run time.
void TestBotaoPersistence::otherBackStyleLoadsAsStyleXP_data() {
  QTest::addColumn<bool>("design");
  QTest::newRow("design time") << true;
  QTest::newRow("run time") << false;
}

// A stored "BackStyle" of 1 is loaded as ButtonStyle 2 and reported as a "BackStyle" change. Only
// at design time are the stored colours also put back to their defaults.
void TestBotaoPersistence::otherBackStyleLoadsAsStyleXP() {
  QFETCH(bool, design);
  PropertyBag bag = ActionButtonBag();
  bag.WriteProperty("BackStyle", 1);
  bag.WriteProperty("cBack", Rgb(10, 20, 30));
  bag.WriteProperty("cFore", Rgb(40, 50, 60));
  bag.WriteProperty("Gradient", 3);
  Form form;
  // User mode true means run time, so design time is user mode false.
  form.host.SetUserMode(!design);
  BotaoXP2* b = form.LoadButton(bag);
  QCOMPARE(b->ButtonStyle(), 2);
  QVERIFY(form.host.changed.contains("BackStyle"));
  if (design) {  // the colours go back to the defaults
    QCOMPARE(b->BackColor(), host::kColorButtonFace);
    QCOMPARE(b->ForeColor(), host::kColorButtonText);
    QCOMPARE(b->GradientMode(), 0);
    // At design time the reset sets the gradient colour to button face, not to the 0 that a fresh
    // button holds.
    QCOMPARE(b->GradientColor(), host::kColorButtonFace);
  } else {
    QCOMPARE(b->BackColor(), Rgb(10, 20, 30));
    QCOMPARE(b->ForeColor(), Rgb(40, 50, 60));
    QCOMPARE(b->GradientMode(), 3);
  }
  QCOMPARE(b->DrawingDelayed(), false);
}

// Records every painting request made while the action button loads. Resources are updated first,
// layout and the region follow, the surface is created, layout runs again, and there is a single
// repaint at the very end.
void TestBotaoPersistence::loadingAsksPaintingOnceAtTheEnd() {
  Form form;
  RecordingPainting* painting = nullptr;
  form.LoadButton(ActionButtonBag(), nullptr, &painting);
  QCOMPARE(painting->calls,
           (QStringList{"UpdateResource:Picture", "UpdateResource:Font", "UpdateResource:BackColor", "LayoutContent",
                        "BuildRegion", "CreateSurface", "LayoutContent", "RepaintButton"}));
  // Loading marks keys as changed only where the setters it runs do so.
  QCOMPARE(form.host.changed, (QStringList{"mPointer", "Caption"}));
  // Only the caption setter registers an access key, once, with "m" from "I&mportar".
  QCOMPARE(form.host.accessKeys, QStringList{"m"});
}

// Values a person or another program may have put into a design file by hand.
void TestBotaoPersistence::damagedValuesReadAsDefaults_data() {
  // Each row overwrites one key of the action button bag with a bad value and names the property
  // and the value it must load as.
  QTest::addColumn<QString>("key");
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<QByteArray>("property");
  QTest::addColumn<QVariant>("loaded");
  QTest::newRow("shape out of range") << "Shape" << QVariant(99) << QByteArray("ButtonShape") << QVariant(0);
  QTest::newRow("mode out of range") << "Mode" << QVariant(-4) << QByteArray("Mode") << QVariant(0);
  QTest::newRow("mode as text") << "Mode" << QVariant("dois") << QByteArray("Mode") << QVariant(0);
  // Alignment 7 is out of range and loads as 2, the default alignment, not 0.
  QTest::newRow("alignment out of range") << "CapAlign" << QVariant(7) << QByteArray("CaptionAlign") << QVariant(2);
  QTest::newRow("gradient out of range") << "Gradient" << QVariant(9) << QByteArray("GradientMode") << QVariant(0);
  // Edges made by PictureSize are 16 + 8 * n, from 16 for size 0 up to 48 for size 4. An edge of
  // 20 matches no size, so it reads as size 0.
  QTest::newRow("picture edge 20") << "ImgSize" << QVariant(20) << QByteArray("PictureSize") << QVariant(0);
  QTest::newRow("picture align out of range") << "ImgAlign" << QVariant(6) << QByteArray("PictureAlign")
                                              << QVariant(0);
  QTest::newRow("caption style out of range") << "CapStyle" << QVariant(3) << QByteArray("CaptionStyle")
                                              << QVariant(0);
  QTest::newRow("locks out of range") << "LockHover" << QVariant(12) << QByteArray("HoverColorLocks") << QVariant(0);
  // A number stored as the caption loads as an empty string.
  QTest::newRow("caption as number") << "Caption" << QVariant(5) << QByteArray("Caption") << QVariant(QString());
  QTest::newRow("image not a picture") << "Image" << QVariant("x.bmp") << QByteArray("Picture")
                                       << QVariant::fromValue(host::PictureRef());
}

void TestBotaoPersistence::damagedValuesReadAsDefaults() {
  QFETCH(QString, key);
  QFETCH(QVariant, stored);
  QFETCH(QByteArray, property);
  QFETCH(QVariant, loaded);
  PropertyBag bag = ActionButtonBag();
  bag.WriteProperty(key, stored);
  Form form;
  BotaoXP2* b = form.LoadButton(bag);
  // For a bad image only the absence of a picture is checked, not a QVariant comparison with the
  // null PictureRef.
  if (property == "Picture")
    QVERIFY(!b->Picture());
  else
    QCOMPARE(b->property(property), loaded);
}

// Loads mouse icons stored in a bag, with and without a stored pointer code, and a bitmap stored
// where an icon belongs.
void TestBotaoPersistence::storedCursorPicture() {
  PropertyBag bag = ActionButtonBag();
  bag.WriteProperty("mIcon", PropertyBag::PictureValue(TestIcon()));
  bag.WriteProperty("mPointer", 11);
  Form form;
  BotaoXP2* b = form.LoadButton(bag);
  QVERIFY(b->MouseIcon());
  QCOMPARE(b->MousePointer(), 11);  // read after the icon, so the stored code wins

  // A pointer code set back to the default after the icon was chosen stays so.
  PropertyBag iconOnly = ActionButtonBag();
  iconOnly.WriteProperty("mIcon", PropertyBag::PictureValue(TestIcon()));
  BotaoXP2* plain = form.LoadButton(iconOnly);
  QVERIFY(plain->MouseIcon());
  // With no "mPointer" key the code reads as its default 0. This replaces the 99 that choosing the
  // icon gives.
  QCOMPARE(plain->MousePointer(), 0);

  // A bitmap is refused as a mouse cursor, so neither the icon nor the 99 pointer code is kept.
  PropertyBag bitmapCursor = ActionButtonBag();
  bitmapCursor.WriteProperty("mIcon", PropertyBag::PictureValue(TestBitmap()));
  BotaoXP2* refused = form.LoadButton(bitmapCursor);
  QVERIFY(!refused->MouseIcon());
  QCOMPARE(refused->MousePointer(), 0);
}

QTEST_MAIN(TestBotaoPersistence)
#include "tst_botao_persistence.moc"

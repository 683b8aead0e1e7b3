// Properties of BotaoXP2: value sets, side effects, notifications, painting requests,
// linked hover colours and design-time messages.
#include <QtTest>

#include "ButtonFixture.h"
#include "host/SystemColors.h"

using host::Rgb;

// Registers QList<QVariant> with the meta-type system for QFETCH and QVariant use.
Q_DECLARE_METATYPE(QList<QVariant>)

namespace {
// The message texts are compared verbatim, "\r\n" line breaks included.
const QString kNotApplicable = QStringLiteral("This property is not applicable for command button modes.");
const QString kCenterOnly = QStringLiteral(
    "When button images are aligned top/bottom center, \r\nbutton captions can only be center aligned");
const QString kFocusRectDesign = QStringLiteral(
    "The focus rectangle may appear on default buttons ONLY while in design mode, \r\n"
    "but will not appear when the form is running.");

// Applies "Name", value pairs through the meta-object, as a property browser would.
void Apply(QObject* o, const QVariantList& pairs) {
  // Reads name/value pairs from the list; an odd last element has no value and is ignored. A
  // failing QVERIFY returns from Apply only, so the calling slot keeps running with that slot
  // already marked as failed.
  for (int i = 0; i + 1 < pairs.size(); i += 2) QVERIFY(o->setProperty(pairs[i].toByteArray(), pairs[i + 1]));
}
}  // namespace

// Each slot makes its own Form, so host records, messages and painting recorders start fresh for
// every slot.
class TestBotaoProperties : public QObject {
  Q_OBJECT
 private slots:
  void newInstanceDefaults();
  void valueSets_data();
  void valueSets();
  void setterEffects_data();
  void setterEffects();
  void hoverColorLinks_data();
  void hoverColorLinks();
  void systemBackColorLocksHoverBack();
  void hoverForeFollowsUntilChosen();
  void designMessages_data();
  void designMessages();
  void resetDefaultColors();
  void forcedCentredCaption();
  void modeChangeClearsValue();
  void fontStyleBits_data();
  void fontStyleBits();
  void accessKeyRule_data();
  void accessKeyRule();
  void delayDrawing();
  void ambientChanges_data();
  void ambientChanges();
  void slantedShapeWidensButton();
  void buttonWithNothingLeftOfItsShapeIsHidden_data();
  void buttonWithNothingLeftOfItsShapeIsHidden();
  void mouseIconAndPointer();
  void propertyBrowserMetadata();
};

// Builds the button by hand instead of through form.NewButton, so the ambient back colour can be
// set before the button exists and the constructor's painting recorder can be kept.
void TestBotaoProperties::newInstanceDefaults() {
  Form form;
  form.host.SetAmbientBackColor(Rgb(10, 20, 30));
  auto fake = std::make_unique<RecordingPainting>();
  RecordingPainting* painting = fake.get();
  // Ownership of the recorder moves into the button. The raw pointer stays usable only as long as
  // the button on the stack lives.
  BotaoXP2 b(&form.host, &form.window, std::move(fake));
  b.InitNewInstance();

  QCOMPARE(b.Caption(), QString("BotaoXP21"));
  QCOMPARE(b.CaptionAlign(), 2);
  QCOMPARE(b.ShowFocusRect(), true);
  QCOMPARE(b.HoverForeColor(), host::kColorButtonText);
  QCOMPARE(b.HoverBackColor(), host::kColorButtonFace);
  QCOMPARE(b.ButtonStyle(), 2);
  QCOMPARE(b.BackColor(), host::kColorButtonFace);
  QCOMPARE(b.ForeColor(), host::kColorButtonText);
  QCOMPARE(b.GradientColor(), 0);
  QCOMPARE(b.GradientMode(), 0);
  QCOMPARE(b.HoverColorLocks(), 0);
  QCOMPARE(b.Mode(), 0);
  QCOMPARE(b.Value(), false);
  QCOMPARE(b.CaptionStyle(), 0);
  QCOMPARE(b.ButtonShape(), 0);
  QCOMPARE(b.PictureAlign(), 0);
  QVERIFY(!b.Picture());
  // The container colour is taken from the ambient back colour set before construction.
  QCOMPARE(b.ContainerColor(), Rgb(10, 20, 30));
  QCOMPARE(b.ContainerWindow(), &form.window);
  QCOMPARE(b.ResetDefaultColors(), false);
  QCOMPARE(b.Font(), form.host.AmbientFont());
  // The instance name is stored directly: no access key is registered.
  QVERIFY(form.host.accessKeys.isEmpty());
  // The six keys are reported in this order during initialisation. The hover back key is reported
  // as "cBHover", spelled differently from the saved key "cBhover".
  QCOMPARE(form.host.changed, (QStringList{"BackStyle", "Caption", "CapAlign", "Focus", "cFHover", "cBHover"}));
  // Initialisation only updates two resources and makes no repaint request.
  QCOMPARE(painting->calls, (QStringList{"UpdateResource:Font", "UpdateResource:BackColor"}));
  // Picture edge 0 counts as 16 and is replaced when read.
  QCOMPARE(b.PictureEdge(), int16_t(0));
  // Reading PictureSize is what swaps the stored 0 for 16. A read of PictureEdge alone still
  // returns 0.
  QCOMPARE(b.PictureSize(), 0);
  QCOMPARE(b.PictureEdge(), int16_t(16));
}

// Each enumerated property through the meta-object: accepted values are stored and
// notified, refused ones leave value, notifications and painting untouched.
void TestBotaoProperties::valueSets_data() {
  // For refused rows the key is left empty because nothing may be reported as changed.
  QTest::addColumn<QByteArray>("property");
  QTest::addColumn<int>("value");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QString>("key");

  // Of the four styles tried, only 2 is accepted.
  QTest::newRow("ButtonStyle 2") << QByteArray("ButtonStyle") << 2 << true << "BackStyle";
  QTest::newRow("ButtonStyle 0") << QByteArray("ButtonStyle") << 0 << false << "";
  QTest::newRow("ButtonStyle 1") << QByteArray("ButtonStyle") << 1 << false << "";
  QTest::newRow("ButtonStyle 3") << QByteArray("ButtonStyle") << 3 << false << "";
  QTest::newRow("Mode -1") << QByteArray("Mode") << -1 << false << "";
  QTest::newRow("Mode 1") << QByteArray("Mode") << 1 << true << "Mode";
  QTest::newRow("Mode 3") << QByteArray("Mode") << 3 << false << "";
  QTest::newRow("CaptionAlign -1") << QByteArray("CaptionAlign") << -1 << false << "";
  QTest::newRow("CaptionAlign 0") << QByteArray("CaptionAlign") << 0 << true << "CapAlign";
  QTest::newRow("CaptionAlign 1") << QByteArray("CaptionAlign") << 1 << true << "CapAlign";
  QTest::newRow("CaptionAlign 3") << QByteArray("CaptionAlign") << 3 << false << "";
  QTest::newRow("CaptionStyle -1") << QByteArray("CaptionStyle") << -1 << false << "";
  QTest::newRow("CaptionStyle 2") << QByteArray("CaptionStyle") << 2 << true << "CapStyle";
  QTest::newRow("CaptionStyle 3") << QByteArray("CaptionStyle") << 3 << false << "";
  QTest::newRow("ButtonShape -1") << QByteArray("ButtonShape") << -1 << false << "";
  QTest::newRow("ButtonShape 6") << QByteArray("ButtonShape") << 6 << true << "Shape";
  QTest::newRow("ButtonShape 7") << QByteArray("ButtonShape") << 7 << false << "";
  QTest::newRow("PictureAlign -1") << QByteArray("PictureAlign") << -1 << false << "";
  QTest::newRow("PictureAlign 3") << QByteArray("PictureAlign") << 3 << true << "ImgAlign";
  QTest::newRow("PictureAlign 6") << QByteArray("PictureAlign") << 6 << false << "";
  QTest::newRow("PictureSize -1") << QByteArray("PictureSize") << -1 << false << "";
  QTest::newRow("PictureSize 2") << QByteArray("PictureSize") << 2 << true << "ImgSize";
  QTest::newRow("PictureSize 4") << QByteArray("PictureSize") << 4 << true << "ImgSize";
  QTest::newRow("PictureSize 5") << QByteArray("PictureSize") << 5 << false << "";
  QTest::newRow("GradientMode -1") << QByteArray("GradientMode") << -1 << false << "";
  QTest::newRow("GradientMode 4") << QByteArray("GradientMode") << 4 << true << "Gradient";
  QTest::newRow("GradientMode 5") << QByteArray("GradientMode") << 5 << false << "";
  // No range check: any lock value is stored.
  QTest::newRow("HoverColorLocks 7") << QByteArray("HoverColorLocks") << 7 << true << "LockHover";
}

// Sets one enumerated value through the meta-object and checks that it is stored and reported, or
// that nothing at all happens.
void TestBotaoProperties::valueSets() {
  QFETCH(QByteArray, property);
  QFETCH(int, value);
  QFETCH(bool, accepted);
  QFETCH(QString, key);
  Form form;
  RecordingPainting* painting = nullptr;
  BotaoXP2* b = form.NewButton(nullptr, &painting);
  // The value before the change is read through the same meta-object path, so a refused value can
  // be compared with it.
  const int before = b->property(property).toInt();
  // Clears the host's change records and the painting calls, so only the set below is seen.
  form.Clear(painting);

  // setProperty returns true for refused values too; a refusal shows only as an unchanged value.
  QVERIFY(b->setProperty(property, value));
  if (accepted) {
    QCOMPARE(b->property(property).toInt(), value);
    QVERIFY2(form.host.changed.contains(key), qPrintable(form.host.changed.join(',')));
  } else {
    QCOMPARE(b->property(property).toInt(), before);
    QVERIFY(form.host.changed.isEmpty());
    QVERIFY(painting->calls.isEmpty());
  }
  // The edge is 16 + 8 * size: size 2 gives 32 and size 4 gives 48.
  if (property == "PictureSize" && accepted) QCOMPARE(int(b->PictureEdge()), 16 + 8 * value);
}

// Which painting requests and notifications each setter makes, in order.
void TestBotaoProperties::setterEffects_data() {
  // "before" holds name/value pairs applied before the records are cleared, to set up a state.
  // "calls" and "keys" are the exact painting requests and change notifications the one set must
  // produce.
  QTest::addColumn<QVariantList>("before");
  QTest::addColumn<QByteArray>("property");
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<QStringList>("calls");
  QTest::addColumn<QStringList>("keys");

  const QString L = "LayoutContent", R = "RepaintButton", B = "BuildRegion";
  const QString UB = "UpdateResource:BackColor", UF = "UpdateResource:Font", UP = "UpdateResource:Picture";

  // ButtonStyle 2 is already the current style, yet setting it still rebuilds the region, lays
  // out, updates the back colour and repaints.
  QTest::newRow("ButtonStyle") << QVariantList{} << QByteArray("ButtonStyle") << QVariant(2)
                               << QStringList{B, L, UB, R} << QStringList{"BackStyle"};
  QTest::newRow("Mode") << QVariantList{} << QByteArray("Mode") << QVariant(1) << QStringList{R}
                        << QStringList{"Mode"};
  // Value false on a push button repaints and reports "Value". Value true on it is refused
  // silently at run time.
  QTest::newRow("Value False, push button") << QVariantList{} << QByteArray("Value") << QVariant(false)
                                            << QStringList{R} << QStringList{"Value"};
  QTest::newRow("Value True, push button") << QVariantList{} << QByteArray("Value") << QVariant(true)
                                           << QStringList{} << QStringList{};
  QTest::newRow("Caption") << QVariantList{} << QByteArray("Caption") << QVariant("&Gravar") << QStringList{L, R}
                           << QStringList{"Caption"};
  QTest::newRow("CaptionAlign") << QVariantList{} << QByteArray("CaptionAlign") << QVariant(0) << QStringList{L, R}
                                << QStringList{"CapAlign"};
  QTest::newRow("CaptionStyle, caption") << QVariantList{} << QByteArray("CaptionStyle") << QVariant(1)
                                         << QStringList{L, R} << QStringList{"CapStyle"};
  // With an empty caption, a caption style change reports "CapStyle" but asks for no painting.
  QTest::newRow("CaptionStyle, no caption") << QVariantList{"Caption", ""} << QByteArray("CaptionStyle")
                                            << QVariant(1) << QStringList{} << QStringList{"CapStyle"};
  QTest::newRow("ButtonShape") << QVariantList{} << QByteArray("ButtonShape") << QVariant(1)
                               << QStringList{B, L, R} << QStringList{"Shape"};
  // Shape 3 forces a left caption to the centre through the alignment setter, so "CapAlign" is
  // reported before "Shape".
  QTest::newRow("ButtonShape 3, left caption")
      << QVariantList{"CaptionAlign", 0} << QByteArray("ButtonShape") << QVariant(3) << QStringList{B, L, R}
      << QStringList{"CapAlign", "Shape"};
  QTest::newRow("Picture") << QVariantList{} << QByteArray("Picture") << QVariant::fromValue(TestBitmap())
                           << QStringList{UP, L, R} << QStringList{"Image"};
  // Picture alignment 4 goes through the caption alignment setter even with no picture set. This
  // gives the doubled layout and repaint and the "CapAlign" report ahead of "ImgAlign".
  QTest::newRow("PictureAlign 4") << QVariantList{} << QByteArray("PictureAlign") << QVariant(4)
                                  << QStringList{L, R, L, R} << QStringList{"CapAlign", "ImgAlign"};
  QTest::newRow("Enabled False") << QVariantList{} << QByteArray("Enabled") << QVariant(false) << QStringList{R}
                                 << QStringList{"Enabled"};
  // Setting the current value again makes no request and no report.
  QTest::newRow("Enabled unchanged") << QVariantList{} << QByteArray("Enabled") << QVariant(true)
                                     << QStringList{} << QStringList{};
  QTest::newRow("ShowFocusRect") << QVariantList{} << QByteArray("ShowFocusRect") << QVariant(false)
                                 << QStringList{R} << QStringList{"Focus"};
  QTest::newRow("PictureSize") << QVariantList{} << QByteArray("PictureSize") << QVariant(1) << QStringList{L, R}
                               << QStringList{"ImgSize"};
  // The pointer code is reported but needs no painting.
  QTest::newRow("MousePointer") << QVariantList{} << QByteArray("MousePointer") << QVariant(11) << QStringList{}
                                << QStringList{"mPointer"};
  QTest::newRow("Font") << QVariantList{} << QByteArray("Font") << QVariant::fromValue(QFont("Verdana", 9))
                        << QStringList{UF, L, R} << QStringList{"Font"};
  // A style-only font change is reported under the key "Font".
  QTest::newRow("FontStyle") << QVariantList{} << QByteArray("FontStyle") << QVariant(2) << QStringList{UF, L, R}
                             << QStringList{"Font"};
  // The hover fore colour follows the fore colour, so "cFHover" is reported before "cFore".
  QTest::newRow("ForeColor") << QVariantList{} << QByteArray("ForeColor") << QVariant(Rgb(255, 0, 0))
                             << QStringList{R} << QStringList{"cFHover", "cFore"};
  QTest::newRow("ForeColor unchanged") << QVariantList{} << QByteArray("ForeColor")
                                       << QVariant(host::kColorButtonText) << QStringList{} << QStringList{};
  // The back colour update runs twice, once for the hover back colour that follows and once for
  // the back colour itself.
  QTest::newRow("BackColor") << QVariantList{} << QByteArray("BackColor") << QVariant(Rgb(1, 2, 3))
                             << QStringList{UB, UB, R} << QStringList{"cBHover", "cBack"};
  // Without a gradient, the gradient colour only updates the back resource and does not repaint.
  QTest::newRow("GradientColor, no gradient") << QVariantList{} << QByteArray("GradientColor")
                                              << QVariant(Rgb(1, 2, 3)) << QStringList{UB}
                                              << QStringList{"cGradient"};
  QTest::newRow("GradientColor, gradient") << QVariantList{"GradientMode", 1} << QByteArray("GradientColor")
                                           << QVariant(Rgb(1, 2, 3)) << QStringList{UB, R}
                                           << QStringList{"cGradient"};
  QTest::newRow("GradientMode, following") << QVariantList{} << QByteArray("GradientMode") << QVariant(3)
                                           << QStringList{UB, R} << QStringList{"Gradient"};
  // With both hover colours locked, the gradient mode change skips the back resource update.
  QTest::newRow("GradientMode, locked") << QVariantList{"HoverColorLocks", 3} << QByteArray("GradientMode")
                                        << QVariant(3) << QStringList{R} << QStringList{"Gradient"};
  // Locks of 0 make both hover colours follow again, so both are reported before "LockHover".
  QTest::newRow("HoverColorLocks 0") << QVariantList{} << QByteArray("HoverColorLocks") << QVariant(0)
                                     << QStringList{UB} << QStringList{"cBHover", "cFHover", "LockHover"};
  QTest::newRow("HoverColorLocks 3") << QVariantList{} << QByteArray("HoverColorLocks") << QVariant(3)
                                     << QStringList{UB} << QStringList{"LockHover"};
  // A hover colour change is reported but not painted.
  QTest::newRow("HoverForeColor") << QVariantList{} << QByteArray("HoverForeColor") << QVariant(Rgb(0, 0, 255))
                                  << QStringList{} << QStringList{"cFHover"};
  QTest::newRow("HoverForeColor unchanged") << QVariantList{} << QByteArray("HoverForeColor")
                                            << QVariant(host::kColorButtonText) << QStringList{} << QStringList{};
  QTest::newRow("HoverBackColor") << QVariantList{} << QByteArray("HoverBackColor") << QVariant(Rgb(0, 0, 255))
                                  << QStringList{UB} << QStringList{"cBHover"};
  // Forms made by Form default to run time, where ResetDefaultColors does nothing.
  QTest::newRow("ResetDefaultColors at run time") << QVariantList{} << QByteArray("ResetDefaultColors")
                                                  << QVariant(true) << QStringList{} << QStringList{};
}

// Applies the "before" pairs, clears the records, then sets one property and compares the requests
// and reports in order.
void TestBotaoProperties::setterEffects() {
  QFETCH(QVariantList, before);
  QFETCH(QByteArray, property);
  QFETCH(QVariant, value);
  QFETCH(QStringList, calls);
  QFETCH(QStringList, keys);
  Form form;
  RecordingPainting* painting = nullptr;
  BotaoXP2* b = form.NewButton(nullptr, &painting);
  Apply(b, before);
  form.Clear(painting);

  QVERIFY(b->setProperty(property, value));
  QCOMPARE(painting->calls, calls);
  QCOMPARE(form.host.changed, keys);
  QVERIFY(form.host.messages.isEmpty());  // run mode never shows a message
}

// Hover colours follow the normal colours until chosen; the locks say which follow.
void TestBotaoProperties::hoverColorLinks_data() {
  // Locks bit 1 fixes the hover back colour and bit 2 fixes the hover fore colour, as the rows
  // show. locksAfter shows that choosing a hover colour directly sets its bit.
  QTest::addColumn<int>("locks");
  QTest::addColumn<int>("gradientMode");
  QTest::addColumn<QByteArray>("property");
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("hoverBack");
  QTest::addColumn<int>("hoverFore");
  QTest::addColumn<int>("locksAfter");

  const int face = host::kColorButtonFace, text = host::kColorButtonText;
  const int red = Rgb(255, 0, 0), green = Rgb(0, 128, 0);
  // A new instance has GradientColor 0; with a gradient the hover back colour follows it.
  QTest::newRow("ForeColor, none locked") << 0 << 0 << QByteArray("ForeColor") << red << face << red << 0;
  QTest::newRow("ForeColor, back locked") << 1 << 0 << QByteArray("ForeColor") << red << face << red << 1;
  QTest::newRow("ForeColor, fore locked") << 2 << 0 << QByteArray("ForeColor") << red << face << text << 2;
  QTest::newRow("ForeColor, both locked") << 3 << 0 << QByteArray("ForeColor") << red << face << text << 3;
  QTest::newRow("BackColor, none locked") << 0 << 0 << QByteArray("BackColor") << green << green << text << 0;
  QTest::newRow("BackColor, back locked") << 1 << 0 << QByteArray("BackColor") << green << face << text << 1;
  QTest::newRow("BackColor, fore locked") << 2 << 0 << QByteArray("BackColor") << green << green << text << 2;
  // With a gradient the hover back colour follows the gradient colour, which is 0 on a new button,
  // not the new back colour.
  QTest::newRow("BackColor, gradient") << 0 << 1 << QByteArray("BackColor") << green << 0 << text << 0;
  QTest::newRow("GradientColor, gradient") << 0 << 1 << QByteArray("GradientColor") << green << green << text << 0;
  QTest::newRow("GradientColor, no gradient") << 0 << 0 << QByteArray("GradientColor") << green << face << text
                                              << 0;
  QTest::newRow("GradientColor, back locked") << 1 << 1 << QByteArray("GradientColor") << green << 0 << text << 1;
  QTest::newRow("GradientMode back to 0") << 0 << 1 << QByteArray("GradientMode") << 0 << face << text << 0;
  QTest::newRow("HoverForeColor chosen") << 0 << 0 << QByteArray("HoverForeColor") << red << face << red << 2;
  QTest::newRow("HoverForeColor, back locked") << 1 << 0 << QByteArray("HoverForeColor") << red << face << red
                                               << 3;
  // Choosing a hover fore colour equal to the fore colour sets no lock bit.
  QTest::newRow("HoverForeColor equal to ForeColor") << 1 << 0 << QByteArray("HoverForeColor") << text << face
                                                     << text << 1;
  QTest::newRow("HoverBackColor chosen") << 0 << 0 << QByteArray("HoverBackColor") << red << red << text << 1;
  QTest::newRow("HoverBackColor, fore locked") << 2 << 0 << QByteArray("HoverBackColor") << red << red << text
                                               << 3;
}

// Sets the gradient mode and the locks, then one colour property, and checks both hover colours
// and the resulting locks.
void TestBotaoProperties::hoverColorLinks() {
  QFETCH(int, locks);
  QFETCH(int, gradientMode);
  QFETCH(QByteArray, property);
  QFETCH(int, value);
  QFETCH(int, hoverBack);
  QFETCH(int, hoverFore);
  QFETCH(int, locksAfter);
  Form form;
  BotaoXP2* b = form.NewButton();
  b->setGradientMode(gradientMode);
  b->setHoverColorLocks(0);  // both hover colours follow the current colours
  b->setHoverColorLocks(locks);
  QVERIFY(b->setProperty(property, value));
  QCOMPARE(b->HoverBackColor(), hoverBack);
  QCOMPARE(b->HoverForeColor(), hoverFore);
  QCOMPARE(b->HoverColorLocks(), locksAfter);
}

void TestBotaoProperties::systemBackColorLocksHoverBack() {
  Form form;
  BotaoXP2* b = form.NewButton();
  b->setBackColor(Rgb(100, 150, 200));
  QCOMPARE(b->BackColor(), Rgb(100, 150, 200));
  QCOMPARE(b->HoverBackColor(), Rgb(100, 150, 200));
  QCOMPARE(b->HoverColorLocks(), 0);
  // A system colour is stored translated; the hover colour keeps the system colour, which
  // then differs from the stored back colour and so counts as chosen.
  b->setBackColor(host::kColorButtonFace);
  // The host translates the button-face system colour to this RGB value when the back colour is
  // stored.
  QCOMPARE(b->BackColor(), Rgb(212, 208, 200));
  QCOMPARE(b->HoverBackColor(), host::kColorButtonFace);
  QCOMPARE(b->HoverColorLocks(), 1);
}

void TestBotaoProperties::hoverForeFollowsUntilChosen() {
  Form form;
  BotaoXP2* b = form.NewButton();
  b->setForeColor(Rgb(255, 0, 0));
  QCOMPARE(b->HoverForeColor(), Rgb(255, 0, 0));
  QCOMPARE(b->HoverColorLocks(), 0);
  b->setHoverForeColor(Rgb(0, 0, 255));
  // Choosing a hover fore colour sets lock bit 2, so the later fore colour change leaves it alone.
  QCOMPARE(b->HoverColorLocks(), 2);
  b->setForeColor(Rgb(0, 255, 0));
  QCOMPARE(b->HoverForeColor(), Rgb(0, 0, 255));
}

// Refused combinations explain themselves only at design time.
void TestBotaoProperties::designMessages_data() {
  // Each scenario has a design-time row and a run-time row. The text is empty at run time, and
  // only the icon scenario has a title.
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<bool>("design");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("title");
  for (const bool design : {true, false}) {
    const char* mode = design ? "design" : "run";
    QTest::addRow("Value True on push button, %s", mode)
        << "value" << design << (design ? kNotApplicable : QString()) << QString();
    QTest::addRow("left caption with top picture, %s", mode)
        << "align" << design << (design ? kCenterOnly : QString()) << QString();
    QTest::addRow("ShowFocusRect on default look, %s", mode)
        << "focus" << design << (design ? kFocusRectDesign : QString()) << QString();
    QTest::addRow("bitmap as mouse icon, %s", mode)
        << "icon" << design << (design ? QString("Invalid property value") : QString())
        << (design ? QString("Select .ico Or .cur Files Only") : QString());
  }
}

// Runs the scenario in the chosen mode and checks that at most one Information message appears,
// and only at design time.
void TestBotaoProperties::designMessages() {
  QFETCH(QString, scenario);
  QFETCH(bool, design);
  QFETCH(QString, text);
  QFETCH(QString, title);
  Form form;
  // User mode true means run time.
  form.host.SetUserMode(!design);
  BotaoXP2* b = form.NewButton();
  if (scenario == "value") {
    // Clears the records left by creating the button, so only the scenario's own reports are seen.
    form.host.ClearRecords();
    b->setValue(true);
    QCOMPARE(b->Value(), false);
    QVERIFY(form.host.changed.isEmpty());
  } else if (scenario == "align") {
    b->setPicture(TestBitmap());
    // Top alignment 4 with a picture forces the caption to the centre, so the left alignment below
    // is refused.
    b->setPictureAlign(4);
    form.host.ClearRecords();
    b->setCaptionAlign(0);
    QCOMPARE(b->CaptionAlign(), 2);
    QVERIFY(form.host.changed.isEmpty());
  } else if (scenario == "focus") {
    // DefaultLook comes from the DisplayAsDefault ambient once the button is told it changed.
    form.host.SetDisplayAsDefault(true);
    b->AmbientChanged("DisplayAsDefault");
    QVERIFY(b->StateFlags() & BotaoXP2::DefaultLook);
    form.host.ClearRecords();
    b->setShowFocusRect(false);
    QCOMPARE(b->ShowFocusRect(), false);
    // At run time the default look goes; at design time it stays and is explained.
    QCOMPARE(bool(b->StateFlags() & BotaoXP2::DefaultLook), design);
    // "Focus" is reported in both modes; only the message and the kept default look differ.
    QCOMPARE(form.host.changed, QStringList{"Focus"});
  } else if (scenario == "icon") {
    const host::PictureRef icon = TestIcon();
    b->setMouseIcon(icon);
    form.host.ClearRecords();
    b->setMouseIcon(TestBitmap());
    // The bitmap is refused, so the earlier icon and its pointer code 99 stay.
    QCOMPARE(b->MouseIcon(), icon);
    QCOMPARE(b->MousePointer(), 99);
    QVERIFY(form.host.changed.isEmpty());
  }
  if (text.isEmpty()) {
    QVERIFY(form.host.messages.isEmpty());
  } else {
    QCOMPARE(form.host.messages.size(), 1);
    QCOMPARE(form.host.messages[0].text, text);
    QCOMPARE(form.host.messages[0].icon, host::MessageIcon::Information);
    QCOMPARE(form.host.messages[0].title, title);
  }
}

// Runs at design time, because at run time ResetDefaultColors does nothing (see setterEffects).
// Every colour, the gradient mode and the locks are moved off their defaults first.
void TestBotaoProperties::resetDefaultColors() {
  Form form;
  form.host.SetUserMode(false);
  RecordingPainting* painting = nullptr;
  BotaoXP2* b = form.NewButton(nullptr, &painting);
  b->setBackColor(Rgb(1, 2, 3));
  b->setForeColor(Rgb(4, 5, 6));
  b->setGradientMode(2);
  b->setGradientColor(Rgb(7, 8, 9));
  b->setHoverBackColor(Rgb(10, 11, 12));
  form.Clear(painting);

  b->setResetDefaultColors(true);
  QCOMPARE(b->BackColor(), host::kColorButtonFace);
  QCOMPARE(b->ForeColor(), host::kColorButtonText);
  QCOMPARE(b->GradientColor(), host::kColorButtonFace);
  QCOMPARE(b->GradientMode(), 0);
  QCOMPARE(b->HoverColorLocks(), 0);
  QCOMPARE(b->HoverBackColor(), host::kColorButtonFace);
  QCOMPARE(b->HoverForeColor(), host::kColorButtonText);
  // The reset property always reads back false after it has acted.
  QCOMPARE(b->ResetDefaultColors(), false);
  QCOMPARE(b->DrawingDelayed(), false);
  // The gradient colour and the back colour are the last two reports, in that order.
  QCOMPARE(form.host.changed.mid(form.host.changed.size() - 2), (QStringList{"cGradient", "cBack"}));
  QCOMPARE(painting->calls.last(), QString("RepaintButton"));
}

// Shape 3 and a top picture each force a centred caption. Once the picture is gone, or its
// alignment is 3, other caption alignments are accepted again.
void TestBotaoProperties::forcedCentredCaption() {
  Form form;
  BotaoXP2* b = form.NewButton();
  b->setCaptionAlign(0);
  b->setButtonShape(3);
  QCOMPARE(b->CaptionAlign(), 2);

  b->setButtonShape(0);
  b->setCaptionAlign(1);
  b->setPicture(TestBitmap());
  b->setPictureAlign(4);
  QCOMPARE(b->CaptionAlign(), 2);
  b->setCaptionAlign(0);  // refused while a top picture is shown
  QCOMPARE(b->CaptionAlign(), 2);
  b->setPictureAlign(5);
  b->setPicture(nullptr);
  b->setCaptionAlign(0);  // no usable picture: accepted
  QCOMPARE(b->CaptionAlign(), 0);
  b->setPicture(TestBitmap());
  b->setPictureAlign(3);
  b->setCaptionAlign(1);
  QCOMPARE(b->CaptionAlign(), 1);
}

// Going back to push mode clears a selected value, and "Value" is reported before "Mode".
void TestBotaoProperties::modeChangeClearsValue() {
  Form form;
  BotaoXP2* b = form.NewButton();
  b->setMode(1);
  b->setValue(true);
  QCOMPARE(b->Value(), true);
  form.host.ClearRecords();
  b->setMode(0);
  QCOMPARE(b->Value(), false);
  QCOMPARE(b->Mode(), 0);
  QCOMPARE(form.host.changed, (QStringList{"Value", "Mode"}));
}

// Style bits: 2 is bold, 4 is italic and 8 is underline. Bit 1 is ignored, so 15 reads back as 14.
void TestBotaoProperties::fontStyleBits_data() {
  QTest::addColumn<int>("style");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<bool>("italic");
  QTest::addColumn<bool>("underline");
  QTest::addColumn<int>("readBack");
  QTest::newRow("regular") << 0 << false << false << false << 0;
  QTest::newRow("unused bit 1") << 1 << false << false << false << 0;
  QTest::newRow("bold") << 2 << true << false << false << 2;
  QTest::newRow("bold italic") << 6 << true << true << false << 6;
  QTest::newRow("underline") << 8 << false << false << true << 8;
  QTest::newRow("all, with bit 1") << 15 << true << true << true << 14;
}

void TestBotaoProperties::fontStyleBits() {
  QFETCH(int, style);
  QFETCH(bool, bold);
  QFETCH(bool, italic);
  QFETCH(bool, underline);
  QFETCH(int, readBack);
  Form form;
  BotaoXP2* b = form.NewButton();
  // The starting font has every attribute on, so each style bit that is 0 must turn its attribute
  // off, while strike-out must stay on.
  QFont start("Verdana", 10);
  start.setBold(true);
  start.setItalic(true);
  start.setUnderline(true);
  start.setStrikeOut(true);
  b->setFont(start);
  b->setFontStyle(style);
  QCOMPARE(b->Font().bold(), bold);
  QCOMPARE(b->Font().italic(), italic);
  QCOMPARE(b->Font().underline(), underline);
  QCOMPARE(b->Font().strikeOut(), true);  // not one of the style bits
  QCOMPARE(b->Font().family(), QString("Verdana"));
  QCOMPARE(b->FontStyle(), readBack);
}

// "registered" lists the access keys sent to the host. With no marker nothing is sent and the
// previous key "x" from "&X" stays.
void TestBotaoProperties::accessKeyRule_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QStringList>("registered");
  QTest::addColumn<QString>("accessKey");
  QTest::newRow("&Gravar") << "&Gravar" << QStringList{"g"} << "g";
  QTest::newRow("I&mportar") << "I&mportar" << QStringList{"m"} << "m";
  QTest::newRow("last marker wins") << "&A&b" << QStringList{"b"} << "b";
  // A marker at the end registers and keeps an empty key.
  QTest::newRow("marker at the end") << "Gravar&" << QStringList{""} << "";
  QTest::newRow("no marker keeps the key") << "Gravar" << QStringList{} << "x";
  // A doubled ampersand is a literal one, painted as "&" and not underlining anything.
  QTest::newRow("literal ampersand") << "P&&D" << QStringList{} << "x";
  QTest::newRow("literal then marker") << "P&&D &Sair" << QStringList{"s"} << "s";
}

void TestBotaoProperties::accessKeyRule() {
  QFETCH(QString, caption);
  QFETCH(QStringList, registered);
  QFETCH(QString, accessKey);
  Form form;
  BotaoXP2* b = form.NewButton();
  // Gives every row the same previous access key, "x", before the records are cleared.
  b->setCaption("&X");
  form.host.ClearRecords();
  b->setCaption(caption);
  QCOMPARE(form.host.accessKeys, registered);
  QCOMPARE(b->AccessKey(), accessKey);
  QCOMPARE(b->Caption(), caption);
}

// While drawing is delayed no repaint happens, not even from Refresh. A fore colour change ends
// the delay, and turning the delay off repaints exactly once.
void TestBotaoProperties::delayDrawing() {
  Form form;
  RecordingPainting* painting = nullptr;
  BotaoXP2* b = form.NewButton(nullptr, &painting);
  b->DelayDrawing(true);
  form.Clear(painting);
  b->setCaption("Outro");
  b->setBackColor(Rgb(1, 2, 3));
  b->setMode(1);
  b->Refresh();
  QVERIFY(!painting->calls.contains("RepaintButton"));
  QVERIFY(b->DrawingDelayed());
  // A fore colour change ends the delay and paints.
  b->setForeColor(Rgb(9, 9, 9));
  QVERIFY(!b->DrawingDelayed());
  QCOMPARE(painting->calls.count("RepaintButton"), 1);

  b->DelayDrawing(true);
  painting->calls.clear();
  b->DelayDrawing(false);
  QCOMPARE(painting->calls, QStringList{"RepaintButton"});
}

// Ambient names match without case. The default look needs the focus rectangle, an ambient back
// colour change repaints only the oval shape 4, and other names are ignored.
void TestBotaoProperties::ambientChanges_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("displayAsDefault");
  QTest::addColumn<bool>("showFocusRect");
  QTest::addColumn<int>("shape");
  QTest::addColumn<bool>("defaultLook");
  QTest::addColumn<bool>("repaints");
  QTest::addColumn<int>("containerColor");
  const int oldColor = Rgb(212, 208, 200), newColor = Rgb(0, 0, 128);
  QTest::newRow("default, focus rect") << "DisplayAsDefault" << true << true << 0 << true << true << oldColor;
  QTest::newRow("default, no focus rect") << "DisplayAsDefault" << true << false << 0 << false << true << oldColor;
  QTest::newRow("not default") << "displayasdefault" << false << true << 0 << false << true << oldColor;
  QTest::newRow("back colour, rectangle") << "BackColor" << false << true << 0 << false << false << newColor;
  QTest::newRow("back colour, slanted") << "BACKCOLOR" << false << true << 3 << false << false << newColor;
  QTest::newRow("back colour, oval") << "BackColor" << false << true << 4 << false << true << newColor;
  QTest::newRow("other name") << "Font" << true << true << 4 << false << false << oldColor;
}

// Changes the host's ambients first and then tells the button one name, so only that name's
// handling is seen.
void TestBotaoProperties::ambientChanges() {
  QFETCH(QString, name);
  QFETCH(bool, displayAsDefault);
  QFETCH(bool, showFocusRect);
  QFETCH(int, shape);
  QFETCH(bool, defaultLook);
  QFETCH(bool, repaints);
  QFETCH(int, containerColor);
  Form form;
  RecordingPainting* painting = nullptr;
  BotaoXP2* b = form.NewButton(nullptr, &painting);
  b->setShowFocusRect(showFocusRect);
  b->setButtonShape(shape);
  form.host.SetDisplayAsDefault(displayAsDefault);
  form.host.SetAmbientBackColor(Rgb(0, 0, 128));
  form.Clear(painting);
  b->AmbientChanged(name);
  QCOMPARE(bool(b->StateFlags() & BotaoXP2::DefaultLook), defaultLook);
  QCOMPARE(painting->calls.contains("RepaintButton"), repaints);
  QCOMPARE(b->ContainerColor(), containerColor);
  // Ambient changes never report a property as changed.
  QVERIFY(form.host.changed.isEmpty());
}

// The recorder's minimumSlantWidth of 130 makes the slanted shape 1 widen the button to 130
// pixels. The oval shape 4 must then set the widget mask to the region the painting engine built.
void TestBotaoProperties::slantedShapeWidensButton() {
  Form form;
  RecordingPainting* painting = nullptr;
  BotaoXP2* b = form.NewButton(nullptr, &painting);
  form.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form.window));
  painting->minimumSlantWidth = 130;
  form.Clear(painting);
  b->setButtonShape(1);
  QCOMPARE(b->width(), 130);
  // The widening resize is swallowed by the delay; the surface is remade for the new width.
  QCOMPARE(painting->calls, (QStringList{"BuildRegion", "CreateSurface", "LayoutContent", "RepaintButton"}));
  QCOMPARE(painting->surface.width(), 130);
  QCOMPARE(painting->lastLook.width, 130);
  b->setButtonShape(4);
  QCOMPARE(b->mask(), painting->region);
  QVERIFY(!b->mask().contains(QPoint(0, 0)));  // outside the ellipse
}

void TestBotaoProperties::buttonWithNothingLeftOfItsShapeIsHidden_data() {
  QTest::addColumn<int>("side");
  QTest::addColumn<bool>("shown");
  // A rectangle of 1 x 1 or 2 x 2 loses every pixel to its cut corners; 3 x 3 keeps its centre.
  QTest::newRow("1 x 1") << 1 << false;
  QTest::newRow("2 x 2") << 2 << false;
  QTest::newRow("3 x 3") << 3 << true;
}

// Uses the real painting engine on a white container, so any pixel that is not white inside the
// button's rectangle was painted by the button.
void TestBotaoProperties::buttonWithNothingLeftOfItsShapeIsHidden() {
  QFETCH(int, side);
  QFETCH(bool, shown);
  Form form;
  QPalette pal = form.window.palette();
  pal.setColor(QPalette::Window, Qt::white);
  form.window.setPalette(pal);
  form.window.setAutoFillBackground(true);
  // No painting engine is passed here, unlike the form.NewButton calls.
  auto* b = new BotaoXP2(&form.host, &form.window);  // the real painting engine
  b->InitNewInstance();
  b->setGeometry(20, 20, side, side);
  form.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form.window));

  // The centre is (side / 2, side / 2): (0, 0) for side 1 and (1, 1) for side 3.
  const QPoint centre(side / 2, side / 2);
  QCOMPARE(b->mask().contains(centre), shown);
  // Hit tests and painting agree with the shape: an empty shape neither takes the mouse
  // nor shows any pixel over the container.
  QCOMPARE(form.window.childAt(b->mapTo(&form.window, centre)) == b, shown);
  QCOMPARE(QApplication::widgetAt(b->mapToGlobal(centre)) == b, shown);
  // Grabs the whole window, so pixels are read in container coordinates starting at the button's
  // offset of 20.
  const QImage grabbed = form.window.grab().toImage();
  bool anyButtonPixel = false;
  for (int y = 20; y < 20 + side; ++y)
    for (int x = 20; x < 20 + side; ++x)
      if (grabbed.pixel(x, y) != qRgb(255, 255, 255)) anyButtonPixel = true;
  QCOMPARE(anyButtonPixel, shown);
}

// Choosing an icon sets pointer 99 and reports "mPointer" before "mIcon". Clearing the icon keeps
// 99 and reports nothing. Pointer codes keep only their low 16 bits: 0x10002 becomes 2.
void TestBotaoProperties::mouseIconAndPointer() {
  Form form;
  BotaoXP2* b = form.NewButton();
  form.host.ClearRecords();
  b->setMouseIcon(TestIcon());
  QCOMPARE(b->MousePointer(), 99);
  QCOMPARE(form.host.changed, (QStringList{"mPointer", "mIcon"}));
  QCOMPARE(b->cursor().shape(), Qt::BitmapCursor);
  form.host.ClearRecords();
  b->setMouseIcon(nullptr);  // none changes nothing else
  QVERIFY(!b->MouseIcon());
  QCOMPARE(b->MousePointer(), 99);
  QVERIFY(form.host.changed.isEmpty());
  b->setMousePointer(11);
  QCOMPARE(b->cursor().shape(), Qt::WaitCursor);
  b->setMousePointer(0x10002);  // a 16-bit code
  QCOMPARE(b->MousePointer(), 2);
}

// Checks the order of the class's own declared properties, starting at propertyOffset so inherited
// QWidget properties are excluded. It also checks the read-only handles, the user property, and
// the Description, Category and DefaultProperty class infos.
void TestBotaoProperties::propertyBrowserMetadata() {
  const QMetaObject& mo = BotaoXP2::staticMetaObject;
  const QStringList order{"ButtonStyle",    "Mode",           "Value",        "Caption",         "CaptionAlign",
                          "CaptionStyle",   "ButtonShape",    "Picture",      "PictureAlign",    "Enabled",
                          "ShowFocusRect",  "PictureSize",    "MousePointer", "MouseIcon",       "Font",
                          "FontStyle",      "ForeColor",      "BackColor",    "GradientColor",   "GradientMode",
                          "ResetDefaultColors", "HoverColorLocks", "HoverForeColor", "HoverBackColor", "hdc",
                          "hwnd"};
  QStringList declared;
  for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) declared << mo.property(i).name();
  QCOMPARE(declared, order);
  QVERIFY(!mo.property(mo.indexOfProperty("hwnd")).isWritable());
  QVERIFY(!mo.property(mo.indexOfProperty("hdc")).isWritable());
  QVERIFY(mo.property(mo.indexOfProperty("Value")).isUser());

  auto info = [&](const char* name) {
    const int i = mo.indexOfClassInfo(name);
    return i < 0 ? QString() : QString::fromUtf8(mo.classInfo(i).value());
  };
  QCOMPARE(info("Description:Caption"), QString("The caption of the button. Double pipe (||) is a line break."));
  QCOMPARE(info("Category:Caption"), QString("Appearance"));
  QCOMPARE(info("Category:Enabled"), QString("Behavior"));
  QCOMPARE(info("Category:Font"), QString("Font"));
  QCOMPARE(info("Description:ForeColor"), QString("The color of the caption's font ."));
  QCOMPARE(info("Category:Mode"), QString());
  QCOMPARE(info("DefaultProperty"), QString("Value"));
  // The first 24 names are every property except hdc and hwnd, and each must have a description.
  for (const QString& name : order.mid(0, 24))
    QVERIFY2(!info(qPrintable("Description:" + name)).isEmpty(), qPrintable(name));
  // Key 5 of the shape enum is "ShapeOvalFlat".
  const QMetaEnum shapes = QMetaEnum::fromType<BotaoXP2::ButtonShapes>();
  QCOMPARE(shapes.valueToKey(5), "ShapeOvalFlat");
}

QTEST_MAIN(TestBotaoProperties)
#include "tst_botao_properties.moc"

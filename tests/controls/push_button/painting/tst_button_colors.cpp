/*
 * Qt Test cases for the colour arithmetic behind the button, checked on plain values with no
 * surface painted. They cover ShiftColor, the scheme built from BackColor and HoverBackColor, the
 * face and fill chosen from mode, value, enabled and state flags, the state index that selects a
 * frame look, and the line colours of each frame look. Colours are int32_t values made with Rgb,
 * so every expectation is an exact number, and QTEST_GUILESS_MAIN is enough because nothing is
 * drawn.
 */
#include <QtTest>

#include "controls/push_button/painting/ColorScheme.h"

using namespace button_painting;
using host::Rgb;

class TestButtonColors : public QObject {
  Q_OBJECT
 private slots:
  void shiftColor_data();
  void shiftColor();
  void schemeColors_data();
  void schemeColors();
  void paintColors_data();
  void paintColors();
  void stateIndex_data();
  void stateIndex();
  void frameColors();
  void disabledFrame();
};

// Red and green move by the offset and clamp to 0..255 one channel at a time. Every scaled row
// fits blue moving by offset × blue / 192, truncated toward zero: 200 + 48 × 200 / 192 = 250, and
// 200 − 32 × 200 / 192 = 200 − 33.3, truncated to 167. White darkened by 32 drops to 213 the same
// way.
void TestButtonColors::shiftColor_data() {
  QTest::addColumn<int>("color");
  QTest::addColumn<int>("offset");
  QTest::addColumn<bool>("scaleBlue");
  QTest::addColumn<int>("expected");
  QTest::newRow("lighten, scaled blue") << Rgb(100, 150, 200) << 48 << true << Rgb(148, 198, 250);
  QTest::newRow("darken, scaled blue truncates toward zero") << Rgb(100, 150, 200) << -32 << true << Rgb(68, 118, 167);
  QTest::newRow("white darkened") << Rgb(255, 255, 255) << -32 << true << Rgb(223, 223, 213);
  // Without scaling, blue moves by the plain offset like the other channels.
  QTest::newRow("plain blue step") << Rgb(192, 192, 192) << 36 << false << Rgb(228, 228, 228);
  QTest::newRow("clamped at 255") << Rgb(250, 10, 250) << 20 << false << Rgb(255, 30, 255);
  QTest::newRow("clamped at 0") << Rgb(5, 200, 10) << -20 << false << Rgb(0, 180, 0);
  QTest::newRow("blue 0 never moves when scaled") << Rgb(0, 0, 0) << 48 << true << Rgb(48, 48, 0);
  QTest::newRow("big offset") << Rgb(10, 20, 30) << 172 << false << Rgb(182, 192, 202);
}

void TestButtonColors::shiftColor() {
  QFETCH(int, color);
  QFETCH(int, offset);
  QFETCH(bool, scaleBlue);
  QFETCH(int, expected);
  QCOMPARE(ShiftColor(color, offset, scaleBlue), expected);
}

// The face is BackColor lightened by 48, pressed is the face darkened by 32, and the hover face is
// HoverBackColor lightened by 48. For example, (100, 150, 200) becomes (148, 198, 250), then (116,
// 166, 209) when pressed, and (0, 0, 128) becomes (48, 48, 160).
void TestButtonColors::schemeColors_data() {
  QTest::addColumn<int>("backColor");
  QTest::addColumn<int>("hoverBackColor");
  QTest::addColumn<int>("face");
  QTest::addColumn<int>("pressed");
  QTest::addColumn<int>("hoverFace");
  QTest::newRow("white") << Rgb(255, 255, 255) << Rgb(255, 255, 255) << Rgb(255, 255, 255)
                         << Rgb(223, 223, 213) << Rgb(255, 255, 255);
  QTest::newRow("black") << Rgb(0, 0, 0) << Rgb(0, 0, 0) << Rgb(48, 48, 0) << Rgb(16, 16, 0)
                         << Rgb(48, 48, 0);
  // System colour constants are translated before shifting, so the expected values are written as
  // RGB.
  QTest::newRow("classic face, system colours translated")
      << int(host::kColorButtonFace) << int(host::kColorButtonFace) << Rgb(255, 255, 250)
      << Rgb(223, 223, 209) << Rgb(255, 255, 250);
  QTest::newRow("own hover colour") << Rgb(100, 150, 200) << Rgb(0, 0, 128) << Rgb(148, 198, 250)
                                    << Rgb(116, 166, 209) << Rgb(48, 48, 160);
}

void TestButtonColors::schemeColors() {
  QFETCH(int, backColor);
  QFETCH(int, hoverBackColor);
  ButtonLook look;
  look.backColor = backColor;
  look.hoverBackColor = hoverBackColor;
  const SchemeColors s = BuildSchemeColors(look);
  QTEST(s.faceColor, "face");
  QTEST(s.pressedColor, "pressed");
  QTEST(s.hoverFaceColor, "hoverFace");
  // The checked colour is the same in every row and does not follow BackColor.
  QCOMPARE(s.checkedColor, Rgb(223, 223, 213));
}

void TestButtonColors::paintColors_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("value");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<int>("flags");
  QTest::addColumn<int>("gradientMode");
  QTest::addColumn<int>("face");
  QTest::addColumn<int>("fill");
  // f is the face, p the pressed colour and c the checked colour of a default scheme.
  const int f = Rgb(255, 255, 250), p = Rgb(223, 223, 209), c = Rgb(223, 223, 213);
  const int pressed = Pressed | Hover;
  QTest::newRow("push, normal") << 0 << false << true << 0 << 0 << f << f;
  QTest::newRow("push, pressed") << 0 << false << true << pressed << 0 << f << p;
  // Pressed without Hover keeps the normal fill.
  QTest::newRow("push, pressed needs the cursor on it") << 0 << false << true << int(Pressed) << 0 << f << f;
  // With a gradient the fill stays at the face, even when pressed.
  QTest::newRow("push, pressed with gradient") << 0 << false << true << pressed << 1 << f << f;
  QTest::newRow("push, disabled") << 0 << false << false << 0 << 0 << f << ShiftColor(f, -24, true);
  // A pressed state outweighs the disabled darkening.
  QTest::newRow("push, disabled but still pressed") << 0 << false << false << pressed << 0 << f << p;
  QTest::newRow("check on") << 1 << true << true << 0 << 0 << c << c;
  // A check button that is off shows no pressed fill, even when pressed under the cursor.
  QTest::newRow("check off") << 1 << false << true << pressed << 0 << f << f;
  // A toggled-on option button keeps its checked colour while disabled.
  QTest::newRow("option on, disabled keeps its face") << 2 << true << false << 0 << 0 << c << c;
}

void TestButtonColors::paintColors() {
  QFETCH(int, mode);
  QFETCH(bool, value);
  QFETCH(bool, enabled);
  QFETCH(int, flags);
  QFETCH(int, gradientMode);
  QFETCH(int, fill);
  ButtonLook look;
  look.mode = mode;
  look.value = value;
  look.enabled = enabled;
  look.stateFlags = int16_t(flags);
  look.gradientMode = gradientMode;
  look.gradientColor = Rgb(0, 0, 200);
  const PaintColors c = ComputePaintColors(look, BuildSchemeColors(look));
  QTEST(c.face, "face");
  QCOMPARE(c.fill, fill);
  // The disabled text colour is the fill darkened by 104 again, so for a disabled push button it
  // is the face shifted by −24 and then by −104.
  if (!enabled) QCOMPARE(c.disabledTextColor, ShiftColor(fill, -104, true));
  // With a gradient, the end colour is GradientColor lightened by 48; without one it equals the
  // fill.
  QCOMPARE(c.gradientEnd, gradientMode ? ShiftColor(Rgb(0, 0, 200), 48, true) : fill);
}

// The base index depends on flags alone: DefaultLook gives 1, Pressed with Hover gives 2, and
// everything else gives 0. The corrected index then applies these rules: Hover gives 3 over
// default or toggled-on, a default button without a focus rect drops to 0, toggled-on gives 2
// unless the button is default, and a check held down with the left button gives 2, while a push
// button does not.
void TestButtonColors::stateIndex_data() {
  QTest::addColumn<int>("flags");
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("value");
  QTest::addColumn<bool>("leftDown");
  QTest::addColumn<bool>("showFocus");
  QTest::addColumn<int>("base");
  QTest::addColumn<int>("corrected");
  QTest::newRow("normal") << 0 << 0 << false << false << true << 0 << 0;
  QTest::newRow("default") << int(DefaultLook) << 0 << false << false << true << 1 << 1;
  QTest::newRow("default without focus rect") << int(DefaultLook) << 0 << false << false << false << 1 << 0;
  QTest::newRow("pressed") << int(Pressed | Hover) << 0 << false << false << true << 2 << 2;
  QTest::newRow("hover") << int(Hover) << 0 << false << false << true << 0 << 3;
  QTest::newRow("hover wins over default") << int(Hover | DefaultLook) << 0 << false << false << true << 1 << 3;
  QTest::newRow("hover wins over toggled on") << int(Hover) << 1 << true << false << true << 0 << 3;
  QTest::newRow("toggled on looks pressed") << 0 << 1 << true << false << true << 0 << 2;
  QTest::newRow("toggled on default button") << int(DefaultLook) << 1 << true << false << true << 1 << 1;
  QTest::newRow("toggled on, default without focus rect")
      << int(DefaultLook) << 1 << true << false << false << 1 << 0;
  QTest::newRow("check held down") << int(Pressed) << 1 << false << true << true << 0 << 2;
  QTest::newRow("push held down is not toggled") << int(Pressed) << 0 << false << true << true << 0 << 0;
}

void TestButtonColors::stateIndex() {
  QFETCH(int, flags);
  QFETCH(int, mode);
  QFETCH(bool, value);
  QFETCH(bool, leftDown);
  QFETCH(bool, showFocus);
  ButtonLook look;
  look.stateFlags = int16_t(flags);
  look.mode = mode;
  look.value = value;
  look.leftButtonDown = leftDown;
  look.showFocusRect = showFocus;
  QTEST(BaseStateIndex(look), "base");
  // The correction takes the base index as its input, so BaseStateIndex is computed again and
  // passed in.
  QTEST(CorrectedStateIndex(look, BaseStateIndex(look)), "corrected");
}

void TestButtonColors::frameColors() {
  const int32_t face = Rgb(255, 255, 250);
  // The hover line colours are fixed and do not derive from the face.
  const FrameColors hover = ComputeFrameColors(true, face, LookHover);
  QCOMPARE(hover.lines[0], Rgb(255, 203, 107));
  QCOMPARE(hover.lines[7], Rgb(231, 150, 0));
  const FrameColors pressed = ComputeFrameColors(true, face, LookPressed);
  // Pressed inverts the shading, so the inner right line is the face itself and the bottom is
  // lighter.
  QCOMPARE(pressed.lines[2], face);
  QCOMPARE(pressed.lines[3], ShiftColor(face, 10, true));
  for (int look = 0; look < 4; ++look) {
    const FrameColors f = ComputeFrameColors(true, face, look);
    QCOMPARE(f.outer, Rgb(0, 60, 115));
    for (int i = 8; i < 12; ++i) QCOMPARE(f.lines[size_t(i)], Rgb(0, 60, 115));
  }
}

void TestButtonColors::disabledFrame() {
  const int32_t face = Rgb(255, 255, 250);
  const FrameColors f = ComputeFrameColors(false, face, LookHover);
  QCOMPARE(f.outer, ShiftColor(face, -84, true));
  for (int i = 0; i < 8; ++i) QVERIFY(f.lines[size_t(i)] < 0);
  for (int i = 8; i < 12; ++i) QCOMPARE(f.lines[size_t(i)], f.outer);
}

QTEST_GUILESS_MAIN(TestButtonColors)
#include "tst_button_colors.moc"

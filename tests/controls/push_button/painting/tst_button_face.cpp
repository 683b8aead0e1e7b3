/*
 * Qt Test cases that paint the bare face and frame and check single pixels. They cover the eight
 * frame line colours of each look, the row-by-row shading of the face, the disabled face, four
 * gradient directions, slanted and oval shapes with their surround, the engine's steps called one
 * at a time, and tiny sizes. Most cases use a 106 × 24 button, whose outline sits at offset 0 from
 * each edge, the middle line at 1 and the inner line at 2. Expected colours come from the engine's
 * own ShiftColor, RoundHalfEven and BlendColors, so the tests pin formulas and positions.
 */
#include <QtTest>

#include "PaintingFixture.h"

using namespace painting_fixture;
using host::Rgb;

// Lets QList<int> serve as a data column type in frameLooks_data.
Q_DECLARE_METATYPE(QList<int>)

namespace {

constexpr int kW = 106, kH = 24;
// Outline colour of every enabled look with a frame.
constexpr int32_t kOuter = Rgb(0, 60, 115);
constexpr int32_t kFace = Rgb(255, 255, 250);     // classic button face lightened by 48
constexpr int32_t kChecked = Rgb(223, 223, 213);  // white darkened by 32

// Face and frame colours in these tests always shift with blue scaled.
int32_t Sh(int32_t c, int n) { return ShiftColor(c, n, true); }
// Expected shading of a face row: the darkening grows from 0 at the top toward 25 over the height
// and is rounded half to even. For h = 24, row 12 gives −12.5 → −12 and row 20 gives −20.83 → −21.
int32_t Shade(int32_t c, int row, int h) { return Sh(c, RoundHalfEven(-25.0 / h * row)); }

}  // namespace

class TestButtonFace : public QObject {
  Q_OBJECT
 private slots:
  void frameLooks_data();
  void frameLooks();
  void shadedFace_data();
  void shadedFace();
  void disabled_data();
  void disabled();
  void gradientFace_data();
  void gradientFace();
  void gradientUnderHover();
  void slantedFrames_data();
  void slantedFrames();
  void ovalSurroundAndClip_data();
  void ovalSurroundAndClip();
  void ovalFlatKeepsSurroundWhilePressed();
  void ovalRing_data();
  void ovalRing();
  void ovalOutline();
  void engineEntryPoints();
  void tinySizes_data();
  void tinySizes();
};

void TestButtonFace::frameLooks_data() {
  QTest::addColumn<int>("flags");
  QTest::addColumn<bool>("showFocus");
  QTest::addColumn<bool>("checked");
  QTest::addColumn<QList<int>>("lines");  // inner l, t, r, b, middle l, t, r, b
  const int f = kFace;
  // The normal look is lighter on the top and darker on the right and bottom, with the middle line
  // stronger than the inner one.
  const QList<int> normal = {Sh(f, -10), Sh(f, 10), Sh(f, -24), Sh(f, -32),
                             Sh(f, -5),  Sh(f, 16), Sh(f, -36), Sh(f, -48)};
  // The default and hover lines are fixed colours, independent of the face.
  const QList<int> def = {Rgb(181, 209, 240), Rgb(189, 215, 247), Rgb(181, 209, 240), Rgb(140, 174, 231),
                          Rgb(140, 174, 231), Rgb(191, 223, 255), Rgb(140, 174, 231), Rgb(107, 130, 239)};
  const QList<int> hover = {Rgb(255, 203, 107), Rgb(255, 219, 140), Rgb(255, 203, 107), Rgb(255, 178, 49),
                            Rgb(255, 178, 49),  Rgb(255, 233, 166), Rgb(255, 178, 49),  Rgb(231, 150, 0)};
  // Pressed lines are computed from whatever colour the face shows, so the toggled-on row below
  // passes the checked colour.
  auto pressedOf = [](int c) {
    return QList<int>{Sh(c, -22), Sh(c, -24), c, Sh(c, 10), Sh(c, -32), Sh(c, -32), Sh(c, 5), Sh(c, 16)};
  };
  QTest::newRow("normal") << 0 << true << false << normal;
  QTest::newRow("default") << int(DefaultLook) << true << false << def;
  // Without a focus rect the default button falls back to the normal lines, matching the corrected
  // state index 0.
  QTest::newRow("default without focus rect") << int(DefaultLook) << false << false << normal;
  QTest::newRow("pressed") << int(Pressed | Hover) << true << false << pressedOf(kFace);
  QTest::newRow("hover") << int(Hover) << true << false << hover;
  // Hover takes precedence over the default look.
  QTest::newRow("hover on the default button") << int(Hover | DefaultLook) << true << false << hover;
  QTest::newRow("toggled-on check button") << 0 << true << true << pressedOf(kChecked);
}

void TestButtonFace::frameLooks() {
  QFETCH(int, flags);
  QFETCH(bool, showFocus);
  QFETCH(bool, checked);
  QFETCH(QList<int>, lines);
  ButtonLook look = MakeLook(kW, kH, QStringLiteral("I&mportar"));
  look.stateFlags = int16_t(flags);
  look.hoverTimerOn = flags & Hover;
  look.showFocusRect = showFocus;
  if (checked) {
    look.mode = 1;
    look.value = true;
  }
  const QImage img = Paint(look);
  // at[0..3] sample the inner line (offset 2) in the middle of each side, and at[4..7] sample the
  // middle line (offset 1).
  const int mx = kW / 2, my = kH / 2;
  const QList<QPoint> at = {{2, my},      {mx, 2},      {kW - 3, my}, {mx, kH - 3},
                            {1, my},      {mx, 1},      {kW - 2, my}, {mx, kH - 2}};
  for (int i = 0; i < 8; ++i)
    QVERIFY2(At(img, at[i].x(), at[i].y()) == lines[i], qPrintable(QString("line %1").arg(i + 1)));
  // Outer outline on the edge, and the four pixels diagonally inside the trimmed corners.
  for (QPoint p : {QPoint(0, my), QPoint(mx, 0), QPoint(kW - 1, my), QPoint(mx, kH - 1), QPoint(1, 1),
                   QPoint(1, kH - 2), QPoint(kW - 2, 1), QPoint(kW - 2, kH - 2), QPoint(2, 0),
                   QPoint(0, kH - 3), QPoint(kW - 1, 2), QPoint(kW - 3, kH - 1)})
    QCOMPARE(At(img, p.x(), p.y()), kOuter);
}

void TestButtonFace::shadedFace_data() {
  QTest::addColumn<int>("flags");
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("value");
  QTest::addColumn<int>("gradientMode");
  QTest::addColumn<int>("base");
  // For example, blue 128 + 48 × 128 / 192 = 160.
  const int hoverFace = Rgb(48, 48, 160);  // RGB(0, 0, 128) lightened
  QTest::newRow("normal") << 0 << 0 << false << 0 << kFace;
  QTest::newRow("hover paints the hover face") << int(Hover) << 0 << false << 0 << hoverFace;
  QTest::newRow("pressed") << int(Hover | Pressed) << 0 << false << 0 << Rgb(223, 223, 209);
  // A toggled-on check shows the checked colour, and its gradientMode of 1 is ignored.
  QTest::newRow("toggled-on check, gradient unused") << 0 << 1 << true << 1 << kChecked;
  QTest::newRow("toggled-on check under the cursor keeps its face") << int(Hover) << 1 << true << 0 << kChecked;
  // An unchecked check button under the cursor takes the hover face like a push button.
  QTest::newRow("check off under the cursor") << int(Hover) << 1 << false << 0 << hoverFace;
}

void TestButtonFace::shadedFace() {
  QFETCH(int, flags);
  QFETCH(int, mode);
  QFETCH(bool, value);
  QFETCH(int, gradientMode);
  QFETCH(int, base);
  ButtonLook look = MakeLook(kW, kH, QStringLiteral("Ok"));
  look.stateFlags = int16_t(flags);
  look.hoverTimerOn = flags & Hover;
  look.mode = mode;
  look.value = value;
  look.gradientMode = gradientMode;
  look.gradientColor = Rgb(0, 0, 255);
  look.hoverBackColor = Rgb(0, 0, 128);
  const QImage img = Paint(look);
  // Columns 3 to 5 lie between the inner frame line and the caption.
  for (int row = 3; row <= kH - 4; ++row)
    QVERIFY2(At(img, 4, row) == Shade(base, row, kH), qPrintable(QString("row %1").arg(row)));
}

void TestButtonFace::disabled_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("shaded");
  // Only a push button loses its shading and darkens its face when disabled; check and option
  // buttons keep the shaded normal face.
  QTest::newRow("push button: solid face darkened by 24") << 0 << false;
  QTest::newRow("check button: still shaded") << 1 << true;
  QTest::newRow("option button: still shaded") << 2 << true;
}

void TestButtonFace::disabled() {
  QFETCH(int, mode);
  QFETCH(bool, shaded);
  ButtonLook look = MakeLook(kW, kH, QStringLiteral("Ok"));
  look.mode = mode;
  look.enabled = false;
  const QImage img = Paint(look);
  const int32_t fill = shaded ? kFace : Sh(kFace, -24);
  // Disabled outline: the face darkened by 84, as in disabledFrame of tst_button_colors.
  const int32_t outer = Sh(kFace, -84);
  for (int row = 3; row <= kH - 4; ++row)
    QCOMPARE(At(img, 4, row), shaded ? Shade(fill, row, kH) : fill);
  // No inner or middle lines: the face shows where they would be.
  QCOMPARE(At(img, 2, 10), shaded ? Shade(fill, 10, kH) : fill);
  QCOMPARE(At(img, 1, 10), shaded ? Shade(fill, 10, kH) : fill);
  for (QPoint p : {QPoint(0, 10), QPoint(kW / 2, 0), QPoint(kW - 1, 10), QPoint(kW / 2, kH - 1),
                   QPoint(1, 1), QPoint(kW - 2, kH - 2)})
    QCOMPARE(At(img, p.x(), p.y()), outer);
}

void TestButtonFace::gradientFace_data() {
  QTest::addColumn<int>("mode");
  QTest::newRow("left to right") << 1;
  QTest::newRow("right to left") << 2;
  QTest::newRow("top to bottom") << 3;
  QTest::newRow("bottom to top") << 4;
}

void TestButtonFace::gradientFace() {
  QFETCH(int, mode);
  ButtonLook look = MakeLook(kW, kH, QStringLiteral("Ok"));
  look.backColor = Rgb(200, 200, 200);
  look.gradientMode = mode;
  look.gradientColor = Rgb(0, 60, 150);
  // Both ends are lightened by 48, like a solid face.
  const int32_t from = Sh(Rgb(200, 200, 200), 48), to = Sh(Rgb(0, 60, 150), 48);
  const QImage img = Paint(look);
  if (mode <= 2) {
    // One blended colour per column across the full width, frame columns included. Mode 2 reads
    // the table from its far end.
    const std::vector<int32_t> t = BlendColors(kW, from, to);
    // Row 3 from column 3 to kW − 4 lies inside the frame lines.
    for (int x = 3; x < kW - 3; ++x)
      QCOMPARE(At(img, x, 3), t[size_t(mode == 1 ? x : kW - 1 - x)]);
  } else {
    // Vertical modes blend one colour per row, sampled at column 4.
    const std::vector<int32_t> t = BlendColors(kH, from, to);
    for (int y = 3; y < kH - 3; ++y)
      QCOMPARE(At(img, 4, y), t[size_t(mode == 3 ? y : kH - 1 - y)]);
  }
  QCOMPARE(At(img, 0, 10), kOuter);  // the frame is drawn over the gradient
}

void TestButtonFace::gradientUnderHover() {
  ButtonLook look = MakeLook(kW, kH);
  look.gradientMode = 1;
  look.gradientColor = Rgb(0, 60, 150);
  look.hoverBackColor = Rgb(150, 60, 0);
  look.stateFlags = Hover;
  look.hoverTimerOn = true;
  const QImage solid = Paint(look);
  // RGB(150, 60, 0) lightened by 48; a blue of 0 stays 0.
  QCOMPARE(At(solid, 3, 3), Rgb(198, 108, 0));
  QCOMPARE(At(solid, kW - 4, kH - 4), Rgb(198, 108, 0));
  look.hoverBackColor = look.gradientColor;  // hover colour following the gradient colour
  const QImage gradient = Paint(look);
  // Once HoverBackColor equals GradientColor, the face is a gradient again under the cursor, so
  // its two ends differ.
  QVERIFY(At(gradient, 3, 3) != At(gradient, kW - 4, 3));
}

void TestButtonFace::slantedFrames_data() {
  QTest::addColumn<int>("shape");
  // Row names give the shape numbers: 1 slants left, 2 right, 3 both.
  QTest::newRow("slant left") << 1;
  QTest::newRow("slant right") << 2;
  QTest::newRow("slant both") << 3;
}

void TestButtonFace::slantedFrames() {
  QFETCH(int, shape);
  ButtonLook look = MakeLook(kW, kH);
  look.buttonShape = shape;
  const QImage img = Paint(look);
  // The last pixel of row y on a right slant is kW − 25 + y, so row 3 ends at x = 84.
  const int slant = kH + 1;
  // The three lines follow the 45-degree edge, one pixel apart.
  for (int y = 3; y <= kH - 4; ++y) {
    if (SlantsLeft(shape)) {
      // On a left slant, row y has its outline at x = y, for example (3, 3), followed by the
      // middle and inner lines with the normal left shifts of −5 and −10.
      QCOMPARE(At(img, y, y), kOuter);
      QCOMPARE(At(img, y + 1, y), Sh(kFace, -5));
      QCOMPARE(At(img, y + 2, y), Sh(kFace, -10));
    } else {
      QCOMPARE(At(img, 0, y), kOuter);
    }
    if (SlantsRight(shape)) {
      const int x = kW - slant + y;  // last pixel of the row
      QCOMPARE(At(img, x, y), kOuter);
      // The right slant uses the normal right shifts: −36 for the middle line and −24 for the
      // inner one.
      QCOMPARE(At(img, x - 1, y), Sh(kFace, -36));
      QCOMPARE(At(img, x - 2, y), Sh(kFace, -24));
    } else {
      QCOMPARE(At(img, kW - 1, y), kOuter);
    }
  }
  // The bottom row is closed up to w - 2.
  QCOMPARE(At(img, kW - 2, kH - 1), kOuter);
  // Corner pixels only beside straight sides.
  QCOMPARE(At(img, 1, kH - 2) == kOuter, !SlantsLeft(shape));
  QCOMPARE(At(img, kW - 2, 1) == kOuter, !SlantsRight(shape));
}

void TestButtonFace::ovalSurroundAndClip_data() {
  QTest::addColumn<int>("shape");
  QTest::addColumn<bool>("pressed");
  QTest::newRow("oval") << 4 << false;
  QTest::newRow("oval pressed: surround flips") << 4 << true;
  QTest::newRow("oval flat") << 5 << false;
}

void TestButtonFace::ovalSurroundAndClip() {
  QFETCH(int, shape);
  QFETCH(bool, pressed);
  const int h = 32;
  ButtonLook look = MakeLook(kW, h);
  look.buttonShape = shape;
  // The expected surround below is ContainerColor raised by 172 at the top and lowered by 32 at
  // the bottom in every channel, blended over the 32 rows: 40 + 172 = 212 and 40 − 32 = 8.
  look.containerColor = Rgb(40, 60, 80);
  if (pressed) {
    look.stateFlags = Pressed | Hover;
    look.hoverTimerOn = true;
  }
  const QImage img = Paint(look);
  const std::vector<int32_t> t = BlendColors(h, Rgb(212, 232, 252), Rgb(8, 28, 48));
  // A pressed oval turns its surround upside down, so the top-left takes the bottom colour.
  QCOMPARE(At(img, 0, 0), pressed ? t.back() : t.front());
  QCOMPARE(At(img, kW - 1, h - 1), pressed ? t.front() : t.back());
  // (1, 1) lies outside the ellipse and takes the blend colour of its row, or of row h − 2 when
  // pressed.
  QCOMPARE(At(img, 1, 1), pressed ? t[size_t(h - 2)] : t[1]);  // outside the inner ellipse
  // Inside the ellipse the face is shaded (25 / 32 * 16 = 12.5 rounds to 12).
  const int32_t face = pressed ? Rgb(223, 223, 209) : kFace;
  QCOMPARE(At(img, 10, 16), Sh(face, -12));
  // The top middle pixel is already inside the ellipse and carries the row 1 shading.
  QCOMPARE(At(img, kW / 2, 1), Shade(face, 1, h));
  // No frame lines on an oval.
  QCOMPARE(CountColor(img, kOuter), 0);
}

// Shape 5 keeps the unflipped surround when only a repaint follows the press on the same engine,
// so the top-left keeps the top blend colour.
void TestButtonFace::ovalFlatKeepsSurroundWhilePressed() {
  PaintingEngine engine;
  ButtonLook look = MakeLook(kW, 32);
  look.buttonShape = ShapeOvalFlat;
  look.containerColor = Rgb(40, 60, 80);
  Paint(engine, look);
  look.stateFlags = Pressed | Hover;
  look.hoverTimerOn = true;
  engine.RepaintButton(look);
  QCOMPARE(At(engine.Surface(), 0, 0), Rgb(212, 232, 252));
}

void TestButtonFace::ovalRing_data() {
  QTest::addColumn<int>("shape");
  QTest::addColumn<int>("flags");
  QTest::addColumn<int>("ring");  // -1: none
  // The ring colours equal the bottom middle line of the default look and of the hover look.
  QTest::newRow("default: blue ring") << 4 << int(DefaultLook) << Rgb(107, 130, 239);
  QTest::newRow("default under the cursor: orange ring") << 4 << int(DefaultLook | Hover) << Rgb(231, 150, 0);
  // Hover without DefaultLook draws no ring at all.
  QTest::newRow("not default: no ring") << 4 << int(Hover) << -1;
  QTest::newRow("outline shape: ring one pixel further out") << 6 << int(DefaultLook) << Rgb(107, 130, 239);
}

void TestButtonFace::ovalRing() {
  QFETCH(int, shape);
  QFETCH(int, flags);
  QFETCH(int, ring);
  const int h = 32;
  ButtonLook look = MakeLook(kW, h);
  look.buttonShape = shape;
  look.stateFlags = int16_t(flags);
  look.hoverTimerOn = flags & Hover;
  const QImage img = Paint(look);
  for (int32_t c : {Rgb(107, 130, 239), Rgb(231, 150, 0)}) {
    // Whichever ring colour is not expected in a row must not appear anywhere.
    if (c != ring) QCOMPARE(CountColor(img, c), 0);
  }
  if (ring >= 0) {
    // The ring's box is inset by 3 on the oval and by 2 on the outline shape.
    const int inset = shape == ShapeOvalOutline ? 2 : 3;
    QCOMPARE(BoundsOf(img, ring), QRect(QPoint(inset, inset), QPoint(kW - inset - 1, h - inset - 1)));
  }
}

void TestButtonFace::ovalOutline() {
  const int h = 32;
  ButtonLook look = MakeLook(kW, h);
  look.buttonShape = ShapeOvalOutline;
  const QImage img = Paint(look);
  // Colour 0 here is the outline, and its box spans the whole surface.
  QCOMPARE(BoundsOf(img, 0), QRect(0, 0, kW, h));
  QCOMPARE(At(img, 0, h / 2), 0);
  QCOMPARE(At(img, 1, h / 2), 0);  // two pixels wide
  QCOMPARE(At(img, kW / 2, 0), 0);
  // Inside the outline, the face is shaded like any other.
  QCOMPARE(At(img, kW / 2, h / 2), Shade(kFace, h / 2, h));
}

void TestButtonFace::engineEntryPoints() {
  // Calls the engine's steps one at a time through the ButtonPainting interface, rather than
  // through PrepareButton.
  std::unique_ptr<ButtonPainting> painting = CreateButtonPainting();
  ButtonLook look = MakeLook(20, 24);
  look.buttonShape = ShapeSlantLeft;
  QCOMPARE(painting->BuildRegion(look), 30);  // widened: 20 -> 25 -> 30
  look.width = 30;
  // A width already at 30 is returned unchanged.
  QCOMPARE(painting->BuildRegion(look), 30);
  // On a left slant, row 20 starts at x = 20, so (1, 20) lies outside the region.
  QVERIFY(!painting->WindowRegion().contains(QPoint(1, 20)));
  painting->CreateSurface(look);
  QCOMPARE(painting->Surface().size(), QSize(30, 24));
  painting->RepaintButton(look);
  // Row 10 of the left slant has its outline at x = 10.
  QCOMPARE(At(painting->Surface(), 10, 10), kOuter);
  // A model that repaints after a resize without a new surface still gets the right size.
  look.width = 40;
  painting->RepaintButton(look);
  QCOMPARE(painting->Surface().size(), QSize(40, 24));
  // The face colours are the stored scheme: a new BackColor shows only after the colours
  // are prepared again.
  look.buttonShape = ShapeRectangle;
  painting->BuildRegion(look);
  painting->RepaintButton(look);
  // Row 3 of a 24-high face is darkened by 3.
  QCOMPARE(At(painting->Surface(), 4, 3), Shade(kFace, 3, 24));
  look.backColor = Rgb(0, 0, 0);
  painting->RepaintButton(look);
  QCOMPARE(At(painting->Surface(), 4, 3), Shade(kFace, 3, 24));
  // Rebuilds the scheme from the new BackColor: black lightened by 48 gives (48, 48, 0).
  painting->UpdateResource(QStringLiteral("BackColor"), look);
  painting->RepaintButton(look);
  QCOMPARE(At(painting->Surface(), 4, 3), Shade(Rgb(48, 48, 0), 3, 24));
  // Nothing to paint at zero size.
  look.width = 0;
  // This step is only required not to fail; nothing is compared.
  painting->RepaintButton(look);
}

void TestButtonFace::tinySizes_data() {
  QTest::addColumn<int>("shape");
  // Covers shapes 0 through 6.
  for (int shape = 0; shape <= 6; ++shape) QTest::newRow(qPrintable(QString("shape %1").arg(shape))) << shape;
}

void TestButtonFace::tinySizes() {
  // Every shape, look and content on sizes down to one pixel paints without fault.
  QFETCH(int, shape);
  for (QSize size : {QSize(1, 1), QSize(2, 3), QSize(5, 5), QSize(12, 8), QSize(3, 40)}) {
    for (int gradient : {0, 3}) {
      // A caption with & and | characters, painted with the engraved style, a gradient, and all
      // three state flags at once.
      ButtonLook look = MakeLook(size.width(), size.height(), QStringLiteral("A||B&C"));
      look.buttonShape = shape;
      look.gradientMode = gradient;
      look.captionStyle = 2;
      look.stateFlags = DefaultLook | Pressed | Hover;
      look.picture = SolidBitmap(16, 16, Qt::red);
      for (int edge : {16, 40, 48}) {
        look.pictureEdge = int16_t(edge);
        // Edge 40 is painted disabled and the other edges enabled, so both picture paths run at
        // every size.
        look.enabled = edge != 40;
        PaintingEngine engine;
        const QImage img = Paint(engine, look);
        QCOMPARE(img.height(), size.height());
        // The width is compared with the engine's shape rather than with the look, since a slanted
        // shape can widen the button, as engineEntryPoints shows.
        QCOMPARE(img.width(), engine.Shape().width);
      }
    }
  }
}

QTEST_MAIN(TestButtonFace)
#include "tst_button_face.moc"

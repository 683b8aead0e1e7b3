/*
 * Checks the pixel primitives of Surface and the colour helpers used by the button painter.
 * Surfaces start black. Rectangles and lines leave out their right, bottom or end pixel. A clip
 * confines every primitive. BlendColors interpolates evenly between two colours. PaintGradient's
 * direction and band width depend on how many times the screen can hold the surface. The last
 * cases check how BuildCaptionFont converts a font.
 */
#include <QtTest>

#include "controls/push_button/painting/Surface.h"
#include "host/SystemColors.h"

using namespace button_painting;
using host::Rgb;

namespace {
// The colour a freshly created surface holds, which every untouched pixel is compared against.
constexpr int32_t kBlack = 0;
constexpr int32_t kRed = Rgb(255, 0, 0);
}  // namespace

class TestButtonPrimitives : public QObject {
  Q_OBJECT
 private slots:
  void newSurfaceIsBlack();
  void rectExcludesRightAndBottom();
  void linesStopShortOfTheirEnd_data();
  void linesStopShortOfTheirEnd();
  void clipConfinesPrimitives();
  void blendColors();
  void gradientDirections_data();
  void gradientDirections();
  void twoPixelBands();
  void degenerateGradients();
  void captionFont_data();
  void captionFont();
};

void TestButtonPrimitives::newSurfaceIsBlack() {
  Surface s;
  s.Create(4, 3);
  QCOMPARE(s.Width(), 4);
  QCOMPARE(s.Pixel(3, 2), kBlack);
  // A zero dimension yields a null surface, and drawing on it afterwards must do nothing.
  s.Create(0, 5);
  QVERIFY(s.IsNull());
  s.DrawRect(0, 0, 5, 5, kRed);  // nothing to paint, no crash
}

void TestButtonPrimitives::rectExcludesRightAndBottom() {
  Surface s;
  s.Create(6, 6);
  // Arguments are left, top, right, bottom with the right and bottom excluded, so this paints x
  // 1..2 and y 1..3.
  s.DrawRect(1, 1, 3, 4, kRed);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      QCOMPARE(s.Pixel(x, y), (x >= 1 && x < 3 && y >= 1 && y < 4) ? kRed : kBlack);
  s.DrawRect(4, 4, 4, 6, kRed);  // empty: right equals left
  QCOMPARE(s.Pixel(4, 4), kBlack);
  s.DrawRect(-3, -3, 100, 1, kRed);  // clipped to the surface
  QCOMPARE(s.Pixel(5, 0), kRed);
}

void TestButtonPrimitives::linesStopShortOfTheirEnd_data() {
  QTest::addColumn<QPoint>("from");
  QTest::addColumn<QPoint>("to");
  QTest::addColumn<QList<QPoint>>("painted");
  // The end point is never painted: (5,2) stays black.
  QTest::newRow("horizontal") << QPoint(1, 2) << QPoint(5, 2)
                              << QList<QPoint>{{1, 2}, {2, 2}, {3, 2}, {4, 2}};
  QTest::newRow("leftwards") << QPoint(4, 1) << QPoint(1, 1) << QList<QPoint>{{4, 1}, {3, 1}, {2, 1}};
  QTest::newRow("vertical up") << QPoint(0, 5) << QPoint(0, 2) << QList<QPoint>{{0, 5}, {0, 4}, {0, 3}};
  QTest::newRow("45 degrees") << QPoint(5, 5) << QPoint(1, 1)
                              << QList<QPoint>{{5, 5}, {4, 4}, {3, 3}, {2, 2}};
  // With the end excluded, a line from a point to itself paints nothing.
  QTest::newRow("single point") << QPoint(3, 3) << QPoint(3, 3) << QList<QPoint>{};
}

void TestButtonPrimitives::linesStopShortOfTheirEnd() {
  QFETCH(QPoint, from);
  QFETCH(QPoint, to);
  QFETCH(QList<QPoint>, painted);
  Surface s;
  s.Create(7, 7);
  s.DrawLine(from, to, kRed);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      QCOMPARE(s.Pixel(x, y) == kRed, painted.contains(QPoint(x, y)));
}

void TestButtonPrimitives::clipConfinesPrimitives() {
  Surface s;
  s.Create(8, 8);
  // QRegion takes x, y, width, height, so only pixels 2..4 on each axis can change.
  s.SetClip(QRegion(2, 2, 3, 3));
  s.DrawRect(0, 0, 8, 8, kRed);
  s.DrawLine(QPoint(0, 6), QPoint(8, 6), kRed);
  QCOMPARE(s.Pixel(2, 2), kRed);
  QCOMPARE(s.Pixel(4, 4), kRed);
  QCOMPARE(s.Pixel(5, 4), kBlack);
  QCOMPARE(s.Pixel(1, 1), kBlack);
  // The line at y = 6 lies wholly outside the clip.
  QCOMPARE(s.Pixel(3, 6), kBlack);
  // After ClearClip the whole surface can be painted again, including the corner pixel.
  s.ClearClip();
  s.DrawRect(7, 7, 8, 8, kRed);
  QCOMPARE(s.Pixel(7, 7), kRed);
}

void TestButtonPrimitives::blendColors() {
  // Four entries split 0..255 into three steps of 85. The green and blue channels step by 10 and 1
  // in the same way.
  QCOMPARE(BlendColors(4, Rgb(0, 0, 0), Rgb(255, 30, 3)),
           (std::vector<int32_t>{Rgb(0, 0, 0), Rgb(85, 10, 1), Rgb(170, 20, 2), Rgb(255, 30, 3)}));
  // A single entry holds only the start colour, and a count of 0 gives an empty list.
  QCOMPARE(BlendColors(1, Rgb(1, 2, 3), Rgb(200, 200, 200)), std::vector<int32_t>{Rgb(1, 2, 3)});
  QVERIFY(BlendColors(0, 0, 0).empty());
  // Single-precision steps and flooring can leave the last entry one short of the end colour.
  const std::vector<int32_t> t = BlendColors(4, Rgb(0, 0, 0), Rgb(100, 100, 100));
  QVERIFY(t.back() == Rgb(100, 100, 100) || t.back() == Rgb(99, 99, 99));
  const std::vector<int32_t> down = BlendColors(3, Rgb(200, 100, 0), Rgb(0, 0, 200));
  QCOMPARE(down.front(), Rgb(200, 100, 0));
  // The middle of three entries is halfway on each channel, whether that channel rises or falls.
  QCOMPARE(down[1], Rgb(100, 50, 100));
}

void TestButtonPrimitives::gradientDirections_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QPoint>("fromAt");
  QTest::addColumn<QPoint>("toAt");
  // fromAt is a pixel that must hold the start colour exactly, and toAt a pixel at the far end of
  // the gradient. Modes 1 and 2 run along x, modes 3 and 4 along y.
  QTest::newRow("left to right") << 1 << QPoint(0, 3) << QPoint(9, 0);
  QTest::newRow("right to left") << 2 << QPoint(9, 3) << QPoint(0, 0);
  QTest::newRow("top to bottom") << 3 << QPoint(5, 0) << QPoint(0, 5);
  QTest::newRow("bottom to top") << 4 << QPoint(5, 5) << QPoint(9, 0);
}

void TestButtonPrimitives::gradientDirections() {
  QFETCH(int, mode);
  QFETCH(QPoint, fromAt);
  QFETCH(QPoint, toAt);
  Surface s;
  s.Create(10, 6);
  const int32_t from = Rgb(0, 0, 0), to = Rgb(250, 250, 250);
  // A 1024 x 768 screen holds the 10 x 6 surface many times over, so the bands are one pixel wide.
  PaintGradient(s, from, to, mode, QSize(1024, 768));
  QCOMPARE(s.Pixel(fromAt.x(), fromAt.y()), from);
  QVERIFY(s.Pixel(toAt.x(), toAt.y()) >= Rgb(249, 249, 249));
  // One-pixel bands: neighbours along the direction differ, across it they are equal.
  const bool vertical = mode > 2;
  QVERIFY(s.Pixel(4, 2) != (vertical ? s.Pixel(4, 3) : s.Pixel(5, 2)));
  QCOMPARE(s.Pixel(4, 2), vertical ? s.Pixel(7, 2) : s.Pixel(4, 5));
}

void TestButtonPrimitives::twoPixelBands() {
  // The screen holds the control fewer than 4 times: 2-pixel bands, and an odd last column
  // keeps what was there.
  Surface s;
  s.Create(11, 4);
  s.DrawRect(0, 0, 11, 4, kRed);
  // 40 / 11 holds the surface only 3 times, so the bands are 2 pixels. Eleven columns give five
  // bands over x 0..9, the band at 8..9 reaches the end colour, and column 10 keeps its red.
  PaintGradient(s, Rgb(0, 0, 0), Rgb(200, 200, 200), 1, QSize(40, 768));
  QCOMPARE(s.Pixel(0, 0), s.Pixel(1, 0));
  QCOMPARE(s.Pixel(2, 0), s.Pixel(3, 0));
  QVERIFY(s.Pixel(1, 0) != s.Pixel(2, 0));
  QCOMPARE(s.Pixel(9, 0), Rgb(200, 200, 200));
  QCOMPARE(s.Pixel(10, 0), kRed);
  // Exactly 4 times is enough for one-pixel bands; a failed screen query counts as 0.
  s.DrawRect(0, 0, 11, 4, kRed);
  // 16 / 4 holds the 4-row surface exactly 4 times, which is enough for one-pixel rows.
  PaintGradient(s, Rgb(0, 0, 0), Rgb(200, 200, 200), 3, QSize(0, 16));
  QVERIFY(s.Pixel(0, 0) != s.Pixel(0, 1));
  // An empty QSize counts as 0, so rows 0 and 1 share a 2-pixel band.
  PaintGradient(s, Rgb(0, 0, 0), Rgb(200, 200, 200), 3, QSize());
  QCOMPARE(s.Pixel(0, 0), s.Pixel(0, 1));
}

void TestButtonPrimitives::degenerateGradients() {
  Surface one;
  one.Create(5, 1);
  // With a single row in a top-to-bottom gradient, that row takes the start colour.
  PaintGradient(one, Rgb(10, 20, 30), Rgb(200, 200, 200), 3, QSize(1024, 768));
  QCOMPARE(one.Pixel(4, 0), Rgb(10, 20, 30));
  Surface none;
  none.Create(0, 0);
  PaintGradient(none, 0, 0, 1, QSize(1024, 768));
  QVERIFY(none.IsNull());
}

void TestButtonPrimitives::captionFont_data() {
  QTest::addColumn<double>("points");
  QTest::addColumn<int>("pixels");
  // The pixel size is points * 96 / 72: 8.25 gives 11 and 9 gives 12. 8.625 gives 11.5 and 9.375
  // gives 12.5, and both round half to even to 12.
  QTest::newRow("8.25 points") << 8.25 << 11;
  QTest::newRow("9 points") << 9.0 << 12;
  QTest::newRow("8.625 points, half to even up") << 8.625 << 12;
  QTest::newRow("9.375 points, half to even down") << 9.375 << 12;
}

void TestButtonPrimitives::captionFont() {
  QFETCH(double, points);
  // The family name is 43 characters long, so BuildCaptionFont must cut it to its first 31.
  QFont font(QStringLiteral("A very long family name of forty characters"));
  font.setPointSizeF(points);
  font.setBold(true);
  font.setItalic(true);
  font.setUnderline(true);
  const QFont built = BuildCaptionFont(font);
  QTEST(built.pixelSize(), "pixels");
  QCOMPARE(built.family(), font.family().left(31));
  QCOMPARE(built.weight(), QFont::Bold);
  QVERIFY(built.italic());
  QVERIFY(built.underline());
  QVERIFY(!built.strikeOut());
}

QTEST_GUILESS_MAIN(TestButtonPrimitives)
#include "tst_button_primitives.moc"

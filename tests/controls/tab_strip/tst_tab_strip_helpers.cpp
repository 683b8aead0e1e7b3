/*
 * Tests mXPFolio's small drawing helpers (access keys, colour offsets, rectangles, lines,
 * gradients) and cImageManipulation's masked copies, each on a small RGB32 canvas. Ink lists every
 * pixel that differs from the background in row-major order, and Span builds expected lists in the
 * same order, so one comparison checks both what was drawn and that nothing else was. Colour
 * checks then follow for the listed points.
 */
#include <QPainter>
#include <QtTest>

#include "controls/tab_strip/cImageManipulation.h"
#include "controls/tab_strip/mXPFolio.h"
#include "host/SystemColors.h"

using host::Rgb;

namespace {

// RGB32 keeps alpha at 255, so pixel() compares directly with qRgb values.
QImage Canvas(int w, int h, QRgb fill = qRgb(255, 255, 255)) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(fill);
  return img;
}

// Pixels of `img` that differ from `background`, as a sorted list of points.
QList<QPoint> Ink(const QImage& img, QRgb background = qRgb(255, 255, 255)) {
  // Rows outer and columns inner: y-then-x order, the order Span produces and the sort in
  // paintRectFollowsPixelRules_data copies.
  QList<QPoint> out;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != background) out << QPoint(x, y);
  return out;
}

// An inverted range (x2 < x1 or y2 < y1) gives an empty list.
QList<QPoint> Span(int x1, int y1, int x2, int y2) {  // inclusive box of points
  QList<QPoint> out;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) out << QPoint(x, y);
  return out;
}

}  // namespace

class TestTabStripHelpers : public QObject {
  Q_OBJECT
 private slots:
  void accessKeyOf_data();
  void accessKeyOf();
  void offsetColorClampsAndResolves();
  void paintRectFollowsPixelRules_data();
  void paintRectFollowsPixelRules();
  void drawLineStopsShortOfItsEnd_data();
  void drawLineStopsShortOfItsEnd();
  void gradientOnWhite();
  void gradientBandsAndEdgeSteps_data();
  void gradientBandsAndEdgeSteps();
  void transparentBitmapShowsDestinationThroughMask();
  void transparentCopyClipsAndIgnoresEmptySizes_data();
  void transparentCopyClipsAndIgnoresEmptySizes();
  void iconDrawnWithItsOwnTransparency();
};

void TestTabStripHelpers::accessKeyOf_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("key");
  QTest::newRow("marked letter") << "I&mportar" << "m";
  QTest::newRow("first letter, upper case") << "&Gravar" << "g";
  QTest::newRow("no ampersand") << QString::fromUtf8("Importação") << "";
  QTest::newRow("empty") << "" << "";
  QTest::newRow("literal ampersand only") << "Salt && Pepper" << "";
  QTest::newRow("literal then key") << "A&&B&c" << "c";
  QTest::newRow("ampersand last") << "Tab&" << "";
  // A key follows the third ampersand here, yet the expected result is empty.
  QTest::newRow("only two ampersands examined") << "a&&b&&c&d" << "";
  QTest::newRow("literal then trailing ampersand") << "a&&b&" << "";
  QTest::newRow("accented key lowered") << QString::fromUtf8("&Ética") << QString::fromUtf8("é");
  QTest::newRow("key after space") << "Save &As" << "a";
}

void TestTabStripHelpers::accessKeyOf() {
  QFETCH(QString, caption);
  QFETCH(QString, key);
  const QChar got = mXPFolio::AccessKeyOf(caption);
  // A null QChar means no key; it is mapped to an empty string so it compares with "".
  QCOMPARE(got.isNull() ? QString() : QString(got), key);
}

void TestTabStripHelpers::offsetColorClampsAndResolves() {
  QCOMPARE(mXPFolio::OffsetColor(Rgb(240, 240, 224), 5), Rgb(245, 245, 229));
  QCOMPARE(mXPFolio::OffsetColor(Rgb(240, 240, 224), -15), Rgb(225, 225, 209));
  // The offset is applied to each channel and clamped: 255 + 5 stays 255, 3 + 5 is 8.
  QCOMPARE(mXPFolio::OffsetColor(Rgb(255, 3, 128), 5), Rgb(255, 8, 133));
  // The low end clamps too: 10 − 15 and 3 − 15 both give 0, 255 − 15 gives 240.
  QCOMPARE(mXPFolio::OffsetColor(Rgb(10, 3, 255), -15), Rgb(0, 0, 240));
  // A system colour (button face 212, 208, 200) is resolved before the offset.
  QCOMPARE(mXPFolio::OffsetColor(host::kColorButtonFace, 5), Rgb(217, 213, 205));
}

void TestTabStripHelpers::paintRectFollowsPixelRules_data() {
  QTest::addColumn<bool>("fill");
  QTest::addColumn<int>("left");
  QTest::addColumn<int>("top");
  QTest::addColumn<int>("right");
  QTest::addColumn<int>("bottom");
  QTest::addColumn<QList<QPoint>>("expected");
  // A fill covers left..right−1 and top..bottom−1: {1, 2, 4, 4} fills columns 1..3 of rows 2..3.
  QTest::newRow("fill excludes right and bottom") << true << 1 << 2 << 4 << 4 << Span(1, 2, 3, 3);
  // A frame with right and bottom 5 lies on columns 1 and 4 and rows 1 and 4, the last pixels
  // inside the exclusive edges.
  QList<QPoint> frame = Span(1, 1, 4, 1) + Span(1, 4, 4, 4) + Span(1, 2, 1, 3) + Span(4, 2, 4, 3);
  // Sorted by y then x to match Ink's order.
  std::sort(frame.begin(), frame.end(), [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); });
  QTest::newRow("frame on the outermost pixels") << false << 1 << 1 << 5 << 5 << frame;
  QTest::newRow("empty rectangle draws nothing") << true << 3 << 3 << 3 << 6 << QList<QPoint>{};
  QTest::newRow("inverted rectangle draws nothing") << false << 5 << 5 << 2 << 2 << QList<QPoint>{};
  // Only rows 6..7 and columns 0..7 of the 8 x 8 canvas can show, whatever the far bounds.
  QTest::newRow("clipped to the image") << true << -100 << 6 << 1000000000 << 1000000000 << Span(0, 6, 7, 7);
}

void TestTabStripHelpers::paintRectFollowsPixelRules() {
  QFETCH(bool, fill);
  QFETCH(int, left);
  QFETCH(int, top);
  QFETCH(int, right);
  QFETCH(int, bottom);
  QFETCH(QList<QPoint>, expected);
  QImage img = Canvas(8, 8);
  mXPFolio::PaintRect(img, {left, top, right, bottom}, Rgb(152, 160, 160), fill);
  QCOMPARE(Ink(img), expected);
  // Ink gives positions only; this checks each one's colour.
  for (const QPoint& p : expected) QCOMPARE(img.pixel(p), qRgb(152, 160, 160));
}

void TestTabStripHelpers::drawLineStopsShortOfItsEnd_data() {
  QTest::addColumn<QPoint>("from");
  QTest::addColumn<QPoint>("to");
  QTest::addColumn<QList<QPoint>>("expected");
  // A line stops one pixel short of its end point: (2, 3) to (6, 3) sets x 2..5, and drawn
  // leftwards it sets x 6 down to 3.
  QTest::newRow("horizontal") << QPoint(2, 3) << QPoint(6, 3) << Span(2, 3, 5, 3);
  QTest::newRow("horizontal leftwards") << QPoint(6, 3) << QPoint(2, 3) << Span(3, 3, 6, 3);
  QTest::newRow("vertical") << QPoint(4, 1) << QPoint(4, 5) << Span(4, 1, 4, 4);
  QTest::newRow("vertical upwards") << QPoint(4, 5) << QPoint(4, 1) << Span(4, 2, 4, 5);
  QTest::newRow("single step") << QPoint(0, 0) << QPoint(1, 0) << Span(0, 0, 0, 0);
  QTest::newRow("start equals end") << QPoint(3, 3) << QPoint(3, 3) << QList<QPoint>{};
  // The diagonal also leaves out its end point (5, 5).
  QTest::newRow("diagonal") << QPoint(1, 1) << QPoint(5, 5)
                            << QList<QPoint>{{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  QTest::newRow("far outside is clipped") << QPoint(-2000000000, 2) << QPoint(2000000000, 2) << Span(0, 2, 7, 2);
}

void TestTabStripHelpers::drawLineStopsShortOfItsEnd() {
  QFETCH(QPoint, from);
  QFETCH(QPoint, to);
  QFETCH(QList<QPoint>, expected);
  QImage img = Canvas(8, 8);
  mXPFolio::DrawLine(img, from.x(), from.y(), to.x(), to.y(), Rgb(0, 0, 255));
  QCOMPARE(Ink(img), expected);
  for (const QPoint& p : expected) QCOMPARE(img.pixel(p), qRgb(0, 0, 255));
}

void TestTabStripHelpers::gradientOnWhite() {
  // The shading of an unselected tab with TabHeight 22 on white: rows 4..21.
  QImage img = Canvas(10, 22, qRgb(1, 2, 3));
  const int32_t white = Rgb(255, 255, 255);
  // The colours are white + 5, clamped to 255, and white − 15 = 240, with 17 steps.
  mXPFolio::GradientFill(img, mXPFolio::OffsetColor(white, 5), mXPFolio::OffsetColor(white, -15), {3, 2, 7, 22}, 17);
  // Worked from the table: row j above the bottom is 240 + round(15 × (j − 1) / 17) from j = 1, so
  // j = 2 gives 241 and j = 17 gives 254; rows 0 and 1 are both the bottom colour.
  const int levels[] = {240, 240, 241, 242, 243, 244, 244, 245, 246, 247, 248, 249, 250, 251, 251, 252, 253, 254};
  for (int j = 0; j < 18; ++j) {
    const int y = 21 - j;
    for (int x = 3; x < 7; ++x) QCOMPARE(img.pixel(x, y), qRgb(levels[j], levels[j], levels[j]));
    // Columns 2 and 7 stay untouched because the fill stops short of the rectangle's right edge.
    QCOMPARE(img.pixel(2, y), qRgb(1, 2, 3));
    QCOMPARE(img.pixel(7, y), qRgb(1, 2, 3));
  }
  // Only steps + 1 = 18 rows are shaded, upwards from row 21, so rows 2..3 of the rectangle keep
  // the canvas colour.
  for (int y = 0; y < 4; ++y) QCOMPARE(img.pixel(4, y), qRgb(1, 2, 3));
}

void TestTabStripHelpers::gradientBandsAndEdgeSteps_data() {
  QTest::addColumn<int>("steps");
  QTest::addColumn<int>("bottom");  // rect bottom
  QTest::addColumn<QList<int>>("rowLevels");  // red level of rows from the rect bottom up; -1 = untouched
  QTest::newRow("no steps: one band of the bottom colour") << 0 << 5 << QList<int>{100, -1};
  QTest::newRow("negative steps: nothing") << -1 << 5 << QList<int>{-1};
  // The same rule with 2 steps: row 2 is 100 + round(100 × 1 / 2) = 150.
  QTest::newRow("two steps") << 2 << 5 << QList<int>{100, 100, 150, -1};
  // 510 steps give bands two rows high.
  QTest::newRow("bands of two rows") << 510 << 600 << QList<int>{100, 100, 100, 100, 100, 100};
}

void TestTabStripHelpers::gradientBandsAndEdgeSteps() {
  QFETCH(int, steps);
  QFETCH(int, bottom);
  QFETCH(QList<int>, rowLevels);
  QImage img = Canvas(3, 600, qRgb(7, 7, 7));
  // Bottom is exclusive, so the first shaded row is bottom − 1, as the loop below reads.
  mXPFolio::GradientFill(img, Rgb(200, 200, 200), Rgb(100, 100, 100), {0, 0, 3, bottom}, steps);
  for (int i = 0; i < rowLevels.size(); ++i) {
    const int y = bottom - 1 - i;
    const QRgb want = rowLevels[i] < 0 ? qRgb(7, 7, 7) : qRgb(rowLevels[i], rowLevels[i], rowLevels[i]);
    QCOMPARE(img.pixel(1, y), want);
  }
  if (steps == 510) {
    // 256 bands of two rows; the top band is one step short of the top colour.
    QCOMPARE(qRed(img.pixel(1, 599 - 2 * 255)), 100 + static_cast<int>(std::nearbyint(100.0 * 508 / 510)));
    // Row 599 − 512 is the first row above 256 two-row bands and keeps the canvas colour.
    QCOMPARE(img.pixel(1, 599 - 2 * 256), qRgb(7, 7, 7));
  }
}

void TestTabStripHelpers::transparentBitmapShowsDestinationThroughMask() {
  // A 4 x 3 bitmap on a magenta background with a red and a blue pixel.
  QImage src(4, 3, QImage::Format_RGB32);
  src.fill(qRgb(255, 0, 255));
  src.setPixel(1, 1, qRgb(255, 0, 0));
  src.setPixel(2, 1, qRgb(0, 0, 254));
  const auto picture = host::MakeBitmap(src);
  const cImageManipulation images;

  QImage dest = Canvas(8, 6, qRgb(10, 20, 30));
  dest.setPixel(3, 2, qRgb(1, 1, 1));
  // Destination (2, 1), size 4 x 3, source (0, 0): source (1, 1) lands on (3, 2) and source (2, 1)
  // on (4, 2); magenta source pixels leave the destination as it was.
  images.PaintTransparentPicture(dest, picture, 2, 1, 4, 3, 0, 0, Rgb(255, 0, 255));
  // The (1, 1, 1) set at (3, 2) has been overwritten by red, so only the two opaque source pixels
  // differ from the fill.
  QCOMPARE(Ink(dest, qRgb(10, 20, 30)), (QList<QPoint>{{3, 2}, {4, 2}}));
  QCOMPARE(dest.pixel(3, 2), qRgb(255, 0, 0));
  QCOMPARE(dest.pixel(4, 2), qRgb(0, 0, 254));

  // A mask colour given as a system colour is resolved first: window (white).
  QImage whiteSrc(2, 1, QImage::Format_RGB32);
  whiteSrc.setPixel(0, 0, qRgb(255, 255, 255));
  whiteSrc.setPixel(1, 0, qRgb(0, 128, 0));
  QImage dest2 = Canvas(2, 1, qRgb(9, 9, 9));
  // This overload takes a plain image: destination position and size first, then source position,
  // then the mask colour.
  images.PaintTransparentDC(dest2, 0, 0, 2, 1, whiteSrc, 0, 0, host::kColorWindow);
  QCOMPARE(dest2.pixel(0, 0), qRgb(9, 9, 9));
  QCOMPARE(dest2.pixel(1, 0), qRgb(0, 128, 0));

  // No picture: nothing drawn.
  QImage dest3 = Canvas(4, 4);
  // With a null picture nothing is drawn.
  images.PaintTransparentPicture(dest3, nullptr, 0, 0, 4, 4, 0, 0, Rgb(255, 0, 255));
  QVERIFY(Ink(dest3).isEmpty());
}

void TestTabStripHelpers::transparentCopyClipsAndIgnoresEmptySizes_data() {
  QTest::addColumn<QRect>("copy");  // x = xDest, y = yDest, size = Width x Height
  QTest::addColumn<QPoint>("source");
  QTest::addColumn<QList<QPoint>>("expected");
  QTest::newRow("zero width") << QRect(0, 0, 0, 3) << QPoint(0, 0) << QList<QPoint>{};
  QTest::newRow("zero height") << QRect(0, 0, 3, 0) << QPoint(0, 0) << QList<QPoint>{};
  QTest::newRow("negative size") << QRect(0, 0, -3, -3) << QPoint(0, 0) << QList<QPoint>{};
  QTest::newRow("whole source") << QRect(1, 1, 3, 3) << QPoint(0, 0) << Span(1, 1, 3, 3);
  // A source offset of (1, 1) leaves only a 2 x 2 part of the 3 x 3 source, so only destination
  // 0..1 is inked.
  QTest::newRow("source offset") << QRect(0, 0, 3, 3) << QPoint(1, 1) << Span(0, 0, 1, 1);
  // At (4, 4) only one pixel of the 3 x 3 copy falls inside the 5 x 5 destination.
  QTest::newRow("past the destination's edge") << QRect(4, 4, 3, 3) << QPoint(0, 0) << Span(4, 4, 4, 4);
  // At (−2, −2) only source pixel (2, 2) lands inside, on destination (0, 0).
  QTest::newRow("negative destination") << QRect(-2, -2, 3, 3) << QPoint(0, 0) << Span(0, 0, 0, 0);
}

void TestTabStripHelpers::transparentCopyClipsAndIgnoresEmptySizes() {
  QFETCH(QRect, copy);
  QFETCH(QPoint, source);
  QFETCH(QList<QPoint>, expected);
  // A black source with no mask-coloured pixels, so every copied pixel shows as ink.
  const QImage src = Canvas(3, 3, qRgb(0, 0, 0));
  QImage dest = Canvas(5, 5);
  cImageManipulation().PaintTransparentDC(dest, copy.x(), copy.y(), copy.width(), copy.height(), src, source.x(),
                                          source.y(), Rgb(255, 0, 255));
  QCOMPARE(Ink(dest), expected);
}

void TestTabStripHelpers::iconDrawnWithItsOwnTransparency() {
  QImage icon(2, 1, QImage::Format_ARGB32);
  icon.setPixel(0, 0, qRgba(0, 0, 0, 0));      // transparent
  icon.setPixel(1, 0, qRgba(255, 0, 255, 255));  // opaque, and of the mask colour
  QImage dest = Canvas(2, 1, qRgb(50, 60, 70));
  // MakeIcon rather than MakeBitmap: the alpha channel decides what shows, not the mask colour.
  cImageManipulation().PaintTransparentPicture(dest, host::MakeIcon(icon), 0, 0, 2, 1, 0, 0, Rgb(255, 0, 255));
  QCOMPARE(dest.pixel(0, 0), qRgb(50, 60, 70));
  QCOMPARE(dest.pixel(1, 0), qRgb(255, 0, 255));  // the mask colour plays no part for icons
}

QTEST_MAIN(TestTabStripHelpers)
#include "tst_tab_strip_helpers.moc"

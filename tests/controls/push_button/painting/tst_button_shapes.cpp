/*
 * Checks BuildShape, which turns a shape number and a control size into a ShapeGeometry: a
 * possibly widened width, a window region, a clip region and the x positions where the sides meet
 * the bottom-left and top-right edges. The rows use 0 for the rectangle, 1 to 3 for a slant on the
 * left, the right or both sides, and 4 to 6 for the oval kinds. The slant is h + 1 pixels wide, so
 * 25 for h = 24. Each slot builds a fresh geometry, and no state passes between slots.
 */
#include <QtTest>

#include "controls/push_button/painting/Shapes.h"

using namespace button_painting;

Q_DECLARE_METATYPE(QList<QPoint>)

class TestButtonShapes : public QObject {
  Q_OBJECT
 private slots:
  void widening_data();
  void widening();
  void corners_data();
  void corners();
  void rectangleCuts();
  void slantsAt45Degrees_data();
  void slantsAt45Degrees();
  void ovals_data();
  void ovals();
};

void TestButtonShapes::widening_data() {
  QTest::addColumn<int>("shape");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("expected");
  // Slanted shapes grow in steps of 5 until 5 pixels stand beside the 25-pixel slant: 20 becomes
  // 25 and then 30, and 29 becomes 34, while 30 and 106 stay as they are.
  QTest::newRow("narrow slant grows in steps of 5") << 1 << 20 << 24 << 30;
  QTest::newRow("slant right too") << 2 << 20 << 24 << 30;
  QTest::newRow("slant both too") << 3 << 29 << 24 << 34;
  QTest::newRow("wide enough keeps its width") << 1 << 106 << 24 << 106;
  QTest::newRow("exactly 5 beside the slant") << 3 << 30 << 24 << 30;
  QTest::newRow("rectangle never widened") << 0 << 20 << 24 << 20;
  QTest::newRow("oval never widened") << 4 << 10 << 24 << 10;
}

void TestButtonShapes::widening() {
  QFETCH(int, shape);
  QFETCH(int, width);
  QFETCH(int, height);
  QCOMPARE(SlantWidth(24), 25);
  const ShapeGeometry g = BuildShape(shape, width, height);
  QTEST(g.width, "expected");
  // Widened or not, the region stops inside the returned width, so its last column is at most
  // g.width - 1.
  QVERIFY(g.windowRegion.boundingRect().right() < g.width);
}

void TestButtonShapes::corners_data() {
  QTest::addColumn<int>("shape");
  QTest::addColumn<int>("bottomLeftX");
  QTest::addColumn<int>("topRightX");
  QTest::newRow("rectangle") << 0 << 0 << 106;
  // A left slant moves the bottom-left point right by the slant, to 25. A right slant moves the
  // top-right point from 106 to 106 - 25 = 81.
  QTest::newRow("slant left") << 1 << 25 << 106;
  QTest::newRow("slant right") << 2 << 0 << 81;
  QTest::newRow("slant both") << 3 << 25 << 81;
  QTest::newRow("oval") << 4 << 0 << 106;
}

void TestButtonShapes::corners() {
  QFETCH(int, shape);
  const ShapeGeometry g = BuildShape(shape, 106, 24);
  QTEST(g.bottomLeftX, "bottomLeftX");
  QTEST(g.topRightX, "topRightX");
  // Only the oval kinds carry a clip region; the rectangle and the slants leave it empty.
  QCOMPARE(g.clipRegion.isEmpty(), shape < 4);
}

void TestButtonShapes::rectangleCuts() {
  const int w = 106, h = 24;
  const QRegion r = BuildShape(ShapeRectangle, w, h).windowRegion;
  // Three pixels cut at each corner; the diagonal neighbour stays (it is painted dark blue).
  const QList<QPoint> cut = {{0, 0},         {1, 0},         {0, 1},         {0, h - 1}, {1, h - 1},
                             {0, h - 2},     {w - 1, 0},     {w - 2, 0},     {w - 1, 1}, {w - 1, h - 1},
                             {w - 2, h - 1}, {w - 1, h - 2}};
  const QList<QPoint> kept = {{1, 1},     {2, 0},         {0, 2},         {1, h - 2}, {2, h - 1},
                              {0, h - 3}, {w - 2, 1},     {w - 3, 0},     {w - 1, 2}, {w - 2, h - 2},
                              {w - 3, h - 1}, {w - 1, h - 3}, {w / 2, h / 2}};
  for (const QPoint& p : cut) QVERIFY2(!r.contains(p), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
  for (const QPoint& p : kept) QVERIFY2(r.contains(p), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
  // The cuts take pixels from the corners only, so the bounding box still covers the whole
  // control.
  QCOMPARE(r.boundingRect(), QRect(0, 0, w, h));
}

void TestButtonShapes::slantsAt45Degrees_data() {
  QTest::addColumn<int>("shape");
  QTest::newRow("slant left") << 1;
  QTest::newRow("slant right") << 2;
  QTest::newRow("slant both") << 3;
}

void TestButtonShapes::slantsAt45Degrees() {
  QFETCH(int, shape);
  const int w = 106, h = 24, slant = h + 1;
  const QRegion r = BuildShape(shape, w, h).windowRegion;
  // Rows 0, 1, h - 2 and h - 1 hold the corner cuts and are checked on their own below.
  for (int y = 2; y < h - 2; ++y) {
    // Each row starts and ends one pixel further right than the row above on a slanted side.
    int first = 0, last = w - 1;
    while (!r.contains(QPoint(first, y))) ++first;
    while (!r.contains(QPoint(last, y))) --last;
    // For y = 2 a left slant starts the row at x = 2, and a right slant ends it at 106 - 25 + 2 =
    // 83. At y = 23 the right end reaches 104, which is w - 2.
    QCOMPARE(first, SlantsLeft(shape) ? y : 0);
    QCOMPARE(last, SlantsRight(shape) ? w - slant + y : w - 1);
  }
  // Corners are cut only where the side is straight; the parallelogram has none.
  QCOMPARE(r.contains(QPoint(0, 0)), shape != 2);
  // A right slant ends the bottom row at w - 2, where the slant meets the bottom edge.
  QCOMPARE(r.contains(QPoint(w - 2, h - 1)), shape != 1);
  QVERIFY(!r.contains(QPoint(w - 1, h - 1)));
  if (shape == 3) {
    QVERIFY(!r.contains(QPoint(w - 1, 0)));
    QVERIFY(!r.contains(QPoint(0, h - 1)));
  }
}

void TestButtonShapes::ovals_data() {
  QTest::addColumn<int>("shape");
  QTest::addColumn<QRect>("clipBox");
  // The plain and flat ovals clip one pixel in from the left and top, at w - 1 by h - 1; the
  // outline insets two pixels, at w - 3 by h - 3.
  QTest::newRow("oval") << 4 << QRect(1, 1, 105, 31);
  QTest::newRow("oval flat") << 5 << QRect(1, 1, 105, 31);
  QTest::newRow("oval outline") << 6 << QRect(2, 2, 103, 29);
}

void TestButtonShapes::ovals() {
  QFETCH(int, shape);
  QFETCH(QRect, clipBox);
  const int w = 106, h = 32;
  const ShapeGeometry g = BuildShape(shape, w, h);
  // The ellipse alone, no corner cuts, cut to the control.
  QCOMPARE(g.windowRegion, QRegion(0, 0, w + 1, h + 1, QRegion::Ellipse) & QRegion(0, 0, w, h));
  QCOMPARE(g.clipRegion, QRegion(clipBox, QRegion::Ellipse));
  QVERIFY(!g.windowRegion.contains(QPoint(0, 0)));
  QVERIFY(!g.windowRegion.contains(QPoint(2, 2)));
  QVERIFY(g.windowRegion.contains(QPoint(0, h / 2)));
  QVERIFY(g.windowRegion.contains(QPoint(w / 2, 0)));
  QVERIFY(!g.clipRegion.contains(QPoint(0, h / 2)));
  QVERIFY(g.clipRegion.contains(QPoint(w / 2, h / 2)));
  QCOMPARE(g.bottomLeftX, 0);
  QCOMPARE(g.topRightX, w);
}

QTEST_GUILESS_MAIN(TestButtonShapes)
#include "tst_button_shapes.moc"

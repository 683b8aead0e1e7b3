// Logical to device pixels: identity at a ratio of 1, gap-free tiling at any ratio, the inverse
// mapping, and surfaces that remember their logical size.
#include <QWidget>
#include <QtTest>

#include "host/DevicePixels.h"

class TestDevicePixels : public QObject {
  Q_OBJECT
 private slots:
  void mappingTilesAndInverts_data();
  void mappingTilesAndInverts();
  void surfaceKeepsItsLogicalSize_data();
  void surfaceKeepsItsLogicalSize();
  void regionCoversTheDevicePixelsOfItsRectangles();
  void followPaintRatioDrawsAtOnce();
};

void TestDevicePixels::mappingTilesAndInverts_data() {
  QTest::addColumn<qreal>("ratio");
  for (qreal r : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) QTest::newRow(qPrintable(QString::number(r))) << r;
}

void TestDevicePixels::mappingTilesAndInverts() {
  QFETCH(qreal, ratio);
  for (int x = -4; x < 300; ++x) {
    const int from = host::ToDevice(x, ratio), to = host::ToDevice(x + 1, ratio);
    if (ratio == 1.0) QCOMPARE(from, x);
    // Every logical pixel covers at least one device pixel, and the next one starts where it ends.
    QVERIFY(to > from);
    QVERIFY(qAbs(from - x * ratio) <= 0.5);
    for (int d = from; d < to; ++d) QCOMPARE(host::ToLogical(d, ratio), x);
  }
}

void TestDevicePixels::surfaceKeepsItsLogicalSize_data() {
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<QSize>("logical");
  QTest::addColumn<QSize>("device");
  QTest::newRow("1") << 1.0 << QSize(106, 24) << QSize(106, 24);
  QTest::newRow("1.5, odd sizes") << 1.5 << QSize(7, 13) << QSize(11, 20);
  QTest::newRow("2") << 2.0 << QSize(262, 211) << QSize(524, 422);
  QTest::newRow("1.25") << 1.25 << QSize(370, 272) << QSize(463, 340);
}

void TestDevicePixels::surfaceKeepsItsLogicalSize() {
  QFETCH(qreal, ratio);
  QFETCH(QSize, logical);
  QFETCH(QSize, device);
  const QImage surface = host::NewSurface(logical, ratio, QImage::Format_RGB32);
  QCOMPARE(surface.size(), device);
  QCOMPARE(surface.devicePixelRatio(), ratio);
  QCOMPARE(host::LogicalSize(surface), logical);
  QVERIFY(host::NewSurface(QSize(0, 5), ratio, QImage::Format_RGB32).isNull());
}

void TestDevicePixels::regionCoversTheDevicePixelsOfItsRectangles() {
  const QRegion logical = QRegion(0, 0, 3, 1) + QRegion(1, 1, 1, 2);
  QCOMPARE(host::ToDevice(logical, 1.0), logical);
  QCOMPARE(host::ToDevice(logical, 2.0), QRegion(0, 0, 6, 2) + QRegion(2, 2, 2, 4));
  // At 1.5 logical 0 covers device 0..1, logical 1 device 2, logical 2 device 3..4.
  QCOMPARE(host::ToDevice(logical, 1.5), QRegion(0, 0, 5, 2) + QRegion(2, 2, 1, 3));
}

void TestDevicePixels::followPaintRatioDrawsAtOnce() {
  QWidget w;
  QList<qreal> drawn;
  host::FollowPaintRatio(&w, [&](qreal r) { drawn << r; });
  QCOMPARE(drawn, QList<qreal>{host::PaintRatio(&w)});
  QVERIFY(host::PaintRatio(&w) >= 1.0);
  w.resize(20, 20);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QCOMPARE(drawn.size(), 1);  // painted at the same ratio: nothing drawn again
}

QTEST_MAIN(TestDevicePixels)
#include "tst_device_pixels.moc"

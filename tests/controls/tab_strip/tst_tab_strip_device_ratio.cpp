// The tab strip painted at a device pixel ratio above 1: outlines, shading, bands and bitmap
// pictures at the scaled device positions, captions at full resolution.
#include <QtTest>

#include "../push_button/painting/DeviceRatioFixture.h"
#include "TabStripFixture.h"
#include "controls/tab_strip/TabStripPainting.h"
#include "controls/tab_strip/cImageManipulation.h"
#include "host/DevicePixels.h"
#include "host/SystemColors.h"

using device_ratio::MixedBlocks;
using device_ratio::PixelDoubled;
using host::Rgb;
using tab_strip::TabStripHits;
using tab_strip::TabStripLook;

namespace {

TabStripLook Look(bool captions) {
  TabStripLook look = tab_strip_fixture::NewStripLook(200, 80);
  look.foreColor = Rgb(0, 0, 0);
  look.hotTab = 2;
  look.hasFocus = true;
  look.tabs = {{captions ? QStringLiteral("Importação") : QString(), 80, tab_strip_fixture::Document()},
               {captions ? QStringLiteral("&Embalagem") : QString(), 80, nullptr}};
  return look;
}

QImage Paint(const TabStripLook& look, qreal ratio, TabStripHits* hits = nullptr) {
  QImage img = host::NewSurface(QSize(look.width, look.height), ratio, QImage::Format_RGB32);
  img.fill(qRgb(1, 2, 3));
  tab_strip::DrawTab(img, look, hits);
  return img;
}

}  // namespace

class TestTabStripDeviceRatio : public QObject {
  Q_OBJECT
 private slots:
  void geometryIsTheScaledGeometry();
  void edgesAtOneAndAHalf();
  void captionsAreDrawnAtFullResolution();
  void hitRectanglesStayLogical();
};

void TestTabStripDeviceRatio::geometryIsTheScaledGeometry() {
  // Without captions a paint is fills, lines and a bitmap: at ratio 2 each logical pixel is
  // the 2 x 2 block of its colour at ratio 1 (the tab picture included).
  const QImage one = Paint(Look(false), 1.0);
  QImage two = Paint(Look(false), 2.0);
  QCOMPARE(two.size(), QSize(400, 160));
  two.setDevicePixelRatio(1);
  QCOMPARE(two, PixelDoubled(one));
}

void TestTabStripDeviceRatio::edgesAtOneAndAHalf() {
  // Logical v covers device floor(1.5 v + 0.5) up to that of v + 1: the second tab's right
  // edge at x = 164 covers device columns 246..247, x = 165 column 248; the frame row at
  // y = TH = 22 covers device rows 33..34.
  const QImage one = Paint(Look(false), 1.0);
  const QImage img = Paint(Look(false), 1.5);
  QCOMPARE(img.size(), QSize(300, 120));
  QCOMPARE(img.pixel(246, 15), one.pixel(164, 10));
  QCOMPARE(img.pixel(247, 15), one.pixel(164, 10));
  QCOMPARE(img.pixel(248, 15), one.pixel(165, 10));
  QVERIFY(one.pixel(164, 10) != one.pixel(165, 10));
  QCOMPARE(img.pixel(100, 34), one.pixel(67, 22));
  QCOMPARE(img.pixel(100, 35), one.pixel(67, 23));
  QCOMPARE(img.pixel(100, 33), one.pixel(67, 22));
  QCOMPARE(img.pixel(250, 33), one.pixel(167, 22));
  QCOMPARE(img.pixel(299, 119), one.pixel(199, 79));
}

void TestTabStripDeviceRatio::captionsAreDrawnAtFullResolution() {
  TabStripHits hits;
  const QImage one = Paint(Look(true), 1.0, &hits);
  QImage two = Paint(Look(true), 2.0);
  two.setDevicePixelRatio(1);
  // The second tab's caption area, in device pixels.
  const mXPFolio::Rect r = hits.tabRects[1];
  const QRect area(r.Left * 2 + 4, (r.Top + 3) * 2, (r.Right - r.Left) * 2 - 8, (r.Bottom - r.Top - 3) * 2);
  QVERIFY(two.copy(area) != PixelDoubled(one).copy(area));
  QVERIFY(MixedBlocks(two, area) > 20);
  QCOMPARE(MixedBlocks(PixelDoubled(one), area), 0);
}

void TestTabStripDeviceRatio::hitRectanglesStayLogical() {
  TabStripHits one, two;
  Paint(Look(true), 1.0, &one);
  Paint(Look(true), 2.0, &two);
  QCOMPARE(two.tabRects, one.tabRects);
  QCOMPARE(two.pageRect, one.pageRect);
}

QTEST_MAIN(TestTabStripDeviceRatio)
#include "tst_tab_strip_device_ratio.moc"

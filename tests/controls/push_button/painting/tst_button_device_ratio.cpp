// The button painted at a device pixel ratio above 1: the same geometry at the scaled device
// positions, text and pictures at full resolution, the window region still in logical pixels.
#include <QtTest>

#include "DeviceRatioFixture.h"
#include "PaintingFixture.h"

using namespace painting_fixture;
using device_ratio::MixedBlocks;
using device_ratio::PixelDoubled;

namespace {

ButtonLook Look(qreal ratio, const QString& caption = QString()) {
  ButtonLook look = MakeLook(96, 30, caption);
  look.containerColor = host::Rgb(236, 233, 216);
  look.devicePixelRatio = ratio;
  return look;
}

// A 32 x 32 bitmap of one-pixel black and white stripes (a disabled button embosses the black
// ones): shown at edge 16 it keeps its stripes only at full
// resolution. Its top-left pixel (the transparent colour) is magenta.
host::PictureRef Stripes() {
  QImage image(32, 32, QImage::Format_RGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) image.setPixel(x, y, x % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  image.setPixel(0, 0, qRgb(255, 0, 255));
  return host::MakeBitmap(image);
}

}  // namespace

class TestButtonDeviceRatio : public QObject {
  Q_OBJECT
 private slots:
  void surfaceHoldsTheDevicePixels_data();
  void surfaceHoldsTheDevicePixels();
  void geometryIsTheScaledGeometry_data();
  void geometryIsTheScaledGeometry();
  void edgesAtOneAndAHalf();
  void captionIsDrawnAtFullResolution();
  void pictureIsDrawnAtFullResolution();
  void regionStaysLogical();
};

void TestButtonDeviceRatio::surfaceHoldsTheDevicePixels_data() {
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<QSize>("device");
  QTest::newRow("1") << 1.0 << QSize(96, 30);
  QTest::newRow("1.5") << 1.5 << QSize(144, 45);
  QTest::newRow("2") << 2.0 << QSize(192, 60);
}

void TestButtonDeviceRatio::surfaceHoldsTheDevicePixels() {
  QFETCH(qreal, ratio);
  QFETCH(QSize, device);
  PaintingEngine engine;
  const QImage img = Paint(engine, Look(ratio, QStringLiteral("I&mportar")));
  QCOMPARE(img.size(), device);
  QCOMPARE(img.devicePixelRatio(), ratio);
  QCOMPARE(img.deviceIndependentSize(), QSizeF(96, 30));
  // A move to a screen of another ratio remakes the surface at the next repaint.
  ButtonLook other = Look(ratio == 2.0 ? 1.0 : 2.0);
  engine.RepaintButton(other);
  QCOMPARE(engine.Surface().devicePixelRatio(), other.devicePixelRatio);
}

void TestButtonDeviceRatio::geometryIsTheScaledGeometry_data() {
  // Looks without caption or picture are fills, lines and regions only: at ratio 2 every
  // logical pixel becomes the 2 x 2 block of its colour at ratio 1.
  QTest::addColumn<int>("shape");
  QTest::addColumn<int>("state");
  QTest::addColumn<int>("gradient");
  QTest::newRow("rectangle") << 0 << 0 << 0;
  QTest::newRow("rectangle, default") << 0 << int(DefaultLook) << 0;
  QTest::newRow("slant left, hover") << 1 << int(Hover) << 0;
  QTest::newRow("slant both, pressed") << 3 << int(Hover | Pressed) << 0;
  QTest::newRow("gradient top to bottom") << 0 << 0 << 3;
  QTest::newRow("oval") << 4 << 0 << 0;
  QTest::newRow("oval, gradient") << 5 << 0 << 1;
}

void TestButtonDeviceRatio::geometryIsTheScaledGeometry() {
  QFETCH(int, shape);
  QFETCH(int, state);
  QFETCH(int, gradient);
  auto look = [&](qreal ratio) {
    ButtonLook l = Look(ratio);
    l.buttonShape = shape;
    l.stateFlags = static_cast<int16_t>(state);
    l.hoverTimerOn = state & Hover;
    l.gradientMode = gradient;
    l.gradientColor = host::Rgb(60, 110, 200);
    return l;
  };
  const QImage one = Paint(look(1.0));
  QImage two = Paint(look(2.0));
  two.setDevicePixelRatio(1);
  QCOMPARE(two, PixelDoubled(one));
}

void TestButtonDeviceRatio::edgesAtOneAndAHalf() {
  // Logical x lands on device floor(1.5 x + 0.5): the outer frame column 0 covers device 0..1,
  // the middle line at 1 device 2, the inner line at 2 device 3..4; the last logical row 29
  // covers device rows 44 only.
  const QImage one = Paint(Look(1.0));
  const QImage img = Paint(Look(1.5));
  auto at = [&](int x, int y) { return FromPixel(img.pixel(x, y)); };
  const int y = 15 * 3 / 2 + 1;  // inside logical row 15
  QCOMPARE(at(0, y), At(one, 0, 15));
  QCOMPARE(at(1, y), At(one, 0, 15));
  QCOMPARE(at(2, y), At(one, 1, 15));
  QCOMPARE(at(3, y), At(one, 2, 15));
  QCOMPARE(at(4, y), At(one, 2, 15));
  QCOMPARE(at(5, y), At(one, 3, 15));
  QCOMPARE(at(70, 44), At(one, 47, 29));
  QCOMPARE(at(70, 43), At(one, 47, 28));
  QCOMPARE(at(143, y), At(one, 95, 15));
}

void TestButtonDeviceRatio::captionIsDrawnAtFullResolution() {
  const ButtonLook look1 = Look(1.0, QStringLiteral("I&mportar"));
  PaintingEngine engine;
  const QImage one = Paint(engine, look1);
  const QRect caption = engine.Layout().captionRect.ToQRect();
  QImage two = Paint(Look(2.0, QStringLiteral("I&mportar")));
  two.setDevicePixelRatio(1);
  const QRect deviceCaption(caption.topLeft() * 2, caption.size() * 2);
  // Not an enlarged copy of the ratio-1 caption: the letters have device-pixel detail...
  QVERIFY(two.copy(deviceCaption) != PixelDoubled(one).copy(deviceCaption));
  QVERIFY(MixedBlocks(two, deviceCaption) > 20);
  // ...in the same place: the ink stays inside the caption's scaled rectangle.
  const int32_t text = host::TranslateColor(look1.foreColor);
  const QRect ink = BoundsOf(two, text);
  QVERIFY(!ink.isNull());
  QVERIFY2(deviceCaption.adjusted(-2, -2, 2, 2).contains(ink), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                            .arg(ink.x()).arg(ink.y())
                                                                            .arg(ink.width()).arg(ink.height())));
  // Everything outside the caption is the scaled geometry.
  const QImage doubled = PixelDoubled(one);
  for (int y = 0; y < two.height(); y += 7)
    for (int x = 0; x < two.width(); x += 3)
      if (!deviceCaption.adjusted(-2, -2, 2, 2).contains(x, y)) QCOMPARE(two.pixel(x, y), doubled.pixel(x, y));
}

void TestButtonDeviceRatio::pictureIsDrawnAtFullResolution() {
  auto look = [](qreal ratio, bool enabled) {
    ButtonLook l = Look(ratio);
    l.picture = Stripes();
    l.pictureEdge = 16;
    l.pictureAlign = 0;
    l.enabled = enabled;
    return l;
  };
  for (bool enabled : {true, false}) {
    PaintingEngine engine;
    const QImage one = Paint(engine, look(1.0, enabled));
    const QRect picture = engine.Layout().pictureRect.ToQRect();
    QImage two = Paint(look(2.0, enabled));
    two.setDevicePixelRatio(1);
    const QRect devicePicture(picture.topLeft() * 2, picture.size() * 2);
    // At ratio 1 the 32-pixel stripes shrink to 16 pixels of one colour; at 2 they are all there.
    QCOMPARE(MixedBlocks(PixelDoubled(one), devicePicture), 0);
    QVERIFY2(MixedBlocks(two, devicePicture) > 50, enabled ? "enabled" : "disabled");
  }
}

void TestButtonDeviceRatio::regionStaysLogical() {
  for (int shape : {0, 1, 4}) {
    PaintingEngine one, two;
    ButtonLook l1 = Look(1.0), l2 = Look(2.0);
    l1.buttonShape = l2.buttonShape = shape;
    Paint(one, l1);
    Paint(two, l2);
    QCOMPARE(two.WindowRegion(), one.WindowRegion());
  }
}

QTEST_MAIN(TestButtonDeviceRatio)
#include "tst_button_device_ratio.moc"

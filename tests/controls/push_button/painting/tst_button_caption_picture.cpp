/*
 * Qt Test cases that paint a button through the fixture's engine and then find its caption and
 * picture by exact colour. They check the one-pixel shift of a pressed or toggled-on button, the
 * caption colour in each state and its embossed or engraved copies, the disabled caption and
 * picture, magenta as the transparent colour of bitmaps, and picture edges 16, 32, 40 and 48. Each
 * case sets only the ButtonLook fields under test on a MakeLook base and compares pixels or
 * bounding boxes, often against a second paint of a related look. BoundsOf and CountColor match
 * colours exactly, so the assertions rely on the constants below not appearing in the default face
 * or frame.
 */
#include <QtTest>

#include "PaintingFixture.h"

using namespace painting_fixture;
using host::Rgb;

namespace {

// kFace is the face colour of a default look; below it is the starting point of the expected
// disabled text colour.
constexpr int32_t kRed = Rgb(255, 0, 0);
constexpr int32_t kBlue = Rgb(0, 0, 255);
constexpr int32_t kGreen = Rgb(0, 255, 0);
constexpr int32_t kMagenta = Rgb(255, 0, 255);
constexpr int32_t kFace = Rgb(255, 255, 250);

// Pressed alone is not enough: tst_button_colors shows a push button paints its pressed fill only
// with Hover set too, and the hover timer is switched on to match the Hover flag.
void SetPressed(ButtonLook& look) {
  look.stateFlags = Pressed | Hover;
  look.hoverTimerOn = true;
}

}  // namespace

class TestButtonCaptionPicture : public QObject {
  Q_OBJECT
 private slots:
  void pressedShift_data();
  void pressedShift();
  void captionColours_data();
  void captionColours();
  void captionEffects_data();
  void captionEffects();
  void disabledCaption_data();
  void disabledCaption();
  void magentaIsTransparent();
  void clampedPictureShrinks();
  void stretch40();
  void fit48_data();
  void fit48();
  void disabledPictureEmbossed();
  void iconUsesItsOwnMask();
};

// Shapes 0 and 3 move the picture and caption one pixel right and down, while the oval row moves
// them only down. A toggled-on check button (mode 1, value true) shifts just like a pressed one,
// without any state flags.
void TestButtonCaptionPicture::pressedShift_data() {
  QTest::addColumn<int>("shape");
  QTest::addColumn<bool>("checkOn");
  QTest::addColumn<QPoint>("shift");
  QTest::newRow("pressed push button") << 0 << false << QPoint(1, 1);
  QTest::newRow("toggled-on check button") << 0 << true << QPoint(1, 1);
  QTest::newRow("pressed slanted button") << 3 << false << QPoint(1, 1);
  QTest::newRow("pressed oval: only down") << 4 << false << QPoint(0, 1);
}

// Paints the same look before and after pressing, then compares the bounding boxes of the red
// picture and the blue caption. HoverForeColor is set equal to ForeColor, so the Hover flag added
// by SetPressed does not change the colour being searched for.
void TestButtonCaptionPicture::pressedShift() {
  QFETCH(int, shape);
  QFETCH(bool, checkOn);
  QFETCH(QPoint, shift);
  ButtonLook look = MakeLook(120, 36, QStringLiteral("Ok"));
  look.buttonShape = shape;
  look.foreColor = kBlue;
  look.hoverForeColor = kBlue;
  look.picture = SolidBitmap(16, 16, Qt::red);
  look.pictureEdge = 16;
  look.pictureAlign = ImgAlignLeftOfCaption;
  const QImage normal = Paint(look);
  if (checkOn) {
    look.mode = 1;
    look.value = true;
  } else {
    SetPressed(look);
  }
  const QImage pressed = Paint(look);
  const QRect picture = BoundsOf(normal, kRed);
  // Both boxes must be non-empty, otherwise the comparison could pass between two empty results.
  QVERIFY(!picture.isEmpty());
  QCOMPARE(BoundsOf(pressed, kRed), picture.translated(shift));
  const QRect text = BoundsOf(normal, kBlue);
  QVERIFY(!text.isEmpty());
  QCOMPARE(BoundsOf(pressed, kBlue), text.translated(shift));
}

// Hover alone switches the caption to HoverForeColor, and adding Pressed brings back ForeColor.
void TestButtonCaptionPicture::captionColours_data() {
  QTest::addColumn<int>("flags");
  QTest::addColumn<int>("colour");
  QTest::newRow("normal: ForeColor") << 0 << kBlue;
  QTest::newRow("under the cursor: HoverForeColor") << int(Hover) << kRed;
  QTest::newRow("pressed: ForeColor again") << int(Hover | Pressed) << kBlue;
}

void TestButtonCaptionPicture::captionColours() {
  QFETCH(int, flags);
  QFETCH(int, colour);
  ButtonLook look = MakeLook(106, 24, QStringLiteral("Importar"));
  look.foreColor = kBlue;
  look.hoverForeColor = kRed;
  look.stateFlags = int16_t(flags);
  look.hoverTimerOn = flags & Hover;
  const QImage img = Paint(look);
  QVERIFY(CountColor(img, colour) > 0);
  // The other colour of the pair must be absent, so exactly one of ForeColor and HoverForeColor is
  // painted.
  QCOMPARE(CountColor(img, colour == kRed ? kBlue : kRed), 0);
}

// Style 0 is flat, 1 embossed and 2 engraved.
void TestButtonCaptionPicture::captionEffects_data() {
  QTest::addColumn<int>("style");
  QTest::newRow("flat") << 0;
  QTest::newRow("embossed") << 1;
  QTest::newRow("engraved") << 2;
}

void TestButtonCaptionPicture::captionEffects() {
  QFETCH(int, style);
  // A grey face RGB(128, 128, 128): fill RGB(176, 176, 160); the copies are 40 darker and lighter.
  ButtonLook look = MakeLook(106, 30, QStringLiteral("IIII"));
  look.backColor = Rgb(128, 128, 128);
  look.captionStyle = style;
  look.foreColor = kBlue;
  // 128 lightened by 48 gives 176 for red and green; blue is scaled by its own value (128 + 48 ×
  // 128 / 192 = 160), as in the ShiftColor rows of tst_button_colors.
  const int32_t fill = Rgb(176, 176, 160);
  // Unlike the face, the dark and light copies shift blue without scaling.
  const int32_t dark = ShiftColor(fill, -40, false), light = ShiftColor(fill, 40, false);
  const QImage img = Paint(look);
  const QRect text = BoundsOf(img, kBlue);
  QVERIFY(!text.isEmpty());
  if (style == 0) {
    // A flat caption has neither shade anywhere, so its copies are absent rather than hidden.
    QCOMPARE(CountColor(img, dark), 0);
    QCOMPARE(CountColor(img, light), 0);
    return;
  }
  // Embossed: dark copy up and left, light copy down and right of the main text; engraved the reverse.
  const QRect upLeft = BoundsOf(img, style == 1 ? dark : light);
  const QRect downRight = BoundsOf(img, style == 1 ? light : dark);
  QVERIFY(!upLeft.isEmpty() && !downRight.isEmpty());
  // Each copy sits one pixel off the main text, so its box passes the text box by exactly one
  // pixel on its own side.
  QCOMPARE(upLeft.top(), text.top() - 1);
  QCOMPARE(upLeft.left(), text.left() - 1);
  QCOMPARE(downRight.bottom(), text.bottom() + 1);
  QCOMPARE(downRight.right(), text.right() + 1);
}

// Mode 3 is the top-to-bottom gradient.
void TestButtonCaptionPicture::disabledCaption_data() {
  QTest::addColumn<int>("gradientMode");
  QTest::newRow("plain face: DisabledTextColor") << 0;
  QTest::newRow("gradient: grey over white") << 3;
}

void TestButtonCaptionPicture::disabledCaption() {
  QFETCH(int, gradientMode);
  ButtonLook look = MakeLook(106, 24, QStringLiteral("IIII"));
  look.enabled = false;
  look.captionStyle = 1;  // effects are not drawn for a disabled button
  look.gradientMode = gradientMode;
  look.gradientColor = Rgb(60, 60, 60);
  const QImage img = Paint(look);
  // Disabled push face (the face darkened by 24), then darkened by 104 again, which is how
  // ComputePaintColors derives disabledTextColor.
  const int32_t disabledText = ShiftColor(ShiftColor(kFace, -24, true), -104, true);
  const int32_t grey = Rgb(128, 128, 128), white = Rgb(255, 255, 255);
  QCOMPARE(CountColor(img, 0), 0);  // never in ForeColor
  if (gradientMode == 0) {
    QVERIFY(CountColor(img, disabledText) > 0);
    QCOMPARE(CountColor(img, grey), 0);
  } else {
    QCOMPARE(CountColor(img, disabledText), 0);
    const QRect g = BoundsOf(img, grey), w = BoundsOf(img, white);
    QVERIFY(!g.isEmpty() && !w.isEmpty());
    QCOMPARE(w.bottomRight(), g.bottomRight() + QPoint(1, 1));
  }
}

void TestButtonCaptionPicture::magentaIsTransparent() {
  // A blue bitmap whose top-left pixel and a 6 x 6 hole are magenta.
  ButtonLook look = MakeLook(106, 24);
  look.picture = SolidBitmap(16, 16, Qt::blue, QRect(5, 5, 6, 6));
  look.pictureEdge = 16;
  const QImage img = Paint(look);
  // The same button without a picture, used as the reference for the face beneath transparent
  // pixels.
  const QImage bare = Paint(MakeLook(106, 24));
  QCOMPARE(CountColor(img, kMagenta), 0);
  // Picture at (6, 4): the hole and the top-left pixel show the face beneath.
  QCOMPARE(At(img, 6 + 7, 4 + 7), At(bare, 6 + 7, 4 + 7));
  QCOMPARE(At(img, 6, 4), At(bare, 6, 4));
  // The pixel next to the magenta corner is drawn, so only that exact pixel is dropped, not its
  // whole row.
  QCOMPARE(At(img, 6 + 1, 4), kBlue);
  // 256 − 36 − 1 = 219: every non-magenta bitmap pixel lands once, unscaled at edge 16.
  QCOMPARE(CountColor(img, kBlue), 16 * 16 - 36 - 1);
}

void TestButtonCaptionPicture::clampedPictureShrinks() {
  // A 32 picture on a 24-high button gets a 32 x 16 rectangle: drawn at 16 x 16, proportions kept.
  ButtonLook look = MakeLook(106, 24);
  look.picture = SolidBitmap(32, 32, Qt::green);
  look.pictureEdge = 32;
  const QImage img = Paint(look);
  // Same top-left (6, 4) as an edge-16 picture; the 32 × 32 bitmap is halved to fit the 16-pixel
  // height.
  QCOMPARE(BoundsOf(img, kGreen), QRect(6, 4, 16, 16));
}

void TestButtonCaptionPicture::stretch40() {
  ButtonLook look = MakeLook(106, 24, QStringLiteral("Ok"));
  // Edge 40 stretches this 8 × 8 bitmap over the whole 106 × 24 button.
  look.picture = SolidBitmap(8, 8, Qt::blue);
  look.pictureEdge = 40;
  look.foreColor = kRed;
  const QImage img = Paint(look);
  // Covers the whole button, frame included; the caption is drawn over it.
  QCOMPARE(At(img, 105, 23), kBlue);
  QCOMPARE(At(img, 0, 23), kBlue);
  QCOMPARE(At(img, 105, 0), kBlue);
  QVERIFY(CountColor(img, kRed) > 0);
  // Once pressed, column 0 and row 0 are no longer covered, but the last column and row still are,
  // in line with the one-pixel pressed shift.
  SetPressed(look);
  const QImage pressed = Paint(look);
  QVERIFY(At(pressed, 0, 23) != kBlue);
  QCOMPARE(At(pressed, 1, 23), kBlue);
  QVERIFY(At(pressed, 105, 0) != kBlue);
  QCOMPARE(At(pressed, 105, 1), kBlue);
}

void TestButtonCaptionPicture::fit48_data() {
  QTest::addColumn<QSize>("button");
  QTest::addColumn<QSize>("picture");
  QTest::addColumn<QRect>("expected");
  // Scale = min((w - 12) / pw, (h - 12) / ph), centred in the content area.
  QTest::newRow("reduced") << QSize(106, 24) << QSize(20, 10) << QRect(41, 6, 24, 12);
  // 94 / 8 = 11.75 and 28 / 4 = 7, so the scale is 7 and the picture becomes 56 × 28 at x = 25.
  QTest::newRow("enlarged") << QSize(106, 40) << QSize(8, 4) << QRect(25, 6, 56, 28);
  QTest::newRow("tall picture") << QSize(60, 60) << QSize(10, 40) << QRect(24, 6, 12, 48);
}

// Also checks that pressing moves the fitted picture by (1, 1), like the other picture modes.
void TestButtonCaptionPicture::fit48() {
  QFETCH(QSize, button);
  QFETCH(QSize, picture);
  QFETCH(QRect, expected);
  ButtonLook look = MakeLook(button.width(), button.height());
  look.picture = SolidBitmap(picture.width(), picture.height(), Qt::green);
  look.pictureEdge = 48;
  QCOMPARE(BoundsOf(Paint(look), kGreen), expected);
  SetPressed(look);
  QCOMPARE(BoundsOf(Paint(look), kGreen), expected.translated(1, 1));
}

void TestButtonCaptionPicture::disabledPictureEmbossed() {
  // A black 8 x 8 block in a magenta 16 x 16 bitmap, at (6, 4) on the button.
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(qRgb(255, 0, 255));
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
  ButtonLook look = MakeLook(106, 24);
  look.picture = host::MakeBitmap(image);
  look.pictureEdge = 16;
  look.enabled = false;
  const QImage img = Paint(look);
  const int32_t light = Rgb(228, 228, 228), dark = Rgb(156, 156, 156);
  // The black block (bitmap 4..11) lands at button (10, 8) and is painted in the dark shade, never
  // in black.
  QCOMPARE(BoundsOf(img, dark), QRect(10, 8, 8, 8));
  // The light copy shows only one pixel up and left of the dark one.
  QCOMPARE(BoundsOf(img, light), QRect(9, 7, 8, 8));
  // The light copy is 8 × 8 at (9, 7), and the dark copy hides 7 × 7 of it, leaving 64 − 49 = 15
  // pixels: its top row of 8 and its left column of 7.
  QCOMPARE(CountColor(img, light), 8 + 7);
  QCOMPARE(CountColor(img, 0), 0);
}

void TestButtonCaptionPicture::iconUsesItsOwnMask() {
  // An icon whose top-left pixel is opaque magenta: icons ignore the top-left colour rule and
  // let only their transparent pixels show the face.
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) image.setPixel(x, y, qRgba(255, 0, 255, 255));
  ButtonLook look = MakeLook(106, 24);
  look.picture = host::MakeIcon(image);
  look.pictureEdge = 16;
  const QImage img = Paint(look);
  const QImage bare = Paint(MakeLook(106, 24));
  // The opaque magenta quarter is drawn as is at the picture origin (6, 4).
  QCOMPARE(BoundsOf(img, kMagenta), QRect(6, 4, 8, 8));
  // (18, 16) falls in the icon's transparent part and shows the bare face.
  QCOMPARE(At(img, 6 + 12, 4 + 12), At(bare, 6 + 12, 4 + 12));
}

QTEST_MAIN(TestButtonCaptionPicture)
#include "tst_button_caption_picture.moc"

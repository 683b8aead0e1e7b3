/*
 * Checks where the push-button painting engine places the caption and the picture. Each case
 * builds a look, runs Prepare on a PaintingEngine and compares Layout().captionRect and
 * pictureRect with expected edges. The expected edges are worked out from the caption font's
 * measured text size, so they follow the installed font and contain no fixed glyph widths. Other
 * cases cover the content area of slanted shapes, "||" line breaks and "&" access keys, clamping
 * to the button, and how the engine measures a picture when the "Picture" resource changes.
 */
#include <QtTest>

#include "PaintingFixture.h"

using namespace painting_fixture;

namespace {

// The caption font is built from the font of the fixture's default look, so every expected size is
// measured with the same font the tests paint with.
QFont CaptionFont() { return BuildCaptionFont(MakeLook(1, 1).font); }

// Width and height of a single line as the caption font sets it, without wrapping.
QSize TextSize(const QString& text) {
  // The 2000 x 200 box is wide enough that none of these captions wraps. TextShowMnemonic makes
  // "&" an access-key marker, so "I&mportar" and "Importar" measure alike.
  return QFontMetrics(CaptionFont())
      .boundingRect(QRect(0, 0, 2000, 200), Qt::TextShowMnemonic, text)
      .size();
}

// Rectangles are compared as {left, top, right, bottom} lists. The PixelRect overload flattens the
// engine's result the same way, so both sides of a QTEST have the same type.
QList<int> Ltrb(int l, int t, int r, int b) { return {l, t, r, b}; }
QList<int> Ltrb(const PixelRect& p) { return {p.left, p.top, p.right, p.bottom}; }

}  // namespace

class TestButtonLayout : public QObject {
  Q_OBJECT
 private slots:
  void placement_data();
  void placement();
  void contentArea_data();
  void contentArea();
  void lineBreaksAndAccessKeys();
  void clamping();
  void pictureMeasure();
};

void TestButtonLayout::placement_data() {
  QTest::addColumn<int>("shape");
  QTest::addColumn<int>("h");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("captionAlign");
  QTest::addColumn<int>("captionStyle");
  QTest::addColumn<int>("edge");  // 0: no picture
  QTest::addColumn<int>("pictureAlign");
  QTest::addColumn<QList<int>>("captionRect");
  QTest::addColumn<QList<int>>("pictureRect");

  // Matches the 106 that placement passes to MakeLook, and every expected x below is derived from
  // it.
  const int w = 106;
  const QSize t = TextSize(QStringLiteral("Importar"));
  const int tw = t.width(), th = t.height();
  const QString cap = QStringLiteral("I&mportar");
  const QList<int> none = Ltrb(0, 0, 0, 0);
  auto row = [&](const char* name, int shape, int h, const QString& c, int ca, int cs, int e, int pa,
                 QList<int> cr, QList<int> pr) {
    QTest::newRow(name) << shape << h << c << ca << cs << e << pa << cr << pr;
  };
  // Vertical centre on a 24-high button. With th = 14, for example, midTop = 5.
  const int midTop = (24 - th) / 2;
  // A negative top selects midTop, so only rows at other heights need to pass a top.
  auto capAt = [&](int left, int top = -1) {
    if (top < 0) top = midTop;
    return Ltrb(left, top, left + tw, top + th);
  };

  // Centred caption: (w - tw) / 2, which is 28 when tw = 50. Left and right alignment keep 6
  // pixels from the edge.
  row("centre, no picture", 0, 24, cap, 2, 0, 0, 0, capAt((w - tw) / 2), none);
  row("left, no picture", 0, 24, cap, 0, 0, 0, 0, capAt(6), none);
  row("right, no picture", 0, 24, cap, 1, 0, 0, 0, capAt(w - 6 - tw), none);
  {
    // Style 1 grows the block by 2 in width and height, so the 2 is taken off before halving. With
    // tw = 50 and th = 14 the block is 27,4 to 79,20.
    const int top = (24 - th - 2) / 2;
    const int left = (w - tw - 2) / 2;
    row("embossed block is 2 larger", 0, 24, cap, 2, 1, 0, 0, Ltrb(left, top, left + tw + 2, top + th + 2), none);
  }
  // Picture align 0 puts the 16 picture at x 6..22 and y (24 - 16) / 2 = 4. The caption centres in
  // the remaining w - 16, shifted right by 16.
  row("centre, picture at left edge", 0, 24, cap, 2, 0, 16, 0, capAt((w - 16 - tw) / 2 + 16),
      Ltrb(6, 4, 22, 20));
  {
    // Align 1 centres picture, a 6-pixel gap and caption as one group of width 16 + tw + 6. The
    // caption starts after the picture and the gap, so the picture spans dx - 22 to dx - 6.
    const int dx = (w - (16 + tw + 6)) / 2 + 16 + 6;
    row("centre, picture left of caption", 0, 24, cap, 2, 0, 16, 1, capAt(dx), Ltrb(dx - 22, 4, dx - 6, 20));
  }
  // Align 2 pins the picture at w - 6 - 16 = 84, and the caption centres in the w - 16 to its
  // left.
  row("centre, picture at right edge", 0, 24, cap, 2, 0, 16, 2, capAt((w - 16 - tw) / 2), Ltrb(84, 4, 100, 20));
  {
    // Align 3 uses the same group with the caption first, then the gap, then the picture.
    const int dx = (w - (16 + tw + 6)) / 2;
    row("centre, picture right of caption", 0, 24, cap, 2, 0, 16, 3, capAt(dx),
        Ltrb(dx + tw + 6, 4, dx + tw + 22, 20));
  }
  // A left caption starts after the margin, the picture and the gap: 6 + 16 + 6 = 28.
  row("left, picture at left edge", 0, 24, cap, 0, 0, 16, 0, capAt(28), Ltrb(6, 4, 22, 20));
  // A right caption ends 6 before the picture at 84, so it starts at 78 - tw.
  row("right, picture at right edge", 0, 24, cap, 1, 0, 16, 2, capAt(w - 16 - tw - 12), Ltrb(84, 4, 100, 20));
  // On a 40-high button the 24 picture sits at (40 - 24) / 2 = 8, and the caption starts at 6 + 24
  // + 6 = 36.
  row("24 picture centred vertically", 0, 40, cap, 0, 0, 24, 0,
      Ltrb(36, (40 - th) / 2, 36 + tw, (40 - th) / 2 + th), Ltrb(6, 8, 30, 32));
  {
    // c is the vertical room left over when the 16 picture and the caption are stacked. The
    // picture is centred horizontally at (106 - 16) / 2 = 45. Stacked above, the caption starts 18
    // below the picture's top. Stacked below, the caption starts at c / 2 + 1 with a 2-pixel gap
    // before the picture.
    const int c = 60 - (16 + th);
    row("picture above the caption", 0, 60, cap, 2, 0, 16, 4,
        Ltrb((w - tw) / 2, c / 2 + 18, (w - tw) / 2 + tw, c / 2 + 18 + th), Ltrb(45, c / 2, 61, c / 2 + 16));
    row("picture below the caption", 0, 60, cap, 2, 0, 16, 5,
        Ltrb((w - tw) / 2, c / 2 + 1, (w - tw) / 2 + tw, c / 2 + 1 + th),
        Ltrb(45, c / 2 + th + 3, 61, c / 2 + th + 19));
  }
  // Without a caption the block is 0 wide and -3 high: nothing visible is placed.
  row("no caption, no picture", 0, 24, QString(), 2, 0, 0, 0, Ltrb(53, 13, 53, 10), none);
  // An empty caption still follows the group formula with tw = 0: (106 - 22) / 2 + 22 = 64. Row 98
  // gives (106 - 22) / 2 = 42 the same way.
  row("no caption, picture left of caption goes to the left edge", 0, 24, QString(), 2, 0, 16, 1,
      Ltrb(64, 13, 64, 10), Ltrb(6, 4, 22, 20));
  row("no caption, picture right of caption goes to the right edge", 0, 24, QString(), 2, 0, 16, 3,
      Ltrb(42, 13, 42, 10), Ltrb(84, 4, 100, 20));
  // Sizes 40 and 48 take no room: the caption sits as without a picture.
  row("ImgSize40 takes no room", 0, 24, cap, 2, 0, 40, 0, capAt((w - tw) / 2), Ltrb(6, 4, 46, 20));
  // Left of a caption at 6 the picture would start at 0: only its left edge is clamped.
  row("ImgSize48 takes no room", 0, 24, cap, 0, 0, 48, 1, capAt(6), Ltrb(6, 4, 48, 20));
  // Slanted shapes narrow the content area (slant 25 on a 24-high button).
  row("slant left", 1, 24, cap, 2, 0, 0, 0, capAt((89 - tw) / 2 + 17), none);
  // The right bound 89 and the left start 17 are the content-area values checked in contentArea.
  row("slant right", 2, 24, cap, 2, 0, 0, 0, capAt((89 - tw) / 2), none);
  row("slant both", 3, 24, cap, 2, 0, 0, 0, capAt((72 - tw) / 2 + 17), none);
  // A left caption on the left slant starts 6 past the content's left edge of 17.
  row("slant left, left caption", 1, 24, cap, 0, 0, 0, 0, capAt(23), none);
  row("slant right, right caption", 2, 24, cap, 1, 0, 0, 0, capAt(89 - 6 - tw), none);
  // The picture is pinned 6 inside the narrowed right bound: 89 - 6 - 16 = 67.
  row("slant right, picture at right edge", 2, 24, cap, 2, 0, 16, 2, capAt((89 - 16 - tw) / 2),
      Ltrb(67, 4, 83, 20));
  // Shape 4 leaves the content area at the full width, so the caption centres as on a rectangle.
  row("oval", 4, 24, cap, 2, 0, 0, 0, capAt((w - tw) / 2), none);
}

void TestButtonLayout::placement() {
  QFETCH(int, shape);
  QFETCH(int, h);
  QFETCH(QString, caption);
  QFETCH(int, captionAlign);
  QFETCH(int, captionStyle);
  QFETCH(int, edge);
  QFETCH(int, pictureAlign);
  ButtonLook look = MakeLook(106, h, caption);
  look.buttonShape = shape;
  look.captionAlign = captionAlign;
  look.captionStyle = captionStyle;
  look.pictureAlign = pictureAlign;
  // An edge of 0 leaves the look without a picture, which gives the all-zero pictureRect.
  if (edge) {
    look.picture = SolidBitmap(32, 32, Qt::blue);
    // pictureEdge, not the 32 x 32 bitmap, sets the laid-out size: an edge of 16 gives a 16-wide
    // rectangle.
    look.pictureEdge = int16_t(edge);
  }
  PaintingEngine engine;
  // Layout() is read only after Prepare has run the layout for this look.
  Prepare(engine, look);
  QTEST(Ltrb(engine.Layout().captionRect), "captionRect");
  QTEST(Ltrb(engine.Layout().pictureRect), "pictureRect");
}

void TestButtonLayout::contentArea_data() {
  QTest::addColumn<int>("shape");
  QTest::addColumn<int>("left");
  QTest::addColumn<int>("right");
  QTest::addColumn<int>("width");
  // 106 x 24: slant 25, L = 25, R = 81.
  QTest::newRow("rectangle") << 0 << 0 << 106 << 106;
  // The width is right minus left. Slanting both sides gives 89 - 17 = 72.
  QTest::newRow("slant left: two thirds along the slant") << 1 << 17 << 106 << 89;
  QTest::newRow("slant right: a third into the slant") << 2 << 0 << 89 << 89;
  QTest::newRow("slant both") << 3 << 17 << 89 << 72;
  // Shape 6 keeps the full 0..106 span.
  QTest::newRow("oval outline") << 6 << 0 << 106 << 106;
}

void TestButtonLayout::contentArea() {
  QFETCH(int, shape);
  // BuildShape supplies the slant's corner x positions that ComputeContentArea narrows by.
  const ShapeGeometry g = BuildShape(shape, 106, 24);
  const ContentArea a = ComputeContentArea(shape, 106, g.bottomLeftX, g.topRightX);
  QTEST(a.left, "left");
  QTEST(a.right, "right");
  QTEST(a.width, "width");
}

void TestButtonLayout::lineBreaksAndAccessKeys() {
  // Each caption gets a fresh engine, so no layout carries over. The default 200 x 80 box leaves
  // room for two lines.
  auto captionSize = [](const QString& caption, int w = 200, int h = 80) {
    PaintingEngine engine;
    ButtonLook look = MakeLook(w, h, caption);
    Prepare(engine, look);
    const PixelRect r = engine.Layout().captionRect;
    return QSize(r.Width(), r.Height());
  };
  const QSize one = captionSize(QStringLiteral("Linha dois"));
  // "||" breaks the caption into two lines, and the block takes the width of the wider line.
  const QSize two = captionSize(QStringLiteral("Linha um||Linha dois"));
  QCOMPARE(two.width(), one.width());  // the wider line
  // The 2-pixel tolerance lets two lines be set slightly tighter than twice one line's height.
  QVERIFY2(two.height() >= 2 * one.height() - 2, qPrintable(QString("%1 vs %2").arg(two.height()).arg(one.height())));
  // "&" marks the access key and takes no room; "&&" is one literal ampersand.
  QCOMPARE(captionSize(QStringLiteral("I&mportar")), captionSize(QStringLiteral("Importar")));
  // Flags 0 measure "A&B" literally, the width that "&&" must produce.
  QCOMPARE(captionSize(QStringLiteral("A&&B")).width(),
           QFontMetrics(CaptionFont()).boundingRect(QRect(0, 0, 200, 80), 0, QStringLiteral("A&B")).width());
  // Words wrap at the box width (button width - 12).
  const QSize wrapped = captionSize(QStringLiteral("Linha um Linha dois"), one.width() + 12 + 4, 80);
  QVERIFY(wrapped.height() >= 2 * one.height() - 2);
}

void TestButtonLayout::clamping() {
  // One engine serves all three looks, and each Prepare lays out its own look again.
  PaintingEngine engine;
  // Taller than the button: top at 4, bottom at H - 4.
  ButtonLook tall = MakeLook(106, 24, QStringLiteral("a||b||c||d"));
  Prepare(engine, tall);
  QCOMPARE(engine.Layout().captionRect.top, 4);
  // 24 - 4 = 20.
  QCOMPARE(engine.Layout().captionRect.bottom, 20);
  // A word wider than the box: the block is wider than the box, cut at the content's right.
  ButtonLook narrow = MakeLook(40, 24, QStringLiteral("Extraordinariamente"));
  Prepare(engine, narrow);
  QCOMPARE(engine.Layout().captionRect.left, 6);
  // 40 is the full button width, so the block runs past the box but is cut at the content edge.
  QCOMPARE(engine.Layout().captionRect.right, 40);
  // A 32 picture on a 24-high button is clamped to 4..20 vertically.
  ButtonLook picture = MakeLook(106, 24, QStringLiteral("Ok"));
  picture.picture = SolidBitmap(32, 32, Qt::green);
  picture.pictureEdge = 32;
  Prepare(engine, picture);
  // Only the vertical span is clamped. Horizontally the picture keeps 6 + 32 = 38.
  QCOMPARE(Ltrb(engine.Layout().pictureRect), Ltrb(6, 4, 38, 20));
}

void TestButtonLayout::pictureMeasure() {
  PaintingEngine engine;
  ButtonLook look = MakeLook(106, 24);
  // Only an update named "Picture" re-reads look.picture. Here the look has none, so both
  // measurements are 0.
  engine.UpdateResource(QStringLiteral("Picture"), look);
  QCOMPARE(engine.PictureWidth() + engine.PictureHeight(), 0);
  look.picture = SolidBitmap(20, 10, Qt::red);
  engine.UpdateResource(QStringLiteral("Picture"), look);
  QCOMPARE(engine.PictureWidth(), 20);
  QCOMPARE(engine.PictureHeight(), 10);
  QCOMPARE(engine.Picture().kind, host::PictureKind::Bitmap);
  // A picture made with MakeIcon reports the Icon kind and its own 16 x 24 size.
  look.picture = host::MakeIcon(QImage(16, 24, QImage::Format_ARGB32));
  engine.UpdateResource(QStringLiteral("Picture"), look);
  QCOMPARE(engine.Picture().kind, host::PictureKind::Icon);
  QCOMPARE(engine.PictureHeight(), 24);
  // An update with another name leaves the measured picture as it was, even though that look has
  // no picture.
  engine.UpdateResource(QStringLiteral("Something else"), MakeLook(1, 1));
  QCOMPARE(engine.PictureHeight(), 24);
}

QTEST_MAIN(TestButtonLayout)
#include "tst_button_layout.moc"

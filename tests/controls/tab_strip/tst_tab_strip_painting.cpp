#include <QFontMetrics>
#include <QtTest>

#include "TabStripFixture.h"
#include "controls/tab_strip/TabStripPainting.h"
#include "host/SystemColors.h"

using host::Rgb;
using mXPFolio::Rect;
using tab_strip::TabStripHits;
using tab_strip::TabStripLook;

Q_DECLARE_METATYPE(Rect)

namespace {

const QRgb kFrame = qRgb(152, 160, 160);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kOuter = qRgb(232, 144, 40);
const QRgb kMiddle = qRgb(255, 208, 56);
const QRgb kInner = qRgb(255, 200, 56);

// Text drawn without smoothing, so caption pixels carry exactly the caption colour.
QFont PlainFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// The worked example: TH 22, two tabs of width 80, tab 1 selected, white back colour,
// captions empty so that only the shapes are drawn.
TabStripLook Example() {
  TabStripLook look = tab_strip_fixture::NewStripLook(200, 100);
  look.backColor = Rgb(255, 255, 255);
  look.font = PlainFont();
  look.tabs = {{QString(), 80, nullptr}, {QString(), 80, nullptr}};
  return look;
}

QImage Paint(const TabStripLook& look, TabStripHits* hits = nullptr) {
  QImage img(look.width, look.height, QImage::Format_RGB32);
  img.fill(qRgb(1, 2, 3));
  TabStripHits local;
  tab_strip::DrawTab(img, look, hits ? hits : &local);
  return img;
}

// Every pixel of a row run x1..x2 (inclusive) has `want`.
bool Row(const QImage& img, int y, int x1, int x2, QRgb want) {
  for (int x = x1; x <= x2; ++x)
    if (img.pixel(x, y) != want) return false;
  return true;
}
bool Column(const QImage& img, int x, int y1, int y2, QRgb want) {
  for (int y = y1; y <= y2; ++y)
    if (img.pixel(x, y) != want) return false;
  return true;
}

// Bounding box of the pixels of colour `c` inside `area`.
QRect InkOf(const QImage& img, QRgb c, const QRect& area) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (img.pixel(x, y) == c) box |= QRect(x, y, 1, 1);
  return box;
}

QRgb ToRgb(int32_t c) { return host::ToQColor(c).rgb(); }

}  // namespace

class TestTabStripPainting : public QObject {
  Q_OBJECT
 private slots:
  void workedExample();
  void unselectedTabShading_data();
  void unselectedTabShading();
  void shadingRoundsTheWholeSum_data();
  void shadingRoundsTheWholeSum();
  void shortTabHeights_data();
  void shortTabHeights();
  void focusBandOnlyWithFocus();
  void hotBand();
  void hotSelectedTabHasNoBandAndActiveCaption();
  void selectionAsPainted_data();
  void selectionAsPainted();
  void pictureAndCaptionPlacement();
  void selectedCaptionSitsHigherAndFurtherLeft();
  void captionColoursAreResolved();
  void accessKeyIsUnderlined();
  void wideCaptionIsClippedToItsMeasuredRectangle();
  void otherAlignmentsDrawNothing();
  void extremeSizesStayBounded();
};

void TestTabStripPainting::workedExample() {
  TabStripHits hits;
  const QImage img = Paint(Example(), &hits);
  QCOMPARE(hits.tabRects, (QList<Rect>{{0, 0, 84, 24}, {84, 2, 164, 22}}));
  QCOMPARE(hits.pageRect, (Rect{0, 22, 200, 100}));
  QCOMPARE(hits.tabLefts, (QList<int32_t>{2, 84}));
  QCOMPARE(hits.selectedTab, 1);

  // Selected tab: filled over x 0..83, y 0..23, with its edges, top and corners.
  QVERIFY(Column(img, 0, 2, 22, kFrame));
  QVERIFY(Column(img, 84, 2, 22, kFrame));
  QVERIFY(Row(img, 0, 2, 82, kFrame));
  QCOMPARE(img.pixel(1, 1), kFrame);
  QCOMPARE(img.pixel(83, 1), kFrame);
  QCOMPARE(img.pixel(0, 23), kFrame);  // the mended page frame column
  QCOMPARE(img.pixel(0, 0), kWhite);
  QCOMPARE(img.pixel(83, 0), kWhite);
  QCOMPARE(img.pixel(0, 1), kWhite);
  QVERIFY(Row(img, 1, 2, 82, kWhite));
  QVERIFY(Row(img, 22, 1, 83, kWhite));  // the tab opens into the page
  QVERIFY(Row(img, 23, 1, 83, kWhite));
  QVERIFY(Column(img, 1, 2, 23, kWhite));
  QVERIFY(Column(img, 83, 2, 23, kWhite));

  // Unselected tab 2: outline at x 84..164.
  QVERIFY(Row(img, 2, 86, 162, kFrame));
  QCOMPARE(img.pixel(85, 2), kWhite);
  QCOMPARE(img.pixel(163, 2), kWhite);
  QCOMPARE(img.pixel(85, 3), kFrame);
  QCOMPARE(img.pixel(163, 3), kFrame);
  QVERIFY(Row(img, 3, 86, 162, kWhite));
  QVERIFY(Column(img, 164, 4, 21, kFrame));
  QCOMPARE(img.pixel(164, 3), kWhite);
  QCOMPARE(img.pixel(165, 10), kWhite);  // right of the last tab: background

  // Page frame: row TH, last row, first and last column.
  QVERIFY(Row(img, 22, 84, 199, kFrame));
  QVERIFY(Row(img, 99, 0, 199, kFrame));
  QVERIFY(Column(img, 0, 23, 99, kFrame));
  QVERIFY(Column(img, 199, 22, 99, kFrame));
  QVERIFY(Row(img, 50, 1, 198, kWhite));
}

void TestTabStripPainting::unselectedTabShading_data() {
  QTest::addColumn<int>("back");
  QTest::addColumn<QList<QRgb>>("rows");  // rows 21 down to 4 (bottom first)
  QList<QRgb> white;
  for (int v : {240, 240, 241, 242, 243, 244, 244, 245, 246, 247, 248, 249, 250, 251, 251, 252, 253, 254})
    white << qRgb(v, v, v);
  QTest::newRow("white") << Rgb(255, 255, 255) << white;
  // Load default back colour: shading from RGB(225, 225, 209) at the bottom towards
  // RGB(245, 245, 229) at the top (stopping one step short of it).
  QList<QRgb> cream;
  for (int j = 0; j < 18; ++j) {
    const int k = j < 1 ? 0 : static_cast<int>(std::nearbyint(20.0 * (j - 1) / 17));
    cream << qRgb(225 + k, 225 + k, 209 + k);
  }
  QTest::newRow("RGB(240, 240, 224)") << Rgb(240, 240, 224) << cream;
}

void TestTabStripPainting::unselectedTabShading() {
  QFETCH(int, back);
  QFETCH(QList<QRgb>, rows);
  TabStripLook look = Example();
  look.backColor = back;
  const QImage img = Paint(look);
  for (int j = 0; j < rows.size(); ++j) QVERIFY2(Row(img, 21 - j, 85, 163, rows[j]), qPrintable(QString::number(j)));
  QVERIFY(Row(img, 3, 86, 162, ToRgb(back)));  // row 3 between the corners keeps the background
  if (back == Rgb(240, 240, 224)) {
    QCOMPARE(img.pixel(100, 21), qRgb(225, 225, 209));
    QCOMPARE(img.pixel(100, 4), qRgb(244, 244, 228));
  }
}

void TestTabStripPainting::shadingRoundsTheWholeSum_data() {
  // With the load default back colour the shading runs from RGB(225, 225, 209) up
  // towards RGB(245, 245, 229): a delta of 20 over TH - 5 steps. Where 20 x k / steps is
  // a half, bottom + half rounds to the even neighbour of the whole sum (237.5 -> 238),
  // which an odd bottom colour would send the other way if the fraction alone were rounded.
  QTest::addColumn<int>("back");
  QTest::addColumn<int>("th");
  QTest::addColumn<int>("row");
  QTest::addColumn<QRgb>("want");
  const int cream = Rgb(240, 240, 224);
  // OLE 0xE0F0F0 is the same colour written as a number: blue E0, green F0, red F0.
  const int creamAsNumber = 0xE0F0F0;
  // TH 21: 16 steps, band j = 11 (k = 10: 12.5) is row 20 - 11.
  QTest::newRow("TH 21, 225 + 12.5") << cream << 21 << 9 << qRgb(238, 238, 222);
  QTest::newRow("TH 21, 225 + 2.5") << cream << 21 << 17 << qRgb(228, 228, 212);
  // TH 29: 24 steps, k = 15 (12.5) is band 16, row 28 - 16.
  QTest::newRow("TH 29, 225 + 12.5") << cream << 29 << 12 << qRgb(238, 238, 222);
  // TH 13: 8 steps, k = 5 (12.5) is band 6, row 12 - 6; k = 1 (2.5) is row 10.
  QTest::newRow("TH 13, 225 + 12.5") << creamAsNumber << 13 << 6 << qRgb(238, 238, 222);
  QTest::newRow("TH 13, 225 + 2.5") << creamAsNumber << 13 << 10 << qRgb(228, 228, 212);
  // On white (240 up towards 255, 16 steps) k = 8 gives 240 + 7.5: an even bottom
  // colour rounds to 248 either way.
  QTest::newRow("white, TH 21, 240 + 7.5") << Rgb(255, 255, 255) << 21 << 11 << qRgb(248, 248, 248);
}

void TestTabStripPainting::shadingRoundsTheWholeSum() {
  QFETCH(int, back);
  QFETCH(int, th);
  QFETCH(int, row);
  QFETCH(QRgb, want);
  TabStripLook look = Example();
  look.backColor = back;
  look.tabHeight = th;
  const QImage img = Paint(look);
  QVERIFY(Row(img, row, 85, 163, want));
}

void TestTabStripPainting::shortTabHeights_data() {
  QTest::addColumn<int>("th");
  QTest::addColumn<bool>("shadedRow4");
  QTest::newRow("TH 4: no shading") << 4 << false;
  QTest::newRow("TH 5: one row in the bottom colour") << 5 << true;
}

void TestTabStripPainting::shortTabHeights() {
  QFETCH(int, th);
  QFETCH(bool, shadedRow4);
  TabStripLook look = Example();
  look.tabHeight = th;
  const QImage img = Paint(look);
  const QRgb bottom = qRgb(240, 240, 240);
  QCOMPARE(img.pixel(100, 4) == bottom, shadedRow4);
  QVERIFY(Row(img, 3, 86, 162, kWhite));
  if (!shadedRow4) {
    // Nothing shaded anywhere in tab 2.
    QVERIFY(InkOf(img, bottom, QRect(85, 0, 79, 30)).isNull());
  } else {
    QVERIFY(Row(img, 4, 85, 163, bottom));
    QVERIFY(Row(img, 5, 86, 162, kFrame));  // the page frame row TH
  }
}

void TestTabStripPainting::focusBandOnlyWithFocus() {
  TabStripLook look = Example();
  look.hasFocus = true;
  const QImage focused = Paint(look);
  QVERIFY(Row(focused, 0, 2, 82, kOuter));
  QVERIFY(Row(focused, 1, 2, 82, kMiddle));
  QVERIFY(Row(focused, 2, 1, 83, kInner));
  QCOMPARE(focused.pixel(1, 1), kFrame);  // corners kept
  QCOMPARE(focused.pixel(83, 1), kFrame);
  QCOMPARE(focused.pixel(0, 2), kFrame);
  QCOMPARE(focused.pixel(84, 2), kFrame);

  look.hasFocus = false;
  const QImage plain = Paint(look);
  QVERIFY(Row(plain, 0, 2, 82, kFrame));
  QVERIFY(InkOf(plain, kOuter, plain.rect()).isNull());
  QVERIFY(InkOf(plain, kInner, plain.rect()).isNull());
}

void TestTabStripPainting::hotBand() {
  TabStripLook look = Example();
  look.hotTab = 2;
  const QImage img = Paint(look);  // no focus: the hot band does not need it
  QVERIFY(Row(img, 2, 86, 162, kOuter));
  QVERIFY(Row(img, 3, 86, 162, kMiddle));
  QVERIFY(Row(img, 4, 85, 163, kInner));
  QCOMPARE(img.pixel(85, 3), kFrame);
  QCOMPARE(img.pixel(163, 3), kFrame);
  QCOMPARE(img.pixel(100, 5), qRgb(253, 253, 253));  // the shading resumes below the band
  QVERIFY(Row(img, 0, 2, 82, kFrame));  // the selected tab keeps its plain top
}

void TestTabStripPainting::hotSelectedTabHasNoBandAndActiveCaption() {
  TabStripLook look = Example();
  look.hotTab = 1;
  look.tabs[0].caption = QStringLiteral("Hot");
  const QImage img = Paint(look);
  QVERIFY(InkOf(img, kOuter, img.rect()).isNull());
  QVERIFY(!InkOf(img, ToRgb(look.foreColorActive), QRect(0, 0, 84, 24)).isNull());
  QVERIFY(InkOf(img, ToRgb(look.foreColorHot), img.rect()).isNull());
}

void TestTabStripPainting::selectionAsPainted_data() {
  QTest::addColumn<int>("tabs");
  QTest::addColumn<int>("selected");
  QTest::addColumn<int>("painted");
  QTest::addColumn<QList<Rect>>("rects");
  QTest::addColumn<bool>("pageClosed");  // no tab opens into the page frame
  const Rect tab1{2, 2, 82, 22}, tab2{84, 2, 164, 22};
  QTest::newRow("no tabs: only the page frame, selection untouched") << 0 << 0 << 0 << QList<Rect>{} << true;
  QTest::newRow("0 paints tab 1 and becomes 1") << 2 << 0 << 1 << QList<Rect>{{0, 0, 84, 24}, tab2} << false;
  QTest::newRow("tab 2") << 2 << 2 << 2 << QList<Rect>{tab1, {82, 0, 166, 24}} << false;
  QTest::newRow("past the last tab: none raised") << 2 << 3 << 3 << QList<Rect>{tab1, tab2} << true;
}

void TestTabStripPainting::selectionAsPainted() {
  QFETCH(int, tabs);
  QFETCH(int, selected);
  QFETCH(int, painted);
  QFETCH(QList<Rect>, rects);
  QFETCH(bool, pageClosed);
  TabStripLook look = Example();
  look.tabs = look.tabs.mid(0, tabs);
  look.selectedTab = selected;
  TabStripHits hits;
  const QImage img = Paint(look, &hits);
  QCOMPARE(hits.selectedTab, painted);
  QCOMPARE(hits.tabRects, rects);
  QCOMPARE(Row(img, 22, 0, 199, kFrame), pageClosed);
  QVERIFY(Column(img, 0, 23, 99, kFrame));
  if (tabs == 0) QVERIFY(Row(img, 0, 0, 199, kWhite) && Row(img, 21, 0, 199, kWhite));
}

void TestTabStripPainting::pictureAndCaptionPlacement() {
  // A 16 x 16 bitmap with a magenta border around a green square, on unselected tab 2.
  QImage pic(16, 16, QImage::Format_RGB32);
  pic.fill(qRgb(255, 0, 255));
  for (int y = 2; y < 14; ++y)
    for (int x = 2; x < 14; ++x) pic.setPixel(x, y, qRgb(0, 160, 0));
  TabStripLook look = Example();
  look.tabs[1].picture = host::MakeBitmap(pic);
  look.tabs[1].caption = QStringLiteral("Hi");
  QImage probe(1, 1, QImage::Format_RGB32);
  const int h = QFontMetrics(look.font, &probe).boundingRect(QRect(0, 0, 80, 1000), Qt::TextWordWrap, "Hi").height();
  look.tabHeight = h + 9;  // (TH - h) / 2 = 4.5, which rounds to 4 (halves to even)
  const QImage img = Paint(look);

  const int L = 84;
  QCOMPARE(img.pixel(L + 4 + 2, 4 + 2), qRgb(0, 160, 0));    // the picture's top-left green pixel
  QCOMPARE(img.pixel(L + 4 + 13, 4 + 13), qRgb(0, 160, 0));  // its bottom-right one
  QCOMPARE(img.pixel(L + 4 + 1, 4 + 2), img.pixel(L + 2, 4 + 2));  // masked: shading shows through
  QVERIFY(img.pixel(L + 4 + 2, 4 + 1) != qRgb(0, 160, 0));
  QVERIFY(InkOf(img, qRgb(255, 0, 255), img.rect()).isNull());  // no magenta anywhere

  // The caption starts at L + 24 and lies in the rows 2 + dy .. 2 + dy + h - 1.
  const QRect ink = InkOf(img, qRgb(0, 0, 0), QRect(L + 1, 2, 79, look.tabHeight - 2));
  QVERIFY(!ink.isNull());
  QVERIFY2(ink.left() >= L + 24 && ink.left() <= L + 26, qPrintable(QString::number(ink.left())));
  QVERIFY(ink.top() >= 6 && ink.bottom() < 6 + h);
}

void TestTabStripPainting::selectedCaptionSitsHigherAndFurtherLeft() {
  TabStripLook look = Example();
  look.tabs[0].caption = QStringLiteral("Tab");
  look.tabs[1].caption = QStringLiteral("Tab");
  look.foreColorActive = look.foreColor;  // same colour, so the two captions compare
  const QImage img = Paint(look);
  const QRect selected = InkOf(img, qRgb(0, 0, 0), QRect(0, 0, 84, 24));
  const QRect other = InkOf(img, qRgb(0, 0, 0), QRect(84, 0, 80, 24));
  QCOMPARE(selected.size(), other.size());
  QCOMPARE(other.top() - selected.top(), 2);
  // 8 pixels right of the left edge of the hit rectangle: the widened one (0) for the
  // selected tab, 2 pixels left of where it sits unselected (L 2).
  QCOMPARE(other.left() - 84, selected.left() - 0);
  QCOMPARE(selected.left(), 8);
}

void TestTabStripPainting::captionColoursAreResolved() {
  TabStripLook look = Example();
  look.tabs[1].caption = QStringLiteral("Sys");
  look.foreColor = host::SystemColor(13);  // highlight, RGB(10, 36, 106)
  const QImage img = Paint(look);
  QVERIFY(!InkOf(img, qRgb(10, 36, 106), QRect(84, 0, 80, 24)).isNull());
}

void TestTabStripPainting::accessKeyIsUnderlined() {
  TabStripLook look = Example();
  look.tabs[1].caption = QStringLiteral("Beta");
  const QImage plain = Paint(look);
  look.tabs[1].caption = QStringLiteral("&Beta");
  const QImage marked = Paint(look);
  // Same letters, plus an underline under the B: extra caption pixels in one or two rows.
  QRect extra;
  for (int y = 0; y < 24; ++y)
    for (int x = 84; x < 164; ++x) {
      if (marked.pixel(x, y) == plain.pixel(x, y)) continue;
      QCOMPARE(marked.pixel(x, y), qRgb(0, 0, 0));
      extra |= QRect(x, y, 1, 1);
    }
  QVERIFY(!extra.isNull());
  QVERIFY(extra.height() <= 2);
  const QRect letters = InkOf(plain, qRgb(0, 0, 0), QRect(84, 0, 80, 24));
  QVERIFY(extra.top() > letters.top() + letters.height() / 2);
  QVERIFY(extra.width() < letters.width() / 2);  // only under the first letter
}

void TestTabStripPainting::wideCaptionIsClippedToItsMeasuredRectangle() {
  TabStripLook look = Example();
  look.tabs[1].width = 40;
  look.tabs[1].caption = QStringLiteral("Alpha Beta Gamma Delta");
  QImage probe(1, 1, QImage::Format_RGB32);
  const QRect measured = QFontMetrics(look.font, &probe)
                             .boundingRect(QRect(0, 0, 40, 1000), Qt::TextWordWrap, look.tabs[1].caption);
  QVERIFY(measured.height() > QFontMetrics(look.font, &probe).height());  // wrapped when measured
  const QImage img = Paint(look);
  const int dy = static_cast<int>(std::nearbyint((22 - measured.height()) / 2.0));
  const QRect c(84 + 8, 2 + dy, measured.width(), measured.height());
  const QRect all = InkOf(img, qRgb(0, 0, 0), img.rect());
  QVERIFY(!all.isNull());
  QVERIFY2(c.contains(all), qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(all.x()).arg(all.y()).arg(all.width()).arg(all.height())));
}

void TestTabStripPainting::otherAlignmentsDrawNothing() {
  for (int alignment : {2, 3, -1, 7}) {
    TabStripLook look = Example();
    look.alignment = alignment;
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(qRgb(1, 2, 3));
    TabStripHits hits;
    hits.selectedTab = 42;
    QVERIFY(!tab_strip::DrawTab(img, look, &hits));
    QCOMPARE(hits.selectedTab, 42);
    QVERIFY(Row(img, 0, 0, 199, qRgb(1, 2, 3)));
  }
  TabStripLook look = Example();
  look.alignment = 1;
  QVERIFY(Row(Paint(look), 0, 2, 82, kFrame));
}

void TestTabStripPainting::extremeSizesStayBounded() {
  TabStripLook look = Example();
  look.tabHeight = 1000000000;
  look.tabs[0].width = 2000000000;
  look.tabs[1].width = -2000000000;
  look.tabs[1].caption = QStringLiteral("x");
  TabStripHits hits;
  const QImage img = Paint(look, &hits);  // returns, without overflow or a long loop
  QCOMPARE(hits.tabRects.size(), 2);
  QVERIFY(hits.tabRects[0].Right > hits.tabRects[0].Left);
  QVERIFY(Column(img, 0, 2, 99, kFrame));
}

QTEST_MAIN(TestTabStripPainting)
#include "tst_tab_strip_painting.moc"

// At a device pixel ratio of 1 the tab strip paints exactly what it always painted: a sample
// of strips (selections, focus and hot bands, pictures, access keys, colours, tab heights) is
// compared pixel for pixel with a reference atlas painted before the strip learnt to paint at
// other ratios. With TEVRA_WRITE_REFERENCE=FILE.png set the atlas is written instead.
#include <QFontInfo>
#include <QPainter>
#include <QtTest>
#include <functional>

#include "controls/tab_strip/TabStripPainting.h"
#include "host/SystemColors.h"

using host::Rgb;
using tab_strip::TabStripLook;

namespace {

constexpr int kCellWidth = 260;
constexpr int kCellHeight = 70;
constexpr int kColumns = 3;

struct Sample {
  QString name;
  std::function<void(TabStripLook&)> apply;
};

host::PictureRef Document() {
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(qRgb(255, 0, 255));
  QPainter p(&img);
  p.setPen(QColor(40, 70, 140));
  p.setBrush(QColor(200, 220, 250));
  p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
  p.end();
  return host::MakeBitmap(img);
}

host::PictureRef Ball() {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 30, 30));
  p.drawEllipse(QRectF(1, 1, 14, 14));
  p.end();
  return host::MakeIcon(image);
}

TabStripLook Base() {
  TabStripLook look;
  look.width = kCellWidth - 4;
  look.height = kCellHeight - 4;
  look.tabHeight = 22;
  look.backColor = Rgb(240, 240, 224);
  look.foreColor = host::kColorButtonText;
  look.foreColorActive = Rgb(56, 80, 152);
  look.foreColorHot = Rgb(0, 0, 255);
  look.frameColor = Rgb(152, 160, 160);
  look.maskColor = Rgb(255, 0, 255);
  look.font = QFont(QStringLiteral("DejaVu Sans"));
  look.font.setPointSizeF(8.25);
  look.font.setBold(true);
  look.selectedTab = 1;
  look.tabs = {{QStringLiteral("Importação"), 80, nullptr}, {QStringLiteral("&Embalagem"), 80, nullptr},
               {QStringLiteral("Mais"), 60, nullptr}};
  return look;
}

QList<Sample> Samples() {
  return {
      {"first selected", [](TabStripLook&) {}},
      {"second selected, focused", [](TabStripLook& l) { l.selectedTab = 2; l.hasFocus = true; }},
      {"hot tab", [](TabStripLook& l) { l.hotTab = 3; }},
      {"white, TH 29", [](TabStripLook& l) { l.backColor = Rgb(255, 255, 255); l.tabHeight = 29; }},
      {"system colours, TH 13", [](TabStripLook& l) { l.backColor = host::kColorButtonFace; l.tabHeight = 13; }},
      {"pictures", [](TabStripLook& l) {
         l.tabs[0].picture = Document();
         l.tabs[1].picture = Ball();
         l.tabHeight = 24;
       }},
      {"wrapped caption", [](TabStripLook& l) { l.tabs[2].caption = QStringLiteral("Duas palavras longas"); }},
      {"no tabs", [](TabStripLook& l) { l.tabs.clear(); }},
  };
}

QPoint CellOf(int i) { return QPoint((i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight); }

}  // namespace

class TestTabStripRatioOne : public QObject {
  Q_OBJECT
 private slots:
  void samePixelsAsBefore();
};

void TestTabStripRatioOne::samePixelsAsBefore() {
  if (QFontInfo(Base().font).family() != QLatin1String("DejaVu Sans"))
    QSKIP("the reference atlas was painted with DejaVu Sans, which is not installed");
  const QList<Sample> samples = Samples();
  const int rows = (static_cast<int>(samples.size()) + kColumns - 1) / kColumns;
  QImage atlas(kColumns * kCellWidth, rows * kCellHeight, QImage::Format_RGB32);
  atlas.fill(qRgb(1, 2, 3));
  for (int i = 0; i < samples.size(); ++i) {
    TabStripLook look = Base();
    samples[i].apply(look);
    QImage strip(look.width, look.height, QImage::Format_RGB32);
    strip.fill(qRgb(9, 9, 9));
    tab_strip::DrawTab(strip, look, nullptr);
    QPainter p(&atlas);
    p.drawImage(CellOf(i), strip);
  }
  const QString write = qEnvironmentVariable("TEVRA_WRITE_REFERENCE");
  if (!write.isEmpty()) {
    QVERIFY(atlas.save(write, "PNG"));
    QSKIP("reference atlas written");
  }
  QImage reference(QStringLiteral(TEVRA_TAB_STRIP_FIXTURES "/tab_strip_ratio_one.png"));
  QVERIFY(!reference.isNull());
  reference = reference.convertToFormat(QImage::Format_RGB32);
  QCOMPARE(reference.size(), atlas.size());
  for (int i = 0; i < samples.size(); ++i) {
    const QRect cell(CellOf(i), QSize(kCellWidth, kCellHeight));
    QVERIFY2(atlas.copy(cell) == reference.copy(cell), qPrintable(samples[i].name));
  }
}

QTEST_MAIN(TestTabStripRatioOne)
#include "tst_tab_strip_ratio_one.moc"

// At a device pixel ratio of 1 the tab strip paints exactly what it always painted: a sample
// of strips (selections, focus and hot bands, pictures, access keys, colours, tab heights) is
// compared pixel for pixel with a reference atlas painted before the strip learnt to paint at
// other ratios. With TEVRA_WRITE_REFERENCE=FILE.png set the atlas is written instead.
#include <QFontInfo>
#include <QtTest>
#include <functional>

#include "ReferenceAtlas.h"
#include "SamplePictures.h"
#include "TabStripFixture.h"
#include "controls/tab_strip/TabStripPainting.h"
#include "host/SystemColors.h"

using host::Rgb;
using tab_strip::TabStripLook;
using tab_strip_fixture::Document;

namespace {

constexpr int kCellWidth = 260;
constexpr int kCellHeight = 70;
const reference_atlas::Grid kGrid(QSize(kCellWidth, kCellHeight), 3);

struct Sample {
  QString name;
  std::function<void(TabStripLook&)> apply;
};

TabStripLook Base() {
  TabStripLook look = tab_strip_fixture::NewStripLook(kCellWidth - 4, kCellHeight - 4);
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
         l.tabs[1].picture = sample_pictures::RedBall(16);
         l.tabHeight = 24;
       }},
      {"wrapped caption", [](TabStripLook& l) { l.tabs[2].caption = QStringLiteral("Duas palavras longas"); }},
      {"no tabs", [](TabStripLook& l) { l.tabs.clear(); }},
  };
}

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
  QList<QImage> strips;
  QStringList names;
  for (const Sample& sample : samples) {
    TabStripLook look = Base();
    sample.apply(look);
    QImage strip(look.width, look.height, QImage::Format_RGB32);
    strip.fill(qRgb(9, 9, 9));
    tab_strip::DrawTab(strip, look, nullptr);
    strips.append(strip);
    names.append(sample.name);
  }
  reference_atlas::CheckAgainstReference(kGrid, kGrid.Compose(strips),
                                         QStringLiteral(TEVRA_TAB_STRIP_FIXTURES "/tab_strip_ratio_one.png"), names);
}

QTEST_MAIN(TestTabStripRatioOne)
#include "tst_tab_strip_ratio_one.moc"

// At a device pixel ratio of 1 the button paints exactly what it always painted: every look of
// a broad sample (shapes, states, gradients, caption styles, pictures, disabled) is compared
// pixel for pixel with a reference atlas painted by the engine before it learnt to paint at
// other ratios. With TEVRA_WRITE_REFERENCE=FILE.png set the atlas is written instead.
#include <QFontInfo>
#include <QtTest>
#include <functional>

#include "PaintingFixture.h"
#include "ReferenceAtlas.h"
#include "SamplePictures.h"

using namespace painting_fixture;

namespace {

// Cells are 100 x 40, a little larger than the 96 x 30 button each sample paints.
const reference_atlas::Grid kGrid(QSize(100, 40), 8);

// name labels the sample, and apply changes the shared base look into this sample's look.
struct Sample {
  QString name;
  std::function<void(ButtonLook&)> apply;
};

// A fixed 32 x 32 drawing (a green ring with a white bar on magenta), so the bitmap pixels are the
// same on every run.
host::PictureRef Ring() {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(qRgb(255, 0, 255));
  QPainter p(&image);
  p.setPen(QPen(QColor(0, 80, 0), 2));
  p.setBrush(QColor(60, 180, 60));
  p.drawEllipse(QRect(3, 3, 25, 25));
  p.fillRect(QRect(12, 9, 8, 14), Qt::white);
  p.end();
  return host::MakeBitmap(image);
}

// The list order sets each sample's cell in the composed atlas, so inserting or reordering samples
// changes the comparison with the stored reference.
QList<Sample> Samples() {
  QList<Sample> out;
  const QList<std::pair<QString, std::function<void(ButtonLook&)>>> states = {
      {"normal", [](ButtonLook&) {}},
      {"hover", [](ButtonLook& l) { l.stateFlags = Hover; l.hoverTimerOn = true; }},
      {"pressed", [](ButtonLook& l) { l.stateFlags = Hover | Pressed; l.hoverTimerOn = true; l.leftButtonDown = true; }},
      {"default", [](ButtonLook& l) { l.stateFlags = DefaultLook; }},
      {"disabled", [](ButtonLook& l) { l.enabled = false; }},
  };
  // Seven shapes times five states give 35 samples.
  for (int shape = 0; shape <= 6; ++shape)
    for (const auto& [state, apply] : states)
      out.append({QStringLiteral("shape %1 %2").arg(shape).arg(state), [shape, apply = apply](ButtonLook& l) {
                    l.buttonShape = shape;
                    apply(l);
                  }});
  for (int mode = 1; mode <= 4; ++mode)
    out.append({QStringLiteral("gradient %1").arg(mode), [mode](ButtonLook& l) {
                  l.gradientMode = mode;
                  l.gradientColor = host::Rgb(60, 110, 200);
                }});
  out.append({"gradient disabled", [](ButtonLook& l) {
                l.gradientMode = 3;
                l.gradientColor = host::Rgb(60, 110, 200);
                l.enabled = false;
              }});
  for (int style = 1; style <= 2; ++style)
    out.append({QStringLiteral("caption style %1").arg(style), [style](ButtonLook& l) { l.captionStyle = style; }});
  out.append({"caption left, two lines", [](ButtonLook& l) {
                l.captionAlign = 0;
                l.caption = QStringLiteral("Um||Dois");
              }});
  out.append({"toggle on", [](ButtonLook& l) { l.mode = 1; l.value = true; }});
  for (int align = 0; align <= 5; ++align)
    out.append({QStringLiteral("bitmap align %1").arg(align), [align](ButtonLook& l) {
                  l.picture = Ring();
                  l.pictureEdge = 16;
                  l.pictureAlign = align;
                  // Aligns 4 and 5 stack the picture above or below the caption, which is centred
                  // for them.
                  if (align >= 4) l.captionAlign = 2;
                }});
  for (int edge : {24, 32, 40, 48})
    out.append({QStringLiteral("bitmap edge %1").arg(edge), [edge](ButtonLook& l) {
                  l.picture = Ring();
                  l.pictureEdge = static_cast<int16_t>(edge);
                  l.pictureAlign = 1;
                }});
  out.append({"icon", [](ButtonLook& l) {
                l.picture = sample_pictures::RedBall(32);
                l.pictureEdge = 16;
                l.pictureAlign = 1;
              }});
  out.append({"bitmap disabled", [](ButtonLook& l) {
                l.picture = Ring();
                l.pictureEdge = 16;
                l.pictureAlign = 1;
                l.enabled = false;
              }});
  out.append({"icon pressed", [](ButtonLook& l) {
                l.picture = sample_pictures::RedBall(32);
                l.pictureEdge = 24;
                l.pictureAlign = 0;
                l.stateFlags = Hover | Pressed;
                l.hoverTimerOn = true;
              }});
  return out;
}

// One sample painted as the button does at a ratio of 1: resting paint first, then the state.
QImage PaintSample(const Sample& sample) {
  // Caption, size and container colour are fixed, so the background and text match the stored
  // atlas.
  ButtonLook look = MakeLook(96, 30, QStringLiteral("I&mportar"));
  look.containerColor = host::Rgb(236, 233, 216);
  sample.apply(look);
  PaintingEngine engine;
  Paint(engine, RestingLook(look));
  return Paint(engine, look);
}

}  // namespace

class TestButtonRatioOne : public QObject {
  Q_OBJECT
 private slots:
  void samePixelsAsBefore();
};

void TestButtonRatioOne::samePixelsAsBefore() {
  // The glyph pixels in the atlas depend on this exact font, so any other font would fail every
  // caption cell.
  if (QFontInfo(MakeLook(1, 1).font).family() != QLatin1String("DejaVu Sans"))
    QSKIP("the reference atlas was painted with DejaVu Sans, which is not installed");
  const QList<Sample> samples = Samples();
  QList<QImage> painted;
  QStringList names;
  for (const Sample& sample : samples) {
    painted.append(PaintSample(sample));
    names.append(sample.name);
  }
  // Samples are composed into a grid in list order, and that atlas is checked against the PNG in
  // the TEVRA_PAINTING_FIXTURES directory.
  reference_atlas::CheckAgainstReference(kGrid, kGrid.Compose(painted),
                                         QStringLiteral(TEVRA_PAINTING_FIXTURES "/button_ratio_one.png"), names);
}

QTEST_MAIN(TestButtonRatioOne)
#include "tst_button_ratio_one.moc"

// At a device pixel ratio of 1 the button paints exactly what it always painted: every look of
// a broad sample (shapes, states, gradients, caption styles, pictures, disabled) is compared
// pixel for pixel with a reference atlas painted by the engine before it learnt to paint at
// other ratios. With TEVRA_WRITE_REFERENCE=FILE.png set the atlas is written instead.
#include <QFontInfo>
#include <QtTest>
#include <functional>

#include "PaintingFixture.h"

using namespace painting_fixture;

namespace {

constexpr int kCellWidth = 100;
constexpr int kCellHeight = 40;
constexpr int kColumns = 8;

struct Sample {
  QString name;
  std::function<void(ButtonLook&)> apply;
};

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

host::PictureRef Ball() {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 30, 30));
  p.drawEllipse(QRectF(2, 2, 28, 28));
  p.end();
  return host::MakeIcon(image);
}

QList<Sample> Samples() {
  QList<Sample> out;
  const QList<std::pair<QString, std::function<void(ButtonLook&)>>> states = {
      {"normal", [](ButtonLook&) {}},
      {"hover", [](ButtonLook& l) { l.stateFlags = Hover; l.hoverTimerOn = true; }},
      {"pressed", [](ButtonLook& l) { l.stateFlags = Hover | Pressed; l.hoverTimerOn = true; l.leftButtonDown = true; }},
      {"default", [](ButtonLook& l) { l.stateFlags = DefaultLook; }},
      {"disabled", [](ButtonLook& l) { l.enabled = false; }},
  };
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
                  if (align >= 4) l.captionAlign = 2;
                }});
  for (int edge : {24, 32, 40, 48})
    out.append({QStringLiteral("bitmap edge %1").arg(edge), [edge](ButtonLook& l) {
                  l.picture = Ring();
                  l.pictureEdge = static_cast<int16_t>(edge);
                  l.pictureAlign = 1;
                }});
  out.append({"icon", [](ButtonLook& l) {
                l.picture = Ball();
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
                l.picture = Ball();
                l.pictureEdge = 24;
                l.pictureAlign = 0;
                l.stateFlags = Hover | Pressed;
                l.hoverTimerOn = true;
              }});
  return out;
}

// One sample painted as the button does at a ratio of 1: resting paint first, then the state.
QImage PaintSample(const Sample& sample) {
  ButtonLook look = MakeLook(96, 30, QStringLiteral("I&mportar"));
  look.containerColor = host::Rgb(236, 233, 216);
  sample.apply(look);
  PaintingEngine engine;
  ButtonLook atRest = look;
  atRest.stateFlags = 0;
  atRest.hoverTimerOn = false;
  atRest.leftButtonDown = false;
  Paint(engine, atRest);
  return Paint(engine, look);
}

QPoint CellOf(int i) { return QPoint((i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight); }

}  // namespace

class TestButtonRatioOne : public QObject {
  Q_OBJECT
 private slots:
  void samePixelsAsBefore();
};

void TestButtonRatioOne::samePixelsAsBefore() {
  if (QFontInfo(MakeLook(1, 1).font).family() != QLatin1String("DejaVu Sans"))
    QSKIP("the reference atlas was painted with DejaVu Sans, which is not installed");
  const QList<Sample> samples = Samples();
  const int rows = (static_cast<int>(samples.size()) + kColumns - 1) / kColumns;
  QImage atlas(kColumns * kCellWidth, rows * kCellHeight, QImage::Format_RGB32);
  atlas.fill(qRgb(1, 2, 3));
  {
    QPainter p(&atlas);
    for (int i = 0; i < samples.size(); ++i) p.drawImage(CellOf(i), PaintSample(samples[i]));
  }
  const QString write = qEnvironmentVariable("TEVRA_WRITE_REFERENCE");
  if (!write.isEmpty()) {
    QVERIFY(atlas.save(write, "PNG"));
    QSKIP("reference atlas written");
  }
  QImage reference(QStringLiteral(TEVRA_PAINTING_FIXTURES "/button_ratio_one.png"));
  QVERIFY(!reference.isNull());
  reference = reference.convertToFormat(QImage::Format_RGB32);
  QCOMPARE(reference.size(), atlas.size());
  for (int i = 0; i < samples.size(); ++i) {
    const QRect cell(CellOf(i), QSize(kCellWidth, kCellHeight));
    QVERIFY2(atlas.copy(cell) == reference.copy(cell), qPrintable(samples[i].name));
  }
}

QTEST_MAIN(TestButtonRatioOne)
#include "tst_button_ratio_one.moc"

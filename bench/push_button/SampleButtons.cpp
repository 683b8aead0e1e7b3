/*
 * Builds the sample pictures and the default look that the gallery and the benchmark share, and
 * paints one look through an engine the caller owns. Each picture is drawn into a 32 x 32 QImage
 * and handed to host::MakeBitmap or host::MakeIcon. Paint runs PrepareButton before RepaintButton,
 * then returns a copy of the engine's surface and window region.
 */
#include "SampleButtons.h"

#include <QPainter>

namespace button_samples {

host::PictureRef SampleBitmap() {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(qRgb(255, 0, 255));
  QPainter p(&image);
  // With antialiasing off, every pixel is either exact magenta or a drawn colour, so the disc's
  // edge shows no blend of background and ring.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor(0, 80, 0), 2));
  p.setBrush(QColor(60, 180, 60));
  p.drawEllipse(QRect(3, 3, 25, 25));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(QRect(12, 9, 8, 14));
  p.end();
  return host::MakeBitmap(image);
}

host::PictureRef SampleIcon() {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  QRadialGradient g(QPointF(12, 11), 18);
  g.setColorAt(0, QColor(255, 200, 200));
  g.setColorAt(0.4, QColor(220, 30, 30));
  g.setColorAt(1, QColor(120, 0, 0));
  p.setBrush(g);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(2, 2, 28, 28));
  p.end();
  return host::MakeIcon(image);
}

button_painting::ButtonLook DefaultLook(int width, int height, const QString& caption) {
  button_painting::ButtonLook look;
  look.width = width;
  look.height = height;
  look.caption = caption;
  look.font = QFont(QStringLiteral("Verdana"));
  look.font.setPointSizeF(8.25);
  look.font.setBold(true);
  look.containerColor = host::Rgb(236, 233, 216);
  return look;
}

PaintedButton Paint(button_painting::PaintingEngine& engine, button_painting::ButtonLook& look) {
  // Preparation runs on every call, so an engine painted once and then given another look is
  // prepared again before its repaint.
  button_painting::PrepareButton(engine, look);
  engine.RepaintButton(look);
  return PaintedButton{engine.Surface(), engine.WindowRegion()};
}

}  // namespace button_samples

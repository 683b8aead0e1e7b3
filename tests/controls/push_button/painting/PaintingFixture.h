#pragma once
// Paints a ButtonLook through the engine the way the button model does, on a fixed screen size,
// and small helpers to read the result.
#include <QImage>
#include <QPainter>

#include "controls/push_button/painting/PaintingEngine.h"

namespace painting_fixture {

using namespace button_painting;

inline ButtonLook MakeLook(int w, int h, const QString& caption = QString()) {
  ButtonLook look;
  look.width = w;
  look.height = h;
  look.caption = caption;
  look.font = QFont(QStringLiteral("DejaVu Sans"));
  look.font.setPointSizeF(8.25);
  look.font.setBold(true);
  return look;
}

// Runs resources, region, surface and layout, then one repaint. The screen is large enough for
// one-pixel gradient bands on any control used in the tests.
inline void Prepare(PaintingEngine& engine, ButtonLook& look) {
  engine.SetScreenSize(QSize(1024, 768));
  PrepareButton(engine, look);
}

inline QImage Paint(PaintingEngine& engine, ButtonLook look) {
  Prepare(engine, look);
  engine.RepaintButton(look);
  return engine.Surface();
}

inline QImage Paint(ButtonLook look) {
  PaintingEngine engine;
  return Paint(engine, look);
}

inline int32_t At(const QImage& image, int x, int y) { return FromPixel(image.pixel(x, y)); }

// Number of pixels of exactly this colour inside rect.
inline int CountColor(const QImage& image, int32_t color, QRect rect = QRect()) {
  if (rect.isNull()) rect = image.rect();
  rect &= image.rect();
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (At(image, x, y) == color) ++n;
  return n;
}

// Bounding box of the pixels of exactly this colour (null when there are none).
inline QRect BoundsOf(const QImage& image, int32_t color) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (At(image, x, y) == color) box |= QRect(x, y, 1, 1);
  return box;
}

// A bitmap of w x h in `color`, with its top-left pixel magenta (the transparent colour) and,
// when `hole` is not empty, a magenta hole there too.
inline host::PictureRef SolidBitmap(int w, int h, QColor color, QRect hole = QRect()) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  image.setPixel(0, 0, qRgb(255, 0, 255));
  if (!hole.isEmpty()) {
    QPainter p(&image);
    p.fillRect(hole, QColor(255, 0, 255));
  }
  return host::MakeBitmap(image);
}

}  // namespace painting_fixture

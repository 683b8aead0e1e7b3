#pragma once
// Helpers of the device pixel ratio tests: enlarging an image pixel by pixel (what a window
// system does with a surface painted at a ratio of 1) and telling such a copy from a paint at
// full resolution.
#include <QImage>
#include <QRect>

namespace device_ratio {

// Every pixel of `image` as a factor x factor block.
inline QImage PixelDoubled(const QImage& image, int factor = 2) {
  QImage out(image.width() * factor, image.height() * factor, QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, image.pixel(x / factor, y / factor));
  return out;
}

// Number of aligned 2 x 2 blocks inside `area` (device pixels) whose four pixels are not all
// the same: zero for a pixel-doubled copy, many for text or a picture painted at full resolution.
inline int MixedBlocks(const QImage& image, const QRect& area) {
  int n = 0;
  const QRect a = area & image.rect();
  for (int y = a.top() & ~1; y + 1 <= a.bottom(); y += 2)
    for (int x = a.left() & ~1; x + 1 <= a.right(); x += 2) {
      const QRgb p = image.pixel(x, y);
      if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p) ++n;
    }
  return n;
}

}  // namespace device_ratio

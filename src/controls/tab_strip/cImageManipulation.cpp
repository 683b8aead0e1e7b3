#include "controls/tab_strip/cImageManipulation.h"

#include <QPainter>
#include <algorithm>

#include "host/DevicePixels.h"
#include "host/SystemColors.h"

namespace {

// The part of a Width x Height copy from (xSrc, ySrc) to (xDest, yDest) that lies inside
// both images, as a source rectangle and its destination corner. The destination is measured
// in its logical pixels.
struct Overlap {
  QRect source;
  QPoint dest;
};

bool ClipCopy(const QImage& dest, int32_t xDest, int32_t yDest, int32_t width, int32_t height, const QImage& src,
              int32_t xSrc, int32_t ySrc, Overlap* out) {
  if (width <= 0 || height <= 0 || dest.isNull() || src.isNull()) return false;
  int64_t sx = xSrc, sy = ySrc, dx = xDest, dy = yDest, w = width, h = height;
  auto clipStart = [&](int64_t& a, int64_t& b, int64_t& len) {
    const int64_t cut = std::max<int64_t>({0, -a, -b});
    a += cut;
    b += cut;
    len -= cut;
  };
  clipStart(sx, dx, w);
  clipStart(sy, dy, h);
  const QSize destSize = host::LogicalSize(dest);
  w = std::min({w, int64_t{src.width()} - sx, int64_t{destSize.width()} - dx});
  h = std::min({h, int64_t{src.height()} - sy, int64_t{destSize.height()} - dy});
  if (w <= 0 || h <= 0) return false;
  out->source = QRect(static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(w), static_cast<int>(h));
  out->dest = QPoint(static_cast<int>(dx), static_cast<int>(dy));
  return true;
}

}  // namespace

void cImageManipulation::PaintTransparentPicture(QImage& hDCDest, const host::PictureRef& picSource,
                                                 int32_t xDest, int32_t yDest, int32_t Width, int32_t Height,
                                                 int32_t xSrc, int32_t ySrc, int32_t clrMask) const {
  if (!picSource) return;
  switch (picSource->Kind()) {
    case host::PictureKind::Bitmap:
      PaintTransparentDC(hDCDest, xDest, yDest, Width, Height, picSource->Image(), xSrc, ySrc, clrMask);
      return;
    case host::PictureKind::Icon: {
      // An icon is drawn through its own alpha mask; the mask colour plays no part.
      Overlap o;
      if (!ClipCopy(hDCDest, xDest, yDest, Width, Height, picSource->Image(), xSrc, ySrc, &o)) return;
      QPainter painter(&hDCDest);
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      painter.drawImage(o.dest, picSource->Image(), o.source);
      return;
    }
    default:
      return;
  }
}

void cImageManipulation::PaintTransparentDC(QImage& hDCDest, int32_t xDest, int32_t yDest, int32_t Width,
                                            int32_t Height, const QImage& hdcSrc, int32_t xSrc, int32_t ySrc,
                                            int32_t clrMask) const {
  Overlap o;
  if (!ClipCopy(hDCDest, xDest, yDest, Width, Height, hdcSrc, xSrc, ySrc, &o)) return;
  const int32_t mask = host::TranslateColor(clrMask);
  const QRgb maskRgb = qRgb(host::RedOf(mask), host::GreenOf(mask), host::BlueOf(mask));
  const QImage src = hdcSrc.format() == QImage::Format_RGB32 ? hdcSrc : hdcSrc.convertToFormat(QImage::Format_RGB32);
  if (hDCDest.format() != QImage::Format_RGB32 && hDCDest.format() != QImage::Format_ARGB32)
    hDCDest = hDCDest.convertToFormat(QImage::Format_RGB32);
  // Every pixel that is not the mask colour replaces the destination; mask-coloured
  // pixels leave it as it was. On a destination with a device pixel ratio each of its
  // device pixels takes the source pixel it lies in (one for one at a ratio of 1).
  const qreal ratio = hDCDest.devicePixelRatio();
  const int left = host::ToDevice(o.dest.x(), ratio), top = host::ToDevice(o.dest.y(), ratio);
  const int width = std::min(host::ToDevice(o.dest.x() + o.source.width(), ratio), hDCDest.width()) - left;
  const int height = std::min(host::ToDevice(o.dest.y() + o.source.height(), ratio), hDCDest.height()) - top;
  const int fullWidth = host::ToDevice(o.dest.x() + o.source.width(), ratio) - left;
  const int fullHeight = host::ToDevice(o.dest.y() + o.source.height(), ratio) - top;
  for (int y = 0; y < height; ++y) {
    const int sy = o.source.y() + y * o.source.height() / fullHeight;
    const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(sy)) + o.source.x();
    auto* to = reinterpret_cast<QRgb*>(hDCDest.scanLine(top + y)) + left;
    for (int x = 0; x < width; ++x) {
      const QRgb p = from[x * o.source.width() / fullWidth] | 0xFF000000u;
      if (p != maskRgb) to[x] = p;
    }
  }
}

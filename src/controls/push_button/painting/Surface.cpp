/*
 * Implements the surface drawing primitives and the colour helpers used for painting. Create
 * allocates a black RGB32 image at device resolution. DrawRect and DrawEllipseOutline fill spans
 * directly in the image and honour the clip by walking its rectangles. DrawLine goes through a
 * Writer from Write, which caches bits, stride, sizes and a pointer to the clip, then checks each
 * pixel. DrawText paints with QPainter in the caption font. PaintGradient fills the whole surface
 * in bands through DrawRect, using a table from BlendColors.
 */
#include "controls/push_button/painting/Surface.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace button_painting {

// A non-positive ratio falls back to 1. A zero or negative size leaves a null image and a logical
// size of 0, so the primitives below draw nothing.
void Surface::Create(int w, int h, qreal ratio) {
  ratio_ = ratio > 0 ? ratio : 1.0;
  if (w <= 0 || h <= 0) {
    image_ = QImage();
    width_ = height_ = 0;
    return;
  }
  width_ = w;
  height_ = h;
  image_ = host::NewSurface(QSize(w, h), ratio_, QImage::Format_RGB32);
  image_.fill(qRgb(0, 0, 0));
}

// On a null image the default Writer has size 0, so its bounds check rejects every pixel.
// Otherwise the non-const bits() call detaches the image once here, not once per pixel.
Surface::Writer Surface::Write() {
  Writer w;
  if (image_.isNull()) return w;
  w.base_ = image_.bits();
  w.stride_ = image_.bytesPerLine();
  w.width_ = width_;
  w.height_ = height_;
  w.deviceWidth_ = image_.width();
  w.deviceHeight_ = image_.height();
  w.ratio_ = ratio_;
  w.unit_ = ratio_ == 1.0;
  w.clip_ = HasClip() ? &clip_ : nullptr;
  return w;
}

// The block of x ends at ToDevice(x + 1), which is exactly where the block of x + 1 starts, so
// neighbouring logical pixels leave no gap between them.
void Surface::Writer::PutBlock(int x, int y, QRgb pixel) {
  const int x1 = host::ToDevice(x + 1, ratio_), y1 = host::ToDevice(y + 1, ratio_);
  for (int dy = host::ToDevice(y, ratio_); dy < y1; ++dy)
    for (int dx = host::ToDevice(x, ratio_); dx < x1; ++dx) reinterpret_cast<QRgb*>(base_ + dy * stride_)[dx] = pixel;
}

// Clamps in logical pixels before converting, so a partly outside rectangle is cut at the surface
// edge: on a 10-wide surface, left -3 and right 4 become 0..4. An empty height passes the test,
// but the row loop then runs zero times.
void Surface::FillSpan(int left, int top, int right, int bottom, QRgb pixel) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  if (right <= left) return;
  FillDeviceSpan(Device(left), Device(top), Device(right), Device(bottom), pixel);
}

// Clamped again against the device image, because the converted edges may reach past it.
void Surface::FillDeviceSpan(int left, int top, int right, int bottom, QRgb pixel) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image_.width());
  bottom = std::min(bottom, image_.height());
  if (right <= left) return;
  uchar* base = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  for (int y = top; y < bottom; ++y) {
    auto* line = reinterpret_cast<QRgb*>(base + y * stride);
    std::fill(line + left, line + right, pixel);
  }
}

void Surface::DrawRect(int left, int top, int right, int bottom, int32_t fill) {
  if (image_.isNull() || right <= left || bottom <= top) return;
  const QRgb pixel = ToPixel(fill);
  if (!HasClip()) {
    FillSpan(left, top, right, bottom, pixel);
    return;
  }
  // Region rectangles are disjoint, so each pixel is written once.
  const QRect wanted(left, top, right - left, bottom - top);
  for (const QRect& r : clip_) {
    const QRect part = r.intersected(wanted);
    // QRect right() and bottom() are inclusive, so 1 is added to get back to exclusive edges.
    if (!part.isEmpty()) FillSpan(part.left(), part.top(), part.right() + 1, part.bottom() + 1, pixel);
  }
}

namespace {

// Bresenham stepping along the major axis; the end point itself is never painted.
template <class PutPixel>
void StepLine(QPoint from, QPoint to, PutPixel put) {
  int x = from.x(), y = from.y();
  const int dx = std::abs(to.x() - x), dy = std::abs(to.y() - y);
  const int sx = to.x() > x ? 1 : -1, sy = to.y() > y ? 1 : -1;
  const int steps = std::max(dx, dy);
  int err = 0;
  // The loop runs max(dx, dy) times and plots before stepping, so the end point is skipped and a
  // zero-length line plots nothing. From (0,0) to (4,2) it plots (0,0), (1,0), (2,1), (3,1).
  for (int i = 0; i < steps; ++i) {
    put(x, y);
    if (dx >= dy) {
      x += sx;
      err += 2 * dy;
      // The error grows by twice the minor delta, and the strict > keeps an exact midpoint on the
      // current row.
      if (err > dx) { y += sy; err -= 2 * dx; }
    } else {
      y += sy;
      err += 2 * dx;
      if (err > dy) { x += sx; err -= 2 * dy; }
    }
  }
}

}  // namespace

void Surface::DrawLine(QPoint from, QPoint to, int32_t color) {
  Writer out = Write();
  const QRgb pixel = ToPixel(color);
  // The frame is drawn line by line: at a ratio of 1 the loop writes single pixels with no
  // test of the ratio.
  if (out.unit_)
    StepLine(from, to, [&](int x, int y) { out.PutUnit(x, y, pixel); });
  else
    StepLine(from, to, [&](int x, int y) { out.Put(x, y, pixel); });
}

void Surface::DrawEllipseOutline(int left, int top, int right, int bottom, int penWidth,
                                 int32_t color) {
  if (image_.isNull() || right - left < 2 || bottom - top < 2) return;
  // The ring between the ellipse of the box and the one a pen width inside it: exactly
  // penWidth thick, within left..right-1, and built by the same rules as the window's
  // elliptic region, so an outline on the edge hugs the window's outline.
  // Above a ratio of 1 the ellipses are those of the device box, so the curve is smooth.
  const int l = Device(left), t = Device(top), r = Device(right), b = Device(bottom);
  // The pen width is measured in device pixels, as the distance between the device edges of left
  // and left + penWidth, so the ring thickness follows the same rounding as the box. The clip is
  // converted to device pixels before it is intersected with the ring.
  const int pw = Device(left + penWidth) - l;
  const QRegion outer(l, t, r - l, b - t, QRegion::Ellipse);
  const QRegion inner(l + pw, t + pw, r - l - 2 * pw, b - t - 2 * pw, QRegion::Ellipse);
  const QRegion ring = HasClip() ? (outer - inner) & host::ToDevice(clip_, ratio_) : outer - inner;
  const QRgb pixel = ToPixel(color);
  for (const QRect& d : ring) FillDeviceSpan(d.left(), d.top(), d.right() + 1, d.bottom() + 1, pixel);
}

void Surface::DrawText(const QRect& rect, int flags, const QString& text, int32_t color) {
  if (image_.isNull() || rect.isEmpty()) return;
  // The image carries its device pixel ratio, so the painter works in logical coordinates and the
  // logical clip applies unchanged. Text is drawn with a pen only, so the background is left
  // untouched.
  QPainter p(&image_);
  if (HasClip()) p.setClipRegion(clip_);
  p.setFont(font_);
  p.setPen(QColor(ToPixel(color)));
  p.drawText(rect, flags, text);
}

QFont BuildCaptionFont(const QFont& font) {
  QFont f;
  // 8.25 points give 20 * 8.25 / 15 = 11 pixels, and 12 points give 16. A font with no point size
  // keeps its pixel size, at least 1.
  f.setFamily(font.family().left(31));
  // Character height = 20 * points / 15 twips per pixel, rounded halves to even.
  const int pixels = font.pointSizeF() > 0 ? RoundHalfEven(20.0 * font.pointSizeF() / 15.0)
                                           : std::max(font.pixelSize(), 1);
  f.setPixelSize(std::max(pixels, 1));
  f.setWeight(font.weight());
  f.setItalic(font.italic());
  f.setUnderline(font.underline());
  f.setStrikeOut(font.strikeOut());
  return f;
}

// Channels are taken as red in the low byte. The floats accumulate the step and are floored: with
// 3 entries from red 0 to 255 the step is 127.5, giving 0, 127 and 255. The clamp keeps each
// channel within 0..255.
std::vector<int32_t> BlendColors(int count, int32_t from, int32_t to) {
  if (count <= 0) return {};
  std::vector<int32_t> table(static_cast<size_t>(count));
  table[0] = from;
  const int n = count - 1;
  if (n == 0) return table;
  float value[3] = {float(from & 0xFF), float((from >> 8) & 0xFF), float((from >> 16) & 0xFF)};
  const int end[3] = {to & 0xFF, (to >> 8) & 0xFF, (to >> 16) & 0xFF};
  float step[3];
  for (int c = 0; c < 3; ++c) step[c] = (float(end[c]) - value[c]) / float(n);
  for (int i = 1; i <= n; ++i) {
    int channel[3];
    for (int c = 0; c < 3; ++c) {
      value[c] = std::clamp(value[c] + step[c], 0.0f, 255.0f);
      channel[c] = static_cast<int>(std::floor(value[c]));
    }
    table[static_cast<size_t>(i)] = channel[0] | (channel[1] << 8) | (channel[2] << 16);
  }
  return table;
}

void PaintGradient(Surface& surface, int32_t from, int32_t to, int mode, QSize screen) {
  const int w = surface.Width(), h = surface.Height();
  if (w <= 0 || h <= 0) return;
  const bool vertical = mode > 2;
  const int along = vertical ? h : w;
  const int screenAlong = std::max(vertical ? screen.height() : screen.width(), 0);
  // With a 1920-wide screen, a 100-pixel control gives 19, so the bands are 1 pixel and there are
  // 100 of them. A 601-pixel control gives 3, so there are 300 bands of 2 pixels and column 600 is
  // left unpainted.
  const int band = screenAlong / along >= 4 ? 1 : 2;
  const int count = along / band;
  const std::vector<int32_t> table = BlendColors(count, from, to);
  const bool forward = mode % 2 == 1;
  for (int i = 0; i < count; ++i) {
    // Even modes read the table backwards, so the gradient runs from `to` to `from`.
    const int32_t color = table[static_cast<size_t>(forward ? i : count - 1 - i)];
    const int start = i * band;
    if (vertical)
      surface.DrawRect(0, start, w, start + band, color);
    else
      surface.DrawRect(start, 0, start + band, h, color);
  }
}

}  // namespace button_painting

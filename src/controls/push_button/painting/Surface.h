#pragma once
// The button's off-screen surface and the drawing primitives painting uses on it. Pixel rules
// are those of the classic desktop graphics: a filled rectangle covers left..right-1 and
// top..bottom-1, a line covers its start point and stops short of its end point, and text never
// fills its background. An optional clip region confines every primitive.
// Coordinates are always the button's logical pixels. On a screen with a device pixel ratio
// above 1 the surface holds that many more device pixels: fills, lines and regions cover the
// device pixels of their logical ones (the same geometry, scaled), while text and pictures are
// drawn at full resolution. At a ratio of 1 the surface is one pixel a logical pixel.
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QSize>
#include <QString>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/DevicePixels.h"

namespace button_painting {

// Rounds to the nearest integer, halves to even (the rounding of sizes taken from the host).
inline int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

inline QRgb ToPixel(int32_t rgb) {
  return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
inline int32_t FromPixel(QRgb p) { return qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16); }

class Surface {
 public:
  // A new surface of w x h logical pixels at `ratio` device pixels each, all black (a fresh
  // bitmap); 0 x 0 gives a null surface.
  void Create(int w, int h, qreal ratio = 1.0);
  bool IsNull() const { return image_.isNull(); }
  // Logical size and the device pixel ratio.
  int Width() const { return width_; }
  int Height() const { return height_; }
  qreal Ratio() const { return ratio_; }
  // The device image, with its device pixel ratio set.
  const QImage& Image() const { return image_; }
  QImage& Image() { return image_; }
  // The first device pixel of logical coordinate v.
  int Device(int v) const { return ratio_ == 1.0 ? v : host::ToDevice(v, ratio_); }

  void SetClip(const QRegion& clip) { clip_ = clip; }
  void ClearClip() { clip_ = QRegion(); }
  const QRegion& Clip() const { return clip_; }
  bool HasClip() const { return !clip_.isEmpty(); }

  // Caption font selected into the surface.
  void SetFont(const QFont& font) { font_ = font; }
  const QFont& Font() const { return font_; }

  // Solid rectangle covering x = left..right-1, y = top..bottom-1.
  void DrawRect(int left, int top, int right, int bottom, int32_t fill);
  // One-pixel line from `from` up to but not including `to`.
  void DrawLine(QPoint from, QPoint to, int32_t color);
  void SetPixel(int x, int y, int32_t color) { Write().Put(x, y, ToPixel(color)); }

  // Direct pixel access for loops: bounds and clip are checked per pixel, the image is
  // detached once. Valid until the image is next copied or resized.
  class Writer {
   public:
    // The logical pixel (x, y): every device pixel it covers.
    void Put(int x, int y, QRgb pixel) {
      if (unit_) return PutUnit(x, y, pixel);
      if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
      if (clip_ && !clip_->contains(QPoint(x, y))) return;
      PutBlock(x, y, pixel);
    }
    // One device pixel, for pictures drawn at full resolution; the clip is that of the
    // logical pixel it lies in. At a ratio of 1 the same as Put.
    void PutDevice(int dx, int dy, QRgb pixel) {
      if (unit_) return Put(dx, dy, pixel);
      if (dx < 0 || dy < 0 || dx >= deviceWidth_ || dy >= deviceHeight_) return;
      if (clip_ && !clip_->contains(QPoint(host::ToLogical(dx, ratio_), host::ToLogical(dy, ratio_)))) return;
      reinterpret_cast<QRgb*>(base_ + dy * stride_)[dx] = pixel;
    }

   private:
    friend class Surface;
    // Put for a surface of one device pixel a logical pixel.
    void PutUnit(int x, int y, QRgb pixel) {
      if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
      if (clip_ && !clip_->contains(QPoint(x, y))) return;
      reinterpret_cast<QRgb*>(base_ + y * stride_)[x] = pixel;
    }
    // The device pixels of logical pixel (x, y), already checked against bounds and clip.
    void PutBlock(int x, int y, QRgb pixel);

    bool unit_ = true;  // one device pixel a logical pixel: the common case, kept cheap
    uchar* base_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0, height_ = 0;
    int deviceWidth_ = 0, deviceHeight_ = 0;
    qreal ratio_ = 1.0;
    const QRegion* clip_ = nullptr;
  };
  Writer Write();
  // The colour at logical pixel (x, y) (its first device pixel).
  int32_t Pixel(int x, int y) const { return FromPixel(image_.pixel(Device(x), Device(y))); }
  // Outline of the ellipse inscribed in the box left..right-1, top..bottom-1.
  void DrawEllipseOutline(int left, int top, int right, int bottom, int penWidth, int32_t color);
  // Text in the caption font, wrapped and aligned by Qt flags, clipped to rect, background untouched.
  void DrawText(const QRect& rect, int flags, const QString& text, int32_t color);

 private:
  // Logical span, clamped to the surface and filled over its device pixels.
  void FillSpan(int left, int top, int right, int bottom, QRgb pixel);
  // Device span, clamped to the image.
  void FillDeviceSpan(int left, int top, int right, int bottom, QRgb pixel);

  QImage image_;
  int width_ = 0, height_ = 0;
  qreal ratio_ = 1.0;
  QRegion clip_;
  QFont font_;
};

// The caption font: the Font property's face (at most 31 characters), its point size turned into
// a character height at 96 dpi (8.25 points give 11 pixels), weight, italic, underline, strike-out.
QFont BuildCaptionFont(const QFont& font);

// Colour table of count entries blended from `from` to `to` in single precision with floored
// channels (the last entry can fall one short of `to`). A single entry is `from`.
std::vector<int32_t> BlendColors(int count, int32_t from, int32_t to);

// Banded gradient over the whole surface; mode 1 left to right, 2 right to left, 3 top to bottom,
// 4 bottom to top. Bands are 1 pixel when the screen holds the control at least 4 times in the
// gradient's direction, else 2 pixels (an odd last row or column is then left untouched).
// An empty screen size counts as 0.
void PaintGradient(Surface& surface, int32_t from, int32_t to, int mode, QSize screen);

}  // namespace button_painting

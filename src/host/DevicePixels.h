#pragma once
// Painting at the screen's device pixel ratio. The controls lay out and paint in their own
// logical pixels; on a screen with a ratio above 1 their surfaces hold that many more device
// pixels, so text and pictures are drawn at full resolution instead of being enlarged pixel
// by pixel. At a ratio of 1 every mapping here is the identity.
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <cmath>
#include <cstdint>
#include <functional>

class QWidget;

namespace host {

// The ratio a widget paints at: its device pixel ratio, never below 1 (a screen that shrinks
// the picture gets the logical surface and lets the window system reduce it).
qreal PaintRatio(const QWidget* widget);

// The device pixel where logical coordinate v starts. A logical fill over left..right-1
// covers device pixels ToDevice(left)..ToDevice(right)-1, so neighbouring fills still tile
// without gaps or overlaps at any ratio.
inline int64_t ToDevice(int64_t v, qreal ratio) {
  if (ratio == 1.0) return v;
  return static_cast<int64_t>(std::floor(static_cast<double>(v) * ratio + 0.5));
}
inline int ToDevice(int v, qreal ratio) { return static_cast<int>(ToDevice(int64_t{v}, ratio)); }
// The logical coordinate whose device pixels include device pixel d (the inverse of ToDevice).
inline int ToLogical(int d, qreal ratio) {
  if (ratio == 1.0) return d;
  return static_cast<int>(std::ceil((d + 0.5) / ratio)) - 1;
}
// The device rectangle and region covered by a logical one.
QRect ToDevice(const QRect& logical, qreal ratio);
QRegion ToDevice(const QRegion& logical, qreal ratio);

// A surface of `logical` size at `ratio`: ToDevice(width) x ToDevice(height) device pixels,
// with the ratio set, so that a QPainter on it works in logical pixels at full resolution and
// drawing it on a widget covers exactly the logical size. An empty size gives a null image.
QImage NewSurface(QSize logical, qreal ratio, QImage::Format format);
// The logical size of such a surface.
QSize LogicalSize(const QImage& surface);

// Calls `draw` with the widget's paint ratio now, and again before the widget is painted on
// a screen of another ratio (a window moved to another screen, a changed scale factor).
void FollowPaintRatio(QWidget* widget, std::function<void(qreal)> draw);

}  // namespace host

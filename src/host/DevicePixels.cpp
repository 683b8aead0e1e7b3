/*
 * Rounds each logical edge to a device pixel to map rectangles and regions, builds and measures
 * surfaces at a ratio, and lets a widget-owned event filter redraw a picture when its paint ratio
 * changes.
 */
#include "host/DevicePixels.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace host {

// A null widget paints at 1.
qreal PaintRatio(const QWidget* widget) { return widget ? std::max<qreal>(widget->devicePixelRatioF(), 1.0) : 1.0; }

QRect ToDevice(const QRect& logical, qreal ratio) {
  if (ratio == 1.0 || logical.isEmpty()) return logical;
  const int left = ToDevice(logical.left(), ratio), top = ToDevice(logical.top(), ratio);
  // Mapping the right and bottom edges, not the width, keeps neighbours tiled: at 1.5, x 0..2 maps
  // to 0..4 (ToDevice(3) = 5) and x 3..5 to 5..8.
  return QRect(left, top, ToDevice(logical.left() + logical.width(), ratio) - left,
               ToDevice(logical.top() + logical.height(), ratio) - top);
}

QRegion ToDevice(const QRegion& logical, qreal ratio) {
  if (ratio == 1.0) return logical;
  QRegion device;
  // Each rectangle is mapped on its own and the results are united.
  for (const QRect& r : logical) device += ToDevice(r, ratio);
  return device;
}

QImage NewSurface(QSize logical, qreal ratio, QImage::Format format) {
  if (logical.isEmpty()) return QImage();
  QImage image(ToDevice(logical.width(), ratio), ToDevice(logical.height(), ratio), format);
  image.setDevicePixelRatio(ratio);
  return image;
}

QSize LogicalSize(const QImage& surface) {
  const qreal ratio = surface.devicePixelRatio();
  if (ratio == 1.0) return surface.size();
  // ToDevice stays within half a device pixel of size x ratio, so this is exact for ratios >= 1.
  return QSize(qRound(surface.width() / ratio), qRound(surface.height() / ratio));
}

namespace {

// Watches the paints of one widget and redraws its picture when the ratio they land on changes.
class RatioFollower : public QObject {
 public:
  RatioFollower(QWidget* widget, std::function<void(qreal)> draw)
      : QObject(widget), widget_(widget), draw_(std::move(draw)), ratio_(PaintRatio(widget)) {
    // Drawing once here lets the first paint find the picture ready.
    draw_(ratio_);
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == widget_ && e->type() == QEvent::Paint) {
      const qreal now = PaintRatio(widget_);
      if (now != ratio_) {
        ratio_ = now;
        draw_(ratio_);
      }
    }
    // Returns false so the paint itself still reaches the widget.
    return false;
  }

 private:
  QWidget* widget_;
  std::function<void(qreal)> draw_;
  qreal ratio_;
};

}  // namespace

void FollowPaintRatio(QWidget* widget, std::function<void(qreal)> draw) {
  // The follower is the widget's child and is deleted with it.
  if (widget && draw) new RatioFollower(widget, std::move(draw));
}

}  // namespace host

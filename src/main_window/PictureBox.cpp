#include "main_window/PictureBox.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "host/SystemColors.h"
#include "host/Twips.h"

namespace {
// First pixel whose top-left twip is at or after `t`.
int FirstPixelFrom(int t) {
  const int p = twips::kTwipsPerPixel;
  return t >= 0 ? (t + p - 1) / p : -((-t) / p);
}
}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  Clear();
}

void PictureBox::SetBackColor(int32_t color) {
  back_color_ = color;
  Clear();
  update();
}

void PictureBox::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

int PictureBox::ScaleWidth() const { return twips::FromPixels(width()); }
int PictureBox::ScaleHeight() const { return twips::FromPixels(height()); }

void PictureBox::FillBox(int x1, int y1, int x2, int y2, int32_t color) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const QRect r(QPoint(FirstPixelFrom(x1), FirstPixelFrom(y1)),
                QPoint(FirstPixelFrom(x2) - 1, FirstPixelFrom(y2) - 1));
  FitBacking();
  const QRect clipped = r.intersected(drawing_.rect());
  if (clipped.isEmpty()) return;
  QPainter p(&drawing_);
  p.fillRect(clipped, host::ToQColor(color));
  update(clipped);
}

void PictureBox::FitBacking() {
  // A hidden widget gets its resize event only when shown; drawing may come before that.
  if (drawing_.size() == size().expandedTo(QSize(1, 1))) return;
  QImage old = drawing_;
  Clear();
  QPainter p(&drawing_);
  p.drawImage(0, 0, old);
}

void PictureBox::Clear() {
  drawing_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  drawing_.fill(Qt::transparent);
}

void PictureBox::resizeEvent(QResizeEvent*) {
  // Keep what was drawn where it still fits; new area starts empty (back colour).
  FitBacking();
}

void PictureBox::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(e->rect(), host::ToQColor(back_color_));
  if (!picture_.isNull()) p.drawImage(0, 0, picture_);
  p.drawImage(e->rect().topLeft(), drawing_, e->rect());
}

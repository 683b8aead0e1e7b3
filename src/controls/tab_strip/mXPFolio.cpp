#include "controls/tab_strip/mXPFolio.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "host/DevicePixels.h"
#include "host/SystemColors.h"

namespace mXPFolio {

namespace {

QRgb ToRgb(int32_t color) {
  const int32_t c = host::TranslateColor(color);
  return qRgb(host::RedOf(c), host::GreenOf(c), host::BlueOf(c));
}

// Fills x in [left, right) and y in [top, bottom), clipped to the image; the bounds are
// 64-bit so that extreme tab sizes can neither overflow nor loop outside the image. On an
// image with a device pixel ratio the logical area covers its device pixels.
void FillClipped(QImage& dc, int64_t left, int64_t top, int64_t right, int64_t bottom, QRgb rgb) {
  if (dc.depth() != 32) dc = dc.convertToFormat(QImage::Format_RGB32);
  if (const qreal ratio = dc.devicePixelRatio(); ratio != 1.0) {
    left = host::ToDevice(left, ratio);
    top = host::ToDevice(top, ratio);
    right = host::ToDevice(right, ratio);
    bottom = host::ToDevice(bottom, ratio);
  }
  left = std::max<int64_t>(left, 0);
  top = std::max<int64_t>(top, 0);
  right = std::min<int64_t>(right, dc.width());
  bottom = std::min<int64_t>(bottom, dc.height());
  if (left >= right || top >= bottom) return;
  for (int64_t y = top; y < bottom; ++y) {
    auto* line = reinterpret_cast<QRgb*>(dc.scanLine(static_cast<int>(y)));
    std::fill(line + left, line + right, rgb);
  }
}

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

int32_t OffsetColor(int32_t color, int32_t offset) {
  const int32_t c = host::TranslateColor(color);
  auto channel = [offset](int v) { return static_cast<int>(std::clamp<int64_t>(int64_t{v} + offset, 0, 255)); };
  return host::Rgb(channel(host::RedOf(c)), channel(host::GreenOf(c)), channel(host::BlueOf(c)));
}

void PaintRect(QImage& dc, const Rect& rect, int32_t color, bool fill) {
  if (dc.isNull() || rect.Left >= rect.Right || rect.Top >= rect.Bottom) return;
  const QRgb rgb = ToRgb(color);
  if (fill) {
    FillClipped(dc, rect.Left, rect.Top, rect.Right, rect.Bottom, rgb);
    return;
  }
  FillClipped(dc, rect.Left, rect.Top, rect.Right, int64_t{rect.Top} + 1, rgb);
  FillClipped(dc, rect.Left, int64_t{rect.Bottom} - 1, rect.Right, rect.Bottom, rgb);
  FillClipped(dc, rect.Left, rect.Top, int64_t{rect.Left} + 1, rect.Bottom, rgb);
  FillClipped(dc, int64_t{rect.Right} - 1, rect.Top, rect.Right, rect.Bottom, rgb);
}

void DrawLine(QImage& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color, int32_t width) {
  if (dc.isNull() || (x1 == x2 && y1 == y2)) return;
  const QRgb rgb = ToRgb(color);
  if (width <= 1 && (x1 == x2 || y1 == y2)) {
    // Straight one-pixel lines are the only ones the strip draws: fill the covered run.
    if (y1 == y2) {
      const int64_t a = x1 < x2 ? x1 : int64_t{x2} + 1;
      const int64_t b = x1 < x2 ? x2 : int64_t{x1} + 1;
      FillClipped(dc, a, y1, b, int64_t{y1} + 1, rgb);
    } else {
      const int64_t a = y1 < y2 ? y1 : int64_t{y2} + 1;
      const int64_t b = y1 < y2 ? y2 : int64_t{y1} + 1;
      FillClipped(dc, x1, a, int64_t{x1} + 1, b, rgb);
    }
    return;
  }
  // Slanted or wide lines: a flat cap leaves the end point out, as the platform's pens do.
  QPainter painter(&dc);
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen{QColor(rgb)};
  pen.setWidth(std::max(width, 1));
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

void GradientFill(QImage& dc, int32_t topColor, int32_t bottomColor, Rect rect, int32_t steps) {
  if (steps < 0) return;
  const int32_t top = host::TranslateColor(topColor);
  const int32_t bottom = host::TranslateColor(bottomColor);
  const int b[3] = {host::RedOf(bottom), host::GreenOf(bottom), host::BlueOf(bottom)};
  const int d[3] = {host::RedOf(top) - b[0], host::GreenOf(top) - b[1], host::BlueOf(top) - b[2]};
  const int32_t band = std::max(steps / 255, 1);
  int cur[3] = {b[0], b[1], b[2]};
  for (int64_t v = steps; v >= 0; v -= band) {
    rect.Top = rect.Bottom - band;
    if (!dc.isNull() && rect.Left < rect.Right)
      FillClipped(dc, rect.Left, rect.Top, rect.Right, rect.Bottom, qRgb(cur[0], cur[1], cur[2]));
    rect.Bottom = rect.Top;
    if (v - band >= 0) {
      // The colour for the next band: a fraction of the way from the bottom colour to
      // the top one, as far as this band has come. The whole sum is rounded: rounding
      // the fraction alone sends a half the wrong way from an odd bottom colour.
      for (int k = 0; k < 3; ++k)
        cur[k] = RoundHalfEven(b[k] + static_cast<double>(d[k]) * static_cast<double>(steps - v) / steps);
    }
  }
}

QChar AccessKeyOf(const QString& caption) {
  if (caption.isEmpty()) return {};
  const qsizetype p = caption.indexOf(QLatin1Char('&'));
  if (p < 0 || p + 1 >= caption.size()) return {};
  if (caption.at(p + 1) != QLatin1Char('&')) return caption.at(p + 1).toLower();
  // "&&" is a literal ampersand: the key, if any, follows the next single "&".
  const qsizetype q = caption.indexOf(QLatin1Char('&'), p + 2);
  if (q < 0 || q + 1 >= caption.size() || caption.at(q + 1) == QLatin1Char('&')) return {};
  return caption.at(q + 1).toLower();
}

bool CursorOverWindow(const QWidget* window, const QPoint& globalPos) {
  return window && QApplication::widgetAt(globalPos) == window;
}

bool CursorOverWindow(const QWidget* window) { return CursorOverWindow(window, QCursor::pos()); }

bool TrackMouseOver(QWidget* window, const QPoint& globalPos) {
  if (!window) return false;
  if (CursorOverWindow(window, globalPos)) {
    if (QWidget::mouseGrabber() != window) window->grabMouse();
    return true;
  }
  if (QWidget::mouseGrabber() == window) window->releaseMouse();
  return false;
}

bool TrackMouseOver(QWidget* window) { return TrackMouseOver(window, QCursor::pos()); }

}  // namespace mXPFolio

#pragma once
// Drawing and hover helpers of the tab strip. The "device context" is the control's
// persistent image; every primitive follows the platform's pixel rules: a fill covers
// left..right-1 and top..bottom-1, a frame lies on the outermost pixels of that area,
// and a line covers its start point and stops short of its end point.
#include <QChar>
#include <QImage>
#include <QPoint>
#include <QString>
#include <cstdint>

class QWidget;

namespace mXPFolio {

// A rectangle as (left, top, right, bottom), right and bottom exclusive.
struct Rect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  bool Contains(int32_t x, int32_t y) const { return Left <= x && x < Right && Top <= y && y < Bottom; }
  bool operator==(const Rect&) const = default;
};

// The colour (OLE form) resolved to RGB, each channel moved by `offset` and kept in 0..255.
int32_t OffsetColor(int32_t color, int32_t offset);
// Fills `rect` with `color` (fill true) or draws a one-pixel frame of it around `rect`.
void PaintRect(QImage& dc, const Rect& rect, int32_t color, bool fill);
// A solid line from (x1, y1) towards (x2, y2), the end point itself left out.
void DrawLine(QImage& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color, int32_t width = 1);
// Vertical shading of `rect` in bands from `bottomColor` at the bottom up towards
// `topColor`, over `steps` steps; nothing when `steps` is negative.
void GradientFill(QImage& dc, int32_t topColor, int32_t bottomColor, Rect rect, int32_t steps);

// The access-key character of a caption (lower case), or a null QChar when it has none.
QChar AccessKeyOf(const QString& caption);

// True when the widget under `globalPos` (the cursor) is `window` itself; a child
// widget placed on it counts as another window.
bool CursorOverWindow(const QWidget* window, const QPoint& globalPos);
bool CursorOverWindow(const QWidget* window);  // at the current cursor position
// Hover tracking without a timer: takes the mouse capture for `window` while the cursor
// is over it, releases it otherwise. Returns whether the cursor is over the window.
bool TrackMouseOver(QWidget* window, const QPoint& globalPos);
bool TrackMouseOver(QWidget* window);

}  // namespace mXPFolio

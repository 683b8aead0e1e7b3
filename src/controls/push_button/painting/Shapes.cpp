#include "controls/push_button/painting/Shapes.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace button_painting {
namespace {

QRegion Triangle(QPoint a, QPoint b, QPoint c) {
  return QRegion(QPolygon({a, b, c}), Qt::WindingFill);
}

// The four trimmed corners; together with the corner pixels painted in the outer frame colour
// they round the straight sides.
QRegion CutTopLeft(int, int) { return Triangle({0, 0}, {2, 0}, {0, 2}); }
QRegion CutBottomLeft(int, int h) { return Triangle({0, h}, {3, h}, {0, h - 3}); }
QRegion CutTopRight(int w, int) { return Triangle({w, 0}, {w - 2, 0}, {w, 2}); }
QRegion CutBottomRight(int w, int h) { return Triangle({w, h}, {w - 3, h}, {w, h - 3}); }

}  // namespace

int SlantWidth(int h) {
  // Four times a quarter of (h + 1), in single precision, rounded: always h + 1.
  return static_cast<int>(std::nearbyint(4.0f * (static_cast<float>(h + 1) / 4.0f)));
}

int MinimumSlantedWidth(int w, int h) {
  const int slant = SlantWidth(h);
  while (w - slant < 5) w += 5;
  return w;
}

ShapeGeometry BuildShape(int shape, int w, int h) {
  ShapeGeometry g;
  if (IsSlantedShape(shape)) w = MinimumSlantedWidth(w, h);
  g.width = w;
  g.bottomLeftX = 0;
  g.topRightX = w;
  const QRegion bounds(0, 0, std::max(w, 0), std::max(h, 0));

  if (IsOvalShape(shape)) {
    g.windowRegion = QRegion(0, 0, w + 1, h + 1, QRegion::Ellipse);
    g.clipRegion = shape == ShapeOvalOutline ? QRegion(2, 2, w - 3, h - 3, QRegion::Ellipse)
                                             : QRegion(1, 1, w - 1, h - 1, QRegion::Ellipse);
  } else if (IsSlantedShape(shape)) {
    const int slant = SlantWidth(h);
    QPolygon outline({{0, 0}, {0, h + 1}, {w + 1, h + 1}, {w + 1, 0}});
    if (SlantsLeft(shape)) {
      outline[1] = QPoint(slant, h + 1);
      g.bottomLeftX = slant;
    }
    if (SlantsRight(shape)) {
      outline[3] = QPoint(w - slant + 1, 0);
      g.topRightX = w - slant;
    }
    g.windowRegion = QRegion(outline, Qt::WindingFill);
    if (shape == ShapeSlantLeft)
      g.windowRegion = g.windowRegion - CutTopRight(w, h) - CutBottomRight(w, h);
    else if (shape == ShapeSlantRight)
      g.windowRegion = g.windowRegion - CutTopLeft(w, h) - CutBottomLeft(w, h);
  } else {
    g.windowRegion = QRegion(0, 0, w + 1, h + 1) - CutTopLeft(w, h) - CutBottomLeft(w, h) -
                     CutTopRight(w, h) - CutBottomRight(w, h);
  }
  // The outline is built one pixel beyond the control; the window only ever shows its own area.
  g.windowRegion &= bounds;
  g.clipRegion &= bounds;
  return g;
}

}  // namespace button_painting

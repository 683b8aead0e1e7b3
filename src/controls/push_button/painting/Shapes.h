#pragma once
// Outline of the push button for each ButtonShape: the window region (trimmed corners, 45-degree
// slants, ellipse), the corner x positions the slanted shapes need for layout and frame, and the
// ellipse that confines the face of the oval shapes.
#include <QRegion>

namespace button_painting {

enum ButtonShapeKind {
  ShapeRectangle = 0,
  ShapeSlantLeft = 1,
  ShapeSlantRight = 2,
  ShapeSlantBoth = 3,
  ShapeOval = 4,
  ShapeOvalFlat = 5,
  ShapeOvalOutline = 6,
};

inline bool IsOvalShape(int shape) { return shape >= ShapeOval && shape <= ShapeOvalOutline; }
inline bool IsSlantedShape(int shape) { return shape >= ShapeSlantLeft && shape <= ShapeSlantBoth; }
inline bool SlantsLeft(int shape) { return shape == ShapeSlantLeft || shape == ShapeSlantBoth; }
inline bool SlantsRight(int shape) { return shape == ShapeSlantRight || shape == ShapeSlantBoth; }

struct ShapeGeometry {
  int width = 0;        // control width the shape was built for (a narrow slanted one is widened)
  int bottomLeftX = 0;  // x of the bottom-left corner (the slant width on a left slant)
  int topRightX = 0;    // x of the top-right corner (width minus the slant on a right slant)
  QRegion windowRegion;
  QRegion clipRegion;   // oval shapes only; empty otherwise
};

// Horizontal extent of a slanted edge of a control h pixels high: h + 1, so every slant is 45 degrees.
int SlantWidth(int h);
// Width a slanted button needs: w grown in steps of 5 until at least 5 pixels are left beside the slant.
int MinimumSlantedWidth(int w, int h);
// Builds the outline for shape on a w x h control (w widened first for the slanted shapes).
ShapeGeometry BuildShape(int shape, int w, int h);

}  // namespace button_painting

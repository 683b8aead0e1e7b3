#pragma once
// Painting of the button body: the face (shaded, solid or gradient), the shaded surround of the
// oval shapes, the three-line XP frame of the rectangular and slanted shapes in its four looks,
// the ring of a default oval button; caption and picture are drawn last.
#include <QPoint>
#include <QSize>
#include <array>

#include "controls/push_button/painting/CaptionAndPicture.h"
#include "controls/push_button/painting/ColorScheme.h"
#include "controls/push_button/painting/Layout.h"
#include "controls/push_button/painting/Shapes.h"
#include "controls/push_button/painting/Surface.h"

namespace button_painting {

// Everything one paint reads besides the surface.
struct PaintInput {
  const ButtonLook& look;
  const SchemeColors& scheme;
  const ShapeGeometry& shape;
  const ContentLayout& layout;
  const PictureInfo& picture;
  QSize screen;  // for the gradient band size
};

// Paints the whole button into the surface.
void PaintButton(Surface& surface, const PaintInput& in);

// Surround and face; returns the first frame look (pressed, default or normal).
int PaintBackground(Surface& surface, const PaintInput& in, int32_t fill, int32_t gradientEnd,
                    int32_t hoverFill);

// The sixteen points of the frame lines of a w x h control with the given slant corners.
using BorderPoints = std::array<QPoint, 16>;
BorderPoints ComputeBorderPoints(int shape, int w, int h, int bottomLeftX, int topRightX);
// Inner, middle and outer outline in the given line colours (negative entries are skipped).
void DrawBorderLines(Surface& surface, const BorderPoints& points, const FrameColorTable& colors);

// Ring of a default oval button, in color; nothing unless the default look is on.
void DrawFocusRing(Surface& surface, const PaintInput& in, int32_t color);

}  // namespace button_painting

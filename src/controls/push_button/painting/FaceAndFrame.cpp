/*
 * Paints the button body into the surface in a fixed order: the face and, for ovals, the surround;
 * then the frame or ring; then caption and picture. PaintButton computes the paint colours and
 * calls PaintBackground. For rectangular and slanted shapes it then corrects the frame look and
 * draws the three outlines through ComputeBorderPoints and DrawBorderLines; for ovals it draws a
 * ring. The surface clip is shared state: the oval steps remove it to draw outside the shape and
 * then restore it to the shape's clip region.
 */
#include "controls/push_button/painting/FaceAndFrame.h"

namespace button_painting {

int PaintBackground(Surface& surface, const PaintInput& in, int32_t fill, int32_t gradientEnd,
                    int32_t hoverFill) {
  const ButtonLook& look = in.look;
  const int w = surface.Width(), h = surface.Height();
  const bool pressed = PressedLook(look);
  const int stateIndex = BaseStateIndex(look);
  // A negative hover fill means none was given, so the hover face falls back to the normal fill.
  if (hoverFill < 0) hoverFill = fill;
  // A push button shows the hover face only while not held down; a toggle or option button shows
  // it only while off.
  const bool hoverFace =
      look.hoverTimerOn && ((look.mode == 0 && !pressed) || (look.mode > 0 && !look.value));
  const int32_t facePaint = hoverFace ? hoverFill : fill;

  // The clip is lifted so the surround can cover the corners outside the oval, then set back so
  // the face stays inside it.
  if (IsOvalShape(look.buttonShape)) {
    surface.ClearClip();
    // The outline oval gets a black two-pixel ellipse instead of a surround; other oval shapes
    // than ShapeOval skip the surround while pressed, keeping what was painted there before.
    if (look.buttonShape == ShapeOvalOutline) {
      surface.DrawEllipseOutline(0, 0, w, h, 2, host::Rgb(0, 0, 0));
    } else if (look.buttonShape == ShapeOval || !pressed) {
      // The surround reads as a dish: light at the top, dark at the bottom; pressed, it flips.
      PaintGradient(surface, OvalSurroundLight(look.containerColor),
                    OvalSurroundDark(look.containerColor), pressed ? 4 : 3, in.screen);
    }
    surface.SetClip(in.shape.clipRegion);
  }

  // A gradient is painted only while the value is off; hovering with a hover colour different from
  // the gradient colour shows a flat hover fill instead. Either way the row shading below is
  // skipped.
  if (look.gradientMode != 0 && !look.value) {
    if (look.hoverTimerOn && !pressed && look.gradientColor != look.hoverBackColor)
      surface.DrawRect(0, 0, w, h, hoverFill);
    else
      PaintGradient(surface, fill, gradientEnd < 0 ? fill : gradientEnd, look.gradientMode, in.screen);
    return stateIndex;
  }

  // A disabled push button gets one flat colour.
  if (look.mode == 0 && !look.enabled) {
    surface.DrawRect(0, 0, w, h, facePaint);
    return stateIndex;
  }
  // Evenly darker towards the bottom, by 25 at the last row; row 0 and the side columns are
  // left to the frame.
  const double step = 25.0 / h;
  for (int i = 1; i < h; ++i)
    surface.DrawRect(1, i, w - 1, i + 1, ShiftColor(facePaint, RoundHalfEven(-step * i), true));
  return stateIndex;
}

BorderPoints ComputeBorderPoints(int shape, int w, int h, int bottomLeftX, int topRightX) {
  // b and a are 1 on a left or right slant and move the points along the slant so the lines follow
  // the cut corners.
  const int b = SlantsLeft(shape) ? 1 : 0;
  const int a = SlantsRight(shape) ? 1 : 0;
  const int l = bottomLeftX, r = topRightX;
  // For a 75 x 23 rectangle (l 0, r 75) the inner outline runs through (2,20), (2,2), (72,2),
  // (72,20) and the outer one through (0,22), (0,0), (74,0), (74,22).
  return BorderPoints{{
      {l - 4 * b + 2, h - 3},  // 0
      {2 * b + 2, 2},          // 1
      {r + 3 * a - 3, 2},      // 2
      {w - 3 - 3 * a, h - 3},  // 3
      {l - 4 * b + 1, h - 3},  // 4
      {l - 3 * b + 1, h - 2},  // 5
      {b + 1, 1},              // 6
      {r + 2 * a - 2, 1},      // 7
      {w - 2 - 2 * a, h - 2},  // 8
      {l - 4 * b, h - 2},      // 9
      {l - b, h - 1 + b},      // 10
      {0, 0},                  // 11
      {r + a - 1, 0},          // 12
      {w - 1, h - 1 + a},      // 13
      {l - 2 * b - 1, h - 1},  // 14
      {w - 1, h - 1},          // 15
  }};
}

void DrawBorderLines(Surface& surface, const BorderPoints& p, const FrameColorTable& colors) {
  struct Segment { int from, to, entry; };
  // Inner outline, middle outline, outer outline, then the completion of the bottom row.
  static constexpr Segment kSegments[] = {
      {0, 1, 0},   {1, 2, 1},   {2, 3, 2},   {3, 4, 3},   {5, 6, 4},   {6, 7, 5},   {7, 8, 6},
      {8, 9, 7},   {10, 11, 8}, {11, 12, 9}, {12, 13, 10}, {13, 14, 11}, {14, 15, 11},
  };
  // Points 0..4 make the inner outline, 5..9 the middle one and 10..15 the outer one, taking
  // colour entries 0..3, 4..7 and 8..11. A disabled button therefore shows only the outer outline.
  for (const Segment& s : kSegments) {
    const int32_t color = colors[static_cast<size_t>(s.entry)];
    if (color >= 0) surface.DrawLine(p[static_cast<size_t>(s.from)], p[static_cast<size_t>(s.to)], color);
  }
}

void DrawFocusRing(Surface& surface, const PaintInput& in, int32_t color) {
  if (!(in.look.stateFlags & DefaultLook)) return;
  const int w = surface.Width(), h = surface.Height();
  // The ring sits 3 pixels in, or 2 on the outline oval, and is drawn unclipped so that the clip
  // region cannot cut it.
  const int inset = in.look.buttonShape == ShapeOvalOutline ? 2 : 3;
  surface.ClearClip();
  surface.DrawEllipseOutline(inset, inset, w - inset, h - inset, 1, color);
  surface.SetClip(in.shape.clipRegion);
}

void PaintButton(Surface& surface, const PaintInput& in) {
  const ButtonLook& look = in.look;
  // Nothing is painted until CreateSurface has made a surface.
  if (surface.IsNull()) return;
  const int w = surface.Width(), h = surface.Height();
  // Rectangular and slanted shapes paint the whole rectangle; oval shapes set their own clip in
  // PaintBackground.
  if (!IsOvalShape(look.buttonShape)) surface.ClearClip();

  const PaintColors colors = ComputePaintColors(look, in.scheme);
  int stateIndex = PaintBackground(surface, in, colors.fill, colors.gradientEnd, in.scheme.hoverFaceColor);

  if (!IsOvalShape(look.buttonShape)) {
    // A disabled button keeps the base look, which ComputeFrameColors ignores when disabled
    // anyway.
    if (look.enabled) stateIndex = CorrectedStateIndex(look, stateIndex);
    const FrameColors frame = ComputeFrameColors(look.enabled, colors.face, stateIndex);
    DrawBorderLines(surface,
                    ComputeBorderPoints(look.buttonShape, w, h, in.shape.bottomLeftX, in.shape.topRightX),
                    frame.lines);
    // Diagonal neighbours of the trimmed corners round the straight sides.
    if (in.shape.bottomLeftX == 0) {
      surface.SetPixel(1, h - 2, frame.outer);
      surface.SetPixel(1, 1, frame.outer);
    }
    if (in.shape.topRightX == w) {
      surface.SetPixel(w - 2, h - 2, frame.outer);
      surface.SetPixel(w - 2, 1, frame.outer);
    }
  } else if ((look.stateFlags & DefaultLook) && !look.hoverTimerOn) {
    DrawFocusRing(surface, in, kDefaultRingColor);
  } else if (look.hoverTimerOn) {
    DrawFocusRing(surface, in, kHoverRingColor);
  }

  // The content area must use the same slant corners as the layout, so the fitted sizes 40 and 48
  // are centred in the same band.
  const ContentArea area =
      ComputeContentArea(look.buttonShape, w, in.shape.bottomLeftX, in.shape.topRightX);
  DrawCaptionAndPicture(surface, look, in.layout, area, in.picture, colors.fill,
                        colors.disabledTextColor, look.value);
}

}  // namespace button_painting

#pragma once
// Colour arithmetic of the push button: the shift used for every shade, the four stored
// scheme colours, and the per-paint choices of face, fill and frame line colours by state.
#include <array>
#include <cstdint>

#include "controls/push_button/painting/ButtonPainting.h"

namespace button_painting {

// Lightens (positive Offset) or darkens a colour. Red and green move by Offset; blue moves by
// Offset, or, with ScaleBlue, in proportion to its own value (blue * Offset / 192, truncated),
// so a blue of 0 never changes. Each channel is clamped to 0..255.
int32_t ShiftColor(int32_t color, int offset, bool scaleBlue);

// Frame colours of enabled buttons and ovals, fixed by the XP look.
inline constexpr int32_t kOuterFrameColor = host::Rgb(0, 60, 115);
inline constexpr int32_t kDefaultRingColor = host::Rgb(107, 130, 239);
inline constexpr int32_t kHoverRingColor = host::Rgb(231, 150, 0);

// Stored scheme colours (RGB), rebuilt by UpdateResource("BackColor").
struct SchemeColors {
  int32_t faceColor = 0;
  int32_t pressedColor = 0;
  int32_t hoverFaceColor = 0;
  int32_t checkedColor = 0;
};
SchemeColors BuildSchemeColors(const ButtonLook& look);

// True while the button is held down with the cursor on it.
inline bool PressedLook(const ButtonLook& look) {
  return (look.stateFlags & (Pressed | Hover)) == (Pressed | Hover);
}

// Colours chosen at the start of every paint.
struct PaintColors {
  int32_t face = 0;               // CheckedColor for a toggled-on check/option button, else FaceColor
  int32_t fill = 0;               // face colour for the current state
  int32_t disabledTextColor = 0;  // only meaningful for a disabled button
  int32_t gradientEnd = 0;        // second colour of the face gradient (fill without a gradient)
};
PaintColors ComputePaintColors(const ButtonLook& look, const SchemeColors& scheme);

// Frame looks.
enum FrameLook { LookNormal = 0, LookDefault = 1, LookPressed = 2, LookHover = 3 };

// First frame look, from the pressed and default bits only.
int BaseStateIndex(const ButtonLook& look);
// Frame look of an enabled rectangular or slanted button: toggled-on buttons look pressed
// (or default), hovering without pressing always wins, and the default look needs ShowFocusRect.
int CorrectedStateIndex(const ButtonLook& look, int stateIndex);

// Twelve frame line colours (index 0..11 for lines 1..12; negative = not drawn).
using FrameColorTable = std::array<int32_t, 12>;
struct FrameColors {
  FrameColorTable lines{};
  int32_t outer = kOuterFrameColor;
};
FrameColors ComputeFrameColors(bool enabled, int32_t face, int stateIndex);

// Light and dark ends of the shaded surround of the oval shapes.
int32_t OvalSurroundLight(int32_t containerColor);
int32_t OvalSurroundDark(int32_t containerColor);

}  // namespace button_painting

/*
 * Turns the button's configured colours into the shades one paint uses. BuildSchemeColors makes
 * the four stored scheme colours when BackColor changes. On each paint, ComputePaintColors picks
 * face and fill from them, and BaseStateIndex then CorrectedStateIndex choose the frame look whose
 * line colours ComputeFrameColors returns. Most shades come from ShiftColor, so they are clamped
 * RGB values; the default and hover frames use fixed XP colours.
 */
#include "controls/push_button/painting/ColorScheme.h"

#include <algorithm>

namespace button_painting {

int32_t ShiftColor(int32_t color, int offset, bool scaleBlue) {
  const int red = std::clamp(host::RedOf(color) + offset, 0, 255);
  const int green = std::clamp(host::GreenOf(color) + offset, 0, 255);
  const int blue0 = host::BlueOf(color);
  // Integer division truncates toward zero, as the arithmetic this look was tuned with did.
  const int blue = std::clamp(scaleBlue ? blue0 + (blue0 * offset) / 192 : blue0 + offset, 0, 255);
  return host::Rgb(red, green, blue);
}

SchemeColors BuildSchemeColors(const ButtonLook& look) {
  SchemeColors s;
  s.faceColor = ShiftColor(host::TranslateColor(look.backColor), 48, true);
  s.hoverFaceColor = ShiftColor(host::TranslateColor(look.hoverBackColor), 48, true);
  // Derived from the already lightened face, so it ends about 16 above the back colour in red and
  // green unless clamping at 255 cut the first shift.
  s.pressedColor = ShiftColor(s.faceColor, -32, true);
  // White shifted by -32 gives 223, 223 for red and green and 255 - 42 = 213 for blue.
  s.checkedColor = ShiftColor(host::Rgb(255, 255, 255), -32, true);
  return s;
}

PaintColors ComputePaintColors(const ButtonLook& look, const SchemeColors& scheme) {
  PaintColors c;
  // Toggle and option buttons never take the pressed fill: their face and fill are the checked
  // colour when on and the face colour when off.
  if (look.mode > 0) {
    c.face = look.value ? scheme.checkedColor : scheme.faceColor;
    c.fill = c.face;
  } else {
    c.face = scheme.faceColor;
    // The pressed fill is skipped under a gradient, because the gradient paints the face instead.
    if (PressedLook(look) && look.gradientMode == 0)
      c.fill = scheme.pressedColor;
    else if (!look.enabled)
      c.fill = ShiftColor(c.face, -24, true);
    else
      c.fill = c.face;
  }
  // Enabled buttons get 0 here; a disabled button's text is 104 darker than its fill.
  c.disabledTextColor = look.enabled ? 0 : ShiftColor(c.fill, -104, true);
  c.gradientEnd = look.gradientMode != 0
                      ? ShiftColor(host::TranslateColor(look.gradientColor), 48, true)
                      : c.fill;
  return c;
}

int BaseStateIndex(const ButtonLook& look) {
  if (PressedLook(look)) return LookPressed;
  if (look.stateFlags & DefaultLook) return LookDefault;
  return LookNormal;
}

int CorrectedStateIndex(const ButtonLook& look, int stateIndex) {
  const bool defaultLook = look.stateFlags & DefaultLook;
  // A toggled-on button, or a toggle or option button held with the left mouse button, is shown
  // pressed, or default when the default bit is set.
  if ((look.leftButtonDown && look.mode > 0) || look.value)
    stateIndex = defaultLook ? LookDefault : LookPressed;
  if ((look.stateFlags & Hover) && !(look.stateFlags & Pressed))
    stateIndex = LookHover;
  else if (stateIndex == LookDefault && !look.showFocusRect)
    stateIndex = LookNormal;
  return stateIndex;
}

FrameColors ComputeFrameColors(bool enabled, int32_t face, int stateIndex) {
  FrameColors f;
  if (!enabled) {
    f.outer = ShiftColor(face, -84, true);
    // Disabled: entries 0..7 become -1 so the inner and middle outlines are not drawn; only the
    // outer colour remains.
    std::fill(f.lines.begin(), f.lines.begin() + 8, -1);
  } else {
    auto sh = [face](int n) { return ShiftColor(face, n, true); };
    using host::Rgb;
    switch (stateIndex) {
      case LookDefault:
        // The default and hover looks use fixed blue and orange lines that do not depend on the
        // face colour.
        f.lines = {Rgb(181, 209, 240), Rgb(189, 215, 247), Rgb(181, 209, 240), Rgb(140, 174, 231),
                   Rgb(140, 174, 231), Rgb(191, 223, 255), Rgb(140, 174, 231), Rgb(107, 130, 239)};
        break;
      case LookPressed:
        f.lines = {sh(-22), sh(-24), face, sh(10), sh(-32), sh(-32), sh(5), sh(16)};
        break;
      case LookHover:
        f.lines = {Rgb(255, 203, 107), Rgb(255, 219, 140), Rgb(255, 203, 107), Rgb(255, 178, 49),
                   Rgb(255, 178, 49),  Rgb(255, 233, 166), Rgb(255, 178, 49),  Rgb(231, 150, 0)};
        break;
      default:
        f.lines = {sh(-10), sh(10), sh(-24), sh(-32), sh(-5), sh(16), sh(-36), sh(-48)};
        break;
    }
    f.outer = kOuterFrameColor;
  }
  // Entries 8..11 draw the outer outline, so they always take the outer colour.
  std::fill(f.lines.begin() + 8, f.lines.end(), f.outer);
  return f;
}

// For the usual container colour 212, 208, 200 the light end clamps to white and the dark end is
// 180, 176, 168.
int32_t OvalSurroundLight(int32_t containerColor) { return ShiftColor(containerColor, 172, false); }
int32_t OvalSurroundDark(int32_t containerColor) { return ShiftColor(containerColor, -32, false); }

}  // namespace button_painting

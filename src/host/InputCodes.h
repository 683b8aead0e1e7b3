#pragma once
// Mouse buttons and modifier keys as the form's event handlers number them:
// buttons 1 left, 2 right, 4 middle; Shift 1, Ctrl 2, Alt 4.
#include <Qt>
#include <cstdint>

namespace host {

inline int16_t ButtonBits(Qt::MouseButtons buttons) {
  return static_cast<int16_t>((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                              (buttons & Qt::MiddleButton ? 4 : 0));
}

inline int16_t ShiftBits(Qt::KeyboardModifiers modifiers) {
  return static_cast<int16_t>((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                              (modifiers & Qt::AltModifier ? 4 : 0));
}

}  // namespace host

#pragma once
// Translation of Qt's input codes into the codes the button's events carry: virtual key
// codes (Space 32, Left 37 ...), the Shift bit set (1 Shift, 2 Ctrl, 4 Alt) and mouse
// button codes (1 left, 2 right, 4 middle).
#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace ModuloBotaoXP2 {

inline constexpr int16_t kVkShift = 16;
inline constexpr int16_t kVkControl = 17;
inline constexpr int16_t kVkMenu = 18;
inline constexpr int16_t kVkReturn = 13;
inline constexpr int16_t kVkEscape = 27;
inline constexpr int16_t kVkSpace = 32;
inline constexpr int16_t kVkLeft = 37;
inline constexpr int16_t kVkUp = 38;
inline constexpr int16_t kVkRight = 39;
inline constexpr int16_t kVkDown = 40;

// Virtual key code of a Qt key; 0 for a key that has none.
int16_t VirtualKeyOf(int qtKey);
// Qt key of an arrow's virtual key code (for the key posted to the container).
Qt::Key QtKeyOfArrow(int16_t virtualKey);
int16_t ShiftOf(Qt::KeyboardModifiers modifiers);
int16_t ButtonCodeOf(Qt::MouseButton button);
int16_t ButtonCodesOf(Qt::MouseButtons buttons);
// The character code of a key press (KeyPress's KeyAscii), or -1 when it types nothing.
int KeyAsciiOf(const QKeyEvent& event);

}  // namespace ModuloBotaoXP2

/*
 * Translates Qt's key, modifier and mouse-button values into the numeric codes the button's events
 * carry: VirtualKeyOf maps key by key, KeyAsciiOf takes the typed character, and the Shift and
 * button codes come from the host's bit conversions.
 */
#include "controls/push_button/KeyCodes.h"

#include <QKeyEvent>

#include "host/InputCodes.h"

namespace ModuloBotaoXP2 {

// Qt gives A..Z and 0..9 their ASCII values (Key_A is 65), so those pass unchanged; function keys
// count up from 112, so F5 gives 112 + 4 = 116. An unlisted key gives 0, which the key handlers
// skip.
int16_t VirtualKeyOf(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>(key);  // same codes
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<int16_t>(112 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return 8;
    // Shift+Tab reaches Qt as Backtab, so both report Tab's code.
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return: case Qt::Key_Enter: return kVkReturn;
    case Qt::Key_Shift: return kVkShift;
    case Qt::Key_Control: return kVkControl;
    case Qt::Key_Alt: return kVkMenu;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_Space: return kVkSpace;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
  }
}

// Any value other than the first three arrows yields Key_Down, so only 37..40 may be passed, as
// KeyDownHandling does.
Qt::Key QtKeyOfArrow(int16_t vk) {
  switch (vk) {
    case kVkLeft: return Qt::Key_Left;
    case kVkUp: return Qt::Key_Up;
    case kVkRight: return Qt::Key_Right;
    default: return Qt::Key_Down;
  }
}

int16_t ShiftOf(Qt::KeyboardModifiers m) { return host::ShiftBits(m); }

int16_t ButtonCodeOf(Qt::MouseButton button) { return host::ButtonBits(button); }

int16_t ButtonCodesOf(Qt::MouseButtons buttons) { return host::ButtonBits(buttons); }

// Only the first UTF-16 unit counts; a unit above 0x7FFF would turn negative in the int16_t
// KeyAscii, so it gives -1, as does any surrogate. For example 'é' gives 233.
int KeyAsciiOf(const QKeyEvent& e) {
  const QString text = e.text();
  if (text.isEmpty()) return -1;
  const char16_t c = text.at(0).unicode();
  if (c == 0x7F) return -1;  // Delete types nothing
  return c <= 0x7FFF ? c : -1;
}

}  // namespace ModuloBotaoXP2

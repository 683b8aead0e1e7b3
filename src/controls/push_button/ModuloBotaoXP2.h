#pragma once
// Module-level services of the push button: the hover timer's callback, which finds its
// button through the window properties "lv_ClassID" and "lv_TimerID", and the lookup
// that turns an address kept in a window property back into a live button.
#include <QtGlobal>
#include <cstdint>

class QWidget;
class BotaoXP2;

namespace ModuloBotaoXP2 {

// Window properties kept on the button's own window while it polls the hover.
inline constexpr const char* kClassIdProperty = "lv_ClassID";
inline constexpr const char* kTimerIdProperty = "lv_TimerID";
// Window message number of a timer tick, passed on for completeness.
inline constexpr unsigned kTimerMessage = 0x0113;

// Timer callback: asks the button registered on `hwnd` to check whether the cursor left it.
void HoverTimerProc(QWidget* hwnd, unsigned uMsg, int idEvent, qint64 dwTime);

// The address under which a button is kept in window properties.
quint64 AddressOf(const BotaoXP2* button);
// The live button at `address`, or nullptr when no button lives there any more (so an
// entry written by other code, or left behind, can never be followed into freed memory).
BotaoXP2* ButtonAt(quint64 address);

// Bookkeeping of live buttons, called by the button's constructor and destructor.
void RegisterLiveButton(BotaoXP2* button);
void UnregisterLiveButton(BotaoXP2* button);

}  // namespace ModuloBotaoXP2

/*
 * Keeps the set of live buttons, so that an address stored as a number in a window property leads
 * back to a button only while that button exists; the hover timer callback finds its button this
 * way.
 */
#include "controls/push_button/ModuloBotaoXP2.h"

#include <QVariant>
#include <QWidget>
#include <unordered_set>

#include "controls/push_button/BotaoXP2.h"

namespace ModuloBotaoXP2 {
namespace {
// Buttons live on the user-interface thread only, so a plain set needs no lock.
std::unordered_set<const BotaoXP2*>& LiveButtons() {
  static std::unordered_set<const BotaoXP2*> live;
  return live;
}
}  // namespace

quint64 AddressOf(const BotaoXP2* button) { return static_cast<quint64>(reinterpret_cast<quintptr>(button)); }

BotaoXP2* ButtonAt(quint64 address) {
  // The cast only converts the number; the pointer is returned only when the set holds it, so a
  // stale address yields nullptr.
  auto* candidate = reinterpret_cast<BotaoXP2*>(static_cast<quintptr>(address));
  return LiveButtons().count(candidate) ? candidate : nullptr;
}

void RegisterLiveButton(BotaoXP2* button) { LiveButtons().insert(button); }
void UnregisterLiveButton(BotaoXP2* button) { LiveButtons().erase(button); }

void HoverTimerProc(QWidget* hwnd, unsigned, int, qint64) {
  if (!hwnd) return;
  bool ok = false;
  const quint64 address = hwnd->property(kClassIdProperty).toULongLong(&ok);
  // A window without the address property, or with a non-numeric one, is ignored; a missing timer
  // property reads as 0.
  if (!ok) return;
  const int timerId = hwnd->property(kTimerIdProperty).toInt();
  if (BotaoXP2* button = ButtonAt(address)) button->CheckHover(timerId);
}

}  // namespace ModuloBotaoXP2

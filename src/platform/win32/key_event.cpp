#include "platform/win32/key_event.h"

#include <algorithm>
#include <array>

namespace pastimes::platform::win32 {
namespace {

// Keys that only change what other keys do, or switch a lock on or off.
constexpr std::array<WORD, 14> ModifierKeys = {
    VK_SHIFT, VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL, VK_MENU,
    VK_LMENU, VK_RMENU,  VK_LWIN,   VK_RWIN,    VK_CAPITAL,  VK_NUMLOCK,  VK_SCROLL,
};

bool isModifier(WORD virtualKey) {
  return std::find(ModifierKeys.begin(), ModifierKeys.end(), virtualKey) != ModifierKeys.end();
}

}  // namespace

bool isKeyPress(const INPUT_RECORD& event) {
  if (event.EventType != KEY_EVENT) return false;
  const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
  return key.bKeyDown != 0 && (key.uChar.AsciiChar != 0 || !isModifier(key.wVirtualKeyCode));
}

}  // namespace pastimes::platform::win32

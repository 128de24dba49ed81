// The uniform way a menu screen takes a choice.
#pragma once

#include <initializer_list>

#include "shell/screen_id.h"

namespace pastimes {

struct MenuEntry {
  int number;
  ScreenId next;
};

// What a choice that is not on the menu does: the pause after "Invalid Selection!"
// and the screen that follows (some pages also clear the screen first).
struct InvalidChoice {
  int pauseMs;
  ScreenId next;
  bool clearsScreen = false;
};

// Reads a menu number and yields the chosen entry's screen, or answers an
// invalid choice and yields the screen it names.
ScreenId selectFromMenu(std::initializer_list<MenuEntry> entries, InvalidChoice invalid);

}  // namespace pastimes

// A menu, written once: its entries, each its number, its label and the screen
// it leads to, framed by rule lines, with the page's prompt and its answer to a
// choice that is not on it. The same list prints the menu and takes the choice.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "shell/screen_id.h"

namespace pastimes {

// One entry, printed as "N - label" on a line of its own and chosen by typing N.
// Its fields are in the order the menu reads, a few bytes of padding apart.
struct MenuEntry {  // NOLINT(clang-analyzer-optin.performance.Padding)
  int number;
  std::string_view label;
  ScreenId next;
};

// What a choice that is not on the menu does: the pause after "Invalid Selection!"
// and the screen that follows (some pages also clear the screen first).
struct InvalidChoice {
  int pauseMs;
  ScreenId next;
  bool clearsScreen = false;
};

struct Menu {
  std::string_view rule;  // the rule line above and below the entries
  std::span<const MenuEntry> entries;
  std::string_view prompt;  // none: the choice is typed on the line under the rule
  InvalidChoice invalid;
};

// The menu as it is printed.
std::string menuText(const Menu& menu);

// Prints the menu and reads a menu number: yields the chosen entry's screen, or
// answers an invalid choice and yields the screen it names.
ScreenId runMenu(const Menu& menu);

}  // namespace pastimes

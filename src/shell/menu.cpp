/*
 * Builds a menu's text and matches the typed number against the same entries, so what is printed
 * and what is accepted agree.
 */
#include "shell/menu.h"

#include "shell/console.h"
#include "shell/text.h"

namespace pastimes {

std::string menuText(const Menu& menu) {
  std::string text(menu.rule);
  for (const MenuEntry& entry : menu.entries) {
    text += std::to_string(entry.number) + " - " + std::string(entry.label) + "\n";
  }
  return text + std::string(menu.rule) + std::string(menu.prompt);
}

ScreenId runMenu(const Menu& menu) {
  write(menuText(menu));
  // No number at all and a number without an entry both end in the invalid answer below.
  if (const auto choice = readMenuNumber()) {
    for (const MenuEntry& entry : menu.entries) {
      if (entry.number == *choice) return entry.next;
    }
  }
  write(InvalidSelection);
  pauseMs(menu.invalid.pauseMs);
  if (menu.invalid.clearsScreen) clearScreen();
  return menu.invalid.next;
}

}  // namespace pastimes

#include "shell/menu.h"

#include "shell/console.h"
#include "shell/text.h"

namespace pastimes {

ScreenId selectFromMenu(std::initializer_list<MenuEntry> entries, InvalidChoice invalid) {
  if (const auto choice = readMenuNumber()) {
    for (const MenuEntry& entry : entries) {
      if (entry.number == *choice) return entry.next;
    }
  }
  write(InvalidSelection);
  pauseMs(invalid.pauseMs);
  if (invalid.clearsScreen) clearScreen();
  return invalid.next;
}

}  // namespace pastimes

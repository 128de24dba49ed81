// Placeholder until this pastime is built: it leads straight back to the main menu.
#include "mastermind/screens.h"

namespace pastimes {
ScreenId runMastermindMenu() { return ScreenId::MainMenu; }
ScreenId runMastermindGame() { return ScreenId::MainMenu; }
ScreenId runMastermindAfterGame() { return ScreenId::MainMenu; }
}  // namespace pastimes

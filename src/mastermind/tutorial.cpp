// Placeholder until this pastime is built: it leads straight back to the main menu.
#include "mastermind/screens.h"

namespace pastimes {
ScreenId runMastermindTutorialTyped() { return ScreenId::MainMenu; }
ScreenId runMastermindTutorialFull() { return ScreenId::MainMenu; }
}  // namespace pastimes

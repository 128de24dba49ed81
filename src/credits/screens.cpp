// Placeholder until this pastime is built: it leads straight back to the main menu.
#include "credits/screens.h"

namespace pastimes {
ScreenId runCreditsTyped() { return ScreenId::MainMenu; }
ScreenId runCreditsFull() { return ScreenId::MainMenu; }
ScreenId runCreatorBiodata() { return ScreenId::MainMenu; }
}  // namespace pastimes

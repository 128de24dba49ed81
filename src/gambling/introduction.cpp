// Placeholder until this pastime is built: it leads straight back to the main menu.
#include "gambling/screens.h"

namespace pastimes {
ScreenId runGamblingIntroTyped() { return ScreenId::MainMenu; }
ScreenId runGamblingIntroFull() { return ScreenId::MainMenu; }
}  // namespace pastimes

// Placeholder until this pastime is built: it leads straight back to the main menu.
#include "gambling/screens.h"

namespace pastimes {
ScreenId runGamblingMenu() { return ScreenId::MainMenu; }
ScreenId runDiceRound() { return ScreenId::MainMenu; }
ScreenId runAfterRoundMenu() { return ScreenId::MainMenu; }
ScreenId runCashCheck() { return ScreenId::MainMenu; }
ScreenId runOutOfCash() { return ScreenId::MainMenu; }
}  // namespace pastimes

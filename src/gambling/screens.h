#pragma once

#include "shell/screen_id.h"

namespace pastimes {

ScreenId runGamblingMenu();
ScreenId runDiceRound();
ScreenId runAfterRoundMenu();
ScreenId runCashCheck();
ScreenId runOutOfCash();
ScreenId runGamblingIntroTyped();
ScreenId runGamblingIntroFull();

}  // namespace pastimes

// The dice gambling game's screens: its main page, the round and the menus
// around it, and the introduction.
#pragma once

#include <array>

#include "shell/screen_id.h"

namespace pastimes {

ScreenId runGamblingMenu();
ScreenId runDiceRound();
ScreenId runAfterRoundMenu();
ScreenId runCashCheck();
ScreenId runOutOfCash();
ScreenId runGamblingIntroTyped();
ScreenId runGamblingIntroFull();

inline constexpr std::array<ScreenRow, 7> GamblingScreens = {{
    {ScreenId::GamblingMenu, runGamblingMenu},
    {ScreenId::DiceRound, runDiceRound},
    {ScreenId::AfterRoundMenu, runAfterRoundMenu},
    {ScreenId::CashCheck, runCashCheck},
    {ScreenId::OutOfCash, runOutOfCash},
    {ScreenId::GamblingIntroTyped, runGamblingIntroTyped},
    {ScreenId::GamblingIntroFull, runGamblingIntroFull},
}};

}  // namespace pastimes

// The Mastermind game's screens: selection page, game, result menu, tutorial.
#pragma once

#include <array>

#include "shell/screen_id.h"

namespace pastimes {

// Each draws its screen, waits for the player and returns the id of the screen to show next.
ScreenId runMastermindMenu();
ScreenId runMastermindGame();
ScreenId runMastermindAfterGame();
ScreenId runMastermindTutorialTyped();
ScreenId runMastermindTutorialFull();

// Pairs each id with its function. A new screen needs a row here and a larger count.
inline constexpr std::array<ScreenRow, 5> MastermindScreens = {{
    {ScreenId::MastermindMenu, runMastermindMenu},
    {ScreenId::MastermindGame, runMastermindGame},
    {ScreenId::MastermindAfterGame, runMastermindAfterGame},
    {ScreenId::MastermindTutorialTyped, runMastermindTutorialTyped},
    {ScreenId::MastermindTutorialFull, runMastermindTutorialFull},
}};

}  // namespace pastimes

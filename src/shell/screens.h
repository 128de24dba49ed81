// The shell's own screens, as rows for the program's table of screens.
#pragma once

#include <array>

#include "shell/clock.h"
#include "shell/main_menu.h"
#include "shell/screen_id.h"

namespace pastimes {

inline constexpr std::array<ScreenRow, 2> ShellScreens = {{
    {ScreenId::MainMenu, runMainMenu},
    {ScreenId::Clock, runClock},
}};

}  // namespace pastimes

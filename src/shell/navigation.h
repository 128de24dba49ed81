// The loop that moves from one screen to the next.
#pragma once

#include "shell/screen_id.h"

namespace pastimes {

// Runs one screen and yields the screen it names next.
ScreenId runScreen(ScreenId screen);

// Runs screens from start until the closing countdown has run or input has ended.
void runScreens(ScreenId start);

}  // namespace pastimes

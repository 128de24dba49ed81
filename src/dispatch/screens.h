// Every screen of the program in one table, joined from each pastime's rows.
#pragma once

#include "shell/navigation.h"

namespace pastimes {

// One row for every screen but the closing countdown.
ScreenTable allScreens();

// Runs the screens from start over the whole table, as the program does.
void runScreens(ScreenId start);

}  // namespace pastimes

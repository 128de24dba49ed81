// The loop that moves from one screen to the next, over a table of screens
// that the program puts together from every pastime's own rows.
#pragma once

#include <span>

#include "shell/screen_id.h"

namespace pastimes {

using ScreenTable = std::span<const ScreenRow>;

// Runs the screen's row of the table and yields the screen it names next.
// The closing countdown has no row: only navigate runs it.
ScreenId runScreen(ScreenId screen, ScreenTable screens);

// Runs screens from start until one names the closing countdown, which then
// runs; when input ends the program ends at once instead.
void navigate(ScreenId start, ScreenTable screens);

}  // namespace pastimes

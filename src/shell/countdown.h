#pragma once

namespace pastimes {

// The closing countdown under whatever page is on the console; then the program ends.
void runExitCountdown();

}  // namespace pastimes

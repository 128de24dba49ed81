// The console's input as a test case begins: nothing taken in yet.
#pragma once

namespace pastimes {

// Forgets all input taken in, as at program start; each test case starts this way.
void resetConsoleInput();

}  // namespace pastimes

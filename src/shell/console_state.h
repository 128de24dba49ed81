// The console as a test case begins: nothing taken in yet, no notice given.
#pragma once

namespace pastimes {

// Forgets all input taken in and any notice given, as at program start; each
// test case starts this way.
void resetConsole();

}  // namespace pastimes

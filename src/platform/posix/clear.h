// How the POSIX terminal clears its screen.
#pragma once

#include <string>

namespace pastimes::platform::posix {

// What clears the screen of the terminal named by TERM, from its description:
// its clear, then its erase of the scrollback where it has one. Empty for a
// terminal that cannot clear; the usual ANSI sequence for a terminal the
// database does not know, or no TERM at all.
std::string terminalClear();

}  // namespace pastimes::platform::posix

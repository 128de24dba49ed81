// A line read from the user's terminal while it is in non-canonical mode, edited
// by the program as the terminal's own canonical mode would edit it.
#pragma once

#include <termios.h>

#include <cstddef>

#include "platform/terminal.h"

namespace pastimes::platform::posix {

// One line read from the terminal key by key, edited as the terminal's own line
// mode (described by ownModes) would edit it, with the same echo. Its keys are
// waited for at `watched`, another descriptor of the same terminal. Stores at
// most capacity bytes. Nothing is read once end of input is typed on an empty
// line, or the terminal goes.
InputRead readEditedLine(int terminal, int watched, const termios& ownModes, char* buffer,
                         std::size_t capacity);

}  // namespace pastimes::platform::posix

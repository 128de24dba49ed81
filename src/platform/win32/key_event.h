// Which of the console's input events are key presses, as a typed page counts them.
#pragma once

#include "platform/win32/shared.h"

namespace pastimes::platform::win32 {

// A key going down that yields a character or is a special key (an arrow, a
// function key); a modifier or lock key alone, a key coming up, the mouse and
// the window's own events are none.
bool isKeyPress(const INPUT_RECORD& event);

}  // namespace pastimes::platform::win32

// Waiting for input on POSIX, cut short by any signal the program answers.
#pragma once

namespace pastimes::platform::posix {

// Waits until the file has input, or a signal has been recorded (false): a
// signal that comes just before the wait still cuts it short.
bool waitForInput(int fd);

}  // namespace pastimes::platform::posix

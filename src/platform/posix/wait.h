// Waiting on POSIX for input, or for room for output, cut short by any signal
// the program answers.
#pragma once

namespace pastimes::platform::posix {

// Waits until the file has input, or a signal has been recorded (false): a
// signal that comes just before the wait still cuts it short. The file is one
// of the three standard ones, as every wait's is: below any limit of the
// system's wait (the terminal the console holds is standard input too).
bool waitForInput(int fd);

// Waits in the same way until the file can take more output.
bool waitForOutput(int fd);

// What the console does before each of its writes (writeAll's beforeEachWrite):
// acts on the signals recorded, and where the last write found the output full
// (one set non-blocking by a program it is shared with, with a slow reader),
// waits until it can take more.
void beforeConsoleWrite(int fd, bool full);

}  // namespace pastimes::platform::posix

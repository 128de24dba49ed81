// What the POSIX files of the platform layer share among themselves: the answer
// to signals, and the terminal modes the program may have changed.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace pastimes::platform::posix {

// Starts answering the signals that end or stop a console program, unless the
// program was started with them ignored. The handlers only record the signal.
void answerSignals();

// Acts on the signals recorded since the last call: an ending signal puts the
// terminal's own modes back and ends the program by that signal; Ctrl-Z puts
// them back, stops, and takes the program's modes again once continued. Every
// blocking call runs this before it blocks and whenever a signal interrupts it.
// True when the program has been continued since the last call.
bool actOnSignals();

// Waits until the file has input, or a signal has been recorded (false): a
// signal that comes just before the wait still cuts it short.
bool waitForInput(int fd);

// Writes every byte, acting on signals meanwhile; false once the file cannot be written.
bool writeAll(int fd, std::string_view bytes);

// Nanoseconds the program has spent stopped by Ctrl-Z, which the pacing clock leaves out.
std::int64_t stoppedNs();

// The terminal's own modes again, where the program had changed them; the
// program's modes are taken again by reapplyTerminalModes (after a stop).
void restoreTerminalModes();
void reapplyTerminalModes();

// What the line editor hands back: the lines typed, each with its line end (a
// line pushed with Ctrl-D has none), and whether end of input was typed after them.
struct EditedInput {
  std::string bytes;
  bool ended = false;
};

// Reads lines from the terminal while it is still in the program's key mode,
// editing them as the terminal's own line mode would: echo where that mode
// echoes, erase, erase the line, end the line, end of input. Returns at a line
// end with nothing more typed ahead, or at end of input.
EditedInput editLines(int terminal, const termios& ownModes);

}  // namespace pastimes::platform::posix

// The user's terminal while the program holds it in non-canonical mode: the one
// owner of the terminal's own modes, which every way out of the program puts back.
#pragma once

#include <termios.h>

namespace pastimes::platform::posix {

// Who took the terminal, and so who gives it back.
enum class Holder {
  Session,  // the console, for its whole life: standard input is this terminal
  Page,     // a typed page, for as long as it types: standard input is redirected
};

// Takes the user's terminal (/dev/tty) into non-canonical mode without echo;
// false where there is none, or it is held already.
bool holdTerminal(Holder holder);

// Puts the terminal's own modes back and lets it go, if the holder took it.
void releaseTerminal(Holder holder);

// The held terminal's descriptor, or -1 while none is held.
int heldTerminal();

// Whether the console holds the terminal, and so edits its lines itself.
bool sessionHoldsTerminal();

// The modes the terminal had before it was taken; their line editing is the one
// the program then does itself.
const termios& terminalOwnModes();

// The terminal's own modes again, where the program has changed them and is in
// the foreground; the program's modes are taken again by reapplyTerminalModes
// (after a stop). The narrow way the signal code reaches the terminal: both are
// safe inside a signal handler.
void restoreTerminalModes();
void reapplyTerminalModes();

}  // namespace pastimes::platform::posix

#include "platform/posix/held_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/posix/file_descriptor.h"

namespace pastimes::platform::posix {
namespace {

// The user's terminal while the program holds it, and the modes it had before.
// The one record the answer to a signal needs of the console, as a signal may
// have the terminal put back at any moment.
struct HeldTerminal {
  FileDescriptor terminal;  // /dev/tty
  termios ownModes{};
  Holder holder = Holder::Session;
};

HeldTerminal held;

// Non-canonical mode without echo: keys are seen one by one and not shown;
// signals and output processing stay as they were.
termios nonCanonicalModeOf(const termios& own) {
  termios mode = own;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

// Whether the program is the terminal's foreground, whose modes are its to set.
bool inForeground(int terminal) { return ::tcgetpgrp(terminal) == ::getpgrp(); }

// TCSANOW, never TCSAFLUSH: flushing would throw away what the user typed ahead,
// the key a page is waiting for among it. In the background the change is
// refused with SIGTTOU, which stops the program until it is continued, and then
// it tries again; so it is not retried here.
void setModes(int terminal, const termios& modes) {
  while (::tcsetattr(terminal, TCSANOW, &modes) != 0 && errno == EINTR && inForeground(terminal)) {
  }
}

}  // namespace

bool holdTerminal(Holder holder) {
  if (held.terminal.valid()) return false;
  FileDescriptor terminal(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  termios own{};
  if (!terminal.valid() || ::tcgetattr(terminal.get(), &own) != 0) return false;
  held = HeldTerminal{.terminal = std::move(terminal), .ownModes = own, .holder = holder};
  reapplyTerminalModes();
  return true;
}

void releaseTerminal(Holder holder) {
  if (!held.terminal.valid() || held.holder != holder) return;
  restoreTerminalModes();
  held = HeldTerminal{};
}

int heldTerminal() { return held.terminal.get(); }

bool sessionHoldsTerminal() { return held.terminal.valid() && held.holder == Holder::Session; }

const termios& terminalOwnModes() { return held.ownModes; }

// In the background the terminal is another's, in the modes they set.
void restoreTerminalModes() {
  if (held.terminal.valid() && inForeground(held.terminal.get())) {
    setModes(held.terminal.get(), held.ownModes);
  }
}

void reapplyTerminalModes() {
  if (held.terminal.valid()) setModes(held.terminal.get(), nonCanonicalModeOf(held.ownModes));
}

}  // namespace pastimes::platform::posix

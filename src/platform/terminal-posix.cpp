// The console on a POSIX terminal. Where standard input is the user's terminal
// in line mode, the program holds it in key mode for the whole session and edits
// each line itself, so that a key pressed during a typed page stays waiting as
// the visible, erasable start of the next line. Where standard input is
// redirected, the terminal is held in key mode only while a page is typed.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "platform/posix.h"
#include "platform/terminal.h"

namespace pastimes::platform {
namespace {

// The user's terminal while the program holds it in key mode, and the modes it
// had before. The one record the answer to a signal needs, as a signal may
// have the terminal put back at any moment.
struct HeldTerminal {
  posix::FileDescriptor terminal;  // /dev/tty
  termios ownModes{};
  bool editsLines = false;  // standard input is this terminal: its lines are edited here
};

HeldTerminal held;

// Keys are seen one by one and not echoed; signals and output stay as they were.
termios keyModeOf(const termios& own) {
  termios mode = own;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

// Whether the program is the terminal's foreground, whose modes are its to set.
bool inForeground(int terminal) { return ::tcgetpgrp(terminal) == ::getpgrp(); }

// Never TCSAFLUSH: it would throw away the key the page is waiting for. In the
// background the change is refused with SIGTTOU, which stops the program until
// it is continued, and then it tries again; so it is not retried here.
void setModes(int terminal, const termios& modes) {
  while (::tcsetattr(terminal, TCSANOW, &modes) != 0 && errno == EINTR && inForeground(terminal)) {
  }
}

// Opened through /dev/tty, the terminal does not show which device it is; but
// only the controlling terminal reports the program's own session.
bool isControllingTerminal(int fd) { return ::isatty(fd) == 1 && ::tcgetsid(fd) == ::getsid(0); }

bool inLineMode(int fd) {
  termios modes{};
  return ::tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ICANON) != 0;
}

// Takes the user's terminal into key mode; false where there is none.
bool holdTerminal(bool editsLines) {
  posix::FileDescriptor terminal(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  termios own{};
  if (!terminal.valid() || ::tcgetattr(terminal.get(), &own) != 0) return false;
  held = HeldTerminal{.terminal = std::move(terminal), .ownModes = own, .editsLines = editsLines};
  posix::reapplyTerminalModes();
  return true;
}

// The terminal goes back to its own modes and out of the program's hands.
void releaseTerminal() {
  posix::restoreTerminalModes();
  held = HeldTerminal{};
}

// A write of the output that failed, for this reason: EPIPE where nobody reads it any more.
Written writeFailed(int error) {
  return {.problem = std::generic_category().message(error), .readerGone = error == EPIPE};
}

}  // namespace

namespace posix {

// In the background the terminal is another's, in the modes they set.
void restoreTerminalModes() {
  if (held.terminal.valid() && inForeground(held.terminal.get())) {
    setModes(held.terminal.get(), held.ownModes);
  }
}

void reapplyTerminalModes() {
  if (held.terminal.valid()) setModes(held.terminal.get(), keyModeOf(held.ownModes));
}

}  // namespace posix

InputRead readInput(char* buffer, std::size_t capacity) {
  if (held.editsLines) {
    return posix::readEditedLine(held.terminal.get(), held.ownModes, buffer, capacity);
  }
  // A terminal in line mode hands over one line per read, ended or pushed by Ctrl-D.
  const bool lineMode = ::isatty(STDIN_FILENO) == 1 && inLineMode(STDIN_FILENO);
  for (;;) {
    posix::actOnSignals();
    if (!posix::waitForInput(STDIN_FILENO)) continue;
    const ssize_t count = ::read(STDIN_FILENO, buffer, capacity);
    if (count >= 0) return {.count = static_cast<std::size_t>(count), .endsLine = lineMode};
    if (errno != EINTR) return {};  // an input that fails is an input that has ended
  }
}

Written writeOutput(std::string_view bytes) {
  if (posix::writeAll(STDOUT_FILENO, bytes, posix::actOnRecordedSignals)) return {};
  return writeFailed(errno);
}

// A terminal is cleared as its description says, read once at the first clear;
// a file, or a terminal that cannot clear, gets a form feed to mark the page.
Written clearScreen() {
  if (::isatty(STDOUT_FILENO) != 1) return writeOutput("\f");
  static const std::string clear = posix::terminalClear();
  return writeOutput(clear.empty() ? "\f" : clear);
}

bool writeErrors(std::string_view bytes) { return posix::writeAll(STDERR_FILENO, bytes); }

// A closed pipe must show up as a failed write, not kill the program; a file
// grown past the size limit likewise, so that a save can fail like any other.
ConsoleSession::ConsoleSession() {
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
  posix::answerSignals();
  if (isControllingTerminal(STDIN_FILENO) && inLineMode(STDIN_FILENO)) {
    holdsKeyboard_ = holdTerminal(true);
  }
}

// A signal that came as the program was ending still ends it by that signal.
ConsoleSession::~ConsoleSession() {
  if (holdsKeyboard_) releaseTerminal();
  posix::actOnSignals();
}

void endAtOnce(std::string_view line, int status) {
  posix::restoreTerminalModes();
  static_cast<void>(posix::writeAll(STDERR_FILENO, line));
  std::_Exit(status);
}

// Where the session does not hold the terminal already, it is held for the page.
KeyWatch::KeyWatch() {
  if (!held.terminal.valid()) holdsKeyboard_ = holdTerminal(false);
}

KeyWatch::~KeyWatch() {
  if (holdsKeyboard_) releaseTerminal();
}

// Counts what the terminal holds unread: nothing is taken, so the key stays for the line.
bool keyPending() {
  int waiting = 0;
  return held.terminal.valid() && ::ioctl(held.terminal.get(), FIONREAD, &waiting) == 0 &&
         waiting > 0;
}

}  // namespace pastimes::platform

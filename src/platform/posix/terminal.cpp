// The console on a POSIX terminal. Where standard input is the user's terminal
// in canonical (line) mode, the program holds it in non-canonical mode for the
// whole session and edits each line itself, so that a key pressed during a typed
// page stays waiting as the visible, erasable start of the next line. Where
// standard input is redirected, the terminal is held only while a page is typed.
#include "platform/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/posix/clear.h"
#include "platform/posix/held_terminal.h"
#include "platform/posix/line_editor.h"
#include "platform/posix/signals.h"
#include "platform/posix/wait.h"
#include "platform/posix/write.h"

namespace pastimes::platform {
namespace {

// Opened through /dev/tty, the terminal does not show which device it is; but
// only the controlling terminal reports the program's own session.
bool isControllingTerminal(int fd) { return ::isatty(fd) == 1 && ::tcgetsid(fd) == ::getsid(0); }

bool inCanonicalMode(int fd) {
  termios modes{};
  return ::tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ICANON) != 0;
}

// A standard descriptor the program was started without (pastimes >&-) gets
// /dev/null, opened the wrong way round, as the program's first open: nothing
// the program opens later can take its place (the terminal as standard output,
// a save as standard error), and reading or writing it fails as the closed one
// would, with EBADF.
void holdClosedStandardDescriptors() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest descriptor free, as those below are open: this one.
    static_cast<void>(::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY));
  }
}

// A write of the output that failed, for this reason: EPIPE where nobody reads it any more.
Written writeFailed(int error) {
  return {.done = false,
          .problem = std::generic_category().message(error),
          .readerGone = error == EPIPE};
}

}  // namespace

InputRead readInput(char* buffer, std::size_t capacity) {
  // The session holds the terminal only where standard input is that terminal:
  // it is waited for there, at a descriptor the wait can always watch.
  if (posix::sessionHoldsTerminal()) {
    return posix::readEditedLine(posix::heldTerminal(), STDIN_FILENO, posix::terminalOwnModes(),
                                 buffer, capacity);
  }
  // A terminal in canonical mode hands over one line per read, ended or pushed by Ctrl-D.
  const bool lineMode = ::isatty(STDIN_FILENO) == 1 && inCanonicalMode(STDIN_FILENO);
  for (;;) {
    posix::actOnSignals();
    if (!posix::waitForInput(STDIN_FILENO)) continue;
    const ssize_t count = ::read(STDIN_FILENO, buffer, capacity);
    if (count >= 0) return {.count = static_cast<std::size_t>(count), .endsLine = lineMode};
    // Taken meanwhile by another reader of a non-blocking input: wait again. An
    // input that fails is an input that has ended.
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return {};
  }
}

Written writeOutput(std::string_view bytes) {
  if (posix::writeAll(STDOUT_FILENO, bytes, posix::beforeConsoleWrite)) return {};
  return writeFailed(errno);
}

// A terminal is cleared as its description says, read once at the first clear;
// a file, or a terminal that cannot clear, gets a form feed to mark the page.
Written clearScreen() {
  if (::isatty(STDOUT_FILENO) != 1) return writeOutput("\f");
  static const std::string clear = posix::terminalClear();
  return writeOutput(clear.empty() ? "\f" : clear);
}

bool writeErrors(std::string_view bytes) {
  return posix::writeAll(STDERR_FILENO, bytes, posix::beforeConsoleWrite);
}

// The standard descriptors are the program's before it opens anything. A closed
// pipe must show up as a failed write, not kill the program; a file grown past
// the size limit likewise, so that a save can fail like any other.
ConsoleSession::ConsoleSession() {
  holdClosedStandardDescriptors();
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
  posix::answerSignals();
  if (isControllingTerminal(STDIN_FILENO) && inCanonicalMode(STDIN_FILENO)) {
    static_cast<void>(posix::holdTerminal(posix::Holder::Session));
  }
}

// A signal that came as the program was ending still ends it by that signal.
ConsoleSession::~ConsoleSession() {
  posix::releaseTerminal(posix::Holder::Session);
  posix::actOnSignals();
}

void endAtOnce(std::string_view line, int status) {
  posix::restoreTerminalModes();
  static_cast<void>(posix::writeAll(STDERR_FILENO, line, posix::beforeConsoleWrite));
  std::_Exit(status);
}

// Where the session does not hold the terminal already, it is held for the page.
KeyWatch::KeyWatch() { static_cast<void>(posix::holdTerminal(posix::Holder::Page)); }

KeyWatch::~KeyWatch() { posix::releaseTerminal(posix::Holder::Page); }

// Counts what the terminal holds unread: nothing is taken, so the key stays for the line.
bool keyPending() {
  int waiting = 0;
  const int terminal = posix::heldTerminal();
  return terminal >= 0 && ::ioctl(terminal, FIONREAD, &waiting) == 0 && waiting > 0;
}

}  // namespace pastimes::platform

// The console on a POSIX terminal: standard input and output, and the user's
// terminal behind them while a page is typed.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <utility>

#include "platform/posix.h"
#include "platform/terminal.h"

namespace pastimes::platform {
namespace {

// An open file, closed when this ends.
class OpenFile {
 public:
  OpenFile() = default;
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(OpenFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  OpenFile& operator=(OpenFile&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int fd() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The user's terminal while the program has it in key mode, from the start of a
// typed page until the terminal's own modes are back. The process has one
// terminal, and a signal must be able to put its modes back from anywhere.
struct HeldTerminal {
  OpenFile terminal;            // /dev/tty
  termios ownModes{};           // as the terminal had them when the page began
  bool editsLineAfter = false;  // standard input is this terminal, in line mode
  bool pageEnded = false;       // the page is over; the line after it is still to be read
};

HeldTerminal held;

// Lines the line editor has taken and the console has not yet been handed.
struct Handover {
  std::string bytes;
  std::size_t next = 0;
  bool ended = false;  // end of input was typed after them
};

Handover handover;

// Keys are seen one by one and not echoed; signals and output stay as they were.
termios keyModeOf(const termios& own) {
  termios mode = own;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

// Never TCSAFLUSH: it would throw away the key the page is waiting for.
void setModes(int terminal, const termios& modes) {
  while (::tcsetattr(terminal, TCSANOW, &modes) != 0 && errno == EINTR) {
  }
}

// Opened through /dev/tty, the terminal does not show which device it is; but
// only the controlling terminal reports the program's own session.
bool isControllingTerminal(int fd) { return ::isatty(fd) == 1 && ::tcgetsid(fd) == ::getsid(0); }

// The terminal goes back to its own modes and out of the program's hands.
void releaseTerminal() {
  posix::restoreTerminalModes();
  held = HeldTerminal{};
}

// Hands over what the line editor took, as far as the buffer holds.
std::size_t handOver(char* buffer, std::size_t capacity) {
  const std::size_t count = std::min(capacity, handover.bytes.size() - handover.next);
  std::copy_n(handover.bytes.data() + handover.next, count, buffer);
  handover.next += count;
  return count;
}

}  // namespace

namespace posix {

void restoreTerminalModes() {
  if (held.terminal.isOpen()) setModes(held.terminal.fd(), held.ownModes);
}

void reapplyTerminalModes() {
  if (held.terminal.isOpen()) setModes(held.terminal.fd(), keyModeOf(held.ownModes));
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    actOnSignals();
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace posix

std::size_t readInput(char* buffer, std::size_t capacity) {
  if (handover.next < handover.bytes.size()) return handOver(buffer, capacity);
  if (handover.ended) return 0;
  if (held.pageEnded) {
    // Read here, still in key mode: switching line mode back on first would turn
    // a waiting key into an invisible line of its own.
    posix::EditedInput edited = posix::editLines(held.terminal.fd(), held.ownModes);
    releaseTerminal();
    handover = Handover{.bytes = std::move(edited.bytes), .next = 0, .ended = edited.ended};
    return handOver(buffer, capacity);
  }
  for (;;) {
    posix::actOnSignals();
    if (!posix::waitForInput(STDIN_FILENO)) continue;
    const ssize_t count = ::read(STDIN_FILENO, buffer, capacity);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return 0;  // an input that fails is an input that has ended
  }
}

bool writeOutput(std::string_view bytes) { return posix::writeAll(STDOUT_FILENO, bytes); }

bool outputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

// A closed pipe must show up as a failed write, not kill the program.
ConsoleSession::ConsoleSession() {
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  posix::answerSignals();
}

// A signal that came as the program was ending still ends it by that signal.
ConsoleSession::~ConsoleSession() {
  releaseTerminal();
  posix::actOnSignals();
}

// Takes the terminal into key mode for a typed page, if there is a terminal.
KeyWatch::KeyWatch() {
  if (held.terminal.isOpen()) {
    held.pageEnded = false;  // still in key mode from the page before
    return;
  }
  OpenFile terminal(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  termios own{};
  if (!terminal.isOpen() || ::tcgetattr(terminal.fd(), &own) != 0) return;  // no key ever waits
  held.editsLineAfter = isControllingTerminal(STDIN_FILENO) && (own.c_lflag & ICANON) != 0;
  held.ownModes = own;
  held.terminal = std::move(terminal);
  held.pageEnded = false;
  posix::reapplyTerminalModes();
}

// Where standard input is this terminal, key mode lasts until the next line is read.
KeyWatch::~KeyWatch() {
  if (!held.terminal.isOpen()) return;
  if (held.editsLineAfter) {
    held.pageEnded = true;
  } else {
    releaseTerminal();
  }
}

// Counts what the terminal holds unread: nothing is taken, so the key stays for the line.
bool keyPending() {
  int waiting = 0;
  return held.terminal.isOpen() && ::ioctl(held.terminal.fd(), FIONREAD, &waiting) == 0 &&
         waiting > 0;
}

}  // namespace pastimes::platform

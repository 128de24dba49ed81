#include <cerrno>
#include <csignal>

#include <unistd.h>

#include "platform/terminal.h"

namespace pastimes::platform {

std::size_t readInput(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t count = ::read(STDIN_FILENO, buffer, capacity);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return 0;  // an input that fails is an input that has ended
  }
}

bool writeOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

bool outputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

// A closed pipe must show up as a failed write, not kill the program.
ConsoleSession::ConsoleSession() { std::signal(SIGPIPE, SIG_IGN); }

ConsoleSession::~ConsoleSession() = default;

// Not yet watching the terminal: pages type to the end.
KeyWatch::KeyWatch() = default;
KeyWatch::~KeyWatch() = default;
bool keyPending() { return false; }

}  // namespace pastimes::platform

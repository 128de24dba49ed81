#include "platform/posix/wait.h"

#ifdef PASTIMES_HAVE_PPOLL
#include <poll.h>
#else
#include <sys/select.h>
#endif

#include <cerrno>
#include <csignal>

#include "platform/posix/signals.h"

namespace pastimes::platform::posix {
namespace {

// What a wait waits for.
enum class Ready { ForInput, ForOutput };

// Waits for the file with the signal mask `during`, set atomically as the wait
// begins: ppoll where the system has it, otherwise pselect (macOS), as ninja
// does. The system call's own result.
int waitWithMask(int fd, Ready ready, const sigset_t& during) {
#ifdef PASTIMES_HAVE_PPOLL
  const short events = ready == Ready::ForInput ? POLLIN : POLLOUT;
  pollfd watch{.fd = fd, .events = events, .revents = 0};
  return ::ppoll(&watch, 1, nullptr, &during);
#else
  // A standard file, as every wait's is, lies well inside pselect's set.
  fd_set watched;
  FD_ZERO(&watched);
  FD_SET(fd, &watched);
  return ::pselect(fd + 1, ready == Ready::ForInput ? &watched : nullptr,
                   ready == Ready::ForOutput ? &watched : nullptr, nullptr, nullptr, &during);
#endif
}

// Waits until the file is ready, or a signal has been recorded (false). The
// answered signals stay blocked from the look at the record until the wait has
// begun, which unblocks them atomically.
bool waitUntil(int fd, Ready ready) {
  const sigset_t answered = answeredSignals();
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &answered, &before);
  bool done = false;
  if (!signalRecorded()) {
    const int result = waitWithMask(fd, ready, before);
    done = result > 0 || errno != EINTR;  // a failed wait is left to the read or write to report
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return done;
}

}  // namespace

bool waitForInput(int fd) { return waitUntil(fd, Ready::ForInput); }

bool waitForOutput(int fd) { return waitUntil(fd, Ready::ForOutput); }

void beforeConsoleWrite(int fd, bool full) {
  static_cast<void>(actOnSignals());
  if (full) static_cast<void>(waitForOutput(fd));
}

}  // namespace pastimes::platform::posix

#include "platform/posix/wait.h"

#include <poll.h>
#ifndef PASTIMES_HAVE_PPOLL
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
  const short events = ready == Ready::ForInput ? POLLIN : POLLOUT;
#ifdef PASTIMES_HAVE_PPOLL
  pollfd watch{.fd = fd, .events = events, .revents = 0};
  return ::ppoll(&watch, 1, nullptr, &during);
#else
  if (fd >= FD_SETSIZE) {
    // Past the end of pselect's set, where no standard file lies: poll, with
    // the mask set just before it, not with it.
    sigset_t before;
    ::sigprocmask(SIG_SETMASK, &during, &before);
    pollfd watch{.fd = fd, .events = events, .revents = 0};
    const int result = ::poll(&watch, 1, -1);
    const int error = errno;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return result;
  }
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

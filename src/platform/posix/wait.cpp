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

// Waits for input with the signal mask `during`, set atomically as the wait
// begins: ppoll where the system has it, otherwise pselect (macOS), as ninja
// does. The system call's own result.
int waitWithMask(int fd, const sigset_t& during) {
#ifdef PASTIMES_HAVE_PPOLL
  pollfd watch{.fd = fd, .events = POLLIN, .revents = 0};
  return ::ppoll(&watch, 1, nullptr, &during);
#else
  // A descriptor past the set's end cannot be watched: the read waits instead.
  if (fd >= FD_SETSIZE) return 1;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(fd, &readable);
  return ::pselect(fd + 1, &readable, nullptr, nullptr, nullptr, &during);
#endif
}

}  // namespace

bool waitForInput(int fd) {
  // The answered signals stay blocked from the look at the record until the
  // wait has begun, which unblocks them atomically.
  const sigset_t answered = answeredSignals();
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &answered, &before);
  bool ready = false;
  if (!signalRecorded()) {
    const int result = waitWithMask(fd, before);
    ready = result > 0 || errno != EINTR;  // a failed wait is left to the read to report
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return ready;
}

}  // namespace pastimes::platform::posix

#include "platform/wait-posix.h"

#include <poll.h>

#include <cerrno>
#include <csignal>

#include "platform/signals-posix.h"

namespace pastimes::platform::posix {

bool waitForInput(int fd) {
  // The answered signals stay blocked from the look at the record until the
  // wait has begun, which unblocks them atomically.
  const sigset_t answered = answeredSignals();
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &answered, &before);
  bool ready = false;
  if (!signalRecorded()) {
    pollfd watch{.fd = fd, .events = POLLIN, .revents = 0};
    const int result = ::ppoll(&watch, 1, nullptr, &before);
    ready = result > 0 || errno != EINTR;  // a failed wait is left to the read to report
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return ready;
}

}  // namespace pastimes::platform::posix

#include <cerrno>
#include <ctime>
#include <limits>

#include "platform/posix.h"
#include "platform/time.h"

namespace pastimes::platform {

std::int64_t calendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::optional<std::tm> localCalendarTime(std::int64_t seconds) {
  if (seconds < std::numeric_limits<std::time_t>::min() ||
      seconds > std::numeric_limits<std::time_t>::max()) {
    return std::nullopt;
  }
  const auto time = static_cast<std::time_t>(seconds);
  std::tm broken{};
  if (::localtime_r(&time, &broken) == nullptr) return std::nullopt;
  return broken;
}

// Time spent stopped by Ctrl-Z is left out, so a page resumes at its own pace.
std::int64_t steadyMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const std::int64_t ns = std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
  return (ns - posix::stoppedNs()) / 1'000'000;
}

void sleepUntil(std::int64_t steadyDeadlineMs) {
  // An absolute deadline: a signal that wakes the sleep early costs no drift.
  for (;;) {
    posix::actOnSignals();
    const std::int64_t ns = steadyDeadlineMs * 1'000'000 + posix::stoppedNs();
    const timespec deadline{.tv_sec = static_cast<std::time_t>(ns / 1'000'000'000),
                            .tv_nsec = static_cast<long>(ns % 1'000'000'000)};
    if (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != EINTR) return;
  }
}

}  // namespace pastimes::platform

/*
 * Converts calendar time to local time, reads the monotonic clock in milliseconds and sleeps until
 * a deadline on that same clock.
 */
#include <cerrno>
#include <ctime>

#include "platform/local_time.h"
#include "platform/signals-posix.h"
#include "platform/time.h"
#include "platform/time_zone-posix.h"

namespace pastimes::platform {

bool toLocalTime(std::time_t time, std::tm& broken) {
  posix::screenTimeZone();
  return ::localtime_r(&time, &broken) != nullptr;
}

std::int64_t steadyMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

void sleepUntil(std::int64_t steadyDeadlineMs) {
  // An absolute deadline: a signal that wakes the sleep early costs no drift.
  for (;;) {
    posix::actOnSignals();
    // A deadline of 12345 ms becomes 12 s and 345000000 ns.
    const timespec deadline{.tv_sec = static_cast<std::time_t>(steadyDeadlineMs / 1000),
                            .tv_nsec = static_cast<long>(steadyDeadlineMs % 1000 * 1'000'000)};
    // The call returns its error instead of setting errno; a deadline already past ends it at
    // once.
    if (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != EINTR) return;
  }
}

}  // namespace pastimes::platform

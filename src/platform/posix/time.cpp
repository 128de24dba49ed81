#include "platform/time.h"

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "platform/local_time.h"
#include "platform/posix/signals.h"
#include "platform/posix/time_zone.h"

namespace pastimes::platform {
namespace {

constexpr std::int64_t NsPerMs = 1'000'000;
constexpr std::int64_t NsPerSecond = 1'000'000'000;

// The steady clock to the nanosecond, as both ways of sleeping count their deadline.
std::int64_t steadyNs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * NsPerSecond + now.tv_nsec;
}

// A moment or a span as the system's sleeps take it.
timespec timespecOf(std::int64_t ns) {
  return {.tv_sec = static_cast<std::time_t>(ns / NsPerSecond),
          .tv_nsec = static_cast<long>(ns % NsPerSecond)};
}

// Sleeps until the steady clock reaches deadlineNs; false when a signal cuts
// the sleep short. Where there is clock_nanosleep the deadline is given as it
// is (TIMER_ABSTIME); elsewhere (macOS) nanosleep is given what is left of it,
// read anew from the clock each time, so the deadline stays the same however
// often the sleep is cut short or ends a little early.
bool sleepTowards(std::int64_t deadlineNs) {
#ifdef PASTIMES_HAVE_CLOCK_NANOSLEEP
  const timespec deadline = timespecOf(deadlineNs);
  return ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != EINTR;
#else
  for (std::int64_t left = deadlineNs - steadyNs(); left > 0; left = deadlineNs - steadyNs()) {
    const timespec wait = timespecOf(left);
    if (::nanosleep(&wait, nullptr) != 0) return errno != EINTR;
  }
  return true;
#endif
}

}  // namespace

bool toLocalTime(std::time_t time, std::tm& broken) {
  posix::settleTimeZone();
  return ::localtime_r(&time, &broken) != nullptr;
}

std::int64_t steadyMs() { return steadyNs() / NsPerMs; }

void sleepUntil(std::int64_t steadyDeadlineMs) {
  // An absolute deadline: a signal that wakes the sleep early costs no drift.
  do {
    posix::actOnSignals();
  } while (!sleepTowards(steadyDeadlineMs * NsPerMs));
}

}  // namespace pastimes::platform

#include "platform/time.h"

#include <ctime>

#include "platform/local_time.h"
#include "platform/win32/shared.h"

namespace pastimes::platform {
namespace {

// Not named in every toolchain's headers yet: a timer that keeps to its due
// time, where an ordinary one waits for the system's next tick (15.6 ms by default).
constexpr DWORD HighResolutionTimer = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

// The high-resolution clock in units of 100 ns, the waitable timer's own unit.
std::int64_t steadyTicks() {
  static const std::int64_t frequency = [] {
    LARGE_INTEGER perSecond{};
    ::QueryPerformanceFrequency(&perSecond);
    return static_cast<std::int64_t>(perSecond.QuadPart);
  }();
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  const auto count = static_cast<std::int64_t>(now.QuadPart);
  // In two parts, so that the multiplication cannot overflow.
  return count / frequency * 10'000'000 + count % frequency * 10'000'000 / frequency;
}

constexpr std::int64_t TicksPerMs = 10'000;

// Systems before Windows 10 1803 make only the ordinary kind.
win32::Handle waitableTimer() {
  win32::Handle timer(
      ::CreateWaitableTimerExW(nullptr, nullptr, HighResolutionTimer, TIMER_ALL_ACCESS));
  if (timer.valid()) return timer;
  return win32::Handle(::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
}

}  // namespace

bool toLocalTime(std::time_t time, std::tm& broken) { return ::localtime_s(&broken, &time) == 0; }

std::int64_t steadyMs() { return steadyTicks() / TicksPerMs; }

void sleepUntil(std::int64_t steadyDeadlineMs) {
  // An absolute deadline on the steady clock: each wait is for what is left of
  // it, so a wait that ends early or late costs the next one no drift.
  const std::int64_t deadline = steadyDeadlineMs * TicksPerMs;
  const win32::Handle timer = waitableTimer();
  for (std::int64_t left = deadline - steadyTicks(); left > 0; left = deadline - steadyTicks()) {
    LARGE_INTEGER due{};
    due.QuadPart = -left;  // negative: relative to now
    if (!timer.valid() || ::SetWaitableTimer(timer.get(), &due, 0, nullptr, nullptr, FALSE) == 0) {
      ::Sleep(static_cast<DWORD>((left + TicksPerMs - 1) / TicksPerMs));
      continue;
    }
    ::WaitForSingleObject(timer.get(), INFINITE);
  }
}

}  // namespace pastimes::platform

// A wall clock that is stepped at every look: preloaded into the program
// (LD_PRELOAD), each read of the calendar time, by whichever call, is
// PASTIMES_WALL_CLOCK_STEP seconds (signed) on from the one before, as if the
// clock were set anew between any two reads. The steady clock is left alone,
// so that pauses measured on it see none of this.
#include <dlfcn.h>
#include <sys/time.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

// The next read's step, in seconds: one more step each read.
std::int64_t nextStep() {
  static const char* given = std::getenv("PASTIMES_WALL_CLOCK_STEP");
  static const std::int64_t step = given != nullptr ? std::strtoll(given, nullptr, 10) : 0;
  static std::atomic<std::int64_t> reads{0};
  return step * ++reads;
}

bool isWallClock(clockid_t clock) {
  return clock == CLOCK_REALTIME
#ifdef CLOCK_REALTIME_COARSE
         || clock == CLOCK_REALTIME_COARSE
#endif
#ifdef CLOCK_TAI
         || clock == CLOCK_TAI
#endif
      ;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int clock_gettime(clockid_t clock, timespec* now) {
  static const auto real = next<int (*)(clockid_t, timespec*)>("clock_gettime");
  const int result = real(clock, now);
  if (result == 0 && isWallClock(clock)) now->tv_sec += nextStep();
  return result;
}

int gettimeofday(timeval* now, void* zone) {
  static const auto real = next<int (*)(timeval*, void*)>("gettimeofday");
  const int result = real(now, zone);
  if (result == 0) now->tv_sec += nextStep();
  return result;
}

time_t time(time_t* now) {
  timespec wall{};
  clock_gettime(CLOCK_REALTIME, &wall);
  if (now != nullptr) *now = wall.tv_sec;
  return wall.tv_sec;
}

}  // extern "C"

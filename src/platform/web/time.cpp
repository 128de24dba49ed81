// Clocks and sleeping on a web page: the page's monotonic clock for pacing, and
// the calendar in the browser's own time zone, which emscripten's C library
// takes from the page.
#include "platform/time.h"

#include <cmath>
#include <ctime>

#include "platform/local_time.h"
#include "platform/web/page_calls.h"

namespace pastimes::platform {

bool toLocalTime(std::time_t time, std::tm& broken) {
  return ::localtime_r(&time, &broken) != nullptr;
}

// Whole milliseconds, rounded down, so that a deadline this clock has reached
// the page's clock has reached too.
std::int64_t steadyMs() { return static_cast<std::int64_t>(std::floor(web::pastimes_now())); }

void sleepUntil(std::int64_t steadyDeadlineMs) {
  web::pastimes_sleep_until(static_cast<double>(steadyDeadlineMs));
}

}  // namespace pastimes::platform

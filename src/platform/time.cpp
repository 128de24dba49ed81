// The calendar, alike on every platform but for the conversion to local time.
#include "platform/time.h"

#include <ctime>
#include <limits>

#include "platform/local_time.h"

namespace pastimes::platform {

std::int64_t calendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::optional<std::tm> localCalendarTime(std::int64_t seconds) {
  if (seconds < std::numeric_limits<std::time_t>::min() ||
      seconds > std::numeric_limits<std::time_t>::max()) {
    return std::nullopt;
  }
  std::tm broken{};
  if (!toLocalTime(static_cast<std::time_t>(seconds), broken)) return std::nullopt;
  return broken;
}

}  // namespace pastimes::platform

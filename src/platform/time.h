// Clocks and sleeping, as the operating system gives them.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace pastimes::platform {

// The current calendar time in whole seconds since the epoch.
std::int64_t calendarSeconds();

// The calendar time broken down in the local time zone; empty if it cannot be converted.
std::optional<std::tm> localCalendarTime(std::int64_t seconds);

// A steady clock in milliseconds, for pacing; unrelated to the calendar.
std::int64_t steadyMs();

// Sleeps (never spins) until the steady clock reaches the deadline.
void sleepUntil(std::int64_t steadyDeadlineMs);

}  // namespace pastimes::platform

// The one step of reading the local time that each platform's C library names
// differently; the rest of time.h's calendar is the same everywhere (time.cpp).
#pragma once

#include <ctime>

namespace pastimes::platform {

// Breaks the calendar time down in the local time zone; false if it cannot.
bool toLocalTime(std::time_t time, std::tm& broken);

}  // namespace pastimes::platform

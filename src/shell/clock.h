#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "shell/screen_id.h"

namespace pastimes {

// The 24-character clock text, e.g. "Sat Jun 05 09:03:07 2010"; a fixed
// placeholder of the same width when the time could not be converted.
std::string clockText(const std::optional<std::tm>& localTime);

// The day, date and time page.
ScreenId runClock();

}  // namespace pastimes

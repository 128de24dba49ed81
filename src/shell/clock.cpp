#include "shell/clock.h"

#include <algorithm>

#include "platform/time.h"
#include "shell/console.h"
#include "shell/menu.h"
#include "shell/text.h"

namespace pastimes {
namespace {

constexpr std::string_view Weekdays = "SunMonTueWedThuFriSat";
constexpr std::string_view Months = "JanFebMarAprMayJunJulAugSepOctNovDec";

constexpr MenuEntry ClockEntries[] = {
    {1, "Return to main page.", ScreenId::MainMenu},
    {2, "Exit program.", ScreenId::ExitCountdown},
};

constexpr Menu ClockMenu{
    .rule = Rule38,
    .entries = ClockEntries,
    .prompt = "Your choice: ",
    .invalid = {.pauseMs = 500, .next = ScreenId::Clock},
};

// Shown when the clock cannot be read as a local time; as wide as a real one.
constexpr std::string_view UnknownTime = "??? ??? ?? ??:??:?? ????";

bool fitsClockText(const std::tm& t) {
  return t.tm_wday >= 0 && t.tm_wday <= 6 && t.tm_mon >= 0 && t.tm_mon <= 11 && t.tm_mday >= 1 &&
         t.tm_mday <= 31 && t.tm_hour >= 0 && t.tm_hour <= 23 && t.tm_min >= 0 && t.tm_min <= 59 &&
         t.tm_sec >= 0 && t.tm_sec <= 60 && t.tm_year >= -1900 && t.tm_year <= 9999 - 1900;
}

// A non-negative value in exactly width digits, with leading zeros.
std::string digits(int value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(width - std::min(width, text.size()), '0') + text;
}

}  // namespace

std::string clockText(const std::optional<std::tm>& localTime) {
  if (!localTime || !fitsClockText(*localTime)) return std::string(UnknownTime);
  const std::tm& t = *localTime;
  // Built by hand rather than with strftime, so no locale can change it.
  return std::string(Weekdays.substr(3 * static_cast<std::size_t>(t.tm_wday), 3)) + ' ' +
         std::string(Months.substr(3 * static_cast<std::size_t>(t.tm_mon), 3)) + ' ' +
         digits(t.tm_mday, 2) + ' ' + digits(t.tm_hour, 2) + ':' + digits(t.tm_min, 2) + ':' +
         digits(t.tm_sec, 2) + ' ' + digits(t.tm_year + 1900, 4);
}

ScreenId runClock() {
  clearScreen();
  const auto now = platform::localCalendarTime(platform::calendarSeconds());
  write(fillIn("The time now is:\n%s\n", clockText(now) + "\n"));
  return runMenu(ClockMenu);
}

}  // namespace pastimes

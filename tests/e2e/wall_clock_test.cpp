// The program's pauses run on the steady clock: a wall clock that is set anew,
// forward or back, between any two of its reads neither freezes a pause nor
// cuts it short. The wall clock is stepped by a stand-in for the calls that read
// it (a time namespace moves only the steady clocks, and setting the machine's
// own clock is not a test's to do).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <string_view>

#include "e2e/countdown.h"
#include "e2e/preload.h"
#include "e2e/session.h"

namespace pastimes::e2e {
namespace {

struct StepCase {
  const char* name;
  long step;  // seconds, from each read of the wall clock to the next
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

// The calendar time a clock page shows, in UTC ("Www Mmm dd hh:mm:ss yyyy").
std::time_t shownTime(const std::string& text) {
  std::tm broken{};
  if (::strptime(text.c_str(), "%a %b %d %H:%M:%S %Y", &broken) == nullptr) return -1;
  return ::timegm(&broken);
}

class WallClockStepped : public ::testing::TestWithParam<StepCase> {};

// The clock page shows the stepped wall clock, so the steps are made; the
// closing countdown keeps its pauses all the same: 200 ms, then a second each.
TEST_P(WallClockStepped, PausesKeepTheirLength) {
  if (!CanPreload) GTEST_SKIP() << NoPreload;
  const std::string step = std::to_string(GetParam().step);
  Session program({.console = Console::Pipes, .beforeStart = [step] {
                     ::setenv("PASTIMES_WALL_CLOCK_STEP", step.c_str(), 1);
                     ::setenv("TZ", "UTC0", 1);
                     preload(PASTIMES_WALL_CLOCK_SHIM);
                   }});
  program.send("1\n2\n");
  const std::string_view heading = "The time now is:\n";
  ASSERT_TRUE(program.waitFor(heading));
  ASSERT_TRUE(program.waitFor("\n\n======"));
  const std::time_t now = std::time(nullptr);
  const std::size_t at = program.output().find(heading) + heading.size();
  const std::time_t shown = shownTime(program.output().substr(at, 24));
  EXPECT_GE(std::abs(static_cast<double>(shown - now)), std::abs(GetParam().step) - 5.0)
      << "the wall clock was not stepped: " << program.output().substr(at, 24);

  expectTimedCountdown(program, "\n", 3s, 3s);
}

INSTANTIATE_TEST_SUITE_P(Steps, WallClockStepped,
                         ::testing::Values(StepCase{"HourOnAtEveryRead", 3600},
                                           StepCase{"HourBackAtEveryRead", -3600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pastimes::e2e

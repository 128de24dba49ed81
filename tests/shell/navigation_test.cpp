#include "shell/navigation.h"

#include <array>
#include <stdexcept>
#include <string>

#include "shell/console.h"
#include "shell/countdown.h"
#include "support/screen_test.h"

namespace pastimes {
namespace {

using Navigation = ScreenTest;

const std::string Countdown =
    "Program closing in...\n[200 ms]3...\n[1000 ms]2...\n[1000 ms]1...\n[1000 ms]";

// Two stand-in screens: the first hands over to the second, which reads a
// choice: 1 back to the first, 2 to the end, anything else itself.
constexpr std::array<ScreenRow, 2> StandIns = {{
    {ScreenId::MainMenu,
     [] {
       write("first;");
       return ScreenId::Clock;
     }},
    {ScreenId::Clock,
     [] {
       write("second;");
       const auto choice = readMenuNumber();
       return choice == 1   ? ScreenId::MainMenu
              : choice == 2 ? ScreenId::ExitCountdown
                            : ScreenId::Clock;
     }},
}};

TEST_F(Navigation, CountdownTextsAndPauses) {
  runExitCountdown();
  EXPECT_EQ(fake::transcript(), Countdown);
  EXPECT_EQ(fake::elapsedMs(), 3200);
}

// Screens run in turn until one names the countdown, which runs once.
TEST_F(Navigation, RunsUntilCountdown) {
  fake::type("1\n9\n2\n");
  navigate(ScreenId::MainMenu, StandIns);
  EXPECT_EQ(fake::transcript(), "first;second;first;second;second;" + Countdown);
}

// Running one screen runs its row alone.
TEST_F(Navigation, OneScreenRunsItsRow) {
  EXPECT_EQ(runScreen(ScreenId::MainMenu, StandIns), ScreenId::Clock);
  EXPECT_EQ(fake::transcript(), "first;");
  EXPECT_THROW(runScreen(ScreenId::ExitCountdown, StandIns), std::logic_error);
}

// The end of input ends at once, with one line end and no countdown.
TEST_F(Navigation, EndOfInputNoCountdown) {
  fake::type("1\n");
  navigate(ScreenId::Clock, StandIns);
  EXPECT_EQ(fake::transcript(), "second;first;second;\n");
  EXPECT_EQ(fake::elapsedMs(), 0);
}

}  // namespace
}  // namespace pastimes

/*
 * Runs the main menu and the clock page one draw at a time and checks which screen each run names
 * next and what it wrote, pauses included. Input is typed ahead, then each run draws its page,
 * reads one choice and returns. An invalid choice does not loop inside the run: the screen names
 * itself as next, so a test that wants the redraw calls it again. Typed input, transcript and
 * virtual clock carry over between the runs of one test. The clock's text is also checked
 * directly, from hand-built times that need no screen.
 */
#include "shell/main_menu.h"

#include <ctime>
#include <ostream>
#include <string>

#include "shell/clock.h"
#include "support/case_name.h"
#include "support/pages.h"
#include "support/screen_test.h"

namespace pastimes {
namespace {

using Clock = ScreenTest;

// The prompt has no line end, and typed input does not show in the transcript, so whatever is
// written next follows straight after the blank.
const std::string ClockMenu =
    "======================================\n"
    "1 - Return to main page.\n"
    "2 - Exit program.\n"
    "======================================\n"
    "Your choice: ";

// The typed text must end with its line end, because the printer below cuts off the last character
// unseen.
struct ChoiceCase {
  std::string typed;
  ScreenId next;
  bool invalid;
};

void PrintTo(const ChoiceCase& choice, std::ostream* out) {
  *out << '"' << choice.typed.substr(0, choice.typed.size() - 1) << '"';
}

class MainMenu : public ScreenTest, public ::testing::WithParamInterface<ChoiceCase> {};

// A choice on the main menu selects, or is answered with the invalid rule.
TEST_P(MainMenu, Selects) {
  fake::type(GetParam().typed);
  EXPECT_EQ(runMainMenu(), GetParam().next);
  // The 500 ms pause belongs to the invalid answer alone; a valid choice moves on with nothing
  // written after the page.
  const std::string invalid = GetParam().invalid ? "Invalid Selection!\n[500 ms]" : "";
  EXPECT_EQ(fake::transcript(), "\f" + MainMenuPage + invalid);
}

// The last case is 2^32 + 1: cut to 32 bits it would read as 1 and open the clock, so it shows
// that large numbers are refused, not wrapped.
INSTANTIATE_TEST_SUITE_P(Typed, MainMenu,
                         ::testing::Values(ChoiceCase{"1\n", ScreenId::Clock, false},
                                           ChoiceCase{"2\n", ScreenId::MastermindMenu, false},
                                           ChoiceCase{"3\n", ScreenId::Quiz, false},
                                           ChoiceCase{"4\n", ScreenId::GamblingMenu, false},
                                           ChoiceCase{"5\n", ScreenId::CreditsTyped, false},
                                           ChoiceCase{"6\n", ScreenId::ExitCountdown, false},
                                           ChoiceCase{" 2\n", ScreenId::MastermindMenu, false},
                                           ChoiceCase{"2abc\n", ScreenId::MastermindMenu, false},
                                           ChoiceCase{"\n\n1\n", ScreenId::Clock, false},
                                           ChoiceCase{"abc\n", ScreenId::MainMenu, true},
                                           ChoiceCase{"0\n", ScreenId::MainMenu, true},
                                           ChoiceCase{"-1\n", ScreenId::MainMenu, true},
                                           ChoiceCase{"7\n", ScreenId::MainMenu, true},
                                           ChoiceCase{"99999999999\n", ScreenId::MainMenu, true},
                                           ChoiceCase{"4294967297\n", ScreenId::MainMenu, true}),
                         [](const auto& info) { return caseName(info.param.typed); });

// The clock page shows the local time and its menu.
TEST_F(Clock, ShowsLocalTimeAndMenu) {
  fake::type("1\n");
  EXPECT_EQ(runClock(), ScreenId::MainMenu);
  EXPECT_EQ(fake::transcript(), "\fThe time now is:\nSat Jun 05 09:03:07 2010\n\n" + ClockMenu);
}

// No pause falls between the two runs, so both pages show the same second.
TEST_F(Clock, Choices) {
  fake::type("2\n5\n");
  EXPECT_EQ(runClock(), ScreenId::ExitCountdown);
  EXPECT_EQ(runClock(), ScreenId::Clock);
  const std::string page = "\fThe time now is:\nSat Jun 05 09:03:07 2010\n\n" + ClockMenu;
  EXPECT_EQ(fake::transcript(), page + page + "Invalid Selection!\n[500 ms]");
}

// The clock redrawn after an invalid choice reads the time anew.
TEST_F(Clock, RedrawReadsTimeAnew) {
  // Each invalid answer takes 500 ms of virtual time. The second page is drawn at 500 ms, still in
  // second 07, and the third at 1000 ms, in second 08.
  fake::type("x\nx\n1\n");
  EXPECT_EQ(runClock(), ScreenId::Clock);
  EXPECT_EQ(runClock(), ScreenId::Clock);
  EXPECT_EQ(runClock(), ScreenId::MainMenu);
  const std::string invalid = "Invalid Selection!\n[500 ms]";
  EXPECT_EQ(fake::transcript(), "\fThe time now is:\nSat Jun 05 09:03:07 2010\n\n" + ClockMenu +
                                    invalid + "\fThe time now is:\nSat Jun 05 09:03:07 2010\n\n" +
                                    ClockMenu + invalid +
                                    "\fThe time now is:\nSat Jun 05 09:03:08 2010\n\n" + ClockMenu);
}

// A clock that cannot be converted to local time shows a placeholder of the same width.
TEST_F(Clock, PlaceholderIfNoLocalTime) {
  fake::setLocalTimeUnavailable(true);
  fake::type("1\n");
  runClock();
  EXPECT_EQ(fake::output(), "\fThe time now is:\n??? ??? ?? ??:??:?? ????\n\n" + ClockMenu);
}

// Takes the year and month as people write them and shifts them to what std::tm holds: June 2010
// becomes tm_mon 5 and tm_year 110. The weekday is stored as given, with 0 for Sunday, and is not
// worked out from the date.
std::tm brokenTime(int year, int month, int day, int hour, int minute, int second, int weekday) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_wday = weekday;
  return t;
}

// The fields are fixed width and zero padded.
TEST(ClockText, FixedWidthZeroPadded) {
  EXPECT_EQ(clockText(brokenTime(2010, 6, 5, 9, 3, 7, 6)), "Sat Jun 05 09:03:07 2010");
  EXPECT_EQ(clockText(brokenTime(2026, 12, 31, 23, 59, 59, 4)), "Thu Dec 31 23:59:59 2026");
  EXPECT_EQ(clockText(brokenTime(1970, 1, 1, 0, 0, 0, 4)), "Thu Jan 01 00:00:00 1970");
  // A three-digit year is padded to four, and second 60 is accepted, as std::tm allows it for a
  // leap second.
  EXPECT_EQ(clockText(brokenTime(999, 2, 9, 12, 0, 60, 0)), "Sun Feb 09 12:00:60 0999");
}

// Times that do not fit get the placeholder.
TEST(ClockText, PlaceholderIfItDoesNotFit) {
  const std::string placeholder = "??? ??? ?? ??:??:?? ????";
  EXPECT_EQ(clockText(std::nullopt), placeholder);
  // Four places cannot hold the year 10000, nor a negative year, and month 13 becomes tm_mon 12,
  // one past December's 11.
  EXPECT_EQ(clockText(brokenTime(10000, 1, 1, 0, 0, 0, 0)), placeholder);
  EXPECT_EQ(clockText(brokenTime(-1, 1, 1, 0, 0, 0, 0)), placeholder);
  EXPECT_EQ(clockText(brokenTime(2010, 13, 1, 0, 0, 0, 0)), placeholder);
  EXPECT_EQ(placeholder.size(), 24U);
}

}  // namespace
}  // namespace pastimes

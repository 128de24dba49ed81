#include "shell/main_menu.h"

#include <ctime>
#include <ostream>
#include <string>

#include "shell/clock.h"
#include "support/pages.h"
#include "support/screen_test.h"

namespace pastimes {
namespace {

const std::string ClockMenu =
    "======================================\n"
    "1 - Return to main page.\n"
    "2 - Exit program.\n"
    "======================================\n"
    "Your choice: ";

struct ChoiceCase {
  std::string typed;
  ScreenId next;
  bool invalid;
};

void PrintTo(const ChoiceCase& choice, std::ostream* out) {
  *out << '"' << choice.typed.substr(0, choice.typed.size() - 1) << '"';
}

class MainMenuChoice : public ScreenTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MainMenuChoice, SelectsOrAnswersWithTheInvalidRule) {
  fake::type(GetParam().typed);
  EXPECT_EQ(runMainMenu(), GetParam().next);
  const std::string invalid = GetParam().invalid ? "Invalid Selection!\n[500 ms]" : "";
  EXPECT_EQ(fake::transcript(), "\f" + MainMenuPage + invalid);
}

INSTANTIATE_TEST_SUITE_P(Typed, MainMenuChoice,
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
                                           ChoiceCase{"4294967297\n", ScreenId::MainMenu, true}));

TEST_F(ScreenTest, ClockPageShowsTheLocalTimeAndItsMenu) {
  fake::type("1\n");
  EXPECT_EQ(runClock(), ScreenId::MainMenu);
  EXPECT_EQ(fake::transcript(), "\fThe time now is:\nSat Jun 05 09:03:07 2010\n\n" + ClockMenu);
}

TEST_F(ScreenTest, ClockChoices) {
  fake::type("2\n5\n");
  EXPECT_EQ(runClock(), ScreenId::ExitCountdown);
  EXPECT_EQ(runClock(), ScreenId::Clock);
  const std::string page = "\fThe time now is:\nSat Jun 05 09:03:07 2010\n\n" + ClockMenu;
  EXPECT_EQ(fake::transcript(), page + page + "Invalid Selection!\n[500 ms]");
}

TEST_F(ScreenTest, ClockRedrawnAfterAnInvalidChoiceReadsTheTimeAnew) {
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

TEST_F(ScreenTest, ClockThatCannotBeConvertedShowsAPlaceholderOfTheSameWidth) {
  fake::setLocalTimeUnavailable(true);
  fake::type("1\n");
  runClock();
  EXPECT_EQ(fake::output(), "\fThe time now is:\n??? ??? ?? ??:??:?? ????\n\n" + ClockMenu);
}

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

TEST(ClockText, FieldsAreFixedWidthAndZeroPadded) {
  EXPECT_EQ(clockText(brokenTime(2010, 6, 5, 9, 3, 7, 6)), "Sat Jun 05 09:03:07 2010");
  EXPECT_EQ(clockText(brokenTime(2026, 12, 31, 23, 59, 59, 4)), "Thu Dec 31 23:59:59 2026");
  EXPECT_EQ(clockText(brokenTime(1970, 1, 1, 0, 0, 0, 4)), "Thu Jan 01 00:00:00 1970");
  EXPECT_EQ(clockText(brokenTime(999, 2, 9, 12, 0, 60, 0)), "Sun Feb 09 12:00:60 0999");
}

TEST(ClockText, TimesThatDoNotFitGetThePlaceholder) {
  const std::string placeholder = "??? ??? ?? ??:??:?? ????";
  EXPECT_EQ(clockText(std::nullopt), placeholder);
  EXPECT_EQ(clockText(brokenTime(10000, 1, 1, 0, 0, 0, 0)), placeholder);
  EXPECT_EQ(clockText(brokenTime(-1, 1, 1, 0, 0, 0, 0)), placeholder);
  EXPECT_EQ(clockText(brokenTime(2010, 13, 1, 0, 0, 0, 0)), placeholder);
  EXPECT_EQ(placeholder.size(), 24U);
}

}  // namespace
}  // namespace pastimes

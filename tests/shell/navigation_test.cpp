#include "shell/navigation.h"

#include <string>

#include "shell/countdown.h"
#include "support/pages.h"
#include "support/screen_test.h"

namespace pastimes {
namespace {

const std::string Countdown =
    "Program closing in...\n[200 ms]3...\n[1000 ms]2...\n[1000 ms]1...\n[1000 ms]";

TEST_F(ScreenTest, CountdownTextsAndPauses) {
  runExitCountdown();
  EXPECT_EQ(fake::transcript(), Countdown);
  EXPECT_EQ(fake::elapsedMs(), 3200);
}

TEST_F(ScreenTest, ExitFromTheMainMenuCountsDownUnderTheMenu) {
  fake::type("6\n");
  runScreens(ScreenId::MainMenu);
  EXPECT_TRUE(fake::transcript().ends_with("Your choice: " + Countdown));
}

TEST_F(ScreenTest, MainMenuToClockToExit) {
  fake::type("1\n2\n");
  runScreens(ScreenId::MainMenu);
  const std::string out = fake::transcript();
  EXPECT_NE(out.find("Your choice: \fThe time now is:\n"), std::string::npos);
  EXPECT_TRUE(
      out.ends_with("2 - Exit program.\n"
                    "======================================\n"
                    "Your choice: " +
                    Countdown));
}

TEST_F(ScreenTest, EndOfInputEndsAtOnceWithOneLineEnd) {
  runScreens(ScreenId::MainMenu);
  EXPECT_TRUE(fake::transcript().ends_with("Your choice: \n"));
  EXPECT_EQ(fake::elapsedMs(), 0);
}

TEST_F(ScreenTest, EndOfInputAfterAnInvalidChoiceEndsWithoutRedrawingForever) {
  fake::type("9");
  runScreens(ScreenId::MainMenu);
  EXPECT_TRUE(fake::transcript().ends_with("Your choice: Invalid Selection!\n[500 ms]\f" +
                                           MainMenuPage + "\n"));
}

// The second number on a line never counts as the next page's choice, while a
// whole line typed during the invalid pause does.
TEST_F(ScreenTest, OneOneSelectsOnceAndALineTypedDuringThePauseIsTaken) {
  fake::setReadMode(fake::ReadMode::AllAtOnce);
  fake::type("9\n1 2\n1\n6\n");
  EXPECT_EQ(runScreen(ScreenId::MainMenu), ScreenId::MainMenu);
  EXPECT_EQ(runScreen(ScreenId::MainMenu), ScreenId::Clock);
  EXPECT_EQ(runScreen(ScreenId::Clock), ScreenId::MainMenu);
  EXPECT_EQ(runScreen(ScreenId::MainMenu), ScreenId::ExitCountdown);
}

}  // namespace
}  // namespace pastimes

#include "dispatch/screens.h"

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "credits/particulars.h"
#include "shell/console.h"
#include "support/pages.h"
#include "support/scratch_dir.h"
#include "support/screen_test.h"

namespace pastimes {
namespace {

using Dispatch = ScreenTest;

const std::string Countdown =
    "Program closing in...\n[200 ms]3...\n[1000 ms]2...\n[1000 ms]1...\n[1000 ms]";

// Text as the typewriter leaves it in the transcript: each character and its turn.
std::string typed(std::string_view text) {
  std::string shown;
  for (const char c : text) shown += std::string(1, c) + "[40 ms]";
  return shown;
}

struct FirstDrawn {
  ScreenId id;
  std::string name;
  std::string start;  // how the transcript begins
};

void PrintTo(const FirstDrawn& screen, std::ostream* out) { *out << screen.name; }

class Screen : public ScreenTest, public ::testing::WithParamInterface<FirstDrawn> {
 protected:
  ScratchDir scratch_;  // the gambling screens make their save file here
  WorkingDirectory inScratch_{scratch_.path()};
};

// Every screen draws its own page first. Each screen id runs its own procedure:
// with input ended at once, what it draws first tells them apart, so any two
// rows swapped in the table fail here.
TEST_P(Screen, OwnPage) {
  try {
    runScreen(GetParam().id, allScreens());  // a dice round reads nothing and ends
  } catch (const InputEnded&) {
  }
  EXPECT_TRUE(fake::transcript().starts_with(GetParam().start)) << fake::transcript();
}

INSTANTIATE_TEST_SUITE_P(
    Table, Screen,
    ::testing::Values(
        FirstDrawn{ScreenId::MainMenu, "MainMenu", "\f" + MainMenuPage},
        FirstDrawn{ScreenId::Clock, "Clock", "\fThe time now is:\n"},
        FirstDrawn{ScreenId::MastermindMenu, "MastermindMenu",
                   "\fThe following characters are used in the game:\n"},
        FirstDrawn{ScreenId::MastermindGame, "MastermindGame",
                   "\fFour colours had been chosen by the computer"},
        FirstDrawn{ScreenId::MastermindAfterGame, "AfterGame",
                   "\f======================================\n1 - Play again\n"},
        FirstDrawn{ScreenId::MastermindTutorialTyped, "TutorialTyped",
                   "\f" + typed("This game is called")},
        FirstDrawn{ScreenId::MastermindTutorialFull, "TutorialFull",
                   "\fThis game is called \"Mastermind\".\n\nThe computer"},
        FirstDrawn{ScreenId::Quiz, "Quiz",
                   "\f==========================================\nInput '1' to return"},
        FirstDrawn{ScreenId::GamblingMenu, "GamblingMenu",
                   "\f=================================\n1 - To play now.\n"},
        FirstDrawn{ScreenId::DiceRound, "DiceRound", "\fYou roll the dice.\n[500 ms]"},
        FirstDrawn{ScreenId::AfterRoundMenu, "AfterRoundMenu",
                   "=================================\n1 - To play again.\n"},
        FirstDrawn{ScreenId::CashCheck, "CashCheck", "\f\nYour current cash is 10000\n"},
        FirstDrawn{ScreenId::OutOfCash, "OutOfCash", "[500 ms]You've run out of cash.\n"},
        FirstDrawn{ScreenId::GamblingIntroTyped, "IntroTyped",
                   "\f" + typed("This game is a gambling")},
        FirstDrawn{ScreenId::GamblingIntroFull, "IntroFull",
                   "\fThis game is a gambling game, and it depends 100% on your luck.\n\nYou"},
        FirstDrawn{ScreenId::CreditsTyped, "CreditsTyped",
                   "\f" + typed(particulars::Authorship.substr(0, 12))},
        FirstDrawn{ScreenId::CreditsFull, "CreditsFull",
                   "\f" + std::string(particulars::Authorship) + "He came to the idea"},
        FirstDrawn{ScreenId::CreatorBiodata, "CreatorBiodata",
                   "\fName\t\t:\t" + std::string(particulars::CreatorName) + ".\n"}),
    [](const auto& info) { return info.param.name; });

// The countdown is run by the loop alone. It is nobody's row: the loop runs it,
// once, when a screen names it.
TEST_F(Dispatch, LoopAloneRunsCountdown) {
  EXPECT_THROW(runScreen(ScreenId::ExitCountdown, allScreens()), std::logic_error);
  runScreens(ScreenId::ExitCountdown);
  EXPECT_EQ(fake::transcript(), Countdown);
}

// Exit from the main menu counts down under the menu.
TEST_F(Dispatch, ExitCountsDownUnderMenu) {
  fake::type("6\n");
  runScreens(ScreenId::MainMenu);
  EXPECT_EQ(fake::transcript(), "\f" + MainMenuPage + Countdown);
}

TEST_F(Dispatch, MainMenuToClockToExit) {
  fake::type("1\n2\n");
  runScreens(ScreenId::MainMenu);
  EXPECT_EQ(fake::transcript(), "\f" + MainMenuPage +
                                    "\fThe time now is:\nSat Jun 05 09:03:07 2010\n\n"
                                    "======================================\n"
                                    "1 - Return to main page.\n"
                                    "2 - Exit program.\n"
                                    "======================================\n"
                                    "Your choice: " +
                                    Countdown);
}

// The end of input ends at once, with one line end.
TEST_F(Dispatch, EndOfInputOneLineEnd) {
  runScreens(ScreenId::MainMenu);
  EXPECT_EQ(fake::transcript(), "\f" + MainMenuPage + "\n");
  EXPECT_EQ(fake::elapsedMs(), 0);
}

// The end of input after an invalid choice ends without redrawing forever.
TEST_F(Dispatch, EndOfInputAfterInvalid) {
  fake::type("9");
  runScreens(ScreenId::MainMenu);
  EXPECT_EQ(fake::transcript(),
            "\f" + MainMenuPage + "Invalid Selection!\n[500 ms]\f" + MainMenuPage + "\n");
}

// One choice per line: "1 2" selects once and a line typed during the pause is
// taken. The second number on a line never counts as the next page's choice,
// while a whole line typed during the invalid pause does.
TEST_F(Dispatch, OneChoicePerLine) {
  fake::setReadMode(fake::ReadMode::AllAtOnce);
  fake::type("9\n1 2\n1\n6\n");
  EXPECT_EQ(runScreen(ScreenId::MainMenu, allScreens()), ScreenId::MainMenu);
  EXPECT_EQ(runScreen(ScreenId::MainMenu, allScreens()), ScreenId::Clock);
  EXPECT_EQ(runScreen(ScreenId::Clock, allScreens()), ScreenId::MainMenu);
  EXPECT_EQ(runScreen(ScreenId::MainMenu, allScreens()), ScreenId::ExitCountdown);
}

}  // namespace
}  // namespace pastimes

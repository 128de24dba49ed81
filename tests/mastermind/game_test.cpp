#include <cstdint>
#include <string>
#include <string_view>

#include "mastermind/screens.h"
#include "shell/console.h"
#include "shell/random.h"
#include "shell/text.h"
#include "support/case_name.h"
#include "support/screen_test.h"

namespace pastimes {
namespace {

using Mastermind = ScreenTest;

const std::string SelectionPage =
    "\f"
    "The following characters are used in the game:\n\n"
    "W=White\tY=Yellow\nB=Blue\tR=Red\n\n"
    "Please input your choice according to the selection below:\n"
    "======================================\n"
    "1 - To start the game now\n"
    "2 - To read the tutorial\n"
    "3 - Return to main selection page\n"
    "======================================\n"
    "Choice: ";

const std::string ResultMenu =
    "======================================\n"
    "1 - Play again\n"
    "2 - To read the tutorial\n"
    "3 - Back to Mastermind selection Page\n"
    "4 - Return to main selection page\n"
    "5 - Exit Program\n"
    "======================================\n"
    "Your choice: ";

const std::string GameStarted =
    "\fFour colours had been chosen by the computer, enter your guess now.\n";
const std::string LastChance =
    "You had used up ALL your chances.. Another time wrong will result in losing.\n\n";
const std::string Invalid = "Invalid Selection!\n[500 ms]";

// What is printed before guess turn 1 to 7.
std::string turnText(int turn) {
  return turn < 7 ? fillIn("You have %d chances left.\n", 7 - turn) : LastChance;
}

std::string scoreLines(int rightPlace, int wrongPlace) {
  return fillIn(
      "\nYou have successfully guessed:\n%d correct colour on the correct position.\n"
      "%d correct colour on the wrong position.\n\n",
      rightPlace, wrongPlace);
}

std::string upperSpaced(std::string_view code) {
  std::string shown;
  for (const char c : code) {
    if (!shown.empty()) shown += ' ';
    shown += static_cast<char>(c - 'a' + 'A');
  }
  return shown;
}

std::string winPage(std::string_view code) {
  return "\fCongratulation. Your answer " + upperSpaced(code) + " is correct!\n\n" + ResultMenu;
}

std::string lossPage(std::string_view code) {
  return "\fSorry, you've run out of tries. The answer is:\n\n" + upperSpaced(code) + "\n\n" +
         ResultMenu;
}

// The codes that games drawn after seeding with the given seconds would hide, in order.
std::string codeAfterSeeding(std::int64_t seed, int game = 1) {
  seedRandom(seed);
  for (int skipped = 0; skipped < 4 * (game - 1); ++skipped) nextRandom();
  std::string code;
  for (int i = 0; i < 4; ++i) code += "wybr"[nextRandom() % 4];
  return code;
}

// A wrong guess with a known score: the code with its first letter replaced.
std::string nearMiss(std::string_view code) { return "x" + std::string(code.substr(1)); }

// Seven wrong guesses and the score lines they earn.
struct LosingTurns {
  std::string typed;
  std::string page;
};

LosingTurns losingTurns(std::string_view code) {
  LosingTurns turns;
  for (int turn = 1; turn <= 7; ++turn) {
    const bool near = turn % 2 == 0;
    turns.typed += (near ? nearMiss(code) : "xxxx") + "\n";
    turns.page += turnText(turn) + (near ? scoreLines(3, 0) : scoreLines(0, 0));
  }
  return turns;
}

struct ChoiceCase {
  std::string typed;
  ScreenId next;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.typed); }

class Selection : public ScreenTest, public ::testing::WithParamInterface<ChoiceCase> {};

// A choice on the selection page leads on, or the page is redrawn after a pause.
TEST_P(Selection, LeadsOrRedraws) {
  fake::type(GetParam().typed);
  EXPECT_EQ(runMastermindMenu(), GetParam().next);
  const bool invalid = GetParam().next == ScreenId::MastermindMenu;
  EXPECT_EQ(fake::transcript(), SelectionPage + (invalid ? Invalid : ""));
}

INSTANTIATE_TEST_SUITE_P(Typed, Selection,
                         ::testing::Values(ChoiceCase{"1\n", ScreenId::MastermindGame},
                                           ChoiceCase{"2\n", ScreenId::MastermindTutorialTyped},
                                           ChoiceCase{"3\n", ScreenId::MainMenu},
                                           ChoiceCase{"0\n", ScreenId::MastermindMenu},
                                           ChoiceCase{"4\n", ScreenId::MastermindMenu},
                                           ChoiceCase{"-1\n", ScreenId::MastermindMenu},
                                           ChoiceCase{"one\n", ScreenId::MastermindMenu}),
                         [](const auto& info) { return caseName(info.param.typed); });

class AfterGame : public ScreenTest, public ::testing::WithParamInterface<ChoiceCase> {};

// Redrawn alone, the result menu after a game leads on or comes back.
TEST_P(AfterGame, LeadsOrComesBack) {
  fake::type(GetParam().typed);
  EXPECT_EQ(runMastermindAfterGame(), GetParam().next);
  const bool invalid = GetParam().next == ScreenId::MastermindAfterGame;
  EXPECT_EQ(fake::transcript(), "\f" + ResultMenu + (invalid ? Invalid : ""));
}

INSTANTIATE_TEST_SUITE_P(Typed, AfterGame,
                         ::testing::Values(ChoiceCase{"1\n", ScreenId::MastermindGame},
                                           ChoiceCase{"2\n", ScreenId::MastermindTutorialTyped},
                                           ChoiceCase{"3\n", ScreenId::MastermindMenu},
                                           ChoiceCase{"4\n", ScreenId::MainMenu},
                                           ChoiceCase{"5\n", ScreenId::ExitCountdown},
                                           ChoiceCase{"6\n", ScreenId::MastermindAfterGame},
                                           ChoiceCase{"0\n", ScreenId::MastermindAfterGame},
                                           ChoiceCase{"x\n", ScreenId::MastermindAfterGame}),
                         [](const auto& info) { return caseName(info.param.typed); });

class WonOnTurn : public ScreenTest, public ::testing::WithParamInterface<int> {};

// The turns scroll, then the win page: the winning score lines are followed at
// once by the win page, with no pause.
TEST_P(WonOnTurn, ScrollThenWin) {
  const int winningTurn = GetParam();
  const std::string code = codeAfterSeeding(fake::DefaultEpoch);
  std::string page = GameStarted;
  for (int turn = 1; turn < winningTurn; ++turn) {
    fake::type("xxxx\n");
    page += turnText(turn) + scoreLines(0, 0);
  }
  fake::type(code + "\n4\n");
  page += turnText(winningTurn) + scoreLines(4, 0) + winPage(code);

  seedRandomFromClock();
  EXPECT_EQ(runMastermindGame(), ScreenId::MainMenu);
  EXPECT_EQ(fake::transcript(), page);
}

INSTANTIATE_TEST_SUITE_P(Turns, WonOnTurn, ::testing::Values(1, 2, 6, 7),
                         [](const auto& info) { return "Turn" + std::to_string(info.param); });

// Seven wrong guesses show the code in upper case.
TEST_F(Mastermind, SevenMissesShowTheCode) {
  const std::string code = codeAfterSeeding(fake::DefaultEpoch);
  const LosingTurns turns = losingTurns(code);
  fake::type("1\n" + turns.typed + "5\n");
  EXPECT_EQ(runMastermindMenu(), ScreenId::MastermindGame);
  EXPECT_EQ(runMastermindGame(), ScreenId::ExitCountdown);
  EXPECT_EQ(fake::transcript(), SelectionPage + GameStarted + turns.page + lossPage(code));
}

// The selection page seeds from the clock, so another second gives another code.
TEST_F(Mastermind, SelectionSeedsFromClock) {
  constexpr std::int64_t Epoch = 1700000000;
  fake::reset(Epoch);
  const std::string code = codeAfterSeeding(Epoch);
  ASSERT_NE(code, codeAfterSeeding(fake::DefaultEpoch));
  const LosingTurns turns = losingTurns(code);
  fake::type("1\n" + turns.typed + "4\n");
  EXPECT_EQ(runMastermindMenu(), ScreenId::MastermindGame);
  EXPECT_EQ(runMastermindGame(), ScreenId::MainMenu);
  EXPECT_TRUE(fake::output().ends_with(turns.page + lossPage(code)));
}

// Play again continues the sequence.
TEST_F(Mastermind, PlayAgainContinuesSequence) {
  const std::string first = codeAfterSeeding(fake::DefaultEpoch, 1);
  const std::string second = codeAfterSeeding(fake::DefaultEpoch, 2);
  ASSERT_NE(first, second);
  fake::type("1\n" + losingTurns(first).typed + "1\n" + second + "\n4\n");
  EXPECT_EQ(runMastermindMenu(), ScreenId::MastermindGame);
  EXPECT_EQ(runMastermindGame(), ScreenId::MastermindGame);
  EXPECT_EQ(runMastermindGame(), ScreenId::MainMenu);
  EXPECT_TRUE(fake::output().ends_with(lossPage(first) + "\f" + GameStarted.substr(1) +
                                       turnText(1) + scoreLines(4, 0) + winPage(second)));
}

// Reentering the selection page in the same second repeats the code. The game
// itself takes no time, so going back to the selection page lands in the same
// second; the invalid pauses then carry the clock into the next one.
TEST_F(Mastermind, SameSecondSameCode) {
  const std::string first = codeAfterSeeding(fake::DefaultEpoch);
  const std::string nextSecond = codeAfterSeeding(fake::DefaultEpoch + 1);
  ASSERT_NE(first, codeAfterSeeding(fake::DefaultEpoch, 2));
  ASSERT_NE(first, nextSecond);
  fake::type("1\n" + losingTurns(first).typed + "3\n");
  fake::type("1\n" + std::string(first) + "\n3\n");
  fake::type("x\nx\n1\n" + nextSecond + "\n4\n");
  EXPECT_EQ(runMastermindMenu(), ScreenId::MastermindGame);
  EXPECT_EQ(runMastermindGame(), ScreenId::MastermindMenu);
  EXPECT_EQ(runMastermindMenu(), ScreenId::MastermindGame);
  EXPECT_EQ(runMastermindGame(), ScreenId::MastermindMenu);
  EXPECT_TRUE(fake::output().ends_with(turnText(1) + scoreLines(4, 0) + winPage(first)));
  EXPECT_EQ(runMastermindMenu(), ScreenId::MastermindMenu);
  EXPECT_EQ(runMastermindMenu(), ScreenId::MastermindMenu);
  EXPECT_EQ(runMastermindMenu(), ScreenId::MastermindGame);
  EXPECT_EQ(fake::elapsedMs(), 1000);
  EXPECT_EQ(runMastermindGame(), ScreenId::MainMenu);
  EXPECT_TRUE(fake::output().ends_with(turnText(1) + scoreLines(4, 0) + winPage(nextSecond)));
}

// An invalid choice after a win redraws the result menu alone.
TEST_F(Mastermind, AfterWinInvalidRedrawsMenu) {
  const std::string code = codeAfterSeeding(fake::DefaultEpoch);
  fake::type(code + "\n9\n4\n");
  seedRandomFromClock();
  EXPECT_EQ(runMastermindGame(), ScreenId::MastermindAfterGame);
  EXPECT_TRUE(fake::transcript().ends_with(winPage(code) + Invalid));
  const std::size_t before = fake::transcript().size();
  EXPECT_EQ(runMastermindAfterGame(), ScreenId::MainMenu);
  EXPECT_EQ(fake::transcript().substr(before), "\f" + ResultMenu);
}

// How a guess is typed: each %c of the pattern is the code's next letter, from
// the first again after the fourth.
struct TypedForm {
  std::string_view pattern;
  bool upperCase;
  int winningTurn;
};

std::string typedIn(std::string_view pattern, std::string_view letters) {
  std::string typed;
  std::size_t next = 0;
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    if (pattern.substr(at, 2) == "%c") {
      typed += letters[next++ % letters.size()];
      ++at;
    } else {
      typed += pattern[at];
    }
  }
  return typed;
}

void PrintTo(const TypedForm& form, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(form.pattern)) << (form.upperCase ? " upper" : "");
}

class TypedAs : public ScreenTest, public ::testing::WithParamInterface<TypedForm> {};

// A guess typed in any of these forms reads as the same guess.
TEST_P(TypedAs, SameGuess) {
  const TypedForm& form = GetParam();
  const std::string code = codeAfterSeeding(fake::DefaultEpoch);
  std::string letters = code;
  if (form.upperCase) {
    for (char& c : letters) c = static_cast<char>(c - 'a' + 'A');
  }
  fake::type(typedIn(form.pattern, letters) + "4\n");
  seedRandomFromClock();
  EXPECT_EQ(runMastermindGame(), ScreenId::MainMenu);
  const std::string out = fake::output();
  EXPECT_TRUE(out.ends_with(turnText(form.winningTurn) + scoreLines(4, 0) + winPage(code))) << out;
  EXPECT_EQ(out.find(turnText(form.winningTurn + 1)), std::string::npos);
}

// Each form is named by what it makes of the code wybr.
INSTANTIATE_TEST_SUITE_P(
    Forms, TypedAs,
    ::testing::Values(TypedForm{"%c %c %c %c\n", true, 1}, TypedForm{"%c %c %c %c\n", false, 1},
                      TypedForm{"%c%c%c%c\n", false, 1}, TypedForm{"%c %c\n%c %c\n", false, 1},
                      TypedForm{"%c\n\n%c\t%c%c\n", true, 1},
                      // a leading blank is the first letter; the line's last letter is dropped
                      TypedForm{" %c%c%c%c\n%c%c%c%c\n", false, 2}),
    [](const auto& info) {
      const std::string letters = info.param.upperCase ? "WYBR" : "wybr";
      return caseName(typedIn(info.param.pattern, letters));
    });

// The end of input during a guess leaves the game at once; the navigation loop
// turns this into the program's end.
TEST_F(Mastermind, EndOfInputMidGuessLeaves) {
  fake::type("xxxx\nw y");
  EXPECT_THROW(runMastermindGame(), InputEnded);
  EXPECT_EQ(fake::transcript(), GameStarted + turnText(1) + scoreLines(0, 0) + turnText(2));
}

}  // namespace
}  // namespace pastimes

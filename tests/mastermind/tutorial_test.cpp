#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "mastermind/screens.h"
#include "shell/typewriter.h"
#include "support/screen_test.h"
#include "support/typed_pages.h"

namespace pastimes {
namespace {

const std::vector<TypedParagraph> Tutorial = {
    {.text = "This game is called \"Mastermind\".\n\n", .pauseAfter = 500},
    {.text = "The computer will randomly generate a sequence consists of 4 colours, \n"
             "i.e: W for white, R for Red, B for Blue, and Y for Yellow.\n\n",
     .pauseAfter = 1000},
    {.text = "You have to guess the combination of the colours chosen by the computer.\n",
     .pauseAfter = 650},
    {.text = "For example, the computer has generated ", .pauseAfter = 500},
    {.text = "Y ", .whole = true, .pauseAfter = 500},
    {.text = "W ", .whole = true, .pauseAfter = 500},
    {.text = "B ", .whole = true, .pauseAfter = 500},
    {.text = "B, ", .whole = true, .pauseAfter = 500},
    {.text = "which is Yellow, White, Blue, Blue.\n", .pauseAfter = 500},
    {.text = "You will need to guess out the combination that the computer has, and you are "
             "given 7 times to test for different kind of combinations.\n",
     .pauseAfter = 1000},
    {.text = "For each tries you have, you will be informed about how many colours in the "
             "correct position you have, and how many colours in the wrong position you "
             "have.\n\n",
     .pauseAfter = 1500},
    {.text = "Let say, you''ve guessed Y W B Y, you will then be informed that you have 3 "
             "correct colours on the right position, but 0 correct colour in the wrong "
             "position.\n"
             "Because the last colour is not yellow, therefore is not taken into account of "
             "the \"correct\" colour.\n\n",
     .pauseAfter = 2000},
    {.text = "You will have to keep guessing until you get the correct sequence of colours.\n\n",
     .pauseAfter = 500},
};

const std::string TutorialMenu =
    "======================================\n"
    "1 - To start the game now\n"
    "2 - To return to selection page\n"
    "======================================\n";

constexpr std::int64_t CharacterMs = 40;

const std::string Invalid = "Invalid Selection!\n[1000 ms]";

std::string fullTutorial() {
  std::string page;
  for (const TypedParagraph& paragraph : Tutorial) page += paragraph.text;
  return page;
}

std::string typedTutorial() { return fake::typedTranscript(Tutorial, Tutorial.size()); }

// 947 typed characters at 40 ms and 10.15 s of pauses.
TEST_F(ScreenTest, TypedTutorialTakesItsNominal48030MsThenShowsTheMenu) {
  fake::type("2\n");
  EXPECT_EQ(runMastermindTutorialTyped(), ScreenId::MastermindMenu);
  EXPECT_EQ(fake::transcript(), "\f" + typedTutorial() + TutorialMenu);
  EXPECT_EQ(fake::elapsedMs(), 48030);
}

TEST_F(ScreenTest, FullTutorialPrintsTheExampleCodeAsOneText) {
  fake::type("2\n");
  EXPECT_EQ(runMastermindTutorialFull(), ScreenId::MastermindMenu);
  EXPECT_EQ(fake::transcript(), "\f" + fullTutorial() + TutorialMenu);
  EXPECT_NE(fake::output().find("has generated Y W B B, which is Yellow"), std::string::npos);
  EXPECT_EQ(fake::elapsedMs(), 0);
}

class TutorialChoice : public ScreenTest,
                       public ::testing::WithParamInterface<std::tuple<Twin, TwinMenuCase>> {};

// Both twins share the menu; a wrong choice shows the rules whole, and starting
// the game clears the screen first.
TEST_P(TutorialChoice, LeadsOnOrShowsTheRulesWhole) {
  const auto& [twin, choice] = GetParam();
  fake::type(choice.typed);
  const ScreenId next =
      twin == Twin::Typed ? runMastermindTutorialTyped() : runMastermindTutorialFull();
  EXPECT_EQ(next, choice.next);
  const std::string page = twin == Twin::Typed ? typedTutorial() : fullTutorial();
  EXPECT_EQ(fake::transcript(), "\f" + page + TutorialMenu + choice.after);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, TutorialChoice,
    ::testing::Combine(
        ::testing::Values(Twin::Typed, Twin::Full),
        ::testing::Values(TwinMenuCase{"1\n", ScreenId::MastermindGame, "\f"},
                          TwinMenuCase{"2\n", ScreenId::MastermindMenu, ""},
                          TwinMenuCase{"0\n", ScreenId::MastermindTutorialFull, Invalid},
                          TwinMenuCase{"3\n", ScreenId::MastermindTutorialFull, Invalid},
                          TwinMenuCase{"start\n", ScreenId::MastermindTutorialFull, Invalid})));

struct InterruptCase {
  std::string label;
  std::int64_t keyAtMs;
  std::size_t itemsShown;  // whole paragraphs on screen when the key is noticed
  std::size_t charsShown;  // characters of the next one
};

void PrintTo(const InterruptCase& moment, std::ostream* out) { *out << moment.label; }

class TutorialInterrupt : public ScreenTest, public ::testing::WithParamInterface<InterruptCase> {};

// The key hands over to the full twin at once and then selects there: a '2' pressed
// during the typing and Enter at the full menu go back to the selection page.
TEST_P(TutorialInterrupt, HandsOverToTheFullTwinWhereTheKeySelects) {
  fake::pressKey('2', GetParam().keyAtMs);
  fake::type("\n");
  EXPECT_EQ(runMastermindTutorialTyped(), ScreenId::MastermindTutorialFull);
  const std::string typed =
      "\f" + fake::typedTranscript(Tutorial, GetParam().itemsShown, GetParam().charsShown);
  EXPECT_EQ(fake::transcript(), typed);
  EXPECT_EQ(runMastermindTutorialFull(), ScreenId::MastermindMenu);
  EXPECT_EQ(fake::transcript(), typed + "\f" + fullTutorial() + TutorialMenu);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, TutorialInterrupt,
    ::testing::Values(
        InterruptCase{"BeforeThePageStarts", 0, 0, 0},
        InterruptCase{"WhileItemSixIsOnScreen", fake::typedStartMs(Tutorial, 5) + 100, 6, 0},
        InterruptCase{"DuringTheTwentiethCharacterOfItemTen",
                      fake::typedStartMs(Tutorial, 9) + 19 * CharacterMs + 10, 9, 20}),
    [](const auto& info) { return info.param.label; });

TEST_F(ScreenTest, AKeyInTheTutorialsLastPauseStartsTheMenusLine) {
  fake::pressKey('1', fake::typedStartMs(Tutorial, Tutorial.size()) - 200);
  fake::type("\n");
  EXPECT_EQ(runMastermindTutorialTyped(), ScreenId::MastermindGame);
  EXPECT_EQ(fake::transcript(), "\f" + typedTutorial() + TutorialMenu + "\f");
}

}  // namespace
}  // namespace pastimes

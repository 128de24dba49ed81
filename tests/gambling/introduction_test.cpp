#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "gambling/screens.h"
#include "shell/typewriter.h"
#include "support/screen_test.h"
#include "support/typed_pages.h"

namespace pastimes {
namespace {

const std::vector<TypedParagraph> Introduction = {
    {.text = "This game is a gambling game, and it depends 100% on your luck.\n\n",
     .pauseAfter = 500},
    {.text = "You will first begin with a cash of 10000, if you are playing or opening this "
             "program for the first time.\n\n",
     .pauseAfter = 500},
    {.text = "You will first throw the dice, followed by the computer.\n", .pauseAfter = 500},
    {.text = "If you rolled the dice, and get a higher sum compared to the computer, you will "
             "win, and get coins, while if you get a lower sum compared to the computer, you "
             "will lose, and lose coins.\n\n",
     .pauseAfter = 1400},
    {.text = "No coins will be deducted for being draw with the computer.\n\n", .pauseAfter = 500},
    {.text = "You will also notice that a .txt file namely \"Info.txt\" will be generated after "
             "your first execution of this program.\n\n",
     .pauseAfter = 600},
    {.text = "This file is to keep track of your current coins in hand. If you were to lose all "
             "your coins, you can simply delete this file to start again with 10,000 coins.\n",
     .pauseAfter = 600},
    {.text = "DO NOT delete this file if your want your amount of coins to be saved, so that you "
             "can use it back in the next execution.\n\n",
     .pauseAfter = 600},
    {.text = "Enjoy the game.\n", .pauseAfter = 500},
};

const std::string IntroductionMenu =
    "======================================\n"
    "1 - To gamble now\n"
    "2 - To return to selection page\n"
    "3 - To return to main page\n"
    "======================================\n";

const std::string Invalid = "Invalid Selection!\n[1000 ms]";

std::string fullIntroduction() {
  std::string page;
  for (const TypedParagraph& paragraph : Introduction) page += paragraph.text;
  return page;
}

std::string typedIntroduction() { return fake::typedTranscript(Introduction, Introduction.size()); }

// 895 typed characters at 40 ms and 5.7 s of pauses; the per-cent sign is typed
// like any other character.
TEST_F(ScreenTest, TypedIntroductionTakesItsNominal41500MsThenShowsTheMenu) {
  fake::type("3\n");
  EXPECT_EQ(runGamblingIntroTyped(), ScreenId::MainMenu);
  EXPECT_EQ(fake::transcript(), "\f" + typedIntroduction() + IntroductionMenu);
  EXPECT_NE(fake::transcript().find("1[40 ms]0[40 ms]0[40 ms]%[40 ms] [40 ms]o"),
            std::string::npos);
  EXPECT_EQ(fake::elapsedMs(), 41500);
}

TEST_F(ScreenTest, FullIntroductionPrintsAllNineItemsAtOnce) {
  fake::type("3\n");
  EXPECT_EQ(runGamblingIntroFull(), ScreenId::MainMenu);
  EXPECT_EQ(fake::transcript(), "\f" + fullIntroduction() + IntroductionMenu);
}

class IntroductionChoice : public ScreenTest,
                           public ::testing::WithParamInterface<std::tuple<Twin, TwinMenuCase>> {};

// Both twins share the menu; a wrong choice shows the rules whole.
TEST_P(IntroductionChoice, LeadsOnOrShowsTheRulesWhole) {
  const auto& [twin, choice] = GetParam();
  fake::type(choice.typed);
  const ScreenId next = twin == Twin::Typed ? runGamblingIntroTyped() : runGamblingIntroFull();
  EXPECT_EQ(next, choice.next);
  const std::string page = twin == Twin::Typed ? typedIntroduction() : fullIntroduction();
  EXPECT_EQ(fake::transcript(), "\f" + page + IntroductionMenu + choice.after);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, IntroductionChoice,
    ::testing::Combine(::testing::Values(Twin::Typed, Twin::Full),
                       ::testing::Values(TwinMenuCase{"1\n", ScreenId::DiceRound, ""},
                                         TwinMenuCase{"2\n", ScreenId::GamblingMenu, ""},
                                         TwinMenuCase{"3\n", ScreenId::MainMenu, ""},
                                         TwinMenuCase{"0\n", ScreenId::GamblingIntroFull, Invalid},
                                         TwinMenuCase{"4\n", ScreenId::GamblingIntroFull, Invalid},
                                         TwinMenuCase{"-2\n", ScreenId::GamblingIntroFull, Invalid},
                                         TwinMenuCase{"go\n", ScreenId::GamblingIntroFull,
                                                      Invalid})));

struct InterruptCase {
  std::string label;
  std::int64_t keyAtMs;
  std::size_t itemsShown;  // whole paragraphs on screen when the key is noticed
  std::size_t charsShown;  // characters of the next one
};

void PrintTo(const InterruptCase& moment, std::ostream* out) { *out << moment.label; }

class IntroductionInterrupt : public ScreenTest,
                              public ::testing::WithParamInterface<InterruptCase> {};

// The key hands over to the full twin at once and then selects there.
TEST_P(IntroductionInterrupt, HandsOverToTheFullTwinWhereTheKeySelects) {
  fake::pressKey('1', GetParam().keyAtMs);
  fake::type("\n");
  EXPECT_EQ(runGamblingIntroTyped(), ScreenId::GamblingIntroFull);
  const std::string typed =
      "\f" + fake::typedTranscript(Introduction, GetParam().itemsShown, GetParam().charsShown);
  EXPECT_EQ(fake::transcript(), typed);
  EXPECT_EQ(runGamblingIntroFull(), ScreenId::DiceRound);
  EXPECT_EQ(fake::transcript(), typed + "\f" + fullIntroduction() + IntroductionMenu);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, IntroductionInterrupt,
    ::testing::Values(
        InterruptCase{"BeforeThePageStarts", 0, 0, 0},
        InterruptCase{"DuringItemFour", fake::typedStartMs(Introduction, 3) + 2010, 3, 51},
        InterruptCase{"InThePauseAfterItemEight", fake::typedStartMs(Introduction, 8) - 300, 8, 0}),
    [](const auto& info) { return info.param.label; });

TEST_F(ScreenTest, AKeyInTheIntroductionsLastPauseStartsTheMenusLine) {
  fake::pressKey('2', fake::typedStartMs(Introduction, Introduction.size()) - 1);
  fake::type("\n");
  EXPECT_EQ(runGamblingIntroTyped(), ScreenId::GamblingMenu);
  EXPECT_EQ(fake::transcript(), "\f" + typedIntroduction() + IntroductionMenu);
}

}  // namespace
}  // namespace pastimes

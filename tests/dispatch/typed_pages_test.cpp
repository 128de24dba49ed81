// The three typed pages behave alike: typed at their pace to the menu, shown
// whole by their full twin, and cut short by a key that then starts the line
// read at the full twin's menu.
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "credits/credits_page.h"
#include "credits/screens.h"
#include "gambling/introduction_page.h"
#include "gambling/screens.h"
#include "mastermind/screens.h"
#include "mastermind/tutorial_page.h"
#include "support/screen_test.h"

namespace pastimes {
namespace {

struct PageCase {
  std::string name;
  std::span<const TypedParagraph> paragraphs;
  ScreenId (*typed)();
  ScreenId (*full)();
  ScreenId fullTwin;
  std::string menu;
  std::int64_t nominalMs;  // the whole page typed, pauses included
  char choice;             // a key that is a choice on the menu
  ScreenId chosen;         // where it leads
};

void PrintTo(const PageCase& page, std::ostream* out) { *out << page.name; }

// The credits' own paragraphs are build settings, so their time is worked out.
std::int64_t creditsMs() {
  return fake::CharacterMs * static_cast<std::int64_t>(fake::wholePage(Credits).size()) + 500 +
         1500 + 500;
}

const PageCase Tutorial_{"Tutorial",
                         Tutorial,
                         runMastermindTutorialTyped,
                         runMastermindTutorialFull,
                         ScreenId::MastermindTutorialFull,
                         TutorialMenu,
                         48030,
                         '2',
                         ScreenId::MastermindMenu};
const PageCase Introduction_{"Intro",
                             Introduction,
                             runGamblingIntroTyped,
                             runGamblingIntroFull,
                             ScreenId::GamblingIntroFull,
                             IntroductionMenu,
                             41500,
                             '3',
                             ScreenId::MainMenu};
const PageCase Credits_{"Credits",
                        Credits,
                        runCreditsTyped,
                        runCreditsFull,
                        ScreenId::CreditsFull,
                        CreditsMenu,
                        creditsMs(),
                        '2',
                        ScreenId::CreatorBiodata};

class TypedPage : public ScreenTest, public ::testing::WithParamInterface<PageCase> {};

// The page is typed at its pace, then shows its menu: 947 tutorial and 895
// introduction characters at 40 ms, plus their pauses.
TEST_P(TypedPage, TypedAtPace) {
  const PageCase& page = GetParam();
  fake::type(std::string(1, page.choice) + "\n");
  EXPECT_EQ(page.typed(), page.chosen);
  EXPECT_EQ(fake::transcript(),
            "\f" + fake::typedTranscript(page.paragraphs, page.paragraphs.size()) + page.menu);
  EXPECT_EQ(fake::elapsedMs(), page.nominalMs);
}

// The full twin shows every paragraph at once.
TEST_P(TypedPage, FullAtOnce) {
  const PageCase& page = GetParam();
  fake::type(std::string(1, page.choice) + "\n");
  EXPECT_EQ(page.full(), page.chosen);
  EXPECT_EQ(fake::transcript(), "\f" + fake::wholePage(page.paragraphs) + page.menu);
}

// A key waiting before the page leads straight to the full twin, where it selects.
TEST_P(TypedPage, KeyBeforePage) {
  const PageCase& page = GetParam();
  fake::pressKey(page.choice);
  fake::type("\n");
  EXPECT_EQ(page.typed(), page.fullTwin);
  EXPECT_EQ(page.full(), page.chosen);
  EXPECT_EQ(fake::transcript(), "\f\f" + fake::wholePage(page.paragraphs) + page.menu);
}

// A key in the last pause starts the menu's line: the last pause is not watched,
// the menu comes, and the key starts its line.
TEST_P(TypedPage, KeyLastPause) {
  const PageCase& page = GetParam();
  fake::pressKey(page.choice, fake::typedStartMs(page.paragraphs, page.paragraphs.size()) - 1);
  fake::type("\n");
  EXPECT_EQ(page.typed(), page.chosen);
  EXPECT_EQ(fake::transcript(),
            "\f" + fake::typedTranscript(page.paragraphs, page.paragraphs.size()) + page.menu);
}

INSTANTIATE_TEST_SUITE_P(Pages, TypedPage, ::testing::Values(Tutorial_, Introduction_, Credits_),
                         [](const auto& info) { return info.param.name; });

struct InterruptCase {
  std::string label;
  const PageCase* page;
  std::int64_t keyAtMs;
  std::size_t itemsShown;  // whole paragraphs on screen when the key is noticed
  std::size_t charsShown;  // characters of the next one
};

void PrintTo(const InterruptCase& moment, std::ostream* out) { *out << moment.label; }

// A typed page cut short by a key.
class CutShort : public ScreenTest, public ::testing::WithParamInterface<InterruptCase> {};

// The page stops there, and the full twin follows at once. The key is noticed
// before the next character or whole item, never in a pause.
TEST_P(CutShort, Stops) {
  const InterruptCase& moment = GetParam();
  const PageCase& page = *moment.page;
  fake::pressKey(page.choice, moment.keyAtMs);
  fake::type("\n");
  EXPECT_EQ(page.typed(), page.fullTwin);
  const std::string typed =
      "\f" + fake::typedTranscript(page.paragraphs, moment.itemsShown, moment.charsShown);
  EXPECT_EQ(fake::transcript(), typed);
  EXPECT_EQ(page.full(), page.chosen);
  EXPECT_EQ(fake::transcript(), typed + "\f" + fake::wholePage(page.paragraphs) + page.menu);
}

INSTANTIATE_TEST_SUITE_P(
    At, CutShort,
    ::testing::Values(
        // The tutorial while item six is on screen.
        InterruptCase{"TutorialItem6", &Tutorial_, fake::typedStartMs(Tutorial, 5) + 100, 6, 0},
        // The tutorial during the twentieth character of item ten.
        InterruptCase{"TutorialItem10Ch20", &Tutorial_,
                      fake::typedStartMs(Tutorial, 9) + 19 * fake::CharacterMs + 10, 9, 20},
        // The introduction during item four.
        InterruptCase{"IntroItem4", &Introduction_, fake::typedStartMs(Introduction, 3) + 2010, 3,
                      51},
        // The introduction in the pause after item eight.
        InterruptCase{"IntroPause8", &Introduction_, fake::typedStartMs(Introduction, 8) - 300, 8,
                      0},
        // The credits on the moment of their second character.
        InterruptCase{"CreditsCh2", &Credits_, fake::CharacterMs, 0, 1}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace pastimes

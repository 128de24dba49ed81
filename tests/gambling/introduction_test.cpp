/*
 * Feeds the same typed answers to both versions of the gambling introduction and checks the screen
 * each one returns and everything it wrote. Each case pairs a twin with a menu case; the twin
 * picks the function to run and the page text expected before the shared menu.
 */
#include <ostream>
#include <string>
#include <tuple>

#include "gambling/introduction_page.h"
#include "gambling/screens.h"
#include "support/case_name.h"
#include "support/screen_test.h"
#include "support/typed_pages.h"

namespace pastimes {
namespace {

// The pause is part of the transcript, so its length is checked along with the message.
const std::string Invalid = "Invalid Selection!\n[1000 ms]";

// A choice on the introduction's menu.
class IntroChoice : public ScreenTest,
                    public ::testing::WithParamInterface<std::tuple<Twin, TwinMenuCase>> {};

// A choice on the introduction leads on, or shows the rules whole: both twins
// share the menu, and a wrong choice shows the rules whole.
TEST_P(IntroChoice, Leads) {
  const auto& [twin, choice] = GetParam();
  // The answer must be queued before the screen runs, because the screen reads it within that one
  // call.
  fake::type(choice.typed);
  const ScreenId next = twin == Twin::Typed ? runGamblingIntroTyped() : runGamblingIntroFull();
  EXPECT_EQ(next, choice.next);
  // The whole transcript is compared, so a valid choice, whose expected ending is empty, must
  // write nothing after the menu.
  EXPECT_EQ(fake::transcript(),
            "\f" + pageAs(twin, Introduction) + IntroductionMenu + choice.after);
}

// Two twins times seven answers give 14 cases; 0 and 4 sit just outside the valid 1 to 3.
INSTANTIATE_TEST_SUITE_P(
    Menu, IntroChoice,
    ::testing::Combine(::testing::Values(Twin::Typed, Twin::Full),
                       ::testing::Values(TwinMenuCase{"1\n", ScreenId::DiceRound, ""},
                                         TwinMenuCase{"2\n", ScreenId::GamblingMenu, ""},
                                         TwinMenuCase{"3\n", ScreenId::MainMenu, ""},
                                         TwinMenuCase{"0\n", ScreenId::GamblingIntroFull, Invalid},
                                         TwinMenuCase{"4\n", ScreenId::GamblingIntroFull, Invalid},
                                         TwinMenuCase{"-2\n", ScreenId::GamblingIntroFull, Invalid},
                                         TwinMenuCase{"go\n", ScreenId::GamblingIntroFull,
                                                      Invalid})),
    [](const auto& info) {
      // Both twins get the same answers, so without this prefix their test names would collide.
      const char* const twin = std::get<0>(info.param) == Twin::Typed ? "Typed_" : "Full_";
      return twin + caseName(std::get<1>(info.param).typed);
    });

}  // namespace
}  // namespace pastimes

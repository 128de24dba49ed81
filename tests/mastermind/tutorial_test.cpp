#include <ostream>
#include <string>
#include <tuple>

#include "mastermind/screens.h"
#include "mastermind/tutorial_page.h"
#include "support/case_name.h"
#include "support/screen_test.h"
#include "support/typed_pages.h"

namespace pastimes {
namespace {

const std::string Invalid = "Invalid Selection!\n[1000 ms]";

class TutorialChoice : public ScreenTest,
                       public ::testing::WithParamInterface<std::tuple<Twin, TwinMenuCase>> {};

// A choice on the tutorial leads on, or shows the rules whole. Both twins share
// the menu; a wrong choice shows the rules whole, and starting the game clears
// the screen first.
TEST_P(TutorialChoice, Leads) {
  const auto& [twin, choice] = GetParam();
  fake::type(choice.typed);
  const ScreenId next =
      twin == Twin::Typed ? runMastermindTutorialTyped() : runMastermindTutorialFull();
  EXPECT_EQ(next, choice.next);
  EXPECT_EQ(fake::transcript(), "\f" + pageAs(twin, Tutorial) + TutorialMenu + choice.after);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, TutorialChoice,
    ::testing::Combine(
        ::testing::Values(Twin::Typed, Twin::Full),
        ::testing::Values(TwinMenuCase{"1\n", ScreenId::MastermindGame, "\f"},
                          TwinMenuCase{"2\n", ScreenId::MastermindMenu, ""},
                          TwinMenuCase{"0\n", ScreenId::MastermindTutorialFull, Invalid},
                          TwinMenuCase{"3\n", ScreenId::MastermindTutorialFull, Invalid},
                          TwinMenuCase{"start\n", ScreenId::MastermindTutorialFull, Invalid})),
    [](const auto& info) {
      const char* const twin = std::get<0>(info.param) == Twin::Typed ? "Typed_" : "Full_";
      return twin + caseName(std::get<1>(info.param).typed);
    });

}  // namespace
}  // namespace pastimes

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "credits/credits_page.h"
#include "credits/particulars.h"
#include "credits/screens.h"
#include "shell/text.h"
#include "shell/typewriter.h"
#include "support/case_name.h"
#include "support/screen_test.h"
#include "support/typed_pages.h"

namespace pastimes {
namespace {

using CreditsPages = ScreenTest;

const std::string BiodataPage = fillIn(
    "\f"
    "Name\t\t:\t%s.\n"
    "Date Of Birth\t:\t%s.\n"
    "Place Of Birth\t:\t%s.\n"
    "University\t:\t%s.\n"
    "Course\t\t:\t%s.\n"
    "Year\t\t:\t%s.\n\n"
    "========\n"
    "Contacts\n"
    "========\n"
    "E-mail\t\t:\t%s\n"
    "Facebook E-mail\t:\t%s\n"
    "MSN E-mail\t:\t%s\n"
    "Blogs\t\t:\t%s\n\n"
    "======================================\n"
    "1 - Back.\n"
    "2 - Return to main selection page.\n"
    "3 - Exit program.\n"
    "======================================\n",
    particulars::CreatorName, particulars::DateOfBirth, particulars::PlaceOfBirth,
    particulars::University, particulars::Course, particulars::YearOfStudy, particulars::Email,
    particulars::FacebookEmail, particulars::MsnEmail, particulars::Blog);

// A wrong choice on the credits and biodata pages clears the screen before the redraw.
const std::string Invalid = "Invalid Selection!\n[1000 ms]\f";

struct CreditsChoiceCase {
  std::string typed;
  ScreenId next;  // for an invalid choice, the twin's own screen
  bool invalid;
};

void PrintTo(const CreditsChoiceCase& choice, std::ostream* out) {
  *out << ::testing::PrintToString(choice.typed);
}

class CreditsChoice : public ScreenTest,
                      public ::testing::WithParamInterface<std::tuple<Twin, CreditsChoiceCase>> {};

// A choice on the credits leads on, or redraws the same twin: a wrong choice comes
// back to the same twin, so under the typed credits it types them all over again.
TEST_P(CreditsChoice, Leads) {
  const auto& [twin, choice] = GetParam();
  fake::type(choice.typed);
  const ScreenId self = twin == Twin::Typed ? ScreenId::CreditsTyped : ScreenId::CreditsFull;
  const ScreenId next = twin == Twin::Typed ? runCreditsTyped() : runCreditsFull();
  EXPECT_EQ(next, choice.invalid ? self : choice.next);
  EXPECT_EQ(fake::transcript(),
            "\f" + pageAs(twin, Credits) + CreditsMenu + (choice.invalid ? Invalid : ""));
}

INSTANTIATE_TEST_SUITE_P(
    Menu, CreditsChoice,
    ::testing::Combine(::testing::Values(Twin::Typed, Twin::Full),
                       ::testing::Values(CreditsChoiceCase{"1\n", ScreenId::MainMenu, false},
                                         CreditsChoiceCase{"2\n", ScreenId::CreatorBiodata, false},
                                         CreditsChoiceCase{"3\n", ScreenId::ExitCountdown, false},
                                         CreditsChoiceCase{"0\n", {}, true},
                                         CreditsChoiceCase{"4\n", {}, true},
                                         CreditsChoiceCase{"back\n", {}, true})),
    [](const auto& info) {
      const char* const twin = std::get<0>(info.param) == Twin::Typed ? "Typed_" : "Full_";
      return twin + caseName(std::get<1>(info.param).typed);
    });

struct BiodataChoiceCase {
  std::string typed;
  ScreenId next;
  bool invalid;
};

void PrintTo(const BiodataChoiceCase& choice, std::ostream* out) {
  *out << ::testing::PrintToString(choice.typed);
}

class BiodataChoice : public ScreenTest, public ::testing::WithParamInterface<BiodataChoiceCase> {};

// A choice on the biodata leads on, or clears the screen and redraws it.
TEST_P(BiodataChoice, LeadsOrRedraws) {
  fake::type(GetParam().typed);
  EXPECT_EQ(runCreatorBiodata(), GetParam().next);
  EXPECT_EQ(fake::transcript(), BiodataPage + (GetParam().invalid ? Invalid : ""));
}

INSTANTIATE_TEST_SUITE_P(Menu, BiodataChoice,
                         ::testing::Values(BiodataChoiceCase{"1\n", ScreenId::CreditsTyped, false},
                                           BiodataChoiceCase{"2\n", ScreenId::MainMenu, false},
                                           BiodataChoiceCase{"3\n", ScreenId::ExitCountdown, false},
                                           BiodataChoiceCase{"0\n", ScreenId::CreatorBiodata, true},
                                           BiodataChoiceCase{"5\n", ScreenId::CreatorBiodata, true},
                                           BiodataChoiceCase{"x\n", ScreenId::CreatorBiodata,
                                                             true}),
                         [](const auto& info) { return caseName(info.param.typed); });

// Back from the biodata always types the credits again: reached from the full
// twin, "1 - Back." still leads to the credits typed anew.
TEST_F(CreditsPages, BackTypesCreditsAgain) {
  fake::type("2\n1\n1\n");
  EXPECT_EQ(runCreditsFull(), ScreenId::CreatorBiodata);
  EXPECT_EQ(runCreatorBiodata(), ScreenId::CreditsTyped);
  EXPECT_EQ(runCreditsTyped(), ScreenId::MainMenu);
  EXPECT_EQ(fake::transcript(), "\f" + fake::wholePage(Credits) + CreditsMenu + BiodataPage + "\f" +
                                    pageAs(Twin::Typed, Credits) + CreditsMenu);
}

// A wrong choice retypes the credits, which a key cuts short: after a wrong choice
// the typing starts again from the first character, and a key pressed then hands
// over to the full twin, where it selects.
TEST_F(CreditsPages, RetypingCutShortByKey) {
  fake::type("9\n");
  EXPECT_EQ(runCreditsTyped(), ScreenId::CreditsTyped);
  const std::int64_t retypingStarts = fake::elapsedMs();
  fake::pressKey('3', retypingStarts + fake::typedStartMs(Credits, 1) + 5 * fake::CharacterMs + 20);
  fake::type("\n");
  EXPECT_EQ(runCreditsTyped(), ScreenId::CreditsFull);
  EXPECT_EQ(runCreditsFull(), ScreenId::ExitCountdown);
  EXPECT_EQ(fake::transcript(), "\f" + pageAs(Twin::Typed, Credits) + CreditsMenu + Invalid + "\f" +
                                    fake::typedTranscript(Credits, 1, 6) + "\f" +
                                    fake::wholePage(Credits) + CreditsMenu);
}

// Authorship and rights have their line layout: the build's particulars fill the
// page's frame, two lines and an empty line of authorship, one line and an empty
// line of rights.
TEST(Particulars, AuthorshipAndRightsLines) {
  const std::string authorship(particulars::Authorship);
  const std::string rights(particulars::Rights);
  EXPECT_TRUE(authorship.ends_with("\n\n"));
  EXPECT_EQ(std::count(authorship.begin(), authorship.end(), '\n'), 3);
  EXPECT_TRUE(rights.ends_with("\n\n"));
  EXPECT_EQ(std::count(rights.begin(), rights.end(), '\n'), 2);
}

}  // namespace
}  // namespace pastimes

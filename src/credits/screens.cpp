// Who made the program, and the creator's particulars and contacts.
#include "credits/screens.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "credits/particulars.h"
#include "shell/console.h"
#include "shell/menu.h"
#include "shell/text.h"
#include "shell/typed_page.h"

namespace pastimes {
namespace {

// Who wrote the program and why; the first and last paragraphs are build settings.
constexpr std::array<TypedParagraph, 3> Credits{{
    {.text = particulars::Authorship, .pauseAfter = 500},
    {.text = "He came to the idea of doing this because he was too damn bored at home, and\n"
             "has nothing to do.\n"
             "Therefore, he tried writing some program for fun, and after finished writing\n"
             "a few programmes, he had decided to compile everything into a single version.\n"
             "Hence, this program with multiple selections is created.\n\n",
     .pauseAfter = 1500},
    {.text = particulars::Rights, .pauseAfter = 500},
}};

// One line of the biodata page: a fixed label, the build's value, its ending.
struct Particular {
  std::string_view label;
  std::string_view value;
  std::string_view ending;
};

constexpr std::array<Particular, 6> Biodata{{
    {"Name\t\t:\t", particulars::CreatorName, ".\n"},
    {"Date Of Birth\t:\t", particulars::DateOfBirth, ".\n"},
    {"Place Of Birth\t:\t", particulars::PlaceOfBirth, ".\n"},
    {"University\t:\t", particulars::University, ".\n"},
    {"Course\t\t:\t", particulars::Course, ".\n"},
    {"Year\t\t:\t", particulars::YearOfStudy, ".\n\n"},
}};

constexpr std::array<Particular, 4> Contacts{{
    {"E-mail\t\t:\t", particulars::Email, "\n"},
    {"Facebook E-mail\t:\t", particulars::FacebookEmail, "\n"},
    {"MSN E-mail\t:\t", particulars::MsnEmail, "\n"},
    {"Blogs\t\t:\t", particulars::Blog, "\n\n"},
}};

// Label, value and ending of each line, in order.
void appendLines(std::string& page, std::span<const Particular> lines) {
  for (const Particular& line : lines) {
    page += line.label;
    page += line.value;
    page += line.ending;
  }
}

// The creator's particulars, then the contacts under their own heading.
std::string biodataText() {
  std::string page;
  appendLines(page, Biodata);
  page += std::string(Rule8) + "Contacts\n" + std::string(Rule8);
  appendLines(page, Contacts);
  return page;
}

// Under the typed credits and the full twin; a wrong choice clears the screen and
// shows the same page again, so under the typed credits it types them anew.
constexpr MenuEntry CreditsEntries[] = {
    {1, "Return to main selection page.", ScreenId::MainMenu},
    {2, "Biodata of the creator", ScreenId::CreatorBiodata},
    {3, "Exit program.", ScreenId::ExitCountdown},
};

ScreenId creditsMenu(ScreenId self) {
  return runMenu({
      .rule = Rule38,
      .entries = CreditsEntries,
      .prompt = "",
      .invalid = {.pauseMs = 1000, .next = self, .clearsScreen = true},
  });
}

// Going back always types the credits anew, whichever credits page led here.
constexpr MenuEntry BiodataEntries[] = {
    {1, "Back.", ScreenId::CreditsTyped},
    {2, "Return to main selection page.", ScreenId::MainMenu},
    {3, "Exit program.", ScreenId::ExitCountdown},
};

constexpr Menu BiodataMenu{
    .rule = Rule38,
    .entries = BiodataEntries,
    .prompt = "",
    .invalid = {.pauseMs = 1000, .next = ScreenId::CreatorBiodata, .clearsScreen = true},
};

constexpr TypedPage CreditsPage{
    .paragraphs = Credits,
    .typed = ScreenId::CreditsTyped,
    .fullTwin = ScreenId::CreditsFull,
    .menu = creditsMenu,
};

}  // namespace

ScreenId runCreditsTyped() { return runTypedPage(CreditsPage); }

ScreenId runCreditsFull() { return runFullPage(CreditsPage); }

// The creator's particulars and contacts.
ScreenId runCreatorBiodata() {
  clearScreen();
  write(biodataText());
  return runMenu(BiodataMenu);
}

}  // namespace pastimes

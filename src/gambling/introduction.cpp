// The rules of the dice game, typed onto the screen, or shown whole once a key is pressed.
#include <array>
#include <string>

#include "gambling/screens.h"
#include "shell/console.h"
#include "shell/menu.h"
#include "shell/text.h"
#include "shell/typed_page.h"

namespace pastimes {
namespace {

// The paragraphs are kept in reading order, each with the pause that follows it. Adjacent literals
// join into one string, so only a written \n breaks a line, and a paragraph ending in a single \n
// has no blank line before the next. The 10000 and Info.txt named here are plain text, not taken
// from StartingCash and CashFileName, so a change to either must be made here too.
constexpr std::array<TypedParagraph, 9> Introduction{{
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
}};

// Under the typed page and its full twin alike; a wrong choice always brings the
// rules back whole.
constexpr MenuEntry IntroductionEntries[] = {
    {1, "To gamble now", ScreenId::DiceRound},
    {2, "To return to selection page", ScreenId::GamblingMenu},
    {3, "To return to main page", ScreenId::MainMenu},
};

// The target of a wrong choice is fixed, so one constant menu serves both pages.
constexpr Menu IntroductionMenu{
    .rule = Rule38,
    .entries = IntroductionEntries,
    .prompt = "",
    .invalid = {.pauseMs = 1000, .next = ScreenId::GamblingIntroFull},
};

// TypedPage's menu function is handed a screen id; creditsMenu uses its own to repeat the same
// page, while here both pages lead to the full one.
ScreenId introductionMenu(ScreenId /*self*/) { return runMenu(IntroductionMenu); }

// The two ids must match the rows in GamblingScreens that run the functions below.
constexpr TypedPage IntroductionPage{
    .paragraphs = Introduction,
    .typed = ScreenId::GamblingIntroTyped,
    .fullTwin = ScreenId::GamblingIntroFull,
    .menu = introductionMenu,
};

}  // namespace

ScreenId runGamblingIntroTyped() { return runTypedPage(IntroductionPage); }

// Reached by a wrong choice under either page, so the rules are not typed out again.
ScreenId runGamblingIntroFull() { return runFullPage(IntroductionPage); }

}  // namespace pastimes

// The rules of Mastermind, typed onto the screen, or shown whole once a key is pressed.
#include <array>
#include <string>

#include "mastermind/screens.h"
#include "shell/console.h"
#include "shell/menu.h"
#include "shell/text.h"
#include "shell/typed_page.h"

namespace pastimes {
namespace {

// The example code is set down a colour at a time rather than typed.
constexpr std::array<TypedParagraph, 13> Tutorial{{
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
}};

// Under the typed page and its full twin alike; a wrong choice always brings the
// rules back whole.
constexpr MenuEntry TutorialEntries[] = {
    {1, "To start the game now", ScreenId::MastermindGame},
    {2, "To return to selection page", ScreenId::MastermindMenu},
};

constexpr Menu TutorialMenu{
    .rule = Rule38,
    .entries = TutorialEntries,
    .prompt = "",
    .invalid = {.pauseMs = 1000, .next = ScreenId::MastermindTutorialFull},
};

ScreenId tutorialMenu(ScreenId /*self*/) {
  const ScreenId next = runMenu(TutorialMenu);
  if (next == ScreenId::MastermindGame) clearScreen();  // the game clears once more itself
  return next;
}

constexpr TypedPage TutorialPage{
    .paragraphs = Tutorial,
    .typed = ScreenId::MastermindTutorialTyped,
    .fullTwin = ScreenId::MastermindTutorialFull,
    .menu = tutorialMenu,
};

}  // namespace

ScreenId runMastermindTutorialTyped() { return runTypedPage(TutorialPage); }

ScreenId runMastermindTutorialFull() { return runFullPage(TutorialPage); }

}  // namespace pastimes

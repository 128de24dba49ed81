/*
 * Clears the console, then hands a constant table to runMenu, which prints it and turns the typed
 * number into the next screen.
 */
#include "shell/main_menu.h"

#include "shell/console.h"
#include "shell/menu.h"
#include "shell/text.h"

namespace pastimes {
namespace {

constexpr MenuEntry MainMenuEntries[] = {
    {1, "To check day, date and time now", ScreenId::Clock},
    {2, "To play Mastermind game", ScreenId::MastermindMenu},
    {3, "To do some stupid lame questions XD", ScreenId::Quiz},
    {4, "To play a for-fun gambling game", ScreenId::GamblingMenu},
    {5, "Credits.", ScreenId::CreditsTyped},
    {6, "Exit Program", ScreenId::ExitCountdown},
};

// After a wrong choice this same menu runs again and clears the screen itself, so clearsScreen can
// keep its default.
constexpr Menu MainSelectionPage{
    .rule = Rule38,
    .entries = MainMenuEntries,
    .prompt = "Your choice: ",
    .invalid = {.pauseMs = 500, .next = ScreenId::MainMenu},
};

}  // namespace

ScreenId runMainMenu() {
  clearScreen();
  return runMenu(MainSelectionPage);
}

}  // namespace pastimes

#include "shell/navigation.h"

#include "credits/screens.h"
#include "gambling/screens.h"
#include "mastermind/screens.h"
#include "quiz/screens.h"
#include "shell/clock.h"
#include "shell/console.h"
#include "shell/countdown.h"
#include "shell/main_menu.h"

namespace pastimes {

ScreenId runScreen(ScreenId screen) {
  switch (screen) {
    case ScreenId::MainMenu: return runMainMenu();
    case ScreenId::Clock: return runClock();
    case ScreenId::MastermindMenu: return runMastermindMenu();
    case ScreenId::MastermindGame: return runMastermindGame();
    case ScreenId::MastermindAfterGame: return runMastermindAfterGame();
    case ScreenId::MastermindTutorialTyped: return runMastermindTutorialTyped();
    case ScreenId::MastermindTutorialFull: return runMastermindTutorialFull();
    case ScreenId::Quiz: return runQuiz();
    case ScreenId::GamblingMenu: return runGamblingMenu();
    case ScreenId::DiceRound: return runDiceRound();
    case ScreenId::AfterRoundMenu: return runAfterRoundMenu();
    case ScreenId::CashCheck: return runCashCheck();
    case ScreenId::OutOfCash: return runOutOfCash();
    case ScreenId::GamblingIntroTyped: return runGamblingIntroTyped();
    case ScreenId::GamblingIntroFull: return runGamblingIntroFull();
    case ScreenId::CreditsTyped: return runCreditsTyped();
    case ScreenId::CreditsFull: return runCreditsFull();
    case ScreenId::CreatorBiodata: return runCreatorBiodata();
    case ScreenId::ExitCountdown: break;
  }
  runExitCountdown();
  return ScreenId::ExitCountdown;
}

// End of input ends the program at once: one line end, so the shell prompt
// that follows starts on a line of its own, and no countdown.
void runScreens(ScreenId start) {
  try {
    ScreenId current = start;
    while (current != ScreenId::ExitCountdown) current = runScreen(current);
    runExitCountdown();
  } catch (const InputEnded&) {
    write("\n");
  }
}

}  // namespace pastimes

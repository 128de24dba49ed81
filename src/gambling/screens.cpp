// The gambling game's pages around the dice round. The cash lives only in the
// save file: each page that needs it loads it afresh.
#include "gambling/screens.h"

#include "gambling/cash_file.h"
#include "gambling/dice_round.h"
#include "shell/console.h"
#include "shell/menu.h"
#include "shell/random.h"
#include "shell/text.h"

namespace pastimes {

// The gambling game's main page.
ScreenId runGamblingMenu() {
  clearScreen();
  write({Rule33, "1 - To play now.\n", "2 - Back to main selection page.\n",
         "3 - Introduction of this game.\n", "4 - Exit Program.\n", Rule33});
  return selectFromMenu(
      {
          {1, ScreenId::DiceRound},
          {2, ScreenId::MainMenu},
          {3, ScreenId::GamblingIntroTyped},
          {4, ScreenId::ExitCountdown},
      },
      {.pauseMs = 500, .next = ScreenId::GamblingMenu});
}

// One round from load to save; the cash is on disk before the menu can be read.
ScreenId runDiceRound() {
  seedRandomFromClock();
  const Cash cash = loadCash();
  clearScreen();
  const RoundOutcome outcome = playDiceRound(cash);
  if (!outcome) return ScreenId::OutOfCash;
  saveCash(*outcome);
  pauseMs(500);
  return ScreenId::AfterRoundMenu;
}

// The menu under a finished round; it never clears the round away.
ScreenId runAfterRoundMenu() {
  write({Rule33, "1 - To play again.\n", "2 - To check your current cash.\n",
         "3 - Back to main selection page.\n", "4 - Exit Program.\n", Rule33});
  return selectFromMenu(
      {
          {1, ScreenId::DiceRound},
          {2, ScreenId::CashCheck},
          {3, ScreenId::MainMenu},
          {4, ScreenId::ExitCountdown},
      },
      {.pauseMs = 500, .next = ScreenId::AfterRoundMenu});
}

// The cash as the save file holds it (a new player gets the file made).
ScreenId runCashCheck() {
  seedRandomFromClock();
  const Cash cash = loadCash();
  clearScreen();
  write(fillIn("\nYour current cash is %d\n\n", cash));
  write({Rule41, "1 - To start playing now.\n", "2 - To back to gambling game main page.\n",
         "3 - Back to main selection page.\n", "4 - Exit Program.\n", Rule41});
  return selectFromMenu(
      {
          {1, ScreenId::DiceRound},
          {2, ScreenId::GamblingMenu},
          {3, ScreenId::MainMenu},
          {4, ScreenId::ExitCountdown},
      },
      {.pauseMs = 500, .next = ScreenId::CashCheck});
}

// A loss below zero ends the player: the file goes, and the next round starts anew.
ScreenId runOutOfCash() {
  pauseMs(500);
  write("You've run out of cash.\n");
  deleteCashFile();
  pauseMs(500);
  write({Rule38, "1 - To play a new game\n", "2 - To return to main page\n", "3 - Exit Program\n",
         Rule38});
  return selectFromMenu(
      {
          {1, ScreenId::GamblingMenu},
          {2, ScreenId::MainMenu},
          {3, ScreenId::ExitCountdown},
      },
      {.pauseMs = 1000, .next = ScreenId::OutOfCash});
}

}  // namespace pastimes

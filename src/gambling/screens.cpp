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
namespace {

// The gambling game's main page.
constexpr MenuEntry GamblingEntries[] = {
    {1, "To play now.", ScreenId::DiceRound},
    {2, "Back to main selection page.", ScreenId::MainMenu},
    {3, "Introduction of this game.", ScreenId::GamblingIntroTyped},
    {4, "Exit Program.", ScreenId::ExitCountdown},
};

constexpr Menu GamblingMainPage{
    .rule = Rule33,
    .entries = GamblingEntries,
    .prompt = "",
    .invalid = {.pauseMs = 500, .next = ScreenId::GamblingMenu},
};

// Under a finished round; it never clears the round away.
constexpr MenuEntry AfterRoundEntries[] = {
    {1, "To play again.", ScreenId::DiceRound},
    {2, "To check your current cash.", ScreenId::CashCheck},
    {3, "Back to main selection page.", ScreenId::MainMenu},
    {4, "Exit Program.", ScreenId::ExitCountdown},
};

constexpr Menu AfterRoundMenu{
    .rule = Rule33,
    .entries = AfterRoundEntries,
    .prompt = "",
    .invalid = {.pauseMs = 500, .next = ScreenId::AfterRoundMenu},
};

// Under the cash check; a wrong choice reloads the file and clears the screen.
constexpr MenuEntry CashCheckEntries[] = {
    {1, "To start playing now.", ScreenId::DiceRound},
    {2, "To back to gambling game main page.", ScreenId::GamblingMenu},
    {3, "Back to main selection page.", ScreenId::MainMenu},
    {4, "Exit Program.", ScreenId::ExitCountdown},
};

constexpr Menu CashCheckMenu{
    .rule = Rule41,
    .entries = CashCheckEntries,
    .prompt = "",
    .invalid = {.pauseMs = 500, .next = ScreenId::CashCheck},
};

// Under the news that the cash is gone; a wrong choice repeats the news.
constexpr MenuEntry OutOfCashEntries[] = {
    {1, "To play a new game", ScreenId::GamblingMenu},
    {2, "To return to main page", ScreenId::MainMenu},
    {3, "Exit Program", ScreenId::ExitCountdown},
};

constexpr Menu OutOfCashMenu{
    .rule = Rule38,
    .entries = OutOfCashEntries,
    .prompt = "",
    .invalid = {.pauseMs = 1000, .next = ScreenId::OutOfCash},
};

// A round's outcome on disk: the new cash saved, or the file of a player who
// ran out of cash gone.
void keepOutcome(const RoundOutcome& outcome) {
  if (outcome.ranOutOfCash) {
    deleteCashFile();
  } else {
    saveCash(outcome.cash);
  }
}

}  // namespace

ScreenId runGamblingMenu() {
  clearScreen();
  return runMenu(GamblingMainPage);
}

// One round from load to save; the cash is on disk before the round shows it.
ScreenId runDiceRound() {
  seedRandomFromClock();
  const Cash cash = loadCash();
  clearScreen();
  const RoundOutcome outcome = playDiceRound(cash, keepOutcome);
  if (outcome.ranOutOfCash) return ScreenId::OutOfCash;
  pauseMs(500);
  return ScreenId::AfterRoundMenu;
}

ScreenId runAfterRoundMenu() { return runMenu(AfterRoundMenu); }

// The cash as the save file holds it (a new player gets the file made).
ScreenId runCashCheck() {
  seedRandomFromClock();
  const Cash cash = loadCash();
  clearScreen();
  write(fillIn(CashLine, cash));
  return runMenu(CashCheckMenu);
}

// A loss below zero ends the player: the round took the file away, and the next
// round starts anew. Shown again after a wrong choice, it removes nothing, so a
// save another program made in the folder meanwhile stays.
ScreenId runOutOfCash() {
  pauseMs(500);
  write("You've run out of cash.\n");
  pauseMs(500);
  return runMenu(OutOfCashMenu);
}

}  // namespace pastimes

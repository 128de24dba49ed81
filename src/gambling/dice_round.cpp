#include "gambling/dice_round.h"

#include "shell/console.h"
#include "shell/random.h"
#include "shell/text.h"

namespace pastimes {
namespace {

struct Dice {
  int first;
  int second;
  int third;
  int sum() const { return first + second + third; }
};

int rollDie() { return static_cast<int>(nextRandom() % 6) + 1; }

// Braces evaluate left to right, so the dice are drawn in the order shown.
Dice rollDice() { return Dice{rollDie(), rollDie(), rollDie()}; }

Cash drawStake() { return Cash{nextRandom() % 1001} + 1000; }

// The cash the dice leave: the stake goes to the higher sum, a draw moves nothing.
RoundOutcome settle(Cash cash, const Dice& yours, const Dice& computers, Cash stake) {
  if (yours.sum() < computers.sum()) {
    cash = saturatingAdd(cash, -stake);
    if (cash < 0) return {.ranOutOfCash = true, .cash = 0};
  } else if (yours.sum() > computers.sum()) {
    cash = saturatingAdd(cash, stake);
  }
  return {.ranOutOfCash = false, .cash = cash};
}

}  // namespace

RoundOutcome playDiceRound(Cash cash, KeepOutcome keep) {
  write("You roll the dice.\n");
  const Dice yours = rollDice();
  pauseMs(500);
  write(fillIn("You've got: %d %d %d\n", yours.first, yours.second, yours.third));
  pauseMs(500);

  write("Computer roll the dice.\n");
  const Dice computers = rollDice();
  // Drawn even for a draw, so every round takes the same share of the sequence;
  // drawn with the dice, as nothing else draws in between.
  const Cash stake = drawStake();
  const RoundOutcome outcome = settle(cash, yours, computers, stake);
  // Kept within the pause, which the time keeping takes is part of.
  const Pause beforeComputersDice(500);
  keep(outcome);
  beforeComputersDice.await();
  write(fillIn("Computer got: %d %d %d\n", computers.first, computers.second, computers.third));
  pauseMs(500);

  if (yours.sum() < computers.sum()) {
    write(fillIn("You've lost! Computer took away %d cash from you.\n", stake));
    if (outcome.ranOutOfCash) return outcome;
  } else if (yours.sum() > computers.sum()) {
    write(fillIn("You've won! You took away %d cash from computer.\n", stake));
  } else {
    write("You got draw!\n");
  }
  pauseMs(1000);
  write(fillIn(CashLine, outcome.cash));
  return outcome;
}

}  // namespace pastimes

// One dice round: three dice each, the higher sum takes a random stake.
#pragma once

#include <string_view>

#include "gambling/cash.h"

namespace pastimes {

// The cash as a round ends with it, and as the cash check shows it.
inline constexpr std::string_view CashLine = "\nYour current cash is %d\n\n";

// What a round leaves: the new cash, or a player who ran out of cash.
struct RoundOutcome {
  bool ranOutOfCash = false;  // a loss took the cash below 0
  Cash cash = 0;              // otherwise the new cash
};

// Puts a round's outcome where it lasts. Called once the dice have decided the
// round and before any of it is shown: whatever ends the program from then on,
// the round on the screen is the round that was kept.
using KeepOutcome = void (*)(const RoundOutcome&);

// Rolls both sides, settles the stake and prints the round under what is on the
// screen; the outcome is kept as the computer's dice are drawn, during the pause
// before they are shown. Ends early, without the cash line, when a loss leaves
// the cash below 0.
RoundOutcome playDiceRound(Cash cash, KeepOutcome keep);

}  // namespace pastimes

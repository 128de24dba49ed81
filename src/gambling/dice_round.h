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

// Rolls both sides, settles the stake and prints the round under what is on the
// screen. Ends early, without the cash line, when a loss leaves the cash below 0.
RoundOutcome playDiceRound(Cash cash);

}  // namespace pastimes

// One dice round: three dice each, the higher sum takes a random stake.
#pragma once

#include <optional>

#include "gambling/cash.h"

namespace pastimes {

// What a round leaves: the new cash, or nothing when the player ran out of cash.
using RoundOutcome = std::optional<Cash>;

// Rolls both sides, settles the stake and prints the round under what is on the
// screen. Ends early, without the cash line, when a loss leaves the cash below 0.
RoundOutcome playDiceRound(Cash cash);

}  // namespace pastimes

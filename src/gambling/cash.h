// The player's cash: a whole number kept in 64 bits with saturating arithmetic,
// so no file and no round can make it overflow.
#pragma once

#include <cstdint>
#include <limits>

namespace pastimes {

using Cash = std::int64_t;

// What a player who has no save file starts with.
inline constexpr Cash StartingCash = 10000;

// cash + amount, saturating: the largest or smallest cash instead of an overflow.
constexpr Cash saturatingAdd(Cash cash, Cash amount) {
  constexpr Cash most = std::numeric_limits<Cash>::max();
  constexpr Cash least = std::numeric_limits<Cash>::min();
  if (amount > 0 && cash > most - amount) return most;
  if (amount < 0 && cash < least - amount) return least;
  return cash + amount;
}

// cash × factor for a positive factor, saturating likewise.
constexpr Cash saturatingMultiply(Cash cash, Cash factor) {
  constexpr Cash most = std::numeric_limits<Cash>::max();
  constexpr Cash least = std::numeric_limits<Cash>::min();
  if (cash > most / factor) return most;
  if (cash < least / factor) return least;
  return cash * factor;
}

}  // namespace pastimes

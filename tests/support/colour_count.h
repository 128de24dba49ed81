// The usual Mastermind counting, by colour totals rather than by pairing
// positions: the tests' own reference for the game's scores.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

namespace pastimes {

// Right place, then right colour in the wrong place, of a guess against a code
// of the letters w, y, b and r; any other character never matches.
inline std::pair<int, int> countByColours(std::string_view secret, std::string_view guess) {
  int rightPlace = 0;
  for (std::size_t i = 0; i < 4; ++i) rightPlace += secret[i] == guess[i] ? 1 : 0;
  int common = 0;
  for (const char colour : std::string_view("wybr")) {
    common += static_cast<int>(std::min(std::count(secret.begin(), secret.end(), colour),
                                        std::count(guess.begin(), guess.end(), colour)));
  }
  return {rightPlace, common - rightPlace};
}

}  // namespace pastimes

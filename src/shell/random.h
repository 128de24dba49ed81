// The one pseudo-random sequence of the whole program.
#pragma once

#include <cstdint>

namespace pastimes {

// Starts the sequence afresh from a seed; equal seeds give equal draws everywhere.
void seedRandom(std::int64_t seed);

// Seeds the sequence with the current calendar time in whole seconds.
void seedRandomFromClock();

// The next value of the sequence: a non-negative integer (0 to 2^32 - 1).
std::uint32_t nextRandom();

}  // namespace pastimes

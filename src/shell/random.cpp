#include "shell/random.h"

#include <random>

#include "platform/time.h"

namespace pastimes {
namespace {

// The Mersenne Twister is fully specified by the standard, so a seed gives the
// same draws on every platform.
std::mt19937 generator;

}  // namespace

void seedRandom(std::int64_t seed) {
  generator.seed(static_cast<std::uint32_t>(static_cast<std::uint64_t>(seed)));
}

void seedRandomFromClock() { seedRandom(platform::calendarSeconds()); }

std::uint32_t nextRandom() { return static_cast<std::uint32_t>(generator()); }

}  // namespace pastimes

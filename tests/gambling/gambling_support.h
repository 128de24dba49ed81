// What the gambling tests share: a scratch working directory per case, and the
// draws of a round worked out from its seed with a generator of the test's own.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gambling/cash.h"
#include "gambling/cash_file.h"
#include "support/save_layout.h"
#include "support/scratch_dir.h"
#include "support/screen_test.h"

namespace pastimes {

// A fresh fake console and a fresh empty working directory for each case (on
// the web build, a fresh empty storage); the save file is real, so every case
// must keep to its own folder.
class GamblingTest : public ScreenTest {
 protected:
  // The names of the files in the scratch folder, sorted.
  std::vector<std::string> scratchNames() const { return scratch_.names(); }

 private:
  ScratchDir scratch_;
  WorkingDirectory inScratch_{scratch_.path()};
};

inline const std::string SaveFile(CashFileName);

// The generator as the program uses it: a Mersenne Twister seeded with whole seconds.
inline std::mt19937 generatorAt(std::int64_t seed) {
  return std::mt19937(static_cast<std::uint32_t>(seed));
}

// The file's exact text for the five slot values (ten-thousands first) with decoys
// taken from the given generator in slot order.
inline std::string expectedFile(const std::array<Cash, 5>& digits, std::mt19937& decoys,
                                bool newFile) {
  std::array<std::optional<Cash>, CashSlotCount> slots{};
  for (std::size_t i = 0; i < save_layout::Digits.size(); ++i) {
    slots[save_layout::Digits[i].slot] = digits[i];
  }
  std::string text;
  for (const auto& slot : slots) {
    text += std::to_string(slot ? *slot : static_cast<Cash>(decoys() % 10)) + " ";
  }
  return newFile ? text + "\n" : text;
}

// A cash of at most five digits as its slot values, ten-thousands first.
inline std::array<Cash, 5> fiveDigits(Cash cash) {
  return {cash / 10000 % 10, cash / 1000 % 10, cash / 100 % 10, cash / 10 % 10, cash % 10};
}

enum class Result { Lost, Won, Draw };

inline std::string_view nameOf(Result result) {
  switch (result) {
    case Result::Lost: return "Lost";
    case Result::Won: return "Won";
    case Result::Draw: return "Draw";
  }
  return "";
}

inline void PrintTo(Result result, std::ostream* out) { *out << nameOf(result); }

struct RoundDraws {
  std::array<int, 3> yours{};
  std::array<int, 3> computers{};
  Cash stake = 0;
  std::mt19937 after;  // the generator as the round leaves it, for the saved decoys

  int sum(const std::array<int, 3>& dice) const { return dice[0] + dice[1] + dice[2]; }
  Result result() const {
    if (sum(yours) < sum(computers)) return Result::Lost;
    if (sum(yours) > sum(computers)) return Result::Won;
    return Result::Draw;
  }
};

// The round a seed gives, after `skipped` draws (the decoys of a new player's file).
inline RoundDraws drawsOfRound(std::int64_t seed, int skipped = 0) {
  RoundDraws round{.after = generatorAt(seed)};
  round.after.discard(static_cast<unsigned long long>(skipped));
  for (int& die : round.yours) die = static_cast<int>(round.after() % 6) + 1;
  for (int& die : round.computers) die = static_cast<int>(round.after() % 6) + 1;
  round.stake = static_cast<Cash>(round.after() % 1001) + 1000;
  return round;
}

// The first epoch from the fake's default on whose round the condition holds.
inline std::int64_t epochWhere(const std::function<bool(const RoundDraws&)>& wanted,
                               int skipped = 0, std::int64_t from = fake::DefaultEpoch) {
  for (std::int64_t epoch = from; epoch < from + 1'000'000; ++epoch) {
    if (wanted(drawsOfRound(epoch, skipped))) return epoch;
  }
  ADD_FAILURE() << "no epoch gives the round wanted";
  return from;
}

}  // namespace pastimes

// The save file as the end-to-end tests see it from outside: the cash a file
// holds, by the tests' own statement of its layout, and the cash lines a run printed.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/save_layout.h"

namespace pastimes::e2e {

using Cash = std::int64_t;

using save_layout::Digits;
inline constexpr Cash StartingCash = 10000;

// The cash a complete file holds, or nothing when the file is not one the
// program could have written: 21 values each followed by a blank, one line end
// only after a new player's 10000, and single digits wherever a digit belongs.
inline std::optional<Cash> cashInCompleteFile(const std::string& bytes) {
  static const std::regex complete("((-?[0-9]+) ){21}\n?");
  if (!std::regex_match(bytes, complete)) return std::nullopt;
  std::istringstream in(bytes);
  std::vector<Cash> values;
  for (Cash value = 0; in >> value;) values.push_back(value);
  Cash cash = 0;
  for (std::size_t slot = 0; slot < values.size(); ++slot) {
    const bool highest = slot == Digits[0].slot;
    if (values[slot] < 0 || (!highest && values[slot] > 9)) return std::nullopt;
  }
  for (const save_layout::Digit& digit : Digits) cash += values[digit.slot] * digit.placeValue;
  if (bytes.ends_with("\n") && cash != StartingCash) return std::nullopt;
  return cash;
}

// Writes a file by hand, as a player editing it would.
inline void writeCash(const std::filesystem::path& directory, Cash cash) {
  std::array<Cash, save_layout::ValueCount> values{};
  values.fill(3);
  for (const save_layout::Digit& digit : Digits) {
    const Cash above = cash / digit.placeValue;
    values[digit.slot] = digit.placeValue == 10000 ? above : above % 10;
  }
  std::ofstream out(directory / "Info.txt");
  for (Cash value : values) out << value << ' ';
}

// Every "Your current cash is N" the run printed, in order.
inline std::vector<Cash> printedCashes(const std::string& output) {
  static const std::regex line("\nYour current cash is (-?[0-9]+)\n\n");
  std::vector<Cash> cashes;
  for (auto match = std::sregex_iterator(output.begin(), output.end(), line);
       match != std::sregex_iterator(); ++match) {
    cashes.push_back(std::stoll((*match)[1]));
  }
  return cashes;
}

// What the folder holds, sorted: the save file and whatever a save left beside it.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace pastimes::e2e

// A reader of the save file written apart from the program's: the cash that a
// file's bytes hold, as the file's description puts it. The file is read as
// "%d" values, at most 21 of them, from its first 64 KiB; reading stops at the
// first value that is missing, not a number, or does not fit in 64 bits, and the
// slots not reached count 0. The cash is slots 11, 4, 15, 18 and 7 times 10000,
// 1000, 100, 10 and 1, each product and each sum saturating at the ends of 64 bits.
#pragma once

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "support/save_layout.h"

namespace pastimes::fuzz {

__extension__ using WideCash = __int128;

inline std::int64_t heldAtTheEnds(WideCash value) {
  constexpr WideCash Most = std::numeric_limits<std::int64_t>::max();
  constexpr WideCash Least = std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value > Most ? Most : value < Least ? Least : value);
}

inline std::int64_t modelCash(const std::string& bytes) {
  // strtoll skips the same blanks as "%d" and stops at a NUL as the program stops at any
  // byte that is no part of a number.
  const std::string read = bytes.substr(0, std::size_t{64} * 1024);
  std::array<long long, save_layout::ValueCount> slots{};
  const char* next = read.c_str();
  for (long long& slot : slots) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(next, &end, 10);
    if (end == next || errno == ERANGE) break;
    slot = value;
    next = end;
  }
  std::int64_t cash = 0;
  for (const auto& [slot, placeValue] : save_layout::Digits) {
    const std::int64_t product = heldAtTheEnds(WideCash{slots[slot]} * placeValue);
    cash = heldAtTheEnds(WideCash{cash} + product);
  }
  return cash;
}

}  // namespace pastimes::fuzz

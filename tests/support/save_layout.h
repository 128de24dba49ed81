// The save file's layout as the tests state it, apart from the program's own:
// which of its 21 values hold the cash's digits, ten-thousands first, and what
// each counts for. Every file saved so far depends on it, so a program that
// laid the file out otherwise fails the tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pastimes::save_layout {

struct Digit {
  std::size_t slot;
  std::int64_t placeValue;
};

inline constexpr std::array<Digit, 5> Digits = {{
    {11, 10000},
    {4, 1000},
    {15, 100},
    {18, 10},
    {7, 1},
}};

inline constexpr std::size_t ValueCount = 21;

}  // namespace pastimes::save_layout

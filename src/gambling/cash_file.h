// The save file "Info.txt": the cash's digits hidden among decoys, 21 values in all.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "gambling/cash.h"

namespace pastimes {

inline constexpr std::string_view CashFileName = "Info.txt";
inline constexpr std::size_t CashSlotCount = 21;

// Where each digit of the cash sits among the file's values (slots 0 to 20), and
// what it counts for. Every other slot is a decoy from 0 to 9. The ten-thousands
// slot holds the cash ÷ 10000 whole, so a cash of any size reads back exactly,
// while up to 99999 every slot holds a single digit.
struct DigitSlot {
  std::size_t slot;
  Cash placeValue;
};
inline constexpr std::array<DigitSlot, 5> DigitSlots = {{
    {11, 10000},
    {4, 1000},
    {15, 100},
    {18, 10},
    {7, 1},
}};

// The cash in the save file. A player without a file is a new one: the file is
// created with the starting cash. The generator must be seeded already, since a
// new file takes decoys from it. A file that is there but cannot be read is
// played from the starting cash too, and left as it is.
//
// Whenever the cash cannot be kept (the file cannot be read, or written, or
// the folder takes no new file), standard error says so, once in a run.
//
// A damaged file is read as far as it holds numbers: reading stops at anything
// that is not a whole number or does not fit in 64 bits, and every slot not
// reached counts as 0. A digit slot the file lacks thus adds nothing, and an
// empty file holds no cash at all.
Cash loadCash();

// Writes a new player's file: the starting cash, fresh decoys, one line end.
void createCashFile();

// Replaces the file with one holding cash among fresh decoys.
void saveCash(Cash cash);

// Removes the file, if there is one.
void deleteCashFile();

}  // namespace pastimes

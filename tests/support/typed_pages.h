// What the tests of the typed pages share: which of a page's two screens runs,
// and a choice at the menu both of them end with.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shell/screen_id.h"

namespace pastimes {

// The page typed out, or its full twin printed at once.
enum class Twin { Typed, Full };

inline void PrintTo(Twin twin, std::ostream* out) {
  *out << (twin == Twin::Typed ? "typed" : "full");
}

struct TwinMenuCase {
  std::string typed;
  ScreenId next;
  std::string after;  // what follows the menu
};

inline void PrintTo(const TwinMenuCase& choice, std::ostream* out) {
  *out << ::testing::PrintToString(choice.typed);
}

}  // namespace pastimes

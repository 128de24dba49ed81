// What the tests of the typed pages share: which of a page's two screens runs,
// and a choice at the menu both of them end with.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>

#include "shell/screen_id.h"
#include "shell/typewriter.h"
#include "support/fake_platform.h"

namespace pastimes {

// The page typed out, or its full twin printed at once.
enum class Twin { Typed, Full };

inline void PrintTo(Twin twin, std::ostream* out) {
  *out << (twin == Twin::Typed ? "typed" : "full");
}

// The page as the twin leaves it in the transcript: typed to the end, or whole at once.
inline std::string pageAs(Twin twin, std::span<const TypedParagraph> page) {
  return twin == Twin::Typed ? fake::typedTranscript(page, page.size()) : fake::wholePage(page);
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

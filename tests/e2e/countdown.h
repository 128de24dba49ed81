// The closing countdown as the end-to-end tests time it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "e2e/session.h"

namespace pastimes::e2e {

// Follows the countdown from its first line to the program's end, each line
// ending as given (a terminal's "\r\n", a pipe's "\n"), and checks its pauses:
// 200 ms, then a second each, the last before the program ends with status 0.
inline void expectTimedCountdown(Session& program, std::string_view lineEnd,
                                 Clock::duration lineTimeout = 5s,
                                 Clock::duration exitTimeout = 10s) {
  constexpr std::array<std::string_view, 4> Lines = {"Program closing in...", "3...", "2...",
                                                     "1..."};
  std::array<Clock::time_point, Lines.size()> shown{};
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    ASSERT_TRUE(program.waitFor(std::string(Lines[i]) + std::string(lineEnd), lineTimeout));
    shown[i] = program.lastMatchAt();
  }
  const ExitInfo end = program.waitExit(exitTimeout);
  const auto ended = Clock::now();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_NEAR(msBetween(shown[0], shown[1]), 200, 150);
  EXPECT_NEAR(msBetween(shown[1], shown[2]), 1000, 250);
  EXPECT_NEAR(msBetween(shown[2], shown[3]), 1000, 250);
  EXPECT_NEAR(msBetween(shown[3], ended), 1000, 400);
}

}  // namespace pastimes::e2e

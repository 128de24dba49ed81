/*
 * Prints the closing lines one by one under whatever is on screen, sleeping after each, 3.2
 * seconds in all, and reads no input.
 */
#include "shell/countdown.h"

#include <string_view>

#include "shell/console.h"

namespace pastimes {
namespace {

struct CountdownStep {
  std::string_view text;
  int pauseMs;
};

constexpr CountdownStep Countdown[] = {
    {"Program closing in...\n", 200},
    {"3...\n", 1000},
    {"2...\n", 1000},
    {"1...\n", 1000},
};

}  // namespace

void runExitCountdown() {
  for (const auto& step : Countdown) {
    write(step.text);
    pauseMs(step.pauseMs);
  }
}

}  // namespace pastimes

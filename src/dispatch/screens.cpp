#include "dispatch/screens.h"

#include <algorithm>
#include <array>

#include "credits/screens.h"
#include "gambling/screens.h"
#include "mastermind/screens.h"
#include "quiz/screens.h"
#include "shell/screens.h"

namespace pastimes {
namespace {

// The rows of every part in one array; a new pastime adds its rows here.
template <std::size_t... Sizes>
constexpr auto joined(const std::array<ScreenRow, Sizes>&... parts) {
  std::array<ScreenRow, (Sizes + ...)> rows{};
  auto next = rows.begin();
  ((next = std::copy(parts.begin(), parts.end(), next)), ...);
  return rows;
}

constexpr auto Screens =
    joined(ShellScreens, MastermindScreens, QuizScreens, GamblingScreens, CreditsScreens);

// Every screen once, and the closing countdown never: it is not a screen of a pastime.
constexpr bool everyScreenOnce() {
  for (std::size_t id = 0; id < ScreenCount; ++id) {
    const auto rows = std::count_if(Screens.begin(), Screens.end(), [id](const ScreenRow& row) {
      return row.id == static_cast<ScreenId>(id);
    });
    const bool countdown = static_cast<ScreenId>(id) == ScreenId::ExitCountdown;
    if (rows != (countdown ? 0 : 1)) return false;
  }
  return true;
}
static_assert(everyScreenOnce(), "each screen needs exactly one row");

}  // namespace

ScreenTable allScreens() { return Screens; }

void runScreens(ScreenId start) { navigate(start, Screens); }

}  // namespace pastimes

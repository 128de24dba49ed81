// Every page of the program; a screen runs, then names the screen that runs next.
#pragma once

#include <cstddef>

namespace pastimes {

// A new screen goes before ExitCountdown, which stays last.
enum class ScreenId {
  MainMenu,
  Clock,
  MastermindMenu,
  MastermindGame,
  MastermindAfterGame,
  MastermindTutorialTyped,
  MastermindTutorialFull,
  Quiz,
  GamblingMenu,
  DiceRound,
  AfterRoundMenu,
  CashCheck,
  OutOfCash,
  GamblingIntroTyped,
  GamblingIntroFull,
  CreditsTyped,
  CreditsFull,
  CreatorBiodata,
  ExitCountdown,
};

inline constexpr std::size_t ScreenCount = static_cast<std::size_t>(ScreenId::ExitCountdown) + 1;

// A screen and the procedure that draws it, reads its input and names the next.
struct ScreenRow {
  ScreenId id;
  ScreenId (*run)();
};

}  // namespace pastimes

// Every page of the program; a screen runs, then names the screen that runs next.
#pragma once

namespace pastimes {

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

}  // namespace pastimes

#include "shell/main_menu.h"

#include "shell/console.h"
#include "shell/menu.h"
#include "shell/text.h"

namespace pastimes {

ScreenId runMainMenu() {
  clearScreen();
  write({Rule38, "1 - To check day, date and time now\n", "2 - To play Mastermind game\n",
         "3 - To do some stupid lame questions XD\n", "4 - To play a for-fun gambling game\n",
         "5 - Credits.\n", "6 - Exit Program\n", Rule38, "Your choice: "});
  return selectFromMenu(
      {
          {1, ScreenId::Clock},
          {2, ScreenId::MastermindMenu},
          {3, ScreenId::Quiz},
          {4, ScreenId::GamblingMenu},
          {5, ScreenId::CreditsTyped},
          {6, ScreenId::ExitCountdown},
      },
      {.pauseMs = 500, .next = ScreenId::MainMenu});
}

}  // namespace pastimes

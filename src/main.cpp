#include "dispatch/screens.h"
#include "platform/terminal.h"
#include "shell/console.h"

int main() {
  const pastimes::platform::ConsoleSession console;
  try {
    pastimes::runScreens(pastimes::ScreenId::MainMenu);
  } catch (const pastimes::OutputLost&) {
    // Nobody is left to read anything: end quietly.
  }
  return 0;
}

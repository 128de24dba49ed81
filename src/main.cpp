#include "platform/terminal.h"
#include "shell/console.h"
#include "shell/navigation.h"

int main() {
  const pastimes::platform::ConsoleSession console;
  try {
    pastimes::runScreens(pastimes::ScreenId::MainMenu);
  } catch (const pastimes::OutputLost&) {
    // Nobody is left to read anything: end quietly.
  }
  return 0;
}

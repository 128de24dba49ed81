#include "arguments.h"
#include "dispatch/screens.h"
#include "platform/terminal.h"
#include "shell/console.h"

int main(int argc, char* argv[]) {
  // Settled before the console is touched: a mistyped command changes nothing.
  if (const auto reply = pastimes::replyToArguments(argc, argv)) return pastimes::deliver(*reply);
  const pastimes::platform::ConsoleSession console;
  const pastimes::ConsoleRun run;
  try {
    pastimes::runScreens(pastimes::ScreenId::MainMenu);
  } catch (const pastimes::OutputLost&) {
    // Nobody is left to read anything: end quietly.
  }
  return 0;
}

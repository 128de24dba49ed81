#include <new>

#include "arguments.h"
#include "dispatch/screens.h"
#include "platform/terminal.h"
#include "shell/console.h"

namespace {

// Out of memory nothing can be counted on, not even an exception, which needs
// memory of its own: the program ends at once, the console put back, with one line.
[[noreturn]] void endForLackOfMemory() {
  pastimes::platform::endAtOnce("pastimes: out of memory\n", 1);
}

}  // namespace

int main(int argc, char* argv[]) {
  std::set_new_handler(endForLackOfMemory);
  try {
    // Settled before the console is touched: a mistyped command changes nothing.
    if (const auto reply = pastimes::replyToArguments(argc, argv)) return pastimes::deliver(*reply);
    const pastimes::platform::ConsoleSession console;
    const pastimes::ConsoleRun run;
    pastimes::runScreens(pastimes::ScreenId::MainMenu);
  } catch (const pastimes::OutputLost& lost) {
    // Told once the console is the user's again.
    return pastimes::reportLostOutput(lost);
  }
  return 0;
}

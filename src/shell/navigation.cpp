#include "shell/navigation.h"

#include <algorithm>
#include <stdexcept>

#include "shell/console.h"
#include "shell/countdown.h"

namespace pastimes {

ScreenId runScreen(ScreenId screen, ScreenTable screens) {
  const auto row = std::find_if(screens.begin(), screens.end(),
                                [screen](const ScreenRow& r) { return r.id == screen; });
  if (row == screens.end()) throw std::logic_error("a screen without a row in the table");
  return row->run();
}

// End of input ends the program at once: one line end, so the shell prompt
// that follows starts on a line of its own, and no countdown.
void navigate(ScreenId start, ScreenTable screens) {
  try {
    ScreenId current = start;
    while (current != ScreenId::ExitCountdown) current = runScreen(current, screens);
    runExitCountdown();
  } catch (const InputEnded&) {
    write("\n");
  }
}

}  // namespace pastimes

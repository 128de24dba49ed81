// How the terminal clears its screen, as clear(1) does it: from the terminal's
// own description in the terminfo database. Kept apart, as <term.h> defines
// many short macros.
#include "platform/posix/clear.h"

#include <term.h>
#include <unistd.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pastimes::platform::posix {
namespace {

// Cursor home, erase the window, erase the scrollback: what xterm and its
// kind describe, and what a terminal the database does not know is sent.
constexpr std::string_view UsualClear = "\x1b[H\x1b[2J\x1b[3J";

// tigetstr's answer when the terminal lacks the capability (null), or it is no
// string: (char *)-1, as terminfo defines it.
bool present(const char* capability) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the library's own marker, only compared
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

// The capability without its padding ("$<5>"), which only slow hardware needed.
std::string withoutPadding(std::string_view capability) {
  std::string text;
  for (std::size_t at = 0; at < capability.size(); ++at) {
    const auto close = capability.find('>', at);
    if (capability.substr(at, 2) == "$<" && close != std::string_view::npos) {
      at = close;
    } else {
      text += capability[at];
    }
  }
  return text;
}

// setupterm does not check its own allocations: where one fails it reads
// through a null pointer. So it is given room first, through the program's own
// allocator, which ends the program cleanly where memory has run out: more
// than reading a description takes (some 20 KiB for xterm's).
void makeRoomForTheDescription() {
  constexpr std::size_t Room = std::size_t{32} * 1024;
  const auto room = std::make_unique<char[]>(Room);
  // Read once, so that the allocation cannot be left out as unused.
  static_cast<void>(*static_cast<volatile char*>(room.get()));
}

}  // namespace

std::string terminalClear() {
  makeRoomForTheDescription();
  int found = 0;
  // 0 is success; found is 1 for a terminal the database describes.
  if (::setupterm(nullptr, STDOUT_FILENO, &found) != 0 || found != 1) {
    return std::string(UsualClear);
  }
  std::string clear;
  const char* screen = ::tigetstr("clear");
  if (present(screen)) {
    clear = withoutPadding(screen);
    // Then the scrollback, where the terminal can erase it.
    if (const char* scrollback = ::tigetstr("E3"); present(scrollback)) {
      clear += withoutPadding(scrollback);
    }
  }
  ::del_curterm(cur_term);  // nothing else is read from the description
  return clear;
}

}  // namespace pastimes::platform::posix

// The console in a web page: a terminal on the page shows the output and hands
// over each key as it is typed, and the page queues the keys until the program
// takes them. Lines are edited here, as at a POSIX terminal the program holds,
// so a key typed during a typed page waits in the queue as the visible,
// erasable start of the next line.
#include "platform/terminal.h"

#include <cstdlib>
#include <string_view>

#include "platform/line_editor.h"
#include "platform/web/page_calls.h"

namespace pastimes::platform {
namespace {

// A terminal's usual line mode: Backspace (DEL, as the page's terminal sends
// it), Ctrl-U, Ctrl-W and Ctrl-D, in UTF-8, with echo.
constexpr LineEditing PageEditing{.utf8 = true};

// Cursor home, erase the window, erase the scrollback.
constexpr std::string_view PageClear = "\x1b[H\x1b[2J\x1b[3J";

void show(std::string_view bytes) {
  if (!bytes.empty()) web::pastimes_write(bytes.data(), bytes.size());
}

}  // namespace

InputRead readInput(char* buffer, std::size_t capacity) {
  LineEditor editor(PageEditing, capacity - 1);
  for (;;) {
    auto byte = static_cast<char>(web::pastimes_take_key());
    // Enter sends a carriage return, which a terminal's input takes as a line end (ICRNL).
    if (byte == '\r') byte = '\n';
    const LineEditor::Step step = editor.take(byte);
    show(editor.takeEcho());
    if (step == LineEditor::Step::Editing) continue;
    return {.count = editor.handOver(step, buffer), .endsLine = true};
  }
}

// The page's terminal takes every byte.
Written writeOutput(std::string_view bytes) {
  show(bytes);
  return {};
}

Written clearScreen() { return writeOutput(PageClear); }

bool writeErrors(std::string_view bytes) {
  show(bytes);
  return true;
}

// The page keeps the keys from the start; there is nothing to take or put back.
ConsoleSession::ConsoleSession() = default;

// The page is told, so that it says so and can start the program again.
ConsoleSession::~ConsoleSession() { web::pastimes_ended(); }

// The page is told first, so that it says the program ended and can start it again.
void endAtOnce(std::string_view line, int status) {
  show(line);
  web::pastimes_ended();
  std::_Exit(status);
}

KeyWatch::KeyWatch() = default;
KeyWatch::~KeyWatch() = default;

bool keyPending() { return web::pastimes_key_pending() != 0; }

}  // namespace pastimes::platform

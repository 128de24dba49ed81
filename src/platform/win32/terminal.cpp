// The console on Windows. Where standard input is a console, lines are read
// with the console's own line input, which does all the editing and keeps a
// key pressed during a typed page as the visible, erasable start of the next
// line; key presses are seen on the console input device without being taken.
// The program changes none of the console's modes, so there is nothing to put
// back when it ends, however it ends.
#include "platform/terminal.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/key_event.h"
#include "platform/win32/shared.h"

namespace pastimes::platform {
namespace {

// The console input device, where key presses are seen; opened once for the
// session, and not at all where the program has no console.
struct HeldConsole {
  win32::Handle input;  // CONIN$
};

HeldConsole held;

HANDLE standardInput() { return ::GetStdHandle(STD_INPUT_HANDLE); }
HANDLE standardOutput() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }

DWORD clampedToDword(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

// Wine's console starts reading the Unix terminal only once the program first
// asks it for input; until then no key press can be seen.
bool runsUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A request for no input events at all returns at once, and has Wine read the
// terminal from then on: done at the start, before any key could be typed ahead.
void startSeeingKeys(HANDLE console) {
  if (!runsUnderWine()) return;
  INPUT_RECORD none{};
  DWORD read = 0;
  static_cast<void>(::ReadConsoleInputA(console, &none, 0, &read));
}

// The Windows prompt's convention: a line that starts with Ctrl-Z ends the input.
constexpr char EndOfInputKey = '\x1a';

// The console's line input hands over a line ending in CR LF; the program's
// lines end in LF alone, as on every other platform and in every pipe.
std::size_t withLineEndsAsLf(char* bytes, std::size_t count) {
  const auto end = bytes + count;
  std::size_t kept = 0;
  for (auto at = bytes; at != end; ++at) {
    if (*at == '\r' && at + 1 != end && at[1] == '\n') continue;
    bytes[kept++] = *at;
  }
  return kept;
}

// One line, edited by the console itself; a line too long for the buffer comes in pieces.
InputRead readConsoleLine(HANDLE console, char* buffer, std::size_t capacity) {
  for (;;) {
    DWORD count = 0;
    if (::ReadConsoleA(console, buffer, clampedToDword(capacity), &count, nullptr) == 0) {
      // Ctrl-C cuts a read short while its handler ends the program.
      if (::GetLastError() == ERROR_OPERATION_ABORTED) continue;
      return {};
    }
    if (count == 0 || buffer[0] == EndOfInputKey) return {};
    const std::size_t kept = withLineEndsAsLf(buffer, count);
    return {.count = kept, .endsLine = buffer[kept - 1] == '\n'};
  }
}

// Empties the whole screen buffer, as the command interpreter's CLS does, in
// the colours the console is using, and puts the cursor at its top left.
bool emptyScreenBuffer(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO screen{};
  if (::GetConsoleScreenBufferInfo(console, &screen) == 0) return false;
  const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
  const COORD topLeft{0, 0};
  DWORD done = 0;
  return ::FillConsoleOutputCharacterA(console, ' ', cells, topLeft, &done) != 0 &&
         ::FillConsoleOutputAttribute(console, screen.wAttributes, cells, topLeft, &done) != 0 &&
         ::SetConsoleCursorPosition(console, topLeft) != 0;
}

// A write of the output that failed, for this reason: a pipe that nobody reads
// any more is being closed, broken, or (as Wine says) no longer connected.
Written writeFailed(DWORD error) {
  return {.done = false,
          .problem = win32::problemOf(error),
          .readerGone = error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ||
                        error == ERROR_PIPE_NOT_CONNECTED};
}

}  // namespace

InputRead readInput(char* buffer, std::size_t capacity) {
  const HANDLE input = standardInput();
  if (win32::isConsole(input)) return readConsoleLine(input, buffer, capacity);
  DWORD count = 0;
  // A pipe whose writer has gone, like any failed read, is an input that has ended.
  if (::ReadFile(input, buffer, clampedToDword(capacity), &count, nullptr) == 0) return {};
  return {.count = count, .endsLine = false};
}

// Straight to the system: the C runtime's text mode would turn each LF into CR LF.
Written writeOutput(std::string_view bytes) {
  if (win32::writeAll(standardOutput(), bytes)) return {};
  return writeFailed(::GetLastError());
}

Written clearScreen() {
  const HANDLE output = standardOutput();
  if (!win32::isConsole(output)) return writeOutput("\f");
  if (emptyScreenBuffer(output)) return {};
  return writeFailed(::GetLastError());
}

bool writeErrors(std::string_view bytes) {
  return win32::writeAll(::GetStdHandle(STD_ERROR_HANDLE), bytes);
}

// The console's input device is opened even where standard input is redirected:
// a key pressed at the console still cuts a typed page short.
ConsoleSession::ConsoleSession() {
  win32::Handle input(::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
  if (!input.valid() || !win32::isConsole(input.get())) return;
  startSeeingKeys(input.get());
  held.input = std::move(input);
}

ConsoleSession::~ConsoleSession() { held = HeldConsole{}; }

// Nothing of the console was changed, so nothing is put back.
void endAtOnce(std::string_view line, int status) {
  static_cast<void>(writeErrors(line));
  std::_Exit(status);
}

// The console shows key presses to keyPending at any time: a page has nothing to take.
KeyWatch::KeyWatch() = default;
KeyWatch::~KeyWatch() = default;

// Looks at the queued input events without removing them: the key stays for the line.
bool keyPending() {
  if (!held.input.valid()) return false;
  DWORD waiting = 0;
  if (::GetNumberOfConsoleInputEvents(held.input.get(), &waiting) == 0 || waiting == 0) {
    return false;
  }
  std::vector<INPUT_RECORD> events(waiting);
  DWORD seen = 0;
  if (::PeekConsoleInputA(held.input.get(), events.data(), waiting, &seen) == 0) return false;
  return std::any_of(events.begin(), events.begin() + seen, win32::isKeyPress);
}

}  // namespace pastimes::platform

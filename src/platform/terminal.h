// The console as the operating system gives it: standard input and output
// and the terminal behind them. Nothing above this layer calls the OS.
#pragma once

#include <cstddef>
#include <string_view>

namespace pastimes::platform {

// Blocks until input arrives; returns how many bytes were stored, 0 at end of input.
std::size_t readInput(char* buffer, std::size_t capacity);

// Writes every byte before returning; false once the output can no longer be written.
bool writeOutput(std::string_view bytes);

// Whether standard output is a terminal (which decides how a page is cleared).
bool outputIsTerminal();

// Holds the process's console settings for the life of the program: whatever the
// program changes in the terminal is put back when this ends, or on any signal.
class ConsoleSession {
 public:
  ConsoleSession();
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;
};

// While a page is being typed: the terminal shows the program each key as it is
// pressed (without echo or taking it), so a key press can be noticed at once.
// The line read after the page ends is edited by the program itself, so a key
// left waiting stays the visible, erasable start of that line.
class KeyWatch {
 public:
  KeyWatch();
  ~KeyWatch();
  KeyWatch(const KeyWatch&) = delete;
  KeyWatch& operator=(const KeyWatch&) = delete;
};

// Whether a key press is waiting at the user's own terminal (not standard input);
// never waits and never takes the key. False where there is no terminal.
bool keyPending();

}  // namespace pastimes::platform

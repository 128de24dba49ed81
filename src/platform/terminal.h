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

}  // namespace pastimes::platform

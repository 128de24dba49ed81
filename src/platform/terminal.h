// The console as the operating system gives it: standard input and output,
// and the user's own keyboard behind them. Nothing above this layer calls the
// operating system; every platform keeps the promises made here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pastimes::platform {

// What one read of standard input brought.
struct InputRead {
  std::size_t count = 0;  // bytes stored; 0 once input has ended
  // The bytes end where a typed line ended, even without a line end (a line
  // handed over with the end-of-input key). False for a pipe or a file, whose
  // reads end wherever they happen to.
  bool endsLine = false;
};

// Blocks until input arrives. Where standard input is the user's console, one
// line is read, with the console's own line editing; otherwise the bytes come
// as they arrive.
InputRead readInput(char* buffer, std::size_t capacity);

// What a write of the program's output came to: every byte written, or why
// not, as the system words it, and whether because nobody reads the output any
// more (a pipe whose reader has gone). True when done.
struct Written {
  bool done = true;
  std::string problem;
  bool readerGone = false;
  explicit operator bool() const { return done; }
};

// Writes every byte before returning, or says why it could not.
Written writeOutput(std::string_view bytes);

// Starts a new page: on a console the window is emptied with the cursor at its
// top left; where the output is not a console, a form feed marks the page.
Written clearScreen();

// Writes every byte to standard error before returning, as they are; false once
// it can no longer be written.
bool writeErrors(std::string_view bytes);

// Holds the console for the life of the program: whatever the program changes
// in it is put back when this ends, or when the program is ended or stopped
// from outside, and taken again when it continues. What it holds, each platform
// keeps in its own files: there is one console.
class ConsoleSession {
 public:
  ConsoleSession();
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;
};

// Ends the program at once, where nothing more may be asked of memory: the
// console is put back as ConsoleSession puts it back, the line goes to standard
// error, and the program ends with the status. Allocates nothing.
[[noreturn]] void endAtOnce(std::string_view line, int status);

// For as long as a page is being typed, key presses at the user's keyboard can
// be seen as they happen (keyPending), without being taken or shown.
class KeyWatch {
 public:
  KeyWatch();
  ~KeyWatch();
  KeyWatch(const KeyWatch&) = delete;
  KeyWatch& operator=(const KeyWatch&) = delete;
};

// Whether a key press is waiting at the user's own keyboard (not standard
// input). Never waits and never takes the key: a character key stays the first
// character of the next line read. Always false where there is no keyboard.
bool keyPending();

}  // namespace pastimes::platform

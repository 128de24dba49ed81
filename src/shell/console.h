// The console conventions every screen shares: writing, clearing, pausing,
// and the readers through which all input is taken.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pastimes {

// The console's own record for one run of the program: the input taken in and
// not yet consumed, and the run's one notice. Every
// reader and writer below works on the run that lives, of which there is one
// at a time: the program holds one for its whole life, and each in-process test
// case its own, so that it begins as the program does.
class ConsoleRun {
 public:
  ConsoleRun();
  ~ConsoleRun();
  ConsoleRun(const ConsoleRun&) = delete;
  ConsoleRun& operator=(const ConsoleRun&) = delete;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Thrown by every reader when standard input has ended; the program then stops.
struct InputEnded {};

// Thrown by every writer once standard output can no longer be written: why,
// as the system words it, and whether nobody reads the output any more (a
// pipe whose reader has gone).
struct OutputLost {
  std::string problem;
  bool readerGone = false;
};

// Writes the text and makes it visible at once (there is no output buffering).
void write(std::string_view text);

// Writes the pieces as one text, so a page can be set out line by line.
void write(std::initializer_list<std::string_view> pieces);

// Starts a new page: an empty window on a console, a form feed marking the page
// where the output is not a console.
void clearScreen();

// Writes the line, and a line end, to standard error the first time it is asked
// for in a run, and never again: the program's one notice of a problem that its
// pages on standard output do not show. It is written when the program next
// waits for input, just before that read, so the page that follows the problem
// does not clear it away; at the end of the run if no read comes.
void reportOnce(std::string_view line);

// Says why the output was lost, in one line on standard error, and gives the
// program's exit status for it, 1; where nobody reads the output any more, as
// after `pastimes | head -1`, the program ends quietly, with status 0, as
// programs do then.
int reportLostOutput(const OutputLost& lost);

// Sleeps for the given milliseconds.
void pauseMs(int milliseconds);

// A pause that begins when it is made and ends the given milliseconds later,
// however long what is done before it is awaited takes: that time is part of
// the pause, never added to it.
class Pause {
 public:
  explicit Pause(int milliseconds);
  // Sleeps out what is left of the pause.
  void await() const;

 private:
  std::int64_t dueMs_;
};

// Drops the rest of the line last read, its line end included. Never waits, and
// never touches a line the user has typed ahead.
void discardPendingInput();

// Takes the next character of input, whatever it is, waiting for a line if needed.
char readChar();

// Takes the next character that is not white space, across lines.
char readNonBlankChar();

// A menu choice in the manner of "%d": blanks and empty lines are skipped, then an
// optional sign and digits. Empty when no number begins there or it does not fit
// in 32 bits. What follows the number stays unread until the next discard.
std::optional<std::int32_t> readMenuNumber();

// The first character of the next typed line: a blank or the line end itself if
// that is what was typed first.
char readAnswerLetter();

}  // namespace pastimes

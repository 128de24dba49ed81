// The line editing a terminal does in its own line mode, done by the program
// while the terminal hands it each key: bytes and the terminal's settings in,
// the edited line and what to echo out. Pure: it touches no terminal itself.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pastimes::platform {

// The terminal's line-mode settings that the editing follows. A special key
// that is empty is disabled.
struct LineEditing {
  std::optional<char> erase = '\x7f';      // erases one character (Backspace and Ctrl-H do too)
  std::optional<char> kill = '\x15';       // erases the line (Ctrl-U)
  std::optional<char> wordErase = '\x17';  // erases the word before the cursor (Ctrl-W)
  std::optional<char> endOfFile = '\x04';  // ends input on an empty line, else hands it over
  std::optional<char> endOfLine;           // further keys that end a line, as the line end does
  std::optional<char> endOfLine2;
  bool utf8 = false;         // a character of several bytes is erased whole
  bool echo = true;          // typed keys are shown
  bool echoControl = true;   // control characters are shown as ^X
  bool echoLineEnd = false;  // the line end is shown even without echo
};

class LineEditor {
 public:
  enum class Step {
    Editing,     // the line goes on
    LineEnded,   // a line end was typed: the line holds it as its last byte
    LinePushed,  // the end-of-input key on a line with text: handed over without a line end
    InputEnded,  // the end-of-input key on an empty line
  };

  // Lines longer than longestLine (its line end aside) take no more characters,
  // as a terminal's own line mode takes none beyond its buffer.
  explicit LineEditor(const LineEditing& settings, std::size_t longestLine = 4095);

  // Takes one typed byte.
  Step take(char byte);

  // The line as it stands.
  const std::string& line() const { return line_; }

  // What to show for the bytes taken since the last call.
  std::string takeEcho() { return std::exchange(echo_, {}); }

  // The whole line as the echo shows it, to show it again after a stop.
  std::string shownLine() const;

  // Once a step has ended the line: copies it to buffer, which has room for
  // longestLine bytes and the line end, and says how many bytes a read hands
  // over: none once input has ended.
  std::size_t handOver(Step ended, char* buffer) const;

 private:
  enum class Escape { None, Started, ControlSequence, SingleShift };

  bool takeEscape(char byte);
  void add(char byte);
  void eraseCharacter();
  void eraseWord();
  void eraseLine();
  std::string shown(char byte) const;
  void show(std::string_view text);

  LineEditing settings_;
  std::size_t longestLine_;
  std::string line_;
  std::string echo_;
  Escape escape_ = Escape::None;
};

}  // namespace pastimes::platform

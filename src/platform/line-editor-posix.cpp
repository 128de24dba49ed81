// The line editing of a terminal's own line mode, done by the program for the
// line read just after a typed page, while the terminal still hands over each key.
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "platform/posix.h"

namespace pastimes::platform::posix {
namespace {

// A disabled special character matches nothing.
bool isSpecial(char c, cc_t special) {
  return special != _POSIX_VDISABLE && static_cast<cc_t>(c) == special;
}

// What an echo shows as ^X: tab and line end are shown as themselves.
bool isControl(char c) {
  const auto code = static_cast<unsigned char>(c);
  return (code < 0x20 && c != '\t' && c != '\n') || code == 0x7f;
}

// A character of several UTF-8 bytes is erased whole.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// The editing ends only where no more input waits, so none is left to line mode.
bool nothingTypedAhead(int terminal) {
  int waiting = 0;
  return ::ioctl(terminal, FIONREAD, &waiting) == 0 && waiting == 0;
}

// The line being edited and the lines before it, with the terminal's own echo settings.
struct LineEditor {
  int terminal;
  const termios& own;
  EditedInput input;
  std::size_t lineStart = 0;  // where the line being edited begins

  bool echoes() const { return (own.c_lflag & ECHO) != 0; }
  bool caretsControls() const { return (own.c_lflag & ECHOCTL) != 0; }

  void echo(std::string_view bytes) const {
    if (echoes()) writeAll(terminal, bytes);
  }

  // A character as the terminal's own echo shows it: a control character as ^X.
  std::string shown(char c) const {
    if (isControl(c) && caretsControls()) return {'^', static_cast<char>(c ^ 0x40)};
    return std::string(1, c);
  }

  void add(char c) {
    input.bytes += c;
    echo(shown(c));
  }

  void eraseLast() {
    if (input.bytes.size() == lineStart) return;
    std::size_t start = input.bytes.size() - 1;
    if ((own.c_iflag & IUTF8) != 0) {
      while (start > lineStart && isContinuationByte(input.bytes[start])) --start;
    }
    const std::size_t columns = shown(input.bytes[start]).size();
    input.bytes.resize(start);
    for (std::size_t i = 0; i < columns; ++i) echo("\b \b");
  }

  void eraseLine() {
    while (input.bytes.size() > lineStart) eraseLast();
  }

  void endLine(char c) {
    input.bytes += c;
    if (echoes() || (own.c_lflag & ECHONL) != 0) writeAll(terminal, "\n");
    lineStart = input.bytes.size();
  }

  // After a stop the shell has had the screen: the line so far is shown again.
  void reprint() const {
    for (std::size_t i = lineStart; i < input.bytes.size(); ++i) echo(shown(input.bytes[i]));
  }

  bool atLineEnd() const { return !input.bytes.empty() && lineStart == input.bytes.size(); }

  // Takes one typed character; true once end of input has been typed.
  bool take(char c) {
    if (isSpecial(c, own.c_cc[VEOF])) {
      if (input.bytes.size() == lineStart) {
        input.ended = true;
        return true;
      }
      lineStart = input.bytes.size();  // the line so far is handed over without a line end
    } else if (c == '\n' || isSpecial(c, own.c_cc[VEOL])) {
      endLine(c);
    } else if (c == '\b' || c == '\x7f' || isSpecial(c, own.c_cc[VERASE])) {
      eraseLast();
    } else if (isSpecial(c, own.c_cc[VKILL])) {
      eraseLine();
    } else {
      add(c);
    }
    return false;
  }
};

}  // namespace

EditedInput editLines(int terminal, const termios& ownModes) {
  LineEditor editor{.terminal = terminal, .own = ownModes, .input = {}};
  std::array<char, 256> chunk{};
  for (;;) {
    if (actOnSignals()) editor.reprint();
    if (!waitForInput(terminal)) continue;
    const ssize_t count = ::read(terminal, chunk.data(), chunk.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      editor.input.ended = true;  // the terminal has gone
      return editor.input;
    }
    for (ssize_t i = 0; i < count; ++i) {
      if (editor.take(chunk[static_cast<std::size_t>(i)])) return editor.input;
    }
    // Lines typed ahead are edited too: left to line mode, they would arrive unseen.
    if (editor.atLineEnd() && nothingTypedAhead(terminal)) return editor.input;
  }
}

}  // namespace pastimes::platform::posix

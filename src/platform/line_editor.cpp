#include "platform/line_editor.h"

#include <algorithm>

namespace pastimes::platform {
namespace {

bool is(char byte, const std::optional<char>& special) { return special && byte == *special; }

// Shown as ^X where control characters are: tab and line end show as themselves.
bool isControl(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  return (code < 0x20 && byte != '\t' && byte != '\n') || code == 0x7f;
}

// A byte inside a character of several UTF-8 bytes, never its first.
bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xc0) == 0x80; }

bool isBlank(char byte) { return byte == ' ' || byte == '\t'; }

}  // namespace

LineEditor::LineEditor(const LineEditing& settings, std::size_t longestLine)
    : settings_(settings), longestLine_(longestLine) {}

LineEditor::Step LineEditor::take(char byte) {
  if (takeEscape(byte)) return Step::Editing;
  if (is(byte, settings_.endOfFile)) return line_.empty() ? Step::InputEnded : Step::LinePushed;
  if (byte == '\n' || is(byte, settings_.endOfLine) || is(byte, settings_.endOfLine2)) {
    line_ += byte;
    if (byte == '\n' && (settings_.echo || settings_.echoLineEnd)) {
      echo_ += '\n';
    } else {
      show(shown(byte));
    }
    return Step::LineEnded;
  }
  if (byte == '\x7f' || byte == '\b' || is(byte, settings_.erase)) {
    eraseCharacter();
  } else if (is(byte, settings_.kill)) {
    eraseLine();
  } else if (is(byte, settings_.wordErase)) {
    eraseWord();
  } else if (byte == '\x1b') {
    escape_ = Escape::Started;
  } else {
    add(byte);
  }
  return Step::Editing;
}

// A special key sends ESC [ parameters final, or ESC O and one more byte: the
// whole sequence is dropped. Anything else after an ESC is taken as typed.
bool LineEditor::takeEscape(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  switch (escape_) {
    case Escape::None: return false;
    case Escape::Started:
      escape_ = byte == '['   ? Escape::ControlSequence
                : byte == 'O' ? Escape::SingleShift
                              : Escape::None;
      return escape_ != Escape::None;
    case Escape::ControlSequence:
      if (code >= 0x20 && code <= 0x3f) return true;  // parameters and intermediates
      escape_ = Escape::None;
      return code >= 0x40 && code <= 0x7e;  // the final byte
    case Escape::SingleShift: escape_ = Escape::None; return code >= 0x20 && code <= 0x7e;
  }
  return false;
}

void LineEditor::add(char byte) {
  if (line_.size() >= longestLine_) return;
  line_ += byte;
  show(shown(byte));
}

void LineEditor::eraseCharacter() {
  if (line_.empty()) return;
  std::size_t start = line_.size() - 1;
  if (settings_.utf8) {
    while (start > 0 && isContinuation(line_[start])) --start;
  }
  const std::size_t cells = shown(line_[start]).size();
  line_.resize(start);
  for (std::size_t cell = 0; cell < cells; ++cell) show("\b \b");
}

// The blanks before the cursor, then the word before them, as far as the next blank.
void LineEditor::eraseWord() {
  while (!line_.empty() && isBlank(line_.back())) eraseCharacter();
  while (!line_.empty() && !isBlank(line_.back())) eraseCharacter();
}

void LineEditor::eraseLine() {
  while (!line_.empty()) eraseCharacter();
}

std::string LineEditor::shown(char byte) const {
  if (settings_.echoControl && isControl(byte)) return {'^', static_cast<char>(byte ^ 0x40)};
  return std::string(1, byte);
}

void LineEditor::show(std::string_view text) {
  if (settings_.echo) echo_ += text;
}

std::size_t LineEditor::handOver(Step ended, char* buffer) const {
  std::copy(line_.begin(), line_.end(), buffer);
  return ended == Step::InputEnded ? 0 : line_.size();
}

std::string LineEditor::shownLine() const {
  std::string text;
  if (!settings_.echo) return text;
  for (const char byte : line_) text += shown(byte);
  return text;
}

}  // namespace pastimes::platform

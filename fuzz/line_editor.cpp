// The line editor against a small model of a terminal's line mode, written
// here on its own: the input's last bytes are the terminal's settings (the data
// provider takes its values from the end), the rest is typed a byte at a time,
// and after every byte the editor's step, its line, its echo and the line as
// shown must be the model's. Each line ended starts a new editor, as each line
// read at the terminal does.
//
// The model keeps the line as the characters typed, each as its bytes. A
// character erased is taken from the end of the line, with as many "\b \b" as
// cells its echo took; the echo of a control character is ^X where control
// characters are shown, of any other byte the byte itself. A key sent as an
// escape sequence (ESC [ ... final, ESC O x) is dropped whole.
#include "platform/line_editor.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using pastimes::platform::LineEditing;
using pastimes::platform::LineEditor;
using Step = LineEditor::Step;

// The terminal's settings from the input. The special keys are told apart from
// each other and from what always edits (line end, Backspace, Delete, ESC), as
// a terminal's settings tell them apart.
LineEditing settingsFrom(FuzzedDataProvider& input, std::size_t& longestLine) {
  std::set<char> taken = {'\n', '\b', '\x7f', '\x1b'};
  const auto key = [&input, &taken](bool anyByte) -> std::optional<char> {
    if (!input.ConsumeBool()) return std::nullopt;
    const auto byte = anyByte ? input.ConsumeIntegral<char>()
                              : static_cast<char>(input.ConsumeIntegralInRange<int>(1, 0x1f));
    if (!taken.insert(byte).second) return std::nullopt;
    return byte;
  };
  LineEditing settings;
  settings.erase = input.ConsumeBool() ? std::optional<char>('\x7f') : key(false);
  settings.kill = key(false);
  settings.wordErase = key(false);
  settings.endOfFile = key(false);
  settings.endOfLine = key(true);
  settings.endOfLine2 = key(true);
  settings.utf8 = input.ConsumeBool();
  settings.echo = input.ConsumeBool();
  settings.echoControl = input.ConsumeBool();
  settings.echoLineEnd = input.ConsumeBool();
  longestLine = input.ConsumeIntegralInRange<std::size_t>(0, 40);
  return settings;
}

class LineModel {
 public:
  LineModel(const LineEditing& settings, std::size_t longestLine)
      : settings_(settings), longestLine_(longestLine) {}

  Step take(char byte) {
    if (inEscape(byte)) return Step::Editing;
    if (settings_.endOfFile == byte) return bytes().empty() ? Step::InputEnded : Step::LinePushed;
    if (byte == '\n' || settings_.endOfLine == byte || settings_.endOfLine2 == byte) {
      characters_.push_back(std::string(1, byte));
      if (byte == '\n') {
        if (settings_.echo || settings_.echoLineEnd) echo_ += '\n';
      } else if (settings_.echo) {
        echo_ += shown(byte);
      }
      return Step::LineEnded;
    }
    if (byte == '\b' || byte == '\x7f' || settings_.erase == byte) {
      eraseOne();
    } else if (settings_.kill == byte) {
      while (!characters_.empty()) eraseOne();
    } else if (settings_.wordErase == byte) {
      while (!characters_.empty() && isBlank(characters_.back())) eraseOne();
      while (!characters_.empty() && !isBlank(characters_.back())) eraseOne();
    } else if (byte == '\x1b') {
      escape_ = Escape::Begun;
    } else if (bytes().size() < longestLine_) {
      const bool continues = settings_.utf8 && isContinuation(byte) && !characters_.empty();
      if (continues) {
        characters_.back() += byte;
      } else {
        characters_.push_back(std::string(1, byte));
      }
      if (settings_.echo) echo_ += shown(byte);
    }
    return Step::Editing;
  }

  std::string bytes() const {
    std::string line;
    for (const std::string& character : characters_) line += character;
    return line;
  }
  std::string takeEcho() { return std::exchange(echo_, {}); }
  std::string shownLine() const {
    std::string text;
    if (!settings_.echo) return text;
    for (const char byte : bytes()) text += shown(byte);
    return text;
  }

 private:
  enum class Escape { None, Begun, Parameters, OneMore };

  // Whether the byte belongs to an escape sequence being dropped.
  bool inEscape(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    const Escape was = std::exchange(escape_, Escape::None);
    switch (was) {
      case Escape::None: return false;
      case Escape::Begun:
        if (byte == '[') escape_ = Escape::Parameters;
        if (byte == 'O') escape_ = Escape::OneMore;
        return escape_ != Escape::None;
      case Escape::Parameters:
        if (code >= 0x20 && code <= 0x3f) {
          escape_ = Escape::Parameters;
          return true;
        }
        return code >= 0x40 && code <= 0x7e;
      case Escape::OneMore: return code >= 0x20 && code <= 0x7e;
    }
    return false;
  }

  static bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) >> 6) == 2; }
  static bool isBlank(const std::string& character) {
    return character == " " || character == "\t";
  }

  std::string shown(char byte) const {
    const auto code = static_cast<unsigned char>(byte);
    const bool control = code == 0x7f || (code < 0x20 && byte != '\t' && byte != '\n');
    if (control && settings_.echoControl) return {'^', static_cast<char>(code ^ 0x40)};
    return std::string(1, byte);
  }

  void eraseOne() {
    if (characters_.empty()) return;
    const std::size_t cells = shown(characters_.back().front()).size();
    characters_.pop_back();
    if (!settings_.echo) return;
    for (std::size_t cell = 0; cell < cells; ++cell) echo_ += "\b \b";
  }

  LineEditing settings_;
  std::size_t longestLine_;
  std::vector<std::string> characters_;
  std::string echo_;
  Escape escape_ = Escape::None;
};

const char* nameOf(Step step) {
  switch (step) {
    case Step::Editing: return "editing";
    case Step::LineEnded: return "line ended";
    case Step::LinePushed: return "line pushed";
    case Step::InputEnded: return "input ended";
  }
  return "?";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using pastimes::fuzz::differ;
  using pastimes::fuzz::shown;
  FuzzedDataProvider input(data, size);
  std::size_t longestLine = 0;
  const LineEditing settings = settingsFrom(input, longestLine);
  const std::string typed = input.ConsumeRemainingBytesAsString();

  std::optional<LineEditor> editor;
  std::optional<LineModel> model;
  std::string typedInLine;
  for (const char byte : typed) {
    if (!editor) {
      editor.emplace(settings, longestLine);
      model.emplace(settings, longestLine);
      typedInLine.clear();
    }
    typedInLine += byte;
    const Step step = editor->take(byte);
    const Step expected = model->take(byte);
    const std::string after = " after " + shown(typedInLine);
    if (step != expected) differ("the step" + after, nameOf(expected), nameOf(step));
    if (editor->line() != model->bytes()) {
      differ("the line" + after, shown(model->bytes()), shown(editor->line()));
    }
    if (const std::string echo = editor->takeEcho(), wanted = model->takeEcho(); echo != wanted) {
      differ("the echo" + after, shown(wanted), shown(echo));
    }
    if (editor->shownLine() != model->shownLine()) {
      differ("the line shown" + after, shown(model->shownLine()), shown(editor->shownLine()));
    }
    if (step != Step::Editing) {
      editor.reset();
      model.reset();
    }
  }
  return 0;
}

#include "platform/line_editor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace pastimes::platform {
namespace {

// A terminal as Linux sets one up: the usual keys, UTF-8, echo with ^X.
LineEditing usual() {
  LineEditing settings;
  settings.utf8 = true;
  return settings;
}

LineEditing with(void (*change)(LineEditing&)) {
  LineEditing settings = usual();
  change(settings);
  return settings;
}

using Step = LineEditor::Step;

struct EditCase {
  std::string name;
  LineEditing settings;
  std::string typed;
  Step step;  // after the last byte; every byte before it leaves the line open
  std::string line;
  std::string echo;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class Editor : public ::testing::TestWithParam<EditCase> {};

// The editor gives the line, and the echo, of its line mode.
TEST_P(Editor, Edits) {
  const EditCase& c = GetParam();
  LineEditor editor(c.settings, 8);
  std::string echo;
  for (std::size_t i = 0; i + 1 < c.typed.size(); ++i) {
    ASSERT_EQ(editor.take(c.typed[i]), Step::Editing) << "byte " << i;
    echo += editor.takeEcho();
  }
  EXPECT_EQ(editor.take(c.typed.back()), c.step);
  EXPECT_EQ(editor.line(), c.line);
  EXPECT_EQ(echo + editor.takeEcho(), c.echo);
}

const std::string Erase = "\x7f";
const std::string Rub = "\b \b";  // one cell erased on the screen

INSTANTIATE_TEST_SUITE_P(
    Keys, Editor,
    ::testing::Values(
        EditCase{"PlainLine", usual(), "12\n", Step::LineEnded, "12\n", "12\n"},
        // Backspace erases one character.
        EditCase{"BackspaceErases", usual(), "1" + Erase + "2\n", Step::LineEnded, "2\n",
                 "1" + Rub + "2\n"},
        EditCase{"CtrlHErasesToo", usual(), "13\b2\n", Step::LineEnded, "12\n", "13" + Rub + "2\n"},
        // The terminal's own erase key.
        EditCase{"OwnEraseKey", with([](LineEditing& s) { s.erase = '#'; }), "13#2\n",
                 Step::LineEnded, "12\n", "13" + Rub + "2\n"},
        // Nothing to erase on an empty line.
        EditCase{"EraseOnEmptyLine", usual(), Erase + Erase + "2\n", Step::LineEnded, "2\n", "2\n"},
        // A UTF-8 character is erased whole.
        EditCase{"Utf8ErasedWhole", usual(), "a\xc3\xa9" + Erase + "\n", Step::LineEnded, "a\n",
                 "a\xc3\xa9" + Rub + "\n"},
        // However many bytes it has: the euro sign three, an emoji four.
        EditCase{"Utf8ThreeBytesErased", usual(), "\xe2\x82\xac" + Erase + "2\n", Step::LineEnded,
                 "2\n", "\xe2\x82\xac" + Rub + "2\n"},
        EditCase{"Utf8FourBytesErased", usual(), "1\xf0\x9f\x98\x80" + Erase + "\n",
                 Step::LineEnded, "1\n", "1\xf0\x9f\x98\x80" + Rub + "\n"},
        // Without UTF-8 one byte goes at a time.
        EditCase{"NoUtf8ByteAtATime", with([](LineEditing& s) { s.utf8 = false; }),
                 "a\xc3\xa9" + Erase + "\n", Step::LineEnded, "a\xc3\n", "a\xc3\xa9" + Rub + "\n"},
        // Ctrl-U erases the line.
        EditCase{"CtrlUErasesLine", usual(),
                 "12\x15"
                 "3\n",
                 Step::LineEnded, "3\n", "12" + Rub + Rub + "3\n"},
        // Ctrl-W erases the word before the cursor.
        EditCase{"CtrlWErasesWord", usual(),
                 "1 abc\x17"
                 "3\n",
                 Step::LineEnded, "1 3\n", "1 abc" + Rub + Rub + Rub + "3\n"},
        // Ctrl-W takes the blanks after the word with it.
        EditCase{"CtrlWTakesBlanks", usual(),
                 "ab  \x17"
                 "\n",
                 Step::LineEnded, "\n", "ab  " + Rub + Rub + Rub + Rub + "\n"},
        EditCase{"CtrlWOnAUtf8Word", usual(),
                 "x \xc3\xa9t\xc3\xa9\x17"
                 "\n",
                 Step::LineEnded, "x \n", "x \xc3\xa9t\xc3\xa9" + Rub + Rub + Rub + "\n"},
        // A control character shows as caret and letter.
        EditCase{"ControlAsCaret", usual(), "a\x01\n", Step::LineEnded, "a\x01\n", "a^A\n"},
        // Erasing a caret takes both cells.
        EditCase{"EraseCaretTwoCells", usual(), "\x01" + Erase + "\n", Step::LineEnded, "\n",
                 "^A" + Rub + Rub + "\n"},
        // Without echoctl a control character shows as it is.
        EditCase{"NoEchoctlAsItIs", with([](LineEditing& s) { s.echoControl = false; }),
                 "\x01" + Erase + "\n", Step::LineEnded, "\n", "\x01" + Rub + "\n"},
        // An arrow key is dropped whole.
        EditCase{"ArrowDropped", usual(), "\x1b[A1\n", Step::LineEnded, "1\n", "1\n"},
        // A function key with parameters is dropped whole.
        EditCase{"FunctionKeyDropped", usual(),
                 "\x1b[15~\x1b[1;5C"
                 "1\n",
                 Step::LineEnded, "1\n", "1\n"},
        // An arrow in application mode is dropped whole.
        EditCase{"AppModeArrowDropped", usual(),
                 "\x1bOA\x1bOH"
                 "1\n",
                 Step::LineEnded, "1\n", "1\n"},
        // An escape before an ordinary key is dropped alone.
        EditCase{"LoneEscapeDropped", usual(),
                 "\x1b"
                 "1\n",
                 Step::LineEnded, "1\n", "1\n"},
        // Escape then Enter still ends the line.
        EditCase{"EscapeThenEnter", usual(), "2\x1b\n", Step::LineEnded, "2\n", "2\n"},
        // A sequence cut short by Enter ends the line.
        EditCase{"EnterCutsSequence", usual(), "2\x1b[1\n", Step::LineEnded, "2\n", "2\n"},
        // Ctrl-D on an empty line ends input.
        EditCase{"CtrlDOnEmptyLine", usual(), "\x04", Step::InputEnded, "", ""},
        // Ctrl-D after erasing everything ends input.
        EditCase{"CtrlDAfterErasing", usual(), "2" + Erase + "\x04", Step::InputEnded, "",
                 "2" + Rub},
        // Ctrl-D on a line with text hands it over without a line end.
        EditCase{"CtrlDPushesText", usual(), "ab\x04", Step::LinePushed, "ab", "ab"},
        // The terminal's own end-of-line key ends a line.
        EditCase{"OwnEndOfLineKey", with([](LineEditing& s) { s.endOfLine = ';'; }), "5;",
                 Step::LineEnded, "5;", "5;"},
        // Disabled keys are ordinary characters.
        EditCase{"DisabledKeysAreText", with([](LineEditing& s) {
                   s.kill.reset();
                   s.wordErase.reset();
                 }),
                 "\x15\x17\n", Step::LineEnded, "\x15\x17\n", "^U^W\n"},
        // Without echo the line is still edited.
        EditCase{"NoEchoStillEdits", with([](LineEditing& s) { s.echo = false; }),
                 "1" + Erase + "2\n", Step::LineEnded, "2\n", ""},
        // Without echo the line end may still show.
        EditCase{"NoEchoButLineEnd", with([](LineEditing& s) {
                   s.echo = false;
                   s.echoLineEnd = true;
                 }),
                 "2\n", Step::LineEnded, "2\n", "\n"},
        // A line at its longest takes no more but its end.
        EditCase{"LongestLine", usual(), "123456789\n", Step::LineEnded, "12345678\n",
                 "12345678\n"}),
    [](const auto& info) { return info.param.name; });

// The line editor shows the whole line again as its echo did.
TEST(LineEditor, ShowsLineAsEchoed) {
  LineEditor editor(usual());
  for (const char byte : std::string("a\x01\xc3\xa9\x1b[Db")) editor.take(byte);
  EXPECT_EQ(editor.shownLine(),
            "a^A\xc3\xa9"
            "b");
  LineEditor silent(with([](LineEditing& s) { s.echo = false; }));
  silent.take('a');
  EXPECT_EQ(silent.shownLine(), "");
}

}  // namespace
}  // namespace pastimes::platform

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

class Editing : public ::testing::TestWithParam<EditCase> {};

TEST_P(Editing, GivesTheLineAndTheEchoOfItsLineMode) {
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
    Keys, Editing,
    ::testing::Values(
        EditCase{"PlainLine", usual(), "12\n", Step::LineEnded, "12\n", "12\n"},
        EditCase{"BackspaceErasesOneCharacter", usual(), "1" + Erase + "2\n", Step::LineEnded,
                 "2\n", "1" + Rub + "2\n"},
        EditCase{"CtrlHErasesToo", usual(), "13\b2\n", Step::LineEnded, "12\n", "13" + Rub + "2\n"},
        EditCase{"TheTerminalsOwnEraseKey", with([](LineEditing& s) { s.erase = '#'; }), "13#2\n",
                 Step::LineEnded, "12\n", "13" + Rub + "2\n"},
        EditCase{"NothingToEraseOnAnEmptyLine", usual(), Erase + Erase + "2\n", Step::LineEnded,
                 "2\n", "2\n"},
        EditCase{"AUtf8CharacterIsErasedWhole", usual(), "a\xc3\xa9" + Erase + "\n",
                 Step::LineEnded, "a\n", "a\xc3\xa9" + Rub + "\n"},
        EditCase{"WithoutUtf8OneByteGoesAtATime", with([](LineEditing& s) { s.utf8 = false; }),
                 "a\xc3\xa9" + Erase + "\n", Step::LineEnded, "a\xc3\n", "a\xc3\xa9" + Rub + "\n"},
        EditCase{"CtrlUErasesTheLine", usual(),
                 "12\x15"
                 "3\n",
                 Step::LineEnded, "3\n", "12" + Rub + Rub + "3\n"},
        EditCase{"CtrlWErasesTheWordBeforeTheCursor", usual(),
                 "1 abc\x17"
                 "3\n",
                 Step::LineEnded, "1 3\n", "1 abc" + Rub + Rub + Rub + "3\n"},
        EditCase{"CtrlWTakesTheBlanksAfterTheWordWithIt", usual(),
                 "ab  \x17"
                 "\n",
                 Step::LineEnded, "\n", "ab  " + Rub + Rub + Rub + Rub + "\n"},
        EditCase{"CtrlWOnAUtf8Word", usual(),
                 "x \xc3\xa9t\xc3\xa9\x17"
                 "\n",
                 Step::LineEnded, "x \n", "x \xc3\xa9t\xc3\xa9" + Rub + Rub + Rub + "\n"},
        EditCase{"AControlCharacterShowsAsCaretAndLetter", usual(), "a\x01\n", Step::LineEnded,
                 "a\x01\n", "a^A\n"},
        EditCase{"ErasingACaretTakesBothCells", usual(), "\x01" + Erase + "\n", Step::LineEnded,
                 "\n", "^A" + Rub + Rub + "\n"},
        EditCase{"WithoutEchoctlAControlCharacterShowsAsItIs",
                 with([](LineEditing& s) { s.echoControl = false; }), "\x01" + Erase + "\n",
                 Step::LineEnded, "\n", "\x01" + Rub + "\n"},
        EditCase{"AnArrowKeyIsDroppedWhole", usual(), "\x1b[A1\n", Step::LineEnded, "1\n", "1\n"},
        EditCase{"AFunctionKeyWithParametersIsDroppedWhole", usual(),
                 "\x1b[15~\x1b[1;5C"
                 "1\n",
                 Step::LineEnded, "1\n", "1\n"},
        EditCase{"AnArrowInApplicationModeIsDroppedWhole", usual(),
                 "\x1bOA\x1bOH"
                 "1\n",
                 Step::LineEnded, "1\n", "1\n"},
        EditCase{"AnEscapeBeforeAnOrdinaryKeyIsDroppedAlone", usual(),
                 "\x1b"
                 "1\n",
                 Step::LineEnded, "1\n", "1\n"},
        EditCase{"EscapeThenEnterStillEndsTheLine", usual(), "2\x1b\n", Step::LineEnded, "2\n",
                 "2\n"},
        EditCase{"ASequenceCutShortByEnterEndsTheLine", usual(), "2\x1b[1\n", Step::LineEnded,
                 "2\n", "2\n"},
        EditCase{"CtrlDOnAnEmptyLineEndsInput", usual(), "\x04", Step::InputEnded, "", ""},
        EditCase{"CtrlDAfterErasingEverythingEndsInput", usual(), "2" + Erase + "\x04",
                 Step::InputEnded, "", "2" + Rub},
        EditCase{"CtrlDOnALineWithTextHandsItOverWithoutALineEnd", usual(), "ab\x04",
                 Step::LinePushed, "ab", "ab"},
        EditCase{"TheTerminalsOwnEndOfLineKeyEndsALine",
                 with([](LineEditing& s) { s.endOfLine = ';'; }), "5;", Step::LineEnded, "5;",
                 "5;"},
        EditCase{"DisabledKeysAreOrdinaryCharacters", with([](LineEditing& s) {
                   s.kill.reset();
                   s.wordErase.reset();
                 }),
                 "\x15\x17\n", Step::LineEnded, "\x15\x17\n", "^U^W\n"},
        EditCase{"WithoutEchoTheLineIsStillEdited", with([](LineEditing& s) { s.echo = false; }),
                 "1" + Erase + "2\n", Step::LineEnded, "2\n", ""},
        EditCase{"WithoutEchoTheLineEndMayStillShow", with([](LineEditing& s) {
                   s.echo = false;
                   s.echoLineEnd = true;
                 }),
                 "2\n", Step::LineEnded, "2\n", "\n"},
        EditCase{"ALineAtItsLongestTakesNoMoreButItsEnd", usual(), "123456789\n", Step::LineEnded,
                 "12345678\n", "12345678\n"}),
    [](const auto& info) { return info.param.name; });

TEST(LineEditor, ShowsTheWholeLineAgainAsItsEchoDid) {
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

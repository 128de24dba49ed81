#include "shell/console.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "dispatch/screens.h"
#include "page.h"
#include "platform/terminal.h"
#include "platform/time.h"

namespace pastimes {
namespace {

// Each case on a fresh page.
class PageConsole : public ::testing::Test {
 protected:
  void SetUp() override { test_page::reset(); }

  // One read of input, as the console's readers make it.
  static std::pair<std::string, bool> readLine() {
    std::array<char, 4096> buffer{};
    const platform::InputRead read = platform::readInput(buffer.data(), buffer.size());
    return {std::string(buffer.data(), read.count), read.endsLine};
  }
};

struct LineCase {
  std::string name;
  std::string keys;   // as the page's terminal sends them
  std::string line;   // what the read hands over
  bool endsLine;      // whether the read ends a typed line
  std::string shown;  // the echo on the terminal
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class PageLine : public PageConsole, public ::testing::WithParamInterface<LineCase> {};

// Lines are edited as at a terminal: Enter (a carriage return) ends the line
// as a line end, Backspace erases a whole character, Ctrl-W a word, Ctrl-U the
// line, special keys are dropped, and Ctrl-D hands the line over or, on an
// empty line, ends the input.
TEST_P(PageLine, EditedAsAtATerminal) {
  test_page::type(GetParam().keys);
  const auto [line, endsLine] = readLine();
  EXPECT_EQ(line, GetParam().line);
  EXPECT_EQ(endsLine, GetParam().endsLine);
  EXPECT_EQ(test_page::shown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageLine,
    ::testing::Values(LineCase{"EnterEndsLine", "2\r", "2\n", true, "2\n"},
                      LineCase{"BackspaceErases", "ab\177c\r", "ac\n", true, "ab\b \bc\n"},
                      LineCase{"BackspaceErasesWholeCharacter", "h\xc3\xa9\x7f\r", "h\n", true,
                               "h\xc3\xa9\b \b\n"},
                      LineCase{"CtrlWErasesWord", "one two\x17\r", "one \n", true,
                               "one two\b \b\b \b\b \b\n"},
                      LineCase{"CtrlUErasesLine", "ab\025c\r", "c\n", true, "ab\b \b\b \bc\n"},
                      LineCase{"ArrowKeyDropped", "\x1b[Dx\r", "x\n", true, "x\n"},
                      LineCase{"CtrlDHandsOver", "ab\x04", "ab", true, "ab"},
                      LineCase{"CtrlDOnEmptyLineEnds", "\x04", "", true, ""}),
    [](const auto& info) { return info.param.name; });

// Looking for a key never takes it: it stays the first, visible character of
// the next line read.
TEST_F(PageConsole, KeyPendingLeavesKey) {
  EXPECT_FALSE(platform::keyPending());
  test_page::type("7");
  EXPECT_TRUE(platform::keyPending());
  EXPECT_TRUE(platform::keyPending());
  EXPECT_EQ(test_page::shown(), "");
  test_page::type("\r");
  EXPECT_EQ(readLine().first, "7\n");
  EXPECT_EQ(test_page::shown(), "7\n");
  EXPECT_FALSE(platform::keyPending());
}

// A read waits for keys typed later, one by one or many at once, and edits
// them as they come.
TEST_F(PageConsole, ReadWaitsForKeys) {
  test_page::typeLater("ab\177c\r", 2);
  EXPECT_EQ(readLine().first, "ac\n");
  test_page::pasteLater("12\177\r", 2);
  EXPECT_EQ(readLine().first, "1\n");
  EXPECT_EQ(test_page::shown(), "ab\b \bc\n12\b \b\n");
}

// A sleep never ends before its deadline on the page's clock.
TEST_F(PageConsole, SleepNeverEndsEarly) {
  for (const std::int64_t ahead : {-5, 0, 1, 2, 3, 7, 16, 41}) {
    const std::int64_t deadline = platform::steadyMs() + ahead;
    platform::sleepUntil(deadline);
    EXPECT_GE(platform::steadyMs(), deadline) << ahead << " ms ahead";
  }
}

// What the program tells on standard error shows on the terminal too.
TEST_F(PageConsole, ErrorsShown) {
  EXPECT_TRUE(platform::writeErrors("pastimes: a notice\n"));
  EXPECT_EQ(test_page::shown(), "pastimes: a notice\n");
}

// The program as the page runs it: its main menu, then Ctrl-D ends it, and
// the page is told, once.
TEST_F(PageConsole, ProgramEndsAtCtrlD) {
  test_page::typeLater("\x04", 2);
  {
    const platform::ConsoleSession console;
    const ConsoleRun run;
    runScreens(ScreenId::MainMenu);
    EXPECT_EQ(test_page::endings(), 0);
  }
  EXPECT_EQ(test_page::endings(), 1);
  const std::string shown = test_page::shown();
  EXPECT_TRUE(shown.starts_with("\x1b[H\x1b[2J\x1b[3J=====")) << shown;
  EXPECT_TRUE(
      shown.ends_with("6 - Exit Program\n"
                      "======================================\n"
                      "Your choice: \n"))
      << shown;
}

}  // namespace
}  // namespace pastimes

// The Windows program as a user meets it, under Wine: at a console (Wine's,
// on a pseudo-terminal) and with standard input and output as pipes, where it
// must write exactly what the POSIX program writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "e2e/session.h"
#include "mastermind/tutorial_page.h"
#include "support/pages.h"

namespace pastimes::e2e {
namespace {

Program windowsProgram() {
  return {.command = {PASTIMES_WINE_RUN, PASTIMES_WINDOWS_PROGRAM}, .windowsConsole = true};
}

// What the console shows, as text: Wine's console moves the cursor right over
// a blank, erases with escape sequences and ends each line with CR CR LF;
// blanks at the end of a line are not drawn at all.
std::string screenText(std::string_view output) {
  std::string text;
  for (std::size_t at = 0; at < output.size(); ++at) {
    if (output[at] == '\r') continue;
    if (output[at] != '\x1b' || at + 1 == output.size() || output[at + 1] != '[') {
      if (output[at] == '\n') {
        while (!text.empty() && text.back() == ' ') text.pop_back();
      }
      text += output[at];
      continue;
    }
    // A control sequence: parameters, then one final letter.
    std::size_t end = at + 2;
    while (end < output.size() && !std::isalpha(static_cast<unsigned char>(output[end]))) ++end;
    if (end == output.size()) break;  // the rest is still on its way
    if (output[end] == 'C') {
      const std::string count(output.substr(at + 2, end - at - 2));
      text.append(count.empty() ? 1 : std::stoul(count), ' ');
    }
    at = end;
  }
  return text;
}

// The rows of the window (the first is 1) at which the text is drawn, each
// time it is, following the console's cursor through its moves (ESC [ row ;
// column H) and line ends.
std::vector<int> rowsDrawnAt(std::string_view output, std::string_view text) {
  std::vector<int> rows;
  int row = 1;
  for (std::size_t at = 0; at < output.size(); ++at) {
    if (output.substr(at).starts_with(text)) rows.push_back(row);
    if (output[at] == '\n') ++row;
    if (output.substr(at, 2) != "\x1b[") continue;
    std::size_t end = at + 2;
    while (end < output.size() && !std::isalpha(static_cast<unsigned char>(output[end]))) ++end;
    if (end == output.size()) break;
    if (output[end] == 'H') {
      const std::string_view position = output.substr(at + 2, end - at - 2);
      row = position.empty() || position[0] == ';' ? 1 : std::stoi(std::string(position));
    }
    at = end;
  }
  return rows;
}

// A text as the console shows it: without the blanks that end its lines.
std::string onScreen(std::string_view text) { return screenText(text); }

// The program at Wine's console, read as screen text.
class WindowsConsole {
 public:
  WindowsConsole() : program_({.console = Console::Pty, .program = windowsProgram()}) {}

  // Waits until the text is on screen after the previous match; false on timeout.
  bool waitFor(std::string_view text, Clock::duration timeout = 10s) {
    const std::string wanted = onScreen(text);
    const auto deadline = Clock::now() + timeout;
    for (;;) {
      const std::string shown = screenText(program_.output());
      const auto found = shown.find(wanted, searchFrom_);
      if (found != std::string::npos) {
        searchFrom_ = found + wanted.size();
        return true;
      }
      if (Clock::now() >= deadline) return false;
      program_.readFor(10ms);
    }
  }

  Session& session() { return program_; }

 private:
  Session program_;
  std::size_t searchFrom_ = 0;
};

constexpr std::string_view MainMenuPrompt =
    "6 - Exit Program\n======================================\nYour choice: ";
constexpr std::string_view SelectionPrompt =
    "3 - Return to main selection page\n======================================\nChoice: ";
constexpr std::string_view SelectionPageStart = "The following characters are used in the game:";
constexpr std::string_view TutorialMenu =
    "======================================\n"
    "1 - To start the game now\n"
    "2 - To return to selection page\n"
    "======================================\n";

std::string wholeTutorial() {
  std::string text;
  for (const TypedParagraph& paragraph : Tutorial) text += paragraph.text;
  return text;
}

// Walks the menus clearing the window and ends through the countdown.
TEST(WineConsole, MenusClearsCountdown) {
  WindowsConsole console;
  ASSERT_TRUE(console.waitFor(MainMenuPrompt));
  console.session().send("1\r");
  ASSERT_TRUE(console.waitFor("The time now is:\n"));
  ASSERT_TRUE(console.waitFor("1 - Return to main page.\n2 - Exit program.\n"));
  console.session().send("2\r");
  ASSERT_TRUE(console.waitFor("Program closing in...\n3...\n2...\n1...\n"));
  const ExitInfo end = console.session().waitExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  // A console is cleared through its screen buffer: no form feed, no clear sequence.
  EXPECT_EQ(console.session().output().find('\f'), std::string::npos);
  EXPECT_EQ(console.session().output().find("\x1b[2J"), std::string::npos);
}

// A clear leaves the cursor at the window's top left, so every page is drawn
// from the first line down, wherever the page before it ended.
TEST(WineConsole, PageDrawnFromTopLeft) {
  WindowsConsole console;
  ASSERT_TRUE(console.waitFor(MainMenuPrompt));
  console.session().send("1\r");
  ASSERT_TRUE(console.waitFor("2 - Exit program.\n"));
  console.session().send("1\r");
  ASSERT_TRUE(console.waitFor(MainMenuPrompt));
  const std::string& output = console.session().output();
  EXPECT_EQ(rowsDrawnAt(output, "The time now is:"), std::vector<int>{1});
  EXPECT_EQ(rowsDrawnAt(output, "1 - To check day"), (std::vector<int>{2, 2}));
  console.session().closeInput();
  EXPECT_EQ(console.session().waitExit().status, 0);
}

// The key that cuts the page short stays for the console's own line input:
// it shows as the first character of the menu's line, and can be erased there.
TEST(WineConsole, KeyBringsWholePage) {
  WindowsConsole console;
  ASSERT_TRUE(console.waitFor(MainMenuPrompt));
  console.session().send("2\r");
  ASSERT_TRUE(console.waitFor(SelectionPrompt));
  console.session().send("2\r");
  ASSERT_TRUE(console.waitFor("This game is called"));
  const auto pressed = Clock::now();
  console.session().send("1");
  // Typed, the page would take 48 s; the whole of it comes at once.
  ASSERT_TRUE(console.waitFor(wholeTutorial() + std::string(TutorialMenu) + "1", 5s));
  EXPECT_LT(msBetween(pressed, Clock::now()), 3000);
  // Backspace, then "2 - To return to selection page": a line of "12" would be no choice.
  console.session().send(
      "\x7f"
      "2\r");
  ASSERT_TRUE(console.waitFor(SelectionPageStart));
  ASSERT_TRUE(console.waitFor(SelectionPrompt));
  console.session().closeInput();
  EXPECT_EQ(console.session().waitExit().status, 0);
}

// As at a Windows prompt, a line that starts with Ctrl-Z is the end of the input.
TEST(WineConsole, CtrlZEndsAtOnce) {
  WindowsConsole console;
  ASSERT_TRUE(console.waitFor(MainMenuPrompt));
  console.session().closeInput();
  const ExitInfo end = console.session().waitExit(5s);
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(console.session().output().find("Program closing in"), std::string::npos);
}

struct PipedCase {
  const char* name;
  std::string_view input;
};

void PrintTo(const PipedCase& c, std::ostream* out) { *out << c.name; }

class PipedExe : public testing::TestWithParam<PipedCase> {};

// Form feeds for clears, line ends as LF alone, every text: what the POSIX
// program writes. (No input here shows the clock, whose text changes by the second.)
TEST_P(PipedExe, Same) {
  Session windows({.console = Console::Pipes, .program = windowsProgram()});
  Session posix({.console = Console::Pipes});
  for (Session* program : {&windows, &posix}) {
    program->send(GetParam().input);
    program->closeInput();
  }
  const ExitInfo posixEnd = posix.waitExit();
  const ExitInfo windowsEnd = windows.waitExit(20s);
  ASSERT_TRUE(posixEnd.exited);
  ASSERT_TRUE(windowsEnd.exited);
  EXPECT_EQ(windowsEnd.status, posixEnd.status);
  EXPECT_TRUE(windows.output().starts_with("\f" + MainMenuPage));
  EXPECT_EQ(windows.output(), posix.output());
}

INSTANTIATE_TEST_SUITE_P(In, PipedExe,
                         testing::Values(PipedCase{"MenusCountdown", "2\nx\n3\n 0\n6\n"},
                                         PipedCase{"EndOfInputMidLine", "2\n9"},
                                         PipedCase{"OwnCarriageReturns", "2\r\n3\r\n6\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Output nobody reads any more: the program ends quietly, with status 0.
TEST(PipedWindows, UnreadOutputQuiet) {
  Session windows({.console = Console::Pipes, .program = windowsProgram()});
  windows.closeOutput();
  windows.send("1\n1\n1\n");
  const ExitInfo end = windows.waitExit(20s);
  ASSERT_FALSE(end.timedOut);
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
}

// Output that cannot be written, on a full disk: the program ends at once and
// says why, with status 1.
TEST(PipedWindows, FullOutputSaysWhy) {
  Session windows({.console = Console::Pipes,
                   .beforeStart =
                       [] {
                         const int full = ::open("/dev/full", O_WRONLY);
                         if (full < 0 || ::dup2(full, STDOUT_FILENO) != STDOUT_FILENO) {
                           ::_exit(124);
                         }
                       },
                   .program = windowsProgram()});
  windows.send("1\n1\n1\n");
  const ExitInfo end = windows.waitExit(20s);
  ASSERT_FALSE(end.timedOut);
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.status, 1);
  EXPECT_TRUE(windows.errors().starts_with("pastimes: cannot write to standard output: "))
      << windows.errors();
}

}  // namespace
}  // namespace pastimes::e2e

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/countdown.h"
#include "e2e/session.h"
#include "support/pages.h"

namespace pastimes::e2e {
namespace {

constexpr std::string_view MenuPrompt =
    "6 - Exit Program\r\n======================================\r\nYour choice: ";

// At a terminal: main menu to clock to exit, with the countdown's timing.
TEST(Terminal, ClockThenTimedCountdown) {
  Session program({.console = Console::Pty});
  ASSERT_TRUE(program.waitFor(MenuPrompt));
  program.send("1\r");
  ASSERT_TRUE(program.waitFor("\x1b[H\x1b[2J\x1b[3JThe time now is:\r\n"));
  ASSERT_TRUE(program.waitFor("2 - Exit program.\r\n"));
  ASSERT_TRUE(program.waitFor("Your choice: "));
  program.send("2\r");
  expectTimedCountdown(program, "\r\n");
}

// 6 and Enter typed before the program has started, as a user types ahead of a
// slow start, answer the main menu: taking the terminal into non-canonical mode
// keeps what it has received (TCSANOW), never flushes it (TCSAFLUSH).
TEST(Terminal, LineTypedBeforeStartKept) {
  Session program({.console = Console::Pty, .beforeStart = [] {
                     // The program starts once the typed line waits at its terminal.
                     int waiting = 0;
                     for (int tries = 0; waiting < 2; ++tries) {
                       if (tries == 5000 || ::ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0) {
                         ::_exit(124);
                       }
                       ::usleep(1000);
                     }
                   }});
  program.send("6\r");
  ASSERT_TRUE(program.waitFor(MenuPrompt));
  ASSERT_TRUE(program.waitFor("Program closing in...\r\n")) << program.output();
  const ExitInfo end = program.waitExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
}

struct ClearCase {
  const char* name;
  const char* term;  // empty: no TERM at all
  std::string_view clear;
};

void PrintTo(const ClearCase& c, std::ostream* out) { *out << c.name; }

// The clear at a terminal.
class Clear : public ::testing::TestWithParam<ClearCase> {};

// The clear is what the terminal's description says, as clear(1) clears: the
// terminal's own clear and its erase of the scrollback.
TEST_P(Clear, AsDescribed) {
  const ClearCase& c = GetParam();
  ASSERT_EQ(::setenv("PASTIMES_E2E_TERM", c.term, 1), 0);
  Session program({.console = Console::Pty});
  ::unsetenv("PASTIMES_E2E_TERM");
  ASSERT_TRUE(program.waitFor(MenuPrompt));
  EXPECT_TRUE(program.output().starts_with(std::string(c.clear) + "======")) << program.output();
  program.closeInput();
  EXPECT_EQ(program.waitExit().status, 0);
}

// A dumb terminal gets a form feed; an unknown one, or no TERM at all, gets the
// usual sequence.
INSTANTIATE_TEST_SUITE_P(Terms, Clear,
                         ::testing::Values(ClearCase{"Xterm", "xterm", "\x1b[H\x1b[2J\x1b[3J"},
                                           ClearCase{"Screen", "screen", "\x1b[H\x1b[J"},
                                           ClearCase{"DumbIsFormFeed", "dumb", "\f"},
                                           ClearCase{"UnknownIsUsual", "no-such-terminal",
                                                     "\x1b[H\x1b[2J\x1b[3J"},
                                           ClearCase{"NoTermIsUsual", "", "\x1b[H\x1b[2J\x1b[3J"}),
                         [](const auto& info) { return std::string(info.param.name); });

// At a terminal, the end of input ends at once with status zero.
TEST(Terminal, EndOfInputEndsAtOnce) {
  Session program({.console = Console::Pty});
  ASSERT_TRUE(program.waitFor(MenuPrompt));
  const auto sent = Clock::now();
  program.closeInput();
  const ExitInfo end = program.waitExit(3s);
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_LT(msBetween(sent, Clock::now()), 500);
  EXPECT_EQ(program.output().find("Program closing in"), std::string::npos);
}

// On pipes, each clear is a form feed and nothing else.
TEST(Piped, EachClearIsAFormFeed) {
  Session program({.console = Console::Pipes});
  program.send("1\n2\n");
  const ExitInfo end = program.waitExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  const std::string& out = program.output();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 2);
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  EXPECT_TRUE(out.starts_with("\f======================================\n1 - To check day"));
  EXPECT_NE(out.find("Your choice: \fThe time now is:\n"), std::string::npos);
  EXPECT_TRUE(out.ends_with("Your choice: Program closing in...\n3...\n2...\n1...\n"));
}

// On pipes, the end of input mid-line ends with one line end.
TEST(Piped, EndOfInputMidLine) {
  Session program({.console = Console::Pipes});
  program.send("9");
  program.closeInput();
  const ExitInfo end = program.waitExit(3s);
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(program.output().ends_with("Invalid Selection!\n\f" + MainMenuPage + "\n"));
}

struct UnwritableCase {
  const char* name;
  BeforeStart output;  // what standard output is made, in the child
  std::vector<std::string> arguments;
  int status;
  std::string_view told;  // on standard error
};

void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

// Standard output that cannot be written.
class Unwritable : public ::testing::TestWithParam<UnwritableCase> {};

// Where nothing can be shown, the program ends at once, neither killed by the
// broken pipe nor looping, and says why, with status 1; output that nobody reads
// any more (pastimes | head -1) ends it quietly, with status 0.
TEST_P(Unwritable, EndsAtOnceSayingWhy) {
  const UnwritableCase& c = GetParam();
  Session program({.console = Console::Pipes, .arguments = c.arguments, .beforeStart = c.output});
  if (!c.output) program.closeOutput();
  program.send("1\n1\n1\n");
  const ExitInfo end = program.waitExit(3s);
  ASSERT_FALSE(end.timedOut);
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.signal, 0);
  EXPECT_EQ(end.status, c.status);
  EXPECT_EQ(program.errors(), c.told);
}

void outputToTheFullDevice() {
  const int full = ::open("/dev/full", O_WRONLY);
  if (full < 0 || ::dup2(full, STDOUT_FILENO) != STDOUT_FILENO) ::_exit(124);
}

void outputClosed() { ::close(STDOUT_FILENO); }

constexpr std::string_view DiskFull =
    "pastimes: cannot write to standard output: No space left on device\n";

INSTANTIATE_TEST_SUITE_P(
    Output, Unwritable,
    ::testing::Values(
        UnwritableCase{"ReaderGone", {}, {}, 0, ""},
        UnwritableCase{"FullDisk", outputToTheFullDevice, {}, 1, DiskFull},
        UnwritableCase{"FullDiskVersion", outputToTheFullDevice, {"--version"}, 1, DiskFull},
        UnwritableCase{"Closed",
                       outputClosed,
                       {},
                       1,
                       "pastimes: cannot write to standard output: Bad file descriptor\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pastimes::e2e

// Standard output as others may leave it: closed before the program starts, a
// pipe that is full, a pipe another program has made non-blocking. A closed
// standard output (or error, or input) is never replaced by a file the
// program opens; output that must wait for its reader waits, answering
// signals meanwhile, and goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/session.h"
#include "e2e/terminal.h"
#include "support/pages.h"

namespace pastimes::e2e {
namespace {

namespace fs = std::filesystem;

struct ClosedCase {
  const char* name;
  std::vector<int> closed;  // the standard descriptors the program starts without
  int status;
  std::string shown;  // all the terminal shows
};

void PrintTo(const ClosedCase& c, std::ostream* out) { *out << c.name; }

// At a terminal, started with standard descriptors closed.
class Closed : public ::testing::TestWithParam<ClosedCase> {};

// Whatever is closed stays so: the terminal the program opens for itself does
// not take its place. Without standard output the program ends at once with
// status 1, saying why on standard error where there is one; without standard
// input it ends at its first read, as at the end of input.
TEST_P(Closed, StaysClosed) {
  const ClosedCase& c = GetParam();
  Session program({.console = Console::Pty, .beforeStart = [closed = c.closed] {
                     for (const int fd : closed) ::close(fd);
                   }});
  const ExitInfo end = program.waitExit(3s);
  ASSERT_FALSE(end.timedOut) << program.output();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.status, c.status);
  EXPECT_EQ(program.output(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, Closed,
    ::testing::Values(
        ClosedCase{"Output",
                   {STDOUT_FILENO},
                   1,
                   "pastimes: cannot write to standard output: Bad file descriptor\r\n"},
        ClosedCase{"OutputAndErrors", {STDOUT_FILENO, STDERR_FILENO}, 1, ""},
        ClosedCase{"Input", {STDIN_FILENO}, 0, atTerminal(Clear + MainMenuPage + "\n")}),
    [](const auto& info) { return std::string(info.param.name); });

// Without standard error, the notice of a save that fails goes nowhere: never
// to the terminal the program holds, which would otherwise have taken its place.
TEST(ClosedErrors, NoticeNotOnTheTerminal) {
  const ScratchDir folder;
  fs::create_directory(folder.path() / "Info.txt");
  Session program({.console = Console::Pty, .workDir = folder.path(), .beforeStart = [] {
                     ::close(STDERR_FILENO);
                   }});
  const std::string menuEnd = "4 - Exit Program.\r\n=================================\r\n";
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("4\r");
  ASSERT_TRUE(program.waitFor(menuEnd));
  program.send("1\r");
  ASSERT_TRUE(program.waitFor(Clear + "You roll the dice.\r\n"));
  ASSERT_TRUE(program.waitFor(menuEnd));
  program.readFor(300ms);
  program.closeInput();
  const ExitInfo end = program.waitExit();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(program.output().find("pastimes:"), std::string::npos) << program.output();
}

// Fills standard output, a pipe, until it takes no more, with '#'; and leaves
// it non-blocking, as another program sharing it may have set it, or not.
void fillOutput(bool nonBlocking) {
  const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
  if (flags < 0 || ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) != 0) ::_exit(124);
  char filler[4096];
  std::memset(filler, '#', sizeof filler);
  while (::write(STDOUT_FILENO, filler, sizeof filler) > 0) {
  }
  while (::write(STDOUT_FILENO, filler, 1) > 0) {
  }
  if (!nonBlocking && ::fcntl(STDOUT_FILENO, F_SETFL, flags) != 0) ::_exit(124);
}

struct FullCase {
  const char* name;
  bool nonBlocking;
  std::vector<int> signals;  // sent, in turn, over and over while the output is full
};

void PrintTo(const FullCase& c, std::ostream* out) { *out << c.name; }

// A pipe to a reader that reads nothing for a while.
class FullOutput : public ::testing::TestWithParam<FullCase> {};

// The program waits until its output can take more, and every signal it answers
// and goes on from meanwhile (SIGCONT, as after fg; SIGWINCH; a stop and a
// continue) leaves the write to be made again: no failed output, no status 1,
// and every byte shown in its place once the reader reads.
TEST_P(FullOutput, WaitsAndGoesOn) {
  const FullCase& c = GetParam();
  Session program({.console = Console::Pipes,
                   .beforeStart = [nonBlocking = c.nonBlocking] { fillOutput(nonBlocking); }});
  program.send("9\n");
  program.closeInput();
#ifdef __linux__
  // Before the signals: blocked in its write, or in its wait for room.
  long call = -1;
  EXPECT_TRUE(c.nonBlocking ? seenBlockedIn(program.pid(), {SYS_ppoll, SYS_pselect6}, call)
                            : seenBlockedIn(program.pid(), {SYS_write}, call))
      << "in system call " << call;
#endif
  const auto start = Clock::now();
  for (std::size_t sent = 0; Clock::now() - start < 500ms; ++sent) {
    if (!c.signals.empty()) ::kill(program.pid(), c.signals[sent % c.signals.size()]);
    ::usleep(5000);
  }
  if (!c.signals.empty()) ::kill(program.pid(), SIGCONT);  // never left stopped
  const ExitInfo end = program.waitExit();
  ASSERT_FALSE(end.timedOut);
  EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(program.errors(), "");
  const std::string& out = program.output();
  const std::string shown = out.substr(std::min(out.find_first_not_of('#'), out.size()));
  EXPECT_EQ(shown, "\f" + MainMenuPage + "Invalid Selection!\n\f" + MainMenuPage + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Pipe, FullOutput,
    ::testing::Values(FullCase{"ContinuedMeanwhile", false, {SIGCONT}},
                      FullCase{"WindowResizedMeanwhile", false, {SIGWINCH}},
                      FullCase{"StoppedAndContinuedMeanwhile", false, {SIGSTOP, SIGCONT}},
                      FullCase{"NonBlocking", true, {}},
                      FullCase{"NonBlockingContinuedMeanwhile", true, {SIGCONT}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pastimes::e2e

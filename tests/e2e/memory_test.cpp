// The built program under a narrow limit on its memory (ulimit -v): in the band
// just above what the loader needs, where memory runs out as the program starts
// or plays, it ends cleanly wherever that happens: one line on standard error,
// status 1, the terminal in its own modes and the save file as it was. Higher
// limits let it play as usual.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/save_file.h"
#include "e2e/session.h"
#include "e2e/terminal.h"

#if defined(__SANITIZE_ADDRESS__)
#define PASTIMES_E2E_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PASTIMES_E2E_SANITIZED 1
#endif
#endif

namespace pastimes::e2e {
namespace {

namespace fs = std::filesystem;

// The program as the shell starts it after `ulimit -v`, in KiB.
Program limitedTo(std::size_t kib) {
  return {.command = {"/bin/sh", "-c", "ulimit -v " + std::to_string(kib) + " && exec \"$0\"",
                      PASTIMES_BINARY}};
}

// Status 127: the loader, or the shell before it, found too little memory to start it at all.
constexpr int NotStarted = 127;

// Whether the program starts under the limit: at once it meets the end of its input.
bool startsWithin(std::size_t kib) {
  Session program({.console = Console::Pipes, .program = limitedTo(kib)});
  program.closeInput();
  const ExitInfo end = program.waitExit(10s);
  static_cast<void>(program.errors());  // the loader's complaint, as expected
  return !end.exited || end.status != NotStarted;
}

// The least limit under which the program starts, to the KiB.
std::size_t leastLimitToStart() {
  std::size_t fails = 1024;
  std::size_t starts = std::size_t{256} * 1024;
  while (starts - fails > 1) {
    const std::size_t middle = fails + (starts - fails) / 2;
    (startsWithin(middle) ? starts : fails) = middle;
  }
  return starts;
}

struct ConsoleCase {
  const char* name;
  Console console;
};

void PrintTo(const ConsoleCase& c, std::ostream* out) { *out << c.name; }

class NarrowMemory : public ::testing::TestWithParam<ConsoleCase> {};

// From the least limit that starts the program, upwards: each run either plays
// the round and the cash check to the end, or ends cleanly for lack of memory.
// The first run that plays ends the search; some before it must have run out.
TEST_P(NarrowMemory, EndsCleanly) {
#ifdef PASTIMES_E2E_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve far more address space than any narrow limit leaves";
#endif
  const bool atTerminal = GetParam().console != Console::Pipes;
  const std::string notice =
      atTerminal ? "pastimes: out of memory\r\n" : "pastimes: out of memory\n";
  int ranOut = 0;
  bool played = false;
  const std::size_t least = leastLimitToStart();
  std::size_t kib = least;
  for (; !played && ranOut < 100; kib += 4) {
    SCOPED_TRACE("ulimit -v " + std::to_string(kib));
    const ScratchDir folder;
    writeCash(folder.path(), 50000);  // rich enough that no round runs out of cash
    const auto savedBefore = fileBytes(folder.path() / "Info.txt");
    Session program(
        {.console = GetParam().console, .workDir = folder.path(), .program = limitedTo(kib)});
    const TerminalModes modes(program);
    program.send(atTerminal ? "4\r1\r2\r4\r" : "4\n1\n2\n4\n");
    if (!atTerminal) program.closeInput();
    const ExitInfo end = program.waitExit(20s);
    ASSERT_FALSE(end.timedOut) << program.output();
    ASSERT_TRUE(end.exited) << "ended by signal " << end.signal << "\n" << program.output();
    std::string told = atTerminal ? program.output() : program.errors();
    // Keys that reach the terminal once the program has ended, having put its
    // modes back, are echoed by the terminal itself, after the program's last line.
    const std::string echoedByTerminal = "4\r\n1\r\n2\r\n4\r\n";
    if (atTerminal && told.ends_with(notice + echoedByTerminal)) {
      told.resize(told.size() - echoedByTerminal.size());
    }
    std::string shown = program.output();
    shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
    const std::vector<Cash> printed = printedCashes(shown);
    if (atTerminal) {
      EXPECT_TRUE(sameModes(modes.now(), modes.atStart()));
    }
    if (end.status == 0) {
      played = true;
      EXPECT_TRUE(shown.ends_with("1...\n")) << program.output();
      const auto saved = fileBytes(folder.path() / "Info.txt");
      ASSERT_TRUE(saved.has_value());
      ASSERT_FALSE(printed.empty()) << program.output();
      EXPECT_EQ(cashInCompleteFile(*saved), printed.back());
      continue;
    }
    ++ranOut;
    ASSERT_EQ(end.status, 1) << program.output();
    EXPECT_TRUE(told.ends_with(notice)) << told;
    if (!atTerminal) {
      EXPECT_EQ(told, notice);
    }
    // As it was when memory ran out: from before, or saved by a round played whole.
    const auto saved = fileBytes(folder.path() / "Info.txt");
    EXPECT_TRUE(saved == savedBefore ||
                (saved && !printed.empty() && cashInCompleteFile(*saved) == printed.back()))
        << saved.value_or("no file");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
  }
  std::cout << "started from " << least << " KiB; ran out of memory " << ranOut
            << " times; played at " << kib - 4 << " KiB\n";
  EXPECT_TRUE(played) << "no limit let the program play";
  EXPECT_GT(ranOut, 0) << "no limit that starts the program left it short of memory";
}

INSTANTIATE_TEST_SUITE_P(At, NarrowMemory,
                         ::testing::Values(ConsoleCase{"Pipes", Console::Pipes},
                                           ConsoleCase{"Terminal", Console::Pty}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pastimes::e2e

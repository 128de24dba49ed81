// The Windows program's save file under Wine, on pipes: where Info.txt, or a
// name like a save's leftover, is a link, only the name is removed, never what
// it points to; a save that fails leaves nothing behind; a read-only file is
// replaced by a read-only one; and a save in progress is never taken by
// another program's sweep. Wine makes no
// symbolic link itself (it reports success and makes none), so the links are
// Unix ones, made from here; Wine follows them as Windows follows its own.
#include "e2e/save_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/session.h"
#include "e2e/temporary_files.h"

namespace pastimes::e2e {
namespace {

namespace fs = std::filesystem;

Program windowsProgram() { return {.command = {PASTIMES_WINE_RUN, PASTIMES_WINDOWS_PROGRAM}}; }

const std::string AfterRoundMenuEnd =
    "3 - Back to main selection page.\n4 - Exit Program.\n=================================\n";

// A cash of 0: any round lost runs out of cash.
const std::string NoCash = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ";

// A save's sweep removes a link under a leftover's name as a link; and running
// out of cash with Info.txt a link removes the link alone. What they point to
// stays as it was. A round won or drawn replaces the link with a file of the
// program's own, so the link is made again before each round.
TEST(WineSaveFile, OnlyLinksRemoved) {
  const ScratchDir folder;
  const fs::path link = folder.path() / "Info.txt";
  const fs::path leftover = folder.path() / "Info.txt.999999999.0123456789abcdef.tmp";
  writeBytes(folder.path() / "cash", NoCash);
  writeBytes(folder.path() / "other", "someone's\n");
  fs::create_symlink("other", leftover);
  Session windows(
      {.console = Console::Pipes, .workDir = folder.path(), .program = windowsProgram()});
  // A new player's first round: the file is made, after the sweep.
  windows.send("4\n1\n");
  ASSERT_TRUE(windows.waitFor("You roll the dice.\n", 20s)) << windows.output();
  EXPECT_FALSE(fs::is_symlink(leftover));
  EXPECT_EQ(fileBytes(folder.path() / "other"), "someone's\n");
  ASSERT_TRUE(windows.waitFor("Exit Program", 20s)) << windows.output();
  bool ranOut = false;
  for (int round = 0; round < 12 && !ranOut; ++round) {
    fs::remove(link);
    fs::create_symlink("cash", link);
    windows.send("1\n");
    ASSERT_TRUE(windows.waitFor("You roll the dice.\n", 20s)) << windows.output();
    ASSERT_TRUE(windows.waitFor("Exit Program", 20s)) << windows.output();
    ranOut = windows.output().find("You've run out of cash.\n") != std::string::npos;
    EXPECT_EQ(fileBytes(folder.path() / "cash"), NoCash);
  }
  ASSERT_TRUE(ranOut) << "no round lost in 12";
  windows.closeInput();
  const ExitInfo end = windows.waitExit(20s);
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(windows.errors(), "");
  EXPECT_EQ(fileBytes(folder.path() / "cash"), NoCash);
  EXPECT_EQ(fileBytes(folder.path() / "other"), "someone's\n");
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"cash", "other"}));
}

// ulimit -f 0: the save fails, says why, and leaves nothing behind, as on POSIX.
// The limit is set once the program has started, so that Wine's own server,
// which a first program starts, is not held to it; a write past the limit
// fails as the program ignores SIGXFSZ from the start.
TEST(WineSaveFile, FailedSaveLeavesNothing) {
  const ScratchDir folder;
  Session windows({.console = Console::Pipes,
                   .workDir = folder.path(),
                   .beforeStart = [] { static_cast<void>(std::signal(SIGXFSZ, SIG_IGN)); },
                   .program = windowsProgram()});
  ASSERT_TRUE(windows.waitFor("Your choice: ", 20s)) << windows.output();
  const rlimit none{.rlim_cur = 0, .rlim_max = 0};
  ASSERT_EQ(::prlimit(windows.pid(), RLIMIT_FSIZE, &none, nullptr), 0);
  windows.send("4\n1\n");
  windows.closeInput();
  const ExitInfo end = windows.waitExit(20s);
  ASSERT_TRUE(end.exited) << windows.output();
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(windows.errors().starts_with("pastimes: cannot keep your cash in Info.txt: "))
      << windows.errors();
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{});
}

// chmod 444 Info.txt, then a round: the file that takes its place, with the
// round's cash, is read-only too (Wine shows a file no one may write as
// read-only, and makes a read-only file so), as on POSIX, where it keeps 0444.
TEST(WineSaveFile, ReadOnlyKept) {
  const ScratchDir folder;
  const fs::path file = folder.path() / "Info.txt";
  writeCash(folder.path(), 5000);
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(file, readOnly);
  Session windows(
      {.console = Console::Pipes, .workDir = folder.path(), .program = windowsProgram()});
  windows.send("4\n1\n");
  ASSERT_TRUE(windows.waitFor(AfterRoundMenuEnd, 20s)) << windows.output();
  windows.closeInput();
  const ExitInfo end = windows.waitExit(20s);
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(windows.errors(), "");
  EXPECT_EQ(fs::symlink_status(file).permissions(), readOnly);
  const auto saved = fileBytes(file);
  ASSERT_TRUE(saved.has_value());
  const std::vector<Cash> printed = printedCashes(windows.output());
  ASSERT_EQ(printed.size(), 1U) << windows.output();
  EXPECT_EQ(cashInCompleteFile(*saved), printed.back()) << *saved;
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Info.txt"});
}

// One instance stopped in the middle of its save, its temporary file made and
// held open: another plays a round, whose save sweeps the folder. The sweep
// takes nothing of the first's; when the first goes on, its save ends as it
// should, nothing is said on standard error, and the folder holds the file it
// saved and nothing else.
TEST(WineSaveFile, OtherSaveInProgressKept) {
  const ScratchDir folder;
  writeCash(folder.path(), 5000);  // so every round saves once
  NewTemporaryFiles made(folder.path());
  Session first({.console = Console::Pipes, .workDir = folder.path(), .program = windowsProgram()});
  first.send("4\n1\n");
  // The first is stopped as soon as a save is seen to begin; it was caught in the
  // middle where the file is still there once it has stopped. Otherwise it goes
  // on, and plays another round.
  std::optional<std::string> caught;
  for (int round = 1; !caught && round <= 20; ++round) {
    const auto name = made.next(20s);
    ASSERT_TRUE(name.has_value()) << "no save began\n" << first.output();
    ::kill(first.pid(), SIGSTOP);
    std::this_thread::sleep_for(50ms);
    if (fs::exists(folder.path() / *name)) {
      caught = name;
      break;
    }
    ::kill(first.pid(), SIGCONT);
    ASSERT_TRUE(first.waitFor(AfterRoundMenuEnd, 20s)) << first.output();
    first.send("1\n");
  }
  ASSERT_TRUE(caught.has_value()) << "no save was caught in progress";

  Session second(
      {.console = Console::Pipes, .workDir = folder.path(), .program = windowsProgram()});
  second.send("4\n1\n");
  second.closeInput();
  const ExitInfo secondEnd = second.waitExit(30s);
  ASSERT_TRUE(secondEnd.exited) << second.output();
  EXPECT_EQ(secondEnd.status, 0);
  EXPECT_EQ(second.errors(), "");
  EXPECT_NE(second.output().find("You roll the dice.\n"), std::string::npos) << second.output();
  EXPECT_TRUE(fs::exists(folder.path() / *caught)) << "the sweep took the save in progress";

  ::kill(first.pid(), SIGCONT);
  ASSERT_TRUE(first.waitFor(AfterRoundMenuEnd, 20s)) << first.output();
  first.closeInput();
  const ExitInfo firstEnd = first.waitExit(20s);
  ASSERT_TRUE(firstEnd.exited) << first.output();
  EXPECT_EQ(firstEnd.status, 0);
  EXPECT_EQ(first.errors(), "");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Info.txt"});
  const auto saved = fileBytes(folder.path() / "Info.txt");
  ASSERT_TRUE(saved.has_value());
  const std::vector<Cash> printed = printedCashes(first.output());
  ASSERT_FALSE(printed.empty()) << first.output();
  EXPECT_EQ(cashInCompleteFile(*saved), printed.back()) << *saved;
}

}  // namespace
}  // namespace pastimes::e2e

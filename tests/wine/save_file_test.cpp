// The Windows program's save file under Wine, on pipes: where Info.txt, or a
// name like a save's leftover, is a link, only the name is removed, never what
// it points to; and a save that fails leaves nothing behind. Wine makes no
// symbolic link itself (it reports success and makes none), so the links are
// Unix ones, made from here; Wine follows them as Windows follows its own.
#include "e2e/save_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/session.h"

namespace pastimes::e2e {
namespace {

namespace fs = std::filesystem;

Program windowsProgram() { return {.command = {PASTIMES_WINE_RUN, PASTIMES_WINDOWS_PROGRAM}}; }

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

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

}  // namespace
}  // namespace pastimes::e2e

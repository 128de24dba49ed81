// Two players sharing one folder who cannot see each other's processes, as in
// containers sharing a volume or a home folder on NFS used from two machines:
// here each program runs as the first process of a PID namespace of its own,
// so the process id in the other's temporary file names nothing, or itself.
// Neither takes the other's save in progress for a leftover.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/save_file.h"
#include "e2e/session.h"
#include "e2e/temporary_files.h"

namespace pastimes::e2e {
namespace {

namespace fs = std::filesystem;

const std::string AfterRoundMenuEnd =
    "3 - Back to main selection page.\n4 - Exit Program.\n=================================\n";

// Why this system makes no PID namespace here, or nothing where it does.
std::optional<std::string> noPidNamespaces() {
  std::array<int, 2> answer{};
  if (::pipe(answer.data()) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    const int error = ::unshare(CLONE_NEWPID) == 0 ? 0 : errno;
    ::_exit(::write(answer[1], &error, sizeof error) == sizeof error ? 0 : 1);
  }
  ::close(answer[1]);
  int error = -1;
  const bool told = ::read(answer[0], &error, sizeof error) == sizeof error;
  ::close(answer[0]);
  ::waitpid(child, nullptr, 0);
  if (!told) return "the probe told nothing";
  if (error != 0) return std::string("unshare(CLONE_NEWPID): ") + std::strerror(error);
  return std::nullopt;
}

// The program as the first process of a new PID namespace. The child that made
// it waits and ends as the program ends; the program goes when the child does.
// (Linux only: namespaces, and close_range.)
void inPidNamespaceOfItsOwn() {
  if (::unshare(CLONE_NEWPID) != 0) ::_exit(124);
  const pid_t program = ::fork();
  if (program < 0) ::_exit(124);
  if (program == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    return;  // on to start the program
  }
  // It holds none of the program's files, its input's other end included.
  ::close_range(0, ~0U, 0);
  int status = 0;
  while (::waitpid(program, &status, 0) < 0 && errno == EINTR) {
  }
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

// One player stopped in the middle of a save, its temporary file written or
// about to be: the other plays a round, whose save sweeps the folder. When the
// first goes on, its save ends as it should, with nothing said on standard
// error, and the folder holds the file it saved and nothing else.
TEST(SharedFolder, OtherSaveInProgressKept) {
  if (const auto why = noPidNamespaces()) GTEST_SKIP() << "no PID namespace here: " << *why;
  const ScratchDir folder;
  writeCash(folder.path(), 5000);  // so every round saves once
  NewTemporaryFiles made(folder.path());
  Session first(
      {.console = Console::Pipes, .workDir = folder.path(), .beforeStart = inPidNamespaceOfItsOwn});
  first.send("4\n1\n");
  // Saves are quick: the first player is stopped as soon as one is seen to
  // begin, and it was caught in the middle where the file is still there once
  // it has stopped. Otherwise it goes on, and plays another round after this one.
  bool caught = false;
  for (int rounds = 1; !caught && rounds <= 20;) {
    const auto name = made.next(10s);
    ASSERT_TRUE(name.has_value()) << "no save began\n" << first.output();
    ::kill(-first.pid(), SIGSTOP);
    std::this_thread::sleep_for(50ms);
    caught = fs::exists(folder.path() / *name);
    if (caught) break;
    ::kill(-first.pid(), SIGCONT);
    ASSERT_TRUE(first.waitFor(AfterRoundMenuEnd, 10s)) << first.output();
    first.send("1\n");
    ++rounds;
  }
  ASSERT_TRUE(caught) << "no save was caught in progress";

  Session second(
      {.console = Console::Pipes, .workDir = folder.path(), .beforeStart = inPidNamespaceOfItsOwn});
  second.send("4\n1\n");
  second.closeInput();
  const ExitInfo secondEnd = second.waitExit(15s);
  ASSERT_TRUE(secondEnd.exited) << second.output();
  EXPECT_EQ(secondEnd.status, 0);
  EXPECT_EQ(second.errors(), "");

  ::kill(-first.pid(), SIGCONT);
  ASSERT_TRUE(first.waitFor(AfterRoundMenuEnd, 10s)) << first.output();
  first.closeInput();
  const ExitInfo firstEnd = first.waitExit(15s);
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

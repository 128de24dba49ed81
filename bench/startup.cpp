// Start-up cost and idle cost of the program, run by hand:
//   cmake --build --preset default --target bench_startup && build/default/bench/bench_startup
// or, for the Windows program under Wine, with the command that runs it (fewer
// runs, as each takes about half a second):
//   build/default/bench/bench_startup build/windows/wine-run build/windows/pastimes.exe
// 1. Wall time and peak resident memory from start to the main menu and out
//    again at end of input, over many runs: with input and output on
//    /dev/null (`pastimes < /dev/null > /dev/null`), and at a pseudo-terminal,
//    where the first clear reads the terminal's description and the program
//    takes the terminal's keys.
// 2. CPU time over a scripted session that mostly pauses (invalid choices, the
//    clock, the closing countdown): it should be near zero, as nothing spins.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/pseudo_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double wallMs;
  double cpuMs;
  long peakKb;
};

double toMs(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

// Runs the command with the given input (nullptr: /dev/null) and output to /dev/null.
Run runOnce(const std::vector<char*>& command, const char* input) {
  int toChild[2] = {-1, -1};
  if (input != nullptr && ::pipe(toChild) != 0) std::perror("pipe");
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(input != nullptr ? toChild[0] : devNull, STDIN_FILENO);
    ::dup2(devNull, STDOUT_FILENO);
    if (input != nullptr) {
      ::close(toChild[0]);
      ::close(toChild[1]);
    }
    ::execv(command[0], command.data());
    ::_exit(127);
  }
  if (input != nullptr) {
    ::close(toChild[0]);
    const std::string text = input;
    if (::write(toChild[1], text.data(), text.size()) < 0) std::perror("write");
    ::close(toChild[1]);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return {wallMs, toMs(usage.ru_utime) + toMs(usage.ru_stime), usage.ru_maxrss};
}

// Runs the program at a pseudo-terminal of its own until the main menu's prompt,
// then ends its input with Ctrl-D.
Run runAtTerminal() {
  const auto start = Clock::now();
  pastimes::test_system::PseudoTerminal terminal;
  const pid_t pid = pastimes::test_system::forkAtTerminal(terminal);
  const int master = terminal.master();
  if (pid == 0) {
    ::setenv("TERM", "xterm", 1);
    ::execl(PASTIMES_BINARY, PASTIMES_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string seen;
  char chunk[4096];
  while (seen.find("Your choice: ") == std::string::npos) {
    pollfd watch{.fd = master, .events = POLLIN, .revents = 0};
    if (::poll(&watch, 1, 5000) <= 0) break;
    const ssize_t count = ::read(master, chunk, sizeof chunk);
    if (count <= 0) break;
    seen.append(chunk, static_cast<std::size_t>(count));
  }
  if (::write(master, "\x04", 1) != 1) std::perror("write");
  while (::read(master, chunk, sizeof chunk) > 0) {
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  ::close(terminal.releaseMaster());
  const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return {wallMs, toMs(usage.ru_utime) + toMs(usage.ru_stime), usage.ru_maxrss};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  // [command...]: the program built here unless a command is given.
  std::vector<char*> command(argv + 1, argv + argc);
  const bool builtHere = command.empty();
  if (builtHere) command.push_back(const_cast<char*>(PASTIMES_BINARY));
  command.push_back(nullptr);

  const int Runs = builtHere ? 200 : 20;
  std::vector<double> wall;
  long peakKb = 0;
  for (int i = 0; i < Runs; ++i) {
    const Run run = runOnce(command, nullptr);
    wall.push_back(run.wallMs);
    peakKb = std::max(peakKb, run.peakKb);
  }
  std::printf("start to main menu and out at end of input, %d runs:\n", Runs);
  std::printf("  wall time median %.3f ms, worst %.3f ms (target under 5 ms)\n", median(wall),
              *std::max_element(wall.begin(), wall.end()));
  std::printf("  peak resident memory %.2f MB (target under 4 MB)\n",
              static_cast<double>(peakKb) / 1024.0);

  std::vector<double> terminalWall;
  long terminalPeakKb = 0;
  for (int i = 0; i < Runs; ++i) {
    const Run run = runAtTerminal();
    terminalWall.push_back(run.wallMs);
    terminalPeakKb = std::max(terminalPeakKb, run.peakKb);
  }
  std::printf("the same at a pseudo-terminal (TERM=xterm), %d runs:\n", Runs);
  std::printf("  wall time median %.3f ms, worst %.3f ms (target under 5 ms)\n",
              median(terminalWall), *std::max_element(terminalWall.begin(), terminalWall.end()));
  std::printf("  peak resident memory %.2f MB (target under 4 MB)\n",
              static_cast<double>(terminalPeakKb) / 1024.0);

  // Clock, two invalid choices on it, back to the menu, one invalid choice, exit.
  const Run session = runOnce(command, "1\nx\nx\n1\n0\n6\n");
  std::printf("scripted session with %.0f ms of pauses:\n", session.wallMs);
  std::printf("  CPU time %.3f ms (%.4f %% of wall time)\n", session.cpuMs,
              100.0 * session.cpuMs / session.wallMs);
  return 0;
}

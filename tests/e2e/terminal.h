// What the end-to-end tests at a terminal share: the pages as the terminal
// shows them, and the terminal's modes and the program's state seen from outside.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "e2e/session.h"

namespace pastimes::e2e {

inline const std::string Clear = "\x1b[H\x1b[2J\x1b[3J";
inline constexpr std::string_view MainMenuPrompt =
    "6 - Exit Program\r\n======================================\r\nYour choice: ";
inline constexpr std::string_view SelectionPrompt =
    "3 - Return to main selection page\r\n======================================\r\nChoice: ";
inline const std::string SelectionPage = Clear + "The following characters are used in the game:";
inline const std::string TutorialStart =
    Clear + "This game is called \"Mastermind\".\r\n\r\nThe computer";
inline const std::string TutorialEndAndMenu =
    "You will have to keep guessing until you get the correct sequence of colours.\r\n\r\n"
    "======================================\r\n"
    "1 - To start the game now\r\n"
    "2 - To return to selection page\r\n"
    "======================================\r\n";
inline const std::string CreditsMenu =
    "======================================\n"
    "1 - Return to main selection page.\n"
    "2 - Biodata of the creator\n"
    "3 - Exit program.\n"
    "======================================\n";

// A text as it arrives through the terminal, which sends each line end as \r\n.
inline std::string atTerminal(std::string text) {
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
    text.insert(at, 1, '\r');
  }
  return text;
}

// The terminal's modes seen from the master side. A copy of the master keeps
// the terminal, and so its modes, after the program has ended.
class TerminalModes {
 public:
  explicit TerminalModes(const Session& program)
      : fd_(::dup(program.masterFd())), atStart_(program.modesAtStart()) {}
  ~TerminalModes() { ::close(fd_); }
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // As they were before the program started, which every way out must give back.
  const termios& atStart() const { return atStart_; }
  termios now() const {
    termios modes{};
    ::tcgetattr(fd_, &modes);
    return modes;
  }
  // Sets them as another program sharing the terminal would.
  void set(const termios& modes) const { ::tcsetattr(fd_, TCSANOW, &modes); }
  pid_t foregroundGroup() const { return ::tcgetpgrp(fd_); }

 private:
  int fd_;
  termios atStart_;
};

// Every mode flag and special character alike.
inline bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

// While a page types, non-canonical mode without echo: keys one by one, unseen;
// signals, input and output processing as they were.
inline void expectNonCanonicalMode(const termios& now, const termios& before) {
  EXPECT_EQ(now.c_lflag, before.c_lflag & ~static_cast<tcflag_t>(ICANON | ECHO));
  EXPECT_EQ(now.c_iflag, before.c_iflag);
  EXPECT_EQ(now.c_oflag, before.c_oflag);
  EXPECT_EQ(now.c_cc[VMIN], 1);
  EXPECT_EQ(now.c_cc[VTIME], 0);
}

// How many characters of a page the terminal showed between two places of the
// output (it sends each line end as two bytes).
inline std::size_t shownBetween(const std::string& output, std::size_t from, std::size_t to) {
  const auto span = std::string_view(output).substr(from, to - from);
  return span.size() - static_cast<std::size_t>(std::count(span.begin(), span.end(), '\r'));
}

// Reads output until the condition holds; false if it never does in time.
inline bool readUntil(Session& program, const std::function<bool()>& condition,
                      Clock::duration timeout = 3s) {
  const auto deadline = Clock::now() + timeout;
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    program.readFor(10ms);
  }
  return true;
}

// Whether the program, a child of the test's own, is stopped, as its parent
// sees it; the stop is left for the parent to see again.
inline bool isStopped(pid_t child) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(child), &info, WSTOPPED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == child;
}

// A job's shell takes the terminal back only once it has seen the job stop.
inline bool jobStopped(const TerminalModes& modes, const Session& job) {
  return modes.foregroundGroup() == job.pid();
}

#ifdef __linux__
// What only Linux shows of a process, from /proc: its state letter ('T' while
// it is stopped), how often it has been switched away from, which grows
// whenever it has run and then waited or stopped, and the system call it is in.
inline char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto end = line.rfind(") ");
  return end == std::string::npos ? '?' : line[end + 2];
}

inline long contextSwitches(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  long total = 0;
  for (std::string line; std::getline(status, line);) {
    const auto colon = line.find(':');
    if (line.find("ctxt_switches") != std::string::npos && colon != std::string::npos) {
      total += std::stol(line.substr(colon + 1));
    }
  }
  return total;
}
// Whether the process is seen blocked in one of the system calls, in two
// looks in a row, within two seconds; `last` is the last one it was seen in
// (-1 while running).
inline bool seenBlockedIn(pid_t pid, std::initializer_list<long> calls, long& last) {
  last = -1;
  for (int look = 0; look < 100; ++look) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    std::string first;
    file >> first;
    const long now = !first.empty() && first != "running" ? std::stol(first) : -1;
    const bool among = std::find(calls.begin(), calls.end(), now) != calls.end();
    if (among && now == last) return true;
    last = now;
    ::usleep(20000);
  }
  return false;
}
#else
inline constexpr const char* NoProcessFiles =
    "only Linux shows whether a job that is not the test's own child has run and stopped "
    "again (/proc)";
#endif

// The job's shell hands it the terminal and continues it, as `fg` does.
inline void bringToForeground(const Session& job) { ::kill(job.pid(), SIGUSR1); }

// Characters shown since `from` (a size of the output) that the page could have
// typed since `since` at its pace of one each 40 ms: it never types faster to
// catch up, so at most one late character and one on its way come on top.
inline void expectNoFasterThanThePage(const Session& program, std::size_t from,
                                      Clock::time_point since) {
  const double elapsed = msBetween(since, Clock::now());
  const std::size_t shown = shownBetween(program.output(), from, program.output().size());
  EXPECT_GE(shown, 1U) << "the page did not go on";
  EXPECT_LE(static_cast<double>(shown), elapsed / 40 + 2) << "in " << elapsed << " ms";
}

// From the main menu to the first characters of the typed Mastermind tutorial.
inline void openTutorial(Session& program) {
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("2\r");
  ASSERT_TRUE(program.waitFor(SelectionPrompt));
  program.send("2\r");
  ASSERT_TRUE(program.waitFor(Clear + "This game"));
}

}  // namespace pastimes::e2e

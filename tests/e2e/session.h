// Runs the built program as a user would: under a real pseudo-terminal, or with
// standard input and output as pipes and no controlling terminal at all.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/scratch_dir.h"

namespace pastimes::e2e {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct ExitInfo {
  bool timedOut = false;
  bool exited = false;  // ended normally, with status
  int status = -1;
  int signal = 0;  // the signal that ended it, if one did
};

// What runs: the command that starts the program, to which its arguments are
// added. The program built beside the tests unless another is given (a Windows
// program: Wine's runner, then the .exe).
struct Program {
  std::vector<std::string> command;
  // Whether its terminal acts as a Windows console: Ctrl-Z is typed, not a
  // stop, and a line that starts with it ends the input.
  bool windowsConsole = false;
};

// The program built beside the tests.
Program builtProgram();

// Where the program's standard input and output go.
enum class Console {
  Pty,    // a pseudo-terminal, whose session the program leads
  Pipes,  // pipes, with no controlling terminal at all
  // Under a pseudo-terminal as a job of a small shell that waits for it, so that
  // Ctrl-Z really stops it (a program leading its terminal's session cannot be
  // stopped: nobody could continue it). The session then ends as the program
  // did; pid() is the shell's, the terminal's foreground group the program's.
  // The shell takes the terminal while the job is stopped; SIGUSR1 to the shell
  // brings the job back to the foreground (see terminal.h).
  PtyJob,
};

// Runs in the child before the program starts, in its working directory: a
// limit, another user, a signal ignored. Only system calls belong there. The
// signals a test runner may ignore (SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGPIPE,
// SIGQUIT) are set to their defaults after it.
using BeforeStart = std::function<void()>;

// How a session starts the program.
struct SessionOptions {
  Console console = Console::Pty;
  std::filesystem::path workDir{};  // empty: a scratch directory of the session's own
  std::vector<std::string> arguments{};
  BeforeStart beforeStart{};
  Program program = builtProgram();
};

// One run of the program. The program is killed if still running at the end.
// It runs with TERM=xterm, whatever terminal runs the tests, unless
// PASTIMES_E2E_TERM names another (empty: no TERM at all).
class Session {
 public:
  explicit Session(SessionOptions options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Types bytes at the program's input.
  void send(std::string_view bytes);

  // Ends the program's input (pipes: closes it; a terminal: Ctrl-D at a line start, or a
  // line that starts with Ctrl-Z at a Windows console).
  void closeInput();

  // Stops reading the program's output (pipes: closes it, so its writes fail).
  void closeOutput();

  // Waits until text appears in the output after the previous match; false on timeout.
  bool waitFor(std::string_view text, Clock::duration timeout = 5s);

  // Reads the output for a while, whatever comes.
  void readFor(Clock::duration duration);

  // When the text found by the last successful waitFor had fully arrived.
  Clock::time_point lastMatchAt() const { return lastMatchAt_; }

  // Waits for the program to end, reading its output meanwhile.
  ExitInfo waitExit(Clock::duration timeout = 10s);

  // Everything the program has written so far (what has been read of it).
  const std::string& output() const { return output_; }

  // What the program has written to standard error so far, for a session on
  // pipes (at a terminal it is part of the output). What no test asked for
  // goes to the test's own standard error at the end, so nothing is lost.
  const std::string& errors();

  pid_t pid() const { return pid_; }
  int masterFd() const { return outputFd_; }  // the pty master, for a terminal session
  // The terminal's modes as the program found them, read before it started: once
  // it runs, it may have changed them at any moment.
  const termios& modesAtStart() const { return modesAtStart_; }
  const std::filesystem::path& workDir() const { return workDir_; }

 private:
  // Reads what is there, waiting at most until the deadline; false once output has ended.
  bool readUntil(Clock::time_point deadline);
  // Takes in what has come on standard error, without waiting.
  void readErrors();

  std::optional<ScratchDir> ownDir_;
  std::filesystem::path workDir_;
  std::string endOfInput_;  // what ends the input at a terminal
  pid_t pid_ = -1;
  termios modesAtStart_{};
  int inputFd_ = -1;
  int outputFd_ = -1;
  int errorsFd_ = -1;
  std::string output_;
  std::string errors_;
  bool errorsAsked_ = false;
  std::vector<std::pair<std::size_t, Clock::time_point>> arrivals_;  // output size, when
  std::size_t searchFrom_ = 0;
  Clock::time_point lastMatchAt_{};
  ExitInfo exit_;
  bool reaped_ = false;
};

// Milliseconds between two moments, for tolerant timing checks.
inline double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace pastimes::e2e

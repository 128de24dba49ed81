#include "e2e/session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "support/pseudo_terminal.h"

namespace pastimes::e2e {
namespace {

// A pipe whose ends are closed in the program, but for those it is given (pipe2
// with O_CLOEXEC is Linux's and the BSDs' own).
void openPipe(std::array<int, 2>& ends) {
  if (::pipe(ends.data()) != 0 || ::fcntl(ends[0], F_SETFD, FD_CLOEXEC) != 0 ||
      ::fcntl(ends[1], F_SETFD, FD_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
}

// The command, then the program's arguments, as execv takes them.
std::vector<char*> argumentVector(std::vector<std::string>& command,
                                  std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(command.size() + arguments.size() + 1);
  for (std::string& word : command) argv.push_back(word.data());
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return argv;
}

// A Windows console has no key that stops a job: Ctrl-Z reaches the program.
void typeCtrlZ() {
  termios modes{};
  if (::tcgetattr(STDIN_FILENO, &modes) != 0) ::_exit(126);
  modes.c_cc[VSUSP] = _POSIX_VDISABLE;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

[[noreturn]] void runProgram(const std::filesystem::path& workDir, char* const argv[],
                             const BeforeStart& beforeStart) {
  if (::chdir(workDir.c_str()) != 0) ::_exit(126);
  if (beforeStart) beforeStart();
  // The test runner may ignore signals; the program must start with the defaults.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGPIPE, SIGQUIT}) {
    static_cast<void>(std::signal(sig, SIG_DFL));
  }
  // The same terminal whatever terminal runs the tests: how a page is cleared depends on it.
  const char* chosen = std::getenv("PASTIMES_E2E_TERM");
  if (chosen == nullptr) {
    ::setenv("TERM", "xterm", 1);
  } else if (*chosen == '\0') {
    ::unsetenv("TERM");
  } else {
    ::setenv("TERM", chosen, 1);
  }
  ::execv(argv[0], argv);
  ::_exit(127);
}

// Runs the program as a job-control shell would: in a process group of its own,
// in the terminal's foreground. When the job stops, the shell takes the terminal
// back; SIGUSR1 is its `fg`, which hands the terminal to the job and continues
// it (a SIGCONT sent to the job alone is `bg`). Ends the way the program ended.
[[noreturn]] void runProgramAsJob(const std::filesystem::path& workDir, char* const argv[],
                                  const BeforeStart& beforeStart) {
  sigset_t cues;
  ::sigemptyset(&cues);
  ::sigaddset(&cues, SIGCHLD);
  ::sigaddset(&cues, SIGUSR1);
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &cues, &before);
  // Taking the terminal from the background is refused with SIGTTOU unless ignored.
  static_cast<void>(std::signal(SIGTTOU, SIG_IGN));
  const pid_t job = ::fork();
  if (job < 0) ::_exit(126);
  if (job == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(STDIN_FILENO, ::getpid());
    static_cast<void>(std::signal(SIGTTOU, SIG_DFL));
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    runProgram(workDir, argv, beforeStart);
  }
  ::setpgid(job, job);
  for (;;) {
    int cue = 0;
    if (::sigwait(&cues, &cue) != 0) continue;
    if (cue == SIGUSR1) {
      ::tcsetpgrp(STDIN_FILENO, job);
      ::kill(-job, SIGCONT);
      continue;
    }
    int status = 0;
    while (::waitpid(job, &status, WNOHANG | WUNTRACED) == job) {
      if (WIFSTOPPED(status)) {
        ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
        continue;
      }
      ::sigprocmask(SIG_SETMASK, &before, nullptr);
      if (WIFSIGNALED(status)) {
        static_cast<void>(std::signal(WTERMSIG(status), SIG_DFL));
        static_cast<void>(::raise(WTERMSIG(status)));
      }
      ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
    }
  }
}

}  // namespace

Program builtProgram() { return {.command = {PASTIMES_BINARY}}; }

Session::Session(SessionOptions options)
    : endOfInput_(options.program.windowsConsole ? "\x1a\r" : "\x04") {
  // Made before the fork: the child only execs.
  const std::vector<char*> argv = argumentVector(options.program.command, options.arguments);
  workDir_ = options.workDir.empty() ? ownDir_.emplace().path() : options.workDir;

  if (options.console == Console::Pty || options.console == Console::PtyJob) {
    const winsize size{.ws_row = 50, .ws_col = 200, .ws_xpixel = 0, .ws_ypixel = 0};
    test_system::PseudoTerminal terminal(&size);
    if (!terminal.valid()) throw std::runtime_error("no pseudo-terminal could be made");
    // Before the fork: under load, the program can change them before the parent runs on.
    if (::tcgetattr(terminal.master(), &modesAtStart_) != 0) {
      throw std::runtime_error("the terminal's modes could not be read");
    }
    pid_ = test_system::forkAtTerminal(terminal);
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      if (options.program.windowsConsole) typeCtrlZ();
      if (options.console == Console::PtyJob)
        runProgramAsJob(workDir_, argv.data(), options.beforeStart);
      runProgram(workDir_, argv.data(), options.beforeStart);
    }
    inputFd_ = outputFd_ = terminal.releaseMaster();
    return;
  }

  std::array<int, 2> toChild{};
  std::array<int, 2> fromChild{};
  std::array<int, 2> errorsFromChild{};
  openPipe(toChild);
  openPipe(fromChild);
  openPipe(errorsFromChild);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::setsid();  // no controlling terminal: /dev/tty cannot be opened
    ::dup2(toChild[0], STDIN_FILENO);
    ::dup2(fromChild[1], STDOUT_FILENO);
    ::dup2(errorsFromChild[1], STDERR_FILENO);
    runProgram(workDir_, argv.data(), options.beforeStart);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  ::close(errorsFromChild[1]);
  inputFd_ = toChild[1];
  outputFd_ = fromChild[0];
  errorsFd_ = errorsFromChild[0];
}

Session::~Session() {
  if (!reaped_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (inputFd_ >= 0 && inputFd_ != outputFd_) ::close(inputFd_);
  if (outputFd_ >= 0) ::close(outputFd_);
  if (errorsFd_ >= 0) {
    readErrors();
    if (!errorsAsked_ && !errors_.empty())
      std::cerr << "the program's standard error:\n" << errors_;
    ::close(errorsFd_);
  }
}

const std::string& Session::errors() {
  errorsAsked_ = true;
  readErrors();
  return errors_;
}

void Session::readErrors() {
  // Only what is there already: the program may still be running.
  while (errorsFd_ >= 0) {
    pollfd watch{.fd = errorsFd_, .events = POLLIN, .revents = 0};
    if (::poll(&watch, 1, 0) <= 0) break;
    std::array<char, 4096> chunk{};
    const ssize_t count = ::read(errorsFd_, chunk.data(), chunk.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    errors_.append(chunk.data(), static_cast<std::size_t>(count));
  }
}

void Session::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(inputFd_, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return;  // the program has gone; the test's expectations will say so
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

void Session::closeInput() {
  if (inputFd_ == outputFd_) {
    send(endOfInput_);
    return;
  }
  if (inputFd_ >= 0) ::close(inputFd_);
  inputFd_ = -1;
}

void Session::closeOutput() {
  if (outputFd_ >= 0 && outputFd_ != inputFd_) ::close(outputFd_);
  outputFd_ = -1;
}

bool Session::readUntil(Clock::time_point deadline) {
  if (outputFd_ < 0) return false;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  pollfd watch{.fd = outputFd_, .events = POLLIN, .revents = 0};
  const int ready = ::poll(&watch, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
  if (ready <= 0) return ready == 0 || errno == EINTR;
  std::array<char, 4096> chunk{};
  const ssize_t count = ::read(outputFd_, chunk.data(), chunk.size());
  if (count <= 0) {
    if (count < 0 && errno == EINTR) return true;
    ::close(outputFd_);  // a pty master reads EIO once the program has gone
    if (inputFd_ == outputFd_) inputFd_ = -1;
    outputFd_ = -1;
    return false;
  }
  output_.append(chunk.data(), static_cast<std::size_t>(count));
  arrivals_.emplace_back(output_.size(), Clock::now());
  return true;
}

bool Session::waitFor(std::string_view text, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const auto found = output_.find(text, searchFrom_);
    if (found != std::string::npos) {
      const std::size_t end = found + text.size();
      for (const auto& [size, at] : arrivals_) {
        if (size >= end) {
          lastMatchAt_ = at;
          break;
        }
      }
      searchFrom_ = end;
      return true;
    }
    if (Clock::now() >= deadline || !readUntil(deadline)) {
      if (output_.find(text, searchFrom_) == std::string::npos) return false;
    }
  }
}

void Session::readFor(Clock::duration duration) {
  const auto deadline = Clock::now() + duration;
  while (Clock::now() < deadline) {
    if (!readUntil(deadline)) return;
  }
}

ExitInfo Session::waitExit(Clock::duration timeout) {
  if (reaped_) return exit_;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      while (readUntil(Clock::now())) {
        if (outputFd_ < 0) break;
        pollfd watch{.fd = outputFd_, .events = POLLIN, .revents = 0};
        if (::poll(&watch, 1, 0) <= 0) break;
      }
      reaped_ = true;
      exit_.exited = WIFEXITED(status);
      exit_.status = exit_.exited ? WEXITSTATUS(status) : -1;
      exit_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      return exit_;
    }
    if (Clock::now() >= deadline) {
      ExitInfo info;
      info.timedOut = true;
      return info;
    }
    if (!readUntil(std::min(deadline, Clock::now() + 20ms))) ::usleep(5000);
  }
}

}  // namespace pastimes::e2e

// Signals from outside at a real terminal: whatever ends the program puts the
// terminal's modes back first and still ends it by that signal, as the shell
// must see; what stops it gives the terminal back until it goes on, at the
// page's own pace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "e2e/session.h"
#include "e2e/terminal.h"

namespace pastimes::e2e {
namespace {

struct SignalCase {
  std::string name;
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

// Every signal whose default action ends a program, but SIGKILL, which nothing
// can answer, and SIGPIPE and SIGXFSZ, which the program ignores on purpose:
// those of this system, the real-time ones included wherever it has them,
// whichever calls the build takes. The faults are sent here; a real one ends
// the program the same way.
const SignalCase FatalSignals[] = {
    {"Interrupt", SIGINT},
    {"Quit", SIGQUIT},
    {"Terminate", SIGTERM},
    {"HangUp", SIGHUP},
    {"User1", SIGUSR1},
    {"User2", SIGUSR2},
    {"Alarm", SIGALRM},
    {"VirtualAlarm", SIGVTALRM},
    {"Profiling", SIGPROF},
    {"CpuLimit", SIGXCPU},
#ifdef SIGEMT
    {"Emulator", SIGEMT},
#endif
#ifdef SIGPOLL
    {"Poll", SIGPOLL},
#endif
#ifdef SIGPWR
    {"Power", SIGPWR},
#endif
#ifdef SIGSTKFLT
    {"StackFault", SIGSTKFLT},
#endif
#ifdef SIGRTMIN
    {"FirstRealTime", SIGRTMIN},
    {"SomeRealTime", SIGRTMIN + 5},
    {"LastRealTime", SIGRTMAX},
#endif
    {"SegmentationFault", SIGSEGV},
    {"BusError", SIGBUS},
    {"FloatingPointError", SIGFPE},
    {"IllegalInstruction", SIGILL},
    {"Abort", SIGABRT},
    {"Trap", SIGTRAP},
    {"BadSystemCall", SIGSYS},
};

// The program as a user starts it: every signal at its default, and no core
// file for the signals whose default leaves one. A sanitizer build meets the
// faults as the system does, rather than with a report of its own.
BeforeStart defaultsFor(int signal) {
  return [signal] {
    static_cast<void>(std::signal(signal, SIG_DFL));
    const rlimit noCore{.rlim_cur = 0, .rlim_max = 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const char* before = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(before != nullptr ? before : "") +
                                ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0"
                                ":handle_abort=0";
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
  };
}

// A fatal signal during a page.
class Fatal : public testing::TestWithParam<SignalCase> {};

// A fatal signal during a page puts the terminal's modes back and ends the
// program by that signal.
TEST_P(Fatal, ModesBack) {
  const int signal = GetParam().signal;
  Session program({.console = Console::Pty, .beforeStart = defaultsFor(signal)});
  const TerminalModes modes(program);
  const termios before = modes.atStart();
  ASSERT_NO_FATAL_FAILURE(openTutorial(program));
  expectNonCanonicalMode(modes.now(), before);

  ::kill(program.pid(), signal);
  const ExitInfo end = program.waitExit();
  ASSERT_FALSE(end.timedOut);
  EXPECT_FALSE(end.exited) << "status " << end.status << "\n" << program.output();
  EXPECT_EQ(end.signal, signal);
  EXPECT_TRUE(sameModes(modes.now(), before));
}

INSTANTIATE_TEST_SUITE_P(By, Fatal, testing::ValuesIn(FatalSignals),
                         [](const auto& info) { return info.param.name; });

// Signals whose default action lets a program pass.
const SignalCase PassingSignals[] = {
    {"WindowResized", SIGWINCH},
    {"UrgentData", SIGURG},
    {"ChildEnded", SIGCHLD},
};

// A signal that passes by default during a page.
class Passing : public testing::TestWithParam<SignalCase> {};

// A signal a program lets pass by default leaves the page typing, in the
// program's modes, neither ended nor stopped.
TEST_P(Passing, PageGoesOn) {
  Session program({.console = Console::Pty});
  const TerminalModes modes(program);
  const termios before = modes.atStart();
  ASSERT_NO_FATAL_FAILURE(openTutorial(program));
  for (int time = 0; time < 3; ++time) ::kill(program.pid(), GetParam().signal);
  const std::size_t sent = program.output().size();
  ASSERT_TRUE(readUntil(program, [&] { return program.output().size() > sent + 5; }))
      << program.output();
  expectNonCanonicalMode(modes.now(), before);
  program.send("\x03");
  const ExitInfo end = program.waitExit();
  EXPECT_EQ(end.signal, SIGINT) << "status " << end.status;
  EXPECT_TRUE(sameModes(modes.now(), before));
}

INSTANTIATE_TEST_SUITE_P(By, Passing, testing::ValuesIn(PassingSignals),
                         [](const auto& info) { return info.param.name; });

// A signal ignored at the start stays ignored: whoever started the program with
// a signal ignored (nohup, a shell's background job) meant it to go on through
// that signal.
TEST(Signals, IgnoredStaysIgnored) {
  Session program({.console = Console::Pty, .beforeStart = [] {
                     static_cast<void>(std::signal(SIGUSR1, SIG_IGN));
                     static_cast<void>(std::signal(SIGALRM, SIG_IGN));
                   }});
  const TerminalModes modes(program);
  const termios before = modes.atStart();
  ASSERT_NO_FATAL_FAILURE(openTutorial(program));
  ::kill(program.pid(), SIGUSR1);
  ::kill(program.pid(), SIGALRM);
  // The page goes on, in non-canonical mode still.
  const std::size_t sent = program.output().size();
  ASSERT_TRUE(readUntil(program, [&] { return program.output().size() > sent + 5; }));
  expectNonCanonicalMode(modes.now(), before);
  program.send("\x03");
  const ExitInfo end = program.waitExit();
  EXPECT_EQ(end.signal, SIGINT);
  EXPECT_TRUE(sameModes(modes.now(), before));
}

// Stopped and continued from outside, the page goes on at its pace. SIGSTOP
// cannot be answered: the program only sees that it was continued, late for
// every character due meanwhile. It goes on from there, never faster than its
// pace to catch up.
TEST(Signals, StoppedPageKeepsPace) {
  Session program({.console = Console::Pty});
  const TerminalModes modes(program);
  const termios before = modes.atStart();
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("5\r");  // the credits
  ASSERT_TRUE(program.waitFor(Clear));
  const std::size_t pageStart = program.output().size();
  ASSERT_TRUE(readUntil(program, [&] { return program.output().size() >= pageStart + 10; }));

  ::kill(program.pid(), SIGSTOP);
  ASSERT_TRUE(readUntil(program, [&] { return isStopped(program.pid()); }));
  program.readFor(50ms);
  const std::size_t stoppedAt = program.output().size();
  program.readFor(1s);
  EXPECT_EQ(program.output().size(), stoppedAt);

  ::kill(program.pid(), SIGCONT);
  const auto continued = Clock::now();
  program.readFor(400ms);
  expectNoFasterThanThePage(program, stoppedAt, continued);
  expectNonCanonicalMode(modes.now(), before);
  program.send("\x03");
  EXPECT_EQ(program.waitExit().signal, SIGINT);
  EXPECT_TRUE(sameModes(modes.now(), before));
}

// A signal that neither ends nor stops the program (SIGCONT, as after a stop it
// was not told of) cuts each sleep of a typed page short; the page keeps its
// pace all the same, each sleep going on toward the same deadline: neither
// typing faster, as if the sleep were over, nor falling behind, as if it
// started again.
TEST(Signals, WokenPageKeepsPace) {
  Session program({.console = Console::Pty});
  ASSERT_NO_FATAL_FAILURE(openTutorial(program));
  // The second paragraph: over five seconds of characters without a pause.
  ASSERT_TRUE(program.waitFor("The computer"));
  const std::size_t from = program.output().size();
  const auto start = Clock::now();
  while (Clock::now() - start < 1s) {
    ::kill(program.pid(), SIGCONT);
    program.readFor(5ms);
  }
  const double elapsed = msBetween(start, Clock::now());
  const std::size_t shown = shownBetween(program.output(), from, program.output().size());
  EXPECT_GE(static_cast<double>(shown), elapsed / 40 / 2) << "in " << elapsed << " ms";
  expectNoFasterThanThePage(program, from, start);
  program.send("\x03");
  EXPECT_EQ(program.waitExit().signal, SIGINT);
}

// Into the closing countdown's pause of a second after "3...".
void intoTheCountdown(Session& program) {
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("6\r");
  ASSERT_TRUE(program.waitFor("3...\r\n"));
}

// Into the main menu's pause of half a second after an invalid choice.
void intoAnInvalidChoicesPause(Session& program) {
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("9\r");
  ASSERT_TRUE(program.waitFor("Invalid Selection!\r\n"));
}

enum class Asked { CtrlC, CtrlZ, Terminate };

struct PauseCase {
  const char* name;
  void (*into)(Session&);
  Asked asked;
};

void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.name; }

// A signal during a pause.
class DuringAPause : public testing::TestWithParam<PauseCase> {};

// Ctrl-C, Ctrl-Z and SIGTERM during a pause take effect at once, well within
// 200 ms, not when the pause is over: the pause is a sleep that any answered
// signal cuts short, on the nanosleep path as on clock_nanosleep's.
TEST_P(DuringAPause, AnsweredAtOnce) {
  const PauseCase& c = GetParam();
  Session program({.console = Console::PtyJob});
  const TerminalModes modes(program);
  const termios before = modes.atStart();
  ASSERT_NO_FATAL_FAILURE(c.into(program));
  const pid_t job = modes.foregroundGroup();
  ASSERT_NE(job, program.pid());
  const auto asked = Clock::now();
  switch (c.asked) {
    case Asked::CtrlC: program.send("\x03"); break;
    case Asked::CtrlZ: program.send("\x1a"); break;
    case Asked::Terminate: ::kill(job, SIGTERM); break;
  }
  if (c.asked == Asked::CtrlZ) {
    ASSERT_TRUE(readUntil(
        program, [&] { return jobStopped(modes, program); }, 2s));
  } else {
    const ExitInfo end = program.waitExit(2s);
    ASSERT_FALSE(end.timedOut);
    EXPECT_EQ(end.signal, c.asked == Asked::CtrlC ? SIGINT : SIGTERM);
  }
  EXPECT_LT(msBetween(asked, Clock::now()), 200);
  EXPECT_TRUE(sameModes(modes.now(), before));
}

INSTANTIATE_TEST_SUITE_P(
    Asked, DuringAPause,
    testing::Values(PauseCase{"CtrlCInCountdown", intoTheCountdown, Asked::CtrlC},
                    PauseCase{"CtrlZInCountdown", intoTheCountdown, Asked::CtrlZ},
                    PauseCase{"TerminatedInCountdown", intoTheCountdown, Asked::Terminate},
                    PauseCase{"CtrlCInPause", intoAnInvalidChoicesPause, Asked::CtrlC},
                    PauseCase{"CtrlZInPause", intoAnInvalidChoicesPause, Asked::CtrlZ},
                    PauseCase{"TerminatedInPause", intoAnInvalidChoicesPause, Asked::Terminate}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef __linux__
// Whether the program holds the terminal it opened (/dev/tty) at or past the descriptor.
bool terminalAtOrPast(pid_t pid, int lowest) {
  namespace fs = std::filesystem;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    std::error_code error;
    const std::string target = fs::read_symlink(entry.path(), error).string();
    if (std::stoi(entry.path().filename().string()) >= lowest && target == "/dev/tty") {
      return true;
    }
  }
  return false;
}

// Started with every descriptor below FD_SETSIZE taken, and more, the program
// holds its terminal at a descriptor pselect cannot watch. It still waits for
// a key in its wait that signals cut short, never in a read that a signal
// coming just before it would leave blocked until the next key.
TEST(Signals, TerminalPastSelectsReach) {
  constexpr int Taken = FD_SETSIZE + 100;
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < rlim_t{Taken + 100}) {
    GTEST_SKIP() << "at most " << limit.rlim_max << " descriptors may be open here";
  }
  Session program({.console = Console::Pty, .beforeStart = [] {
                     rlimit more{};
                     ::getrlimit(RLIMIT_NOFILE, &more);
                     more.rlim_cur = rlim_t{Taken + 100};
                     if (::setrlimit(RLIMIT_NOFILE, &more) != 0) ::_exit(124);
                     const int empty = ::open("/dev/null", O_RDONLY);
                     for (int fd = STDERR_FILENO + 1; fd < Taken; ++fd) {
                       if (fd != empty && ::dup2(empty, fd) != fd) ::_exit(124);
                     }
                   }});
  const TerminalModes modes(program);
  const termios before = modes.atStart();
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  ASSERT_TRUE(terminalAtOrPast(program.pid(), Taken)) << "the terminal is not past the others";
  long call = -1;
  EXPECT_TRUE(seenBlockedIn(program.pid(), {SYS_pselect6, SYS_ppoll}, call))
      << "blocked in system call " << call << (call == SYS_read ? ", read" : "");
  ::kill(program.pid(), SIGTERM);
  const ExitInfo end = program.waitExit(2s);
  EXPECT_EQ(end.signal, SIGTERM);
  EXPECT_TRUE(sameModes(modes.now(), before));
}
#else
TEST(Signals, TerminalPastSelectsReach) {
  GTEST_SKIP() << "only Linux shows which system call a process waits in (/proc)";
}
#endif

}  // namespace
}  // namespace pastimes::e2e

// The signals of a console program: the handlers record them, and the blocking
// calls act on the record, where anything may be done safely. The program's own
// faults are the exception: the code that faulted cannot go on to act on a
// record, so their handler puts the terminal back itself and lets the fault end
// the program.
#include "platform/posix/signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>

#include "platform/posix/held_terminal.h"

namespace pastimes::platform::posix {
namespace {

// The signals that are not answered as ending ones, all others being: those
// nothing can catch, the two the console ignores on purpose (SIGPIPE, SIGXFSZ:
// a failed write says the same), and those a program lets pass by default (a
// child's end, urgent data on a socket, a resized window, the BSDs' and
// macOS's Ctrl-T). The stops and the faults below have answers of their own.
constexpr std::array NotEnding = {
    SIGKILL,  SIGSTOP, SIGPIPE, SIGXFSZ, SIGCHLD, SIGCONT, SIGURG,
#ifdef SIGWINCH
    SIGWINCH,
#endif
#ifdef SIGINFO
    SIGINFO,
#endif
};

// The stops a user or the terminal asks for: Ctrl-Z, and a program in the
// background that reads the terminal or changes its modes.
constexpr std::array StopSignals = {SIGTSTP, SIGTTIN, SIGTTOU};

// Faults of the program itself (and the same signals sent from outside).
constexpr std::array FaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// What the handlers have seen, written by them only and read and cleared by
// actOnSignals; and how each fault was met before the program, for its handler.
struct SignalRecord {
  volatile std::sig_atomic_t ending = 0;  // the signal that ends the program
  volatile std::sig_atomic_t stop = 0;    // the stop signal asked for
  volatile std::sig_atomic_t continued = 0;
  sigset_t answered{};  // every signal answered here, set once before any is
  std::array<struct sigaction, FaultSignals.size()> beforeFaults{};
  // Where a fault's handler runs when the program's stack has overflowed.
  alignas(std::max_align_t) std::array<std::byte, std::size_t{64} * 1024> faultStack{};
};

SignalRecord recorded;

bool isStop(int sig) {
  for (const int stop : StopSignals) {
    if (sig == stop) return true;
  }
  return false;
}

// The handler: only a record, as nothing else is safe inside a signal.
void recordSignal(int sig) {
  if (isStop(sig)) {
    recorded.stop = sig;
  } else if (sig == SIGCONT) {
    recorded.continued = 1;
  } else {
    recorded.ending = sig;
  }
}

// One past the highest signal number the system has: NSIG, and beyond it the
// real-time signals where they lie above it (FreeBSD's reach 126).
int signalLimit() {
  int limit = 32;
#ifdef NSIG
  limit = std::max(limit, NSIG);
#endif
#ifdef SIGRTMAX
  limit = std::max(limit, SIGRTMAX + 1);
#endif
  return limit;
}

template <std::size_t Size>
bool isAmong(int sig, const std::array<int, Size>& signals) {
  return std::find(signals.begin(), signals.end(), sig) != signals.end();
}

// Calls answer(sig) for every signal the system has that is answered as an
// ending one: found by going through every signal number, not by a list, so
// that none the system adds (real-time ones, a system's own) can end the
// program with the terminal left in the program's modes. A number the system
// has no signal for is refused by sigaddset (and the C library's own, which
// glibc keeps at 32 and 33, likewise).
template <typename Answer>
void forEachEndingSignal(Answer answer) {
  for (int sig = 1; sig < signalLimit(); ++sig) {
    sigset_t probe;
    ::sigemptyset(&probe);
    if (isAmong(sig, NotEnding) || isAmong(sig, StopSignals) || isAmong(sig, FaultSignals) ||
        ::sigaddset(&probe, sig) != 0) {
      continue;
    }
    answer(sig);
  }
}

// No SA_RESTART: a blocking call must come back with EINTR to act on the record.
// False where the system refuses it.
bool recordFromNowOn(int sig) {
  struct sigaction action {};
  action.sa_handler = recordSignal;
  action.sa_mask = recorded.answered;
  action.sa_flags = 0;
  return ::sigaction(sig, &action, nullptr) == 0;
}

// The system's own action, to end or stop the program as the signal meant.
void actByDefault(int sig) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
}

// A signal ignored by whoever started the program (nohup, a background job) stays ignored.
bool startedIgnored(int sig) {
  struct sigaction current {};
  ::sigaction(sig, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

// Whether a process sent the signal (kill, sigqueue, a timer of its own) rather
// than the system raising it for the program's own instruction. The codes are
// compared by name: their values differ (SI_USER is 0 on Linux, 0x10001 on the
// BSDs and macOS), and only Linux keeps every sent code at 0 or below.
bool wasSent(const siginfo_t& info) {
  switch (info.si_code) {
    case SI_USER:
    case SI_QUEUE:
    case SI_TIMER:
#ifdef SI_MESGQ  // OpenBSD has neither
    case SI_MESGQ:
#endif
#ifdef SI_ASYNCIO
    case SI_ASYNCIO:
#endif
#ifdef SI_TKILL  // a thread's raise or tgkill, on Linux
    case SI_TKILL:
#endif
#ifdef SI_LWP  // the same, on the BSDs
    case SI_LWP:
#endif
      return true;
    default: return false;
  }
}

// A fault the processor raised comes again when its handler returns, as the
// instruction runs again; a sent one, a trap or a refused system call does not.
bool faultsAgain(int sig, const siginfo_t* info) {
  const bool fromProcessor = info != nullptr && !wasSent(*info);
  return fromProcessor && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL);
}

// The handler of a fault: the terminal's own modes (tcsetattr is safe here),
// then the fault is met as it was before the program, by the system or by a
// sanitizer's report, so the program ends by it. Sent from outside, or not a
// fault that comes again, it is raised anew, to come as this handler returns.
void putTerminalBackThenFault(int sig, siginfo_t* info, void* /*context*/) {
  const int savedErrno = errno;
  restoreTerminalModes();
  for (std::size_t i = 0; i < FaultSignals.size(); ++i) {
    if (FaultSignals[i] == sig) ::sigaction(sig, &recorded.beforeFaults[i], nullptr);
  }
  if (!faultsAgain(sig, info)) static_cast<void>(::raise(sig));
  errno = savedErrno;
}

// A fault from an overflowing stack can only be met on another stack: the
// record's, unless one is set up already (a sanitizer has its own).
void keepAStackForFaults() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t spare{};
  spare.ss_sp = recorded.faultStack.data();
  spare.ss_size = recorded.faultStack.size();
  spare.ss_flags = 0;
  ::sigaltstack(&spare, nullptr);
}

// Each fault, unless started ignored, puts the terminal back before it ends the program.
void answerFaults() {
  keepAStackForFaults();
  for (std::size_t i = 0; i < FaultSignals.size(); ++i) {
    const int sig = FaultSignals[i];
    if (::sigaction(sig, nullptr, &recorded.beforeFaults[i]) != 0 ||
        recorded.beforeFaults[i].sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_sigaction = putTerminalBackThenFault;
    action.sa_mask = answeredSignals();
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ::sigaction(sig, &action, nullptr);
  }
}

// The terminal as it was, then the signal's own default action: the end of the
// program by that signal, as the shell must see, for nearly every signal
// answered here. One the system lets pass by default (a system's own that the
// program has no name for) leaves the program going on, in its own modes again.
void meetByDefault(int sig) {
  restoreTerminalModes();
  actByDefault(sig);
  sigset_t just;
  ::sigemptyset(&just);
  ::sigaddset(&just, sig);
  sigset_t before;
  ::sigprocmask(SIG_UNBLOCK, &just, &before);
  static_cast<void>(::raise(sig));
  // The first process of a PID namespace is spared the default action of every
  // signal it does not catch: it ends as a shell reports the signal.
  if (::getpid() == 1) std::_Exit(128 + sig);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  static_cast<void>(recordFromNowOn(sig));
  reapplyTerminalModes();
}

// The terminal is the user's again while stopped, by the signal that asked.
void stopUntilContinued(int sig) {
  restoreTerminalModes();
  actByDefault(sig);
  // The system ignores the stop when nobody could continue the program.
  static_cast<void>(::raise(sig));
  static_cast<void>(recordFromNowOn(sig));
  recorded.continued = 0;
  // In the background this asks for SIGTTOU, recorded for the next round.
  reapplyTerminalModes();
}

}  // namespace

bool signalRecorded() {
  return recorded.ending != 0 || recorded.stop != 0 || recorded.continued != 0;
}

// Held off while a handler runs, too.
sigset_t answeredSignals() { return recorded.answered; }

void answerSignals() {
  // The whole set first: each handler holds off all the others while it runs.
  sigset_t answered;
  ::sigemptyset(&answered);
  const auto answer = [&answered](int sig) {
    if (!startedIgnored(sig)) ::sigaddset(&answered, sig);
  };
  forEachEndingSignal(answer);
  for (const int sig : StopSignals) answer(sig);
  ::sigaddset(&answered, SIGCONT);
  recorded.answered = answered;
  for (int sig = 1; sig < signalLimit(); ++sig) {
    if (::sigismember(&answered, sig) == 1 && !recordFromNowOn(sig)) {
      ::sigdelset(&recorded.answered, sig);
    }
  }
  answerFaults();
}

bool actOnSignals() {
  bool resumed = false;
  // Continuing in the background asks for a stop again at once: that is acted on too.
  while (signalRecorded()) {
    if (const int sig = recorded.ending; sig != 0) {
      recorded.ending = 0;
      meetByDefault(sig);
    }
    if (const int sig = recorded.stop; sig != 0) {
      recorded.stop = 0;
      stopUntilContinued(sig);
      resumed = true;
    }
    if (recorded.continued != 0) {
      // Continued after a stop that was not ours to see: whoever had the terminal
      // meanwhile may have set it to their own modes.
      recorded.continued = 0;
      reapplyTerminalModes();
      resumed = true;
    }
  }
  return resumed;
}

}  // namespace pastimes::platform::posix

// The signals of a console program: the handlers record them, and the blocking
// calls act on the record, where anything may be done safely.
#include <poll.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "platform/posix.h"

namespace pastimes::platform::posix {
namespace {

constexpr std::initializer_list<int> EndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the handlers have seen: written by them only, read and cleared by actOnSignals.
struct SignalRecord {
  volatile std::sig_atomic_t ending = 0;  // the signal that ends the program
  volatile std::sig_atomic_t stopAsked = 0;
  volatile std::sig_atomic_t continued = 0;
};

SignalRecord recorded;

// The handler: only a record, as nothing else is safe inside a signal.
void recordSignal(int sig) {
  if (sig == SIGTSTP) {
    recorded.stopAsked = 1;
  } else if (sig == SIGCONT) {
    recorded.continued = 1;
  } else {
    recorded.ending = sig;
  }
}

// Held off while a handler runs and between a check of the record and a wait.
sigset_t answeredSignals() {
  sigset_t signals;
  ::sigemptyset(&signals);
  for (const int sig : EndingSignals) ::sigaddset(&signals, sig);
  ::sigaddset(&signals, SIGTSTP);
  ::sigaddset(&signals, SIGCONT);
  return signals;
}

// No SA_RESTART: a blocking call must come back with EINTR to act on the record.
void recordFromNowOn(int sig) {
  struct sigaction action {};
  action.sa_handler = recordSignal;
  action.sa_mask = answeredSignals();
  action.sa_flags = 0;
  ::sigaction(sig, &action, nullptr);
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

// The terminal as it was, then the end the signal asked for, so the shell sees it.
[[noreturn]] void endBy(int sig) {
  restoreTerminalModes();
  actByDefault(sig);
  sigset_t just;
  ::sigemptyset(&just);
  ::sigaddset(&just, sig);
  ::sigprocmask(SIG_UNBLOCK, &just, nullptr);
  static_cast<void>(::raise(sig));
  std::_Exit(128 + sig);  // only if the signal could not end the program
}

// The terminal is the user's again while stopped.
void stopUntilContinued() {
  restoreTerminalModes();
  actByDefault(SIGTSTP);
  // The system ignores the stop when nobody could continue the program.
  static_cast<void>(::raise(SIGTSTP));
  recordFromNowOn(SIGTSTP);
  recorded.continued = 0;
  reapplyTerminalModes();
}

}  // namespace

void answerSignals() {
  for (const int sig : EndingSignals) {
    if (!startedIgnored(sig)) recordFromNowOn(sig);
  }
  if (!startedIgnored(SIGTSTP)) recordFromNowOn(SIGTSTP);
  recordFromNowOn(SIGCONT);
}

bool actOnSignals() {
  if (const int sig = recorded.ending; sig != 0) endBy(sig);
  bool resumed = false;
  if (recorded.stopAsked != 0) {
    recorded.stopAsked = 0;
    stopUntilContinued();
    resumed = true;
  }
  if (recorded.continued != 0) {
    // Continued after a stop that was not ours to see: whoever had the terminal
    // meanwhile may have set it to their own modes.
    recorded.continued = 0;
    reapplyTerminalModes();
    resumed = true;
  }
  return resumed;
}

bool waitForInput(int fd) {
  // The answered signals stay blocked from the check until the wait has begun.
  const sigset_t answered = answeredSignals();
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &answered, &before);
  bool ready = false;
  if (recorded.ending == 0 && recorded.stopAsked == 0 && recorded.continued == 0) {
    pollfd watch{.fd = fd, .events = POLLIN, .revents = 0};
    const int result = ::ppoll(&watch, 1, nullptr, &before);
    ready = result > 0 || errno != EINTR;  // a failed wait is left to the read to report
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return ready;
}

}  // namespace pastimes::platform::posix

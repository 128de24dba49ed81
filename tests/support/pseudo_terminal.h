// A pseudo-terminal for the tests and benchmarks that run the program at one,
// made by POSIX's own calls (posix_openpt, grantpt, unlockpt) rather than by
// openpty and forkpty, whose header and library differ on each system (<pty.h>
// and libutil on Linux, <util.h> on macOS, <libutil.h> on FreeBSD).
#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace pastimes::test_system {

// A new pseudo-terminal with both its sides open, as openpty makes one: neither
// is the controlling terminal of this process, and the master is closed in a
// program it starts. Closed when this ends.
class PseudoTerminal {
 public:
  // At the given size, or the system's own where none is given.
  explicit PseudoTerminal(const winsize* size = nullptr)
      : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::fcntl(master_, F_SETFD, FD_CLOEXEC) != 0) {
      return;
    }
    // ptsname's answer lasts until the next call: this one is used at once.
    const char* slaveName = ::ptsname(master_);  // NOLINT(concurrency-mt-unsafe)
    if (slaveName != nullptr) slave_ = ::open(slaveName, O_RDWR | O_NOCTTY);
    if (slave_ >= 0 && size != nullptr && ::ioctl(slave_, TIOCSWINSZ, size) != 0) closeSlave();
  }
  ~PseudoTerminal() {
    if (master_ >= 0) ::close(master_);
    closeSlave();
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Whether both sides could be opened, at the size asked for.
  bool valid() const { return master_ >= 0 && slave_ >= 0; }
  int master() const { return master_; }
  int slave() const { return slave_; }

  // Hands the master over: whoever takes it closes it.
  int releaseMaster() { return std::exchange(master_, -1); }

  // Once the child has the slave, the parent's copy would keep the terminal
  // from ending when the child does.
  void closeSlave() {
    if (slave_ >= 0) ::close(std::exchange(slave_, -1));
  }

  // In a child just forked: a session of its own, whose controlling terminal
  // is the slave. TIOCSCTTY, as POSIX leaves the way to take one to each
  // system: the BSDs and macOS take none on open, Linux both ways. Only calls
  // that are safe after a fork.
  bool becomeControllingTerminal() const {
    return ::setsid() >= 0 && ::ioctl(slave_, TIOCSCTTY, 0) == 0;
  }

 private:
  int master_;
  int slave_ = -1;
};

// forkpty: a child whose session, controlling terminal, standard input, output
// and error are the terminal's slave (it ends with status 126 where they cannot
// be); the parent lets its copy of the slave go. What fork returns; -1 for a
// terminal that could not be opened.
inline pid_t forkAtTerminal(PseudoTerminal& terminal) {
  if (!terminal.valid()) return -1;
  const pid_t pid = ::fork();
  if (pid != 0) {
    terminal.closeSlave();
    return pid;
  }
  ::close(terminal.master());
  if (!terminal.becomeControllingTerminal()) ::_exit(126);
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::dup2(terminal.slave(), fd) < 0) ::_exit(126);
  }
  if (terminal.slave() > STDERR_FILENO) ::close(terminal.slave());
  return 0;
}

}  // namespace pastimes::test_system

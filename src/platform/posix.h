// What the POSIX files of the platform layer share among themselves: the owner
// of a file descriptor, the one write loop, the answer to signals, and the
// terminal modes the program may have changed.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/terminal.h"

namespace pastimes::platform::posix {

// An open file descriptor, closed when this ends.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    FileDescriptor(std::move(other)).swap(*this);
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void swap(FileDescriptor& other) noexcept { std::swap(fd_, other.fd_); }
  // Closes now, so that a failed close (a late write error) can be seen.
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_ = -1;
};

// Writes every byte, however many writes it takes; false once the file cannot be
// written. beforeEachWrite, where given, runs before every write, a write cut
// short by a signal included: the console acts on signals there, while the save
// file passes none, so that a save runs to its end first.
bool writeAll(int fd, std::string_view bytes, void (*beforeEachWrite)() = nullptr);

// Starts answering every signal that ends or stops a console program, unless
// the program was started with it ignored. The handlers only record the signal,
// but those of the program's own faults (SIGSEGV and the like), which put the
// terminal's own modes back at once and then let the fault end the program.
void answerSignals();

// Acts on the signals recorded since the last call: an ending signal puts the
// terminal's own modes back and ends the program by that signal; a stop (Ctrl-Z,
// or the terminal refusing a program in the background) puts them back, stops
// by that signal, and takes the program's modes again once continued. Every
// blocking call runs this before it blocks and whenever a signal interrupts it.
// True when the program has been continued since the last call.
bool actOnSignals();

// The same, for a write loop that needs no answer.
inline void actOnRecordedSignals() { static_cast<void>(actOnSignals()); }

// Waits until the file has input, or a signal has been recorded (false): a
// signal that comes just before the wait still cuts it short.
bool waitForInput(int fd);

// The terminal's own modes again, where the program has changed them and is in
// the foreground; the program's modes are taken again by reapplyTerminalModes
// (after a stop). Both are safe inside a signal handler.
void restoreTerminalModes();
void reapplyTerminalModes();

// What clears the screen of the terminal named by TERM, from its description:
// its clear, then its erase of the scrollback where it has one. Empty for a
// terminal that cannot clear; the usual ANSI sequence for a terminal the
// database does not know, or no TERM at all.
std::string terminalClear();

// One line read from the terminal while it shows the program each key, edited
// as the terminal's own line mode (described by ownModes) would edit it, with
// the same echo. Stores at most capacity bytes.
// Nothing is read once end of input is typed on an empty line, or the terminal goes.
InputRead readEditedLine(int terminal, const termios& ownModes, char* buffer, std::size_t capacity);

}  // namespace pastimes::platform::posix

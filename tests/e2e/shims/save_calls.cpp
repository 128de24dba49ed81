// The save file's calls seen and steered from outside: preloaded into the
// program (LD_PRELOAD), with no seam in the program itself:
//
// - PASTIMES_CALLS_LOG names a file to which every call that matters to the
//   save file is added as it is made, one line each: the opening of a file, a
//   lock taken or refused, a write to a file, a flush, a rename, a removal, a
//   close, and the text written to standard output (its line ends as \n), so
//   the order of what the player sees and what reaches the drive can be read.
// - PASTIMES_CALLS_HOLD names a step (lock, locked, rename, renamed, unlink) at
//   which the program stops the first time it comes to it: "lock" before a
//   writer's lock is taken, "locked" once it is, "rename" and "unlink" before
//   those calls, "renamed" after. It makes the file "held" in the folder that
//   PASTIMES_CALLS_CUE names, and goes on once a file "go" is there.
// - PASTIMES_CALLS_EPOCH fixes the calendar time at that many seconds, so every
//   round is seeded alike and its dice are known beforehand.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The system's own call of that name, which this library's stands in front of.
template <typename Call>
Call next(const char* name) {
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

using OpenCall = int (*)(const char*, int, ...);
using OpenAtCall = int (*)(int, const char*, int, ...);
using FcntlCall = int (*)(int, int, ...);

// What each descriptor was opened as, so that a call on it can be told by name.
std::array<std::string, 1024> named;

std::string nameOf(int fd) {
  if (fd >= 0 && static_cast<std::size_t>(fd) < named.size() && !named[fd].empty()) {
    return named[fd];
  }
  return "fd " + std::to_string(fd);
}

void remember(int fd, std::string name) {
  if (fd >= 0 && static_cast<std::size_t>(fd) < named.size()) named[fd] = std::move(name);
}

ssize_t realWrite(int fd, const void* bytes, size_t count) {
  static const auto call = next<ssize_t (*)(int, const void*, size_t)>("write");
  return call(fd, bytes, count);
}

// The log, opened on first use, out of the way of the program's own descriptors.
int logFd() {
  static const int fd = [] {
    const char* path = std::getenv("PASTIMES_CALLS_LOG");
    if (path == nullptr) return -1;
    // The system's own calls: this library's would ask for the log again.
    static const auto open = next<OpenCall>("open");
    static const auto fcntl = next<FcntlCall>("fcntl");
    static const auto close = next<int (*)(int)>("close");
    const int opened = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (opened < 0) return -1;
    const int moved = fcntl(opened, F_DUPFD_CLOEXEC, 900);
    close(opened);
    return moved;
  }();
  return fd;
}

void record(const std::string& line) {
  const int fd = logFd();
  if (fd < 0) return;
  const std::string whole = line + "\n";
  static_cast<void>(realWrite(fd, whole.data(), whole.size()));
}

std::string result(int returned) {
  return returned == 0 ? "ok" : std::string("failed ") + std::strerror(errno);
}

// Stops at the step named by PASTIMES_CALLS_HOLD, the first time it is reached.
void holdAt(const char* step) {
  static bool held = false;
  const char* wanted = std::getenv("PASTIMES_CALLS_HOLD");
  const char* cue = std::getenv("PASTIMES_CALLS_CUE");
  if (held || wanted == nullptr || cue == nullptr || std::strcmp(wanted, step) != 0) return;
  held = true;
  const int saved = errno;
  record(std::string("held ") + step);
  static const auto open = next<OpenCall>("open");
  const std::string folder(cue);
  const int mark = open((folder + "/held").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (mark >= 0) ::close(mark);
  struct stat status {};
  const timespec moment{.tv_sec = 0, .tv_nsec = 1'000'000};
  while (::stat((folder + "/go").c_str(), &status) != 0) ::nanosleep(&moment, nullptr);
  record(std::string("going on from ") + step);
  errno = saved;
}

// Text as one line of the log.
std::string oneLine(const void* bytes, size_t count) {
  std::string text;
  for (size_t at = 0; at < count; ++at) {
    const char c = static_cast<const char*>(bytes)[at];
    text += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return text;
}

int opened(int fd, const std::string& name) {
  if (fd >= 0) {
    remember(fd, name);
    record("open " + name);
  }
  return fd;
}

std::string inFolder(int directory, const char* name) {
  if (directory == AT_FDCWD || name[0] == '/') return name;
  return nameOf(directory) + "/" + name;
}

// The mode an open's flags say follows them, if any.
mode_t modeAfter(int flags, va_list& rest) {
  if ((flags & (O_CREAT | O_TMPFILE)) == 0) return 0;
  return va_arg(rest, mode_t);
}

int lockCall(FcntlCall call, int fd, int command, void* argument) {
  const bool setting = command == F_SETLK || command == F_SETLKW || command == F_OFD_SETLK ||
                       command == F_OFD_SETLKW;
  if (!setting) return call(fd, command, argument);
  const auto* lock = static_cast<const flock*>(argument);
  const char* kind = lock->l_type == F_WRLCK   ? "write"
                     : lock->l_type == F_RDLCK ? "read"
                                               : "unlock";
  const bool writer = lock->l_type == F_WRLCK;
  if (writer) holdAt("lock");
  const int returned = call(fd, command, argument);
  const int error = errno;
  record(std::string("lock ") + kind + " " + nameOf(fd) + " " + result(returned));
  if (writer && returned == 0) holdAt("locked");
  errno = error;
  return returned;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  static const auto call = next<OpenCall>("open");
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = modeAfter(flags, rest);
  va_end(rest);
  return opened(call(path, flags, mode), path);
}

int open64(const char* path, int flags, ...) {
  static const auto call = next<OpenCall>("open64");
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = modeAfter(flags, rest);
  va_end(rest);
  return opened(call(path, flags, mode), path);
}

int openat(int directory, const char* path, int flags, ...) {
  static const auto call = next<OpenAtCall>("openat");
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = modeAfter(flags, rest);
  va_end(rest);
  return opened(call(directory, path, flags, mode), inFolder(directory, path));
}

int openat64(int directory, const char* path, int flags, ...) {
  static const auto call = next<OpenAtCall>("openat64");
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = modeAfter(flags, rest);
  va_end(rest);
  return opened(call(directory, path, flags, mode), inFolder(directory, path));
}

DIR* opendir(const char* path) {
  static const auto call = next<DIR* (*)(const char*)>("opendir");
  DIR* listing = call(path);
  if (listing != nullptr) remember(::dirfd(listing), path);
  return listing;
}

int fcntl(int fd, int command, ...) {
  static const auto call = next<FcntlCall>("fcntl");
  va_list rest;
  va_start(rest, command);
  void* argument = va_arg(rest, void*);  // as the C library itself takes it
  va_end(rest);
  return lockCall(call, fd, command, argument);
}

int fcntl64(int fd, int command, ...) {
  static const auto call = next<FcntlCall>("fcntl64");
  va_list rest;
  va_start(rest, command);
  void* argument = va_arg(rest, void*);
  va_end(rest);
  return lockCall(call, fd, command, argument);
}

ssize_t write(int fd, const void* bytes, size_t count) {
  const ssize_t written = realWrite(fd, bytes, count);
  const int error = errno;
  if (fd == STDOUT_FILENO && written > 0) {
    record("output " + oneLine(bytes, static_cast<size_t>(written)));
  } else if (fd > STDERR_FILENO && fd != logFd()) {
    record("write " + nameOf(fd));
  }
  errno = error;
  return written;
}

int fsync(int fd) {
  static const auto call = next<int (*)(int)>("fsync");
  const int returned = call(fd);
  const int error = errno;
  record("flush " + nameOf(fd));
  errno = error;
  return returned;
}

int fdatasync(int fd) {
  static const auto call = next<int (*)(int)>("fdatasync");
  const int returned = call(fd);
  const int error = errno;
  record("flush " + nameOf(fd));
  errno = error;
  return returned;
}

int rename(const char* from, const char* to) {
  static const auto call = next<int (*)(const char*, const char*)>("rename");
  holdAt("rename");
  const int returned = call(from, to);
  const int error = errno;
  record(std::string("rename ") + from + " " + to + " " + result(returned));
  if (returned == 0) holdAt("renamed");
  errno = error;
  return returned;
}

int unlink(const char* path) {
  static const auto call = next<int (*)(const char*)>("unlink");
  holdAt("unlink");
  const int returned = call(path);
  const int error = errno;
  record(std::string("unlink ") + path + " " + result(returned));
  errno = error;
  return returned;
}

int unlinkat(int directory, const char* path, int flags) {
  static const auto call = next<int (*)(int, const char*, int)>("unlinkat");
  const int returned = call(directory, path, flags);
  const int error = errno;
  record("unlink " + inFolder(directory, path) + " " + result(returned));
  errno = error;
  return returned;
}

int close(int fd) {
  static const auto call = next<int (*)(int)>("close");
  const std::string name = nameOf(fd);
  const int returned = call(fd);
  const int error = errno;
  if (fd > STDERR_FILENO && fd != logFd() && !name.starts_with("fd ")) record("close " + name);
  remember(fd, "");
  errno = error;
  return returned;
}

time_t time(time_t* now) {
  static const auto call = next<time_t (*)(time_t*)>("time");
  const char* epoch = std::getenv("PASTIMES_CALLS_EPOCH");
  if (epoch == nullptr) return call(now);
  const auto fixed = static_cast<time_t>(std::strtoll(epoch, nullptr, 10));
  if (now != nullptr) *now = fixed;
  return fixed;
}

}  // extern "C"

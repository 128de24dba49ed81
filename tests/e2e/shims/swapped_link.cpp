// A link that is swapped while the program looks at it: preloaded into the
// program (LD_PRELOAD), every call of the program's own that names the link
// PASTIMES_SWAPPED_LINK is let through, and then the link is pointed at the
// other of its two targets, PASTIMES_SWAP_ONE and PASTIMES_SWAP_OTHER (an
// empty one: no link there at all). PASTIMES_SWAP_WHEN says at which moments:
// "look", after every look of any kind (stat, lstat, access, open); "open",
// after every open only; "read", just before the C library reads the zone
// (tzset, localtime_r), after the program's every look. A check and a use that
// follows it by name then never see the same file. Each swap adds a line to
// the file PASTIMES_SWAP_LOG. The C library's own opens inside it are not the
// program's calls, and are left alone.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

const char* setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool swapsAt(const char* moment) { return std::strcmp(setting("PASTIMES_SWAP_WHEN"), moment) == 0; }

bool namesTheLink(const char* path) {
  const char* link = setting("PASTIMES_SWAPPED_LINK");
  return path != nullptr && *link != '\0' && std::strcmp(path, link) == 0;
}

// Points the link at its other target, in one step (a rename over it), or
// removes it where that target is none.
void swap() {
  const std::string link = setting("PASTIMES_SWAPPED_LINK");
  const std::string one = setting("PASTIMES_SWAP_ONE");
  const std::string other = setting("PASTIMES_SWAP_OTHER");
  char target[4096] = {};
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
  const bool atOne =
      one.empty() ? length < 0 : length >= 0 && one == std::string(target, std::size_t(length));
  const std::string next = atOne ? other : one;
  const std::string spare = link + ".swapping";
  ::unlink(spare.c_str());
  const bool swapped = next.empty() ? ::unlink(link.c_str()) == 0
                                    : ::symlink(next.c_str(), spare.c_str()) == 0 &&
                                          ::rename(spare.c_str(), link.c_str()) == 0;
  if (!swapped) return;
  const int log = ::open(setting("PASTIMES_SWAP_LOG"), O_WRONLY | O_APPEND | O_CREAT, 0600);
  if (log >= 0) {
    const ssize_t written = ::write(log, "swapped\n", 8);
    static_cast<void>(written);
    ::close(log);
  }
}

void afterLook(const char* path) {
  if (namesTheLink(path) && swapsAt("look")) swap();
}

void afterOpen(const char* path) {
  if (namesTheLink(path) && (swapsAt("look") || swapsAt("open"))) swap();
}

void beforeTheZoneIsRead() {
  if (swapsAt("read")) swap();
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The mode of an open that may create, which only then is passed.
mode_t modeOf(int flags, va_list& rest) {
  return (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(rest, int)) : 0;
}

}  // namespace

extern "C" {

int stat(const char* path, struct stat* status) {
  static const auto real = next<int (*)(const char*, struct stat*)>("stat");
  const int result = real(path, status);
  afterLook(path);
  return result;
}

int lstat(const char* path, struct stat* status) {
  static const auto real = next<int (*)(const char*, struct stat*)>("lstat");
  const int result = real(path, status);
  afterLook(path);
  return result;
}

int fstatat(int folder, const char* path, struct stat* status, int flags) {
  static const auto real = next<int (*)(int, const char*, struct stat*, int)>("fstatat");
  const int result = real(folder, path, status, flags);
  afterLook(path);
  return result;
}

int access(const char* path, int mode) {
  static const auto real = next<int (*)(const char*, int)>("access");
  const int result = real(path, mode);
  afterLook(path);
  return result;
}

int open(const char* path, int flags, ...) {
  static const auto real = next<int (*)(const char*, int, ...)>("open");
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = modeOf(flags, rest);
  va_end(rest);
  const int result = real(path, flags, mode);
  afterOpen(path);
  return result;
}

int openat(int folder, const char* path, int flags, ...) {
  static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = modeOf(flags, rest);
  va_end(rest);
  const int result = real(folder, path, flags, mode);
  afterOpen(path);
  return result;
}

FILE* fopen(const char* path, const char* mode) {
  static const auto real = next<FILE* (*)(const char*, const char*)>("fopen");
  FILE* result = real(path, mode);
  afterOpen(path);
  return result;
}

void tzset() {
  static const auto real = next<void (*)()>("tzset");
  beforeTheZoneIsRead();
  real();
}

std::tm* localtime_r(const std::time_t* time, std::tm* broken) {
  static const auto real = next<std::tm* (*)(const std::time_t*, std::tm*)>("localtime_r");
  beforeTheZoneIsRead();
  return real(time, broken);
}

}  // extern "C"

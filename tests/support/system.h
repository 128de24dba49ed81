// What the tests ask of the system where POSIX, Windows and the web build
// answer differently, kept in this one place: the calendar in UTC, this
// process's id, a process that is surely running, the system's words for the
// errors the save file meets, a save at work on its temporary file, the POSIX
// file kinds that Windows lacks, and what the web build's storage lacks of a
// file system.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#endif

#ifdef __EMSCRIPTEN__
#include "support/site_storage.h"
#endif

namespace pastimes::test_system {

// The calendar time broken down in UTC; empty if it cannot be converted.
inline std::optional<std::tm> utcTime(std::time_t time) {
  std::tm broken{};
#ifdef _WIN32
  if (::gmtime_s(&broken, &time) != 0) return std::nullopt;
#else
  if (::gmtime_r(&time, &broken) == nullptr) return std::nullopt;
#endif
  return broken;
}

inline std::uint32_t thisProcessId() {
#ifdef _WIN32
  return ::GetCurrentProcessId();
#else
  return static_cast<std::uint32_t>(::getpid());
#endif
}

// The errors the save file reports, as this system words them.
enum class Problem {
  IsAFolder,     // the name is a folder, to be read or replaced
  NoSuchFolder,  // the folder of the name does not exist
};

inline std::string wordsFor(Problem problem) {
#ifdef _WIN32
  const DWORD error = problem == Problem::IsAFolder ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
  char* text = nullptr;
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string words(text, length);
  ::LocalFree(text);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ')) {
    words.pop_back();
  }
  return words;
#else
  return std::generic_category().message(problem == Problem::IsAFolder ? EISDIR : ENOENT);
#endif
}

// A process other than this one that is running for as long as this lives.
// On POSIX the first process always is; on Windows it is a suspended copy of
// the test program, ended when this ends.
class LivingProcess {
 public:
#ifdef _WIN32
  LivingProcess() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (::CreateProcessW(self.c_str(), nullptr, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                         nullptr, &startup, &process_) == 0) {
      throw std::runtime_error("no process could be started");
    }
  }
  ~LivingProcess() {
    ::TerminateProcess(process_.hProcess, 0);
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
  }
  std::uint32_t id() const { return process_.dwProcessId; }
#else
  LivingProcess() = default;
  ~LivingProcess() = default;
  std::uint32_t id() const { return 1; }
#endif
  LivingProcess(const LivingProcess&) = delete;
  LivingProcess& operator=(const LivingProcess&) = delete;

 private:
#ifdef _WIN32
  PROCESS_INFORMATION process_{};
#endif
};

// A save at work on its temporary file, as another program's would be, for as
// long as this lives: it holds the file as every save holds its own. On POSIX
// that is a lock, taken by a child process, as a process's own locks never
// stand in its own way; on Windows, the file open and shared with no one.
class WriterAtWork {
 public:
#ifdef _WIN32
  explicit WriterAtWork(const std::string& name)
      : file_(::CreateFileW(std::filesystem::path(name).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (file_ == INVALID_HANDLE_VALUE) throw std::runtime_error("no file could be held");
  }
  ~WriterAtWork() { ::CloseHandle(file_); }
#else
  explicit WriterAtWork(const std::string& name) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(end_) != 0) throw std::runtime_error("no pipe");
    child_ = ::fork();
    if (child_ == 0) {
      const int file = ::open(name.c_str(), O_RDWR | O_CREAT, 0666);
      flock exclusive{};
      exclusive.l_type = F_WRLCK;
      exclusive.l_whence = SEEK_SET;
      if (file < 0 || ::fcntl(file, F_SETLK, &exclusive) != 0) ::_exit(1);
      char held = 'h';
      if (::write(ready[1], &held, 1) != 1) ::_exit(1);
      ::close(end_[1]);
      // Held until the test closes its end.
      while (::read(end_[0], &held, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(end_[0]);
    char held = 0;
    const bool holds = child_ > 0 && ::read(ready[0], &held, 1) == 1;
    ::close(ready[0]);
    if (!holds) throw std::runtime_error("no file could be held");
  }
  ~WriterAtWork() {
    ::close(end_[1]);
    int status = 0;
    ::waitpid(child_, &status, 0);
  }
#endif
  WriterAtWork(const WriterAtWork&) = delete;
  WriterAtWork& operator=(const WriterAtWork&) = delete;

 private:
#ifdef _WIN32
  HANDLE file_;
#else
  pid_t child_ = -1;
  int end_[2] = {-1, -1};
#endif
};

// Makes name a symbolic link to target; false where the system made none (and
// on the web build, whose storage has no links).
inline bool makeSymbolicLink(const std::string& target, const std::string& name) {
#ifdef _WIN32
  // The C++ library cannot; the system can, for an administrator or in developer mode.
  constexpr DWORD AllowUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  const std::filesystem::path link(name);
  if (::CreateSymbolicLinkW(link.c_str(), std::filesystem::path(target).c_str(),
                            AllowUnprivileged) == 0) {
    return false;
  }
  // Wine 8 reports success and makes nothing.
  const DWORD attributes = ::GetFileAttributesW(link.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#elif defined(__EMSCRIPTEN__)
  static_cast<void>(target);
  static_cast<void>(name);
  return false;
#else
  std::error_code error;
  std::filesystem::create_symlink(target, name, error);
  return !error;
#endif
}

#ifdef _WIN32
inline constexpr const char* NoSymbolicLinks =
    "this system made no symbolic link (Wine 8 reports success and makes none; Windows "
    "makes them only for an administrator or in developer mode)";
#elif defined(__EMSCRIPTEN__)
inline constexpr const char* NoSymbolicLinks =
    "the site's storage has no links: a name holds a value or nothing";
#else
inline constexpr const char* NoSymbolicLinks = "this system made no symbolic link";
#endif

#ifdef _WIN32
// A device that any folder seems to hold.
inline constexpr std::string_view DeviceName = "NUL";
// Windows keeps named pipes apart from folders, so none can lie under a file's name.
inline constexpr bool HasFifos = false;
inline bool makeFifo(const std::string&) { return false; }
inline constexpr const char* NoFifos =
    "Windows has no named pipe that can lie in a folder under a file's name";
inline constexpr const char* NoPermissionBits =
    "Windows files have no permission bits for a umask to take away";
inline constexpr const char* NoRefusedSaves =
    "Windows has no folder that a test can make unwritable: a folder's read-only "
    "attribute does not stop files being made in it, and Wine keeps no access lists";
inline constexpr const char* NoHardLinks = nullptr;
inline constexpr const char* NoFolders = nullptr;
inline constexpr const char* NoLeftovers = nullptr;
inline unsigned setUmask(unsigned mask) { return mask; }
inline void refuseSaves() {}
inline std::string refusedSaveWords() { return ""; }
#elif defined(__EMSCRIPTEN__)
// The save file's calls keep files in the site's storage, as values under names.
inline constexpr std::string_view DeviceName = "/dev/zero";  // a name like any other there
inline constexpr bool HasFifos = false;
inline bool makeFifo(const std::string&) { return false; }
inline constexpr const char* NoFifos = "the site's storage holds text values, never a pipe";
inline constexpr const char* NoPermissionBits = "the site's storage has no permission bits";
inline constexpr const char* NoRefusedSaves = nullptr;
inline constexpr const char* NoHardLinks =
    "the site's storage has no links: a name holds a value or nothing";
inline constexpr const char* NoFolders =
    "the site's storage has no folders: a name holds a value or nothing";
inline constexpr const char* NoLeftovers =
    "the site's storage replaces a value in one step, with no temporary value to leave behind";
inline unsigned setUmask(unsigned mask) { return mask; }
// The storage takes nothing more, as one that is full.
inline void refuseSaves() { site_storage::setQuota(0); }
// As Chromium words it, and so the tests' stand-in for the storage.
inline std::string refusedSaveWords() {
  return "Failed to execute 'setItem' on 'Storage': Setting the value of 'pastimes/Info.txt' "
         "exceeded the quota.";
}
#else
inline constexpr std::string_view DeviceName = "/dev/zero";
inline constexpr bool HasFifos = true;
inline bool makeFifo(const std::string& name) { return ::mkfifo(name.c_str(), 0600) == 0; }
inline constexpr const char* NoFifos = nullptr;
inline constexpr const char* NoPermissionBits = nullptr;
inline constexpr const char* NoHardLinks = nullptr;
inline constexpr const char* NoFolders = nullptr;
inline constexpr const char* NoLeftovers = nullptr;
inline unsigned setUmask(unsigned mask) { return ::umask(mask); }
#ifdef __linux__
inline constexpr const char* NoRefusedSaves = nullptr;
// The working folder becomes one where no one, root included, may make a file.
inline void refuseSaves() { std::filesystem::current_path("/proc"); }
inline std::string refusedSaveWords() { return std::generic_category().message(ENOENT); }
#else
inline constexpr const char* NoRefusedSaves =
    "only Linux is sure to have a folder where no one, root included, may make a file "
    "(its /proc); macOS and the BSDs have none a test can count on";
inline void refuseSaves() {}
inline std::string refusedSaveWords() { return {}; }
#endif
#endif

// Makes every save of the named file fail, and gives the system's words for
// why: a folder in its place, or on the web build, whose storage has no
// folders, a storage that takes nothing more.
inline std::string blockSaves(const std::string& name) {
#ifdef __EMSCRIPTEN__
  static_cast<void>(name);
  refuseSaves();
  return refusedSaveWords();
#else
  std::filesystem::create_directory(name);
  return wordsFor(Problem::IsAFolder);
#endif
}

}  // namespace pastimes::test_system

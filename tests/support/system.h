// What the tests ask of the system where POSIX and Windows answer differently,
// kept in this one place: the calendar in UTC, this process's id, a process
// that is surely running, the system's words for the errors the save file
// meets, the POSIX file kinds that Windows lacks, and a folder no one may write
// in, which only Linux is sure to have.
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
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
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

// Makes name a symbolic link to target; false where the system made none.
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
#else
  std::error_code error;
  std::filesystem::create_symlink(target, name, error);
  return !error;
#endif
}

inline constexpr const char* NoSymbolicLinks =
    "this system made no symbolic link (Wine 8 reports success and makes none; Windows "
    "makes them only for an administrator or in developer mode)";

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
inline constexpr const char* NoUnwritableFolder =
    "Windows has no folder that a test can make unwritable: a folder's read-only "
    "attribute does not stop files being made in it, and Wine keeps no access lists";
inline unsigned setUmask(unsigned mask) { return mask; }
// The folder where no one, root included, may make a file.
inline const char* unwritableFolder() { return nullptr; }
#else
inline constexpr std::string_view DeviceName = "/dev/zero";
inline constexpr bool HasFifos = true;
inline bool makeFifo(const std::string& name) { return ::mkfifo(name.c_str(), 0600) == 0; }
inline constexpr const char* NoFifos = nullptr;
inline constexpr const char* NoPermissionBits = nullptr;
inline unsigned setUmask(unsigned mask) { return ::umask(mask); }
#ifdef __linux__
inline constexpr const char* NoUnwritableFolder = nullptr;
inline const char* unwritableFolder() { return "/proc"; }
#else
inline constexpr const char* NoUnwritableFolder =
    "only Linux is sure to have a folder where no one, root included, may make a file "
    "(its /proc); macOS and the BSDs have none a test can count on";
inline const char* unwritableFolder() { return nullptr; }
#endif
#endif

}  // namespace pastimes::test_system

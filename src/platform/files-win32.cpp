#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/files.h"
#include "platform/temporary_names.h"
#include "platform/win32.h"

namespace pastimes::platform {
namespace {

// A replacement that could not be done, for this reason.
Replacement failed(DWORD error) { return {.done = false, .problem = win32::problemOf(error)}; }

// Something is under the name that cannot be read, for this reason.
FileRead unreadable(DWORD error) {
  FileRead read;
  read.found = FileRead::Found::Unreadable;
  read.problem = win32::problemOf(error);
  return read;
}

// The folder that holds the name (with its separator, empty for the working
// folder), and the name within it. Either slash separates.
std::pair<std::string, std::string> splitName(const std::string& name) {
  const auto separator = name.find_last_of("/\\");
  if (separator == std::string::npos) return {"", name};
  return {name.substr(0, separator + 1), name.substr(separator + 1)};
}

// A process that is gone can no longer be writing its temporary file; ours is
// not writing one either while it looks. The system refuses to open an id that
// no process has; one it will not let us open is alive all the same.
bool cannotBeWriting(std::uint32_t owner) {
  if (owner == ::GetCurrentProcessId()) return true;
  const win32::Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, owner));
  if (!process.valid()) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  // Ended, but held open by someone: it writes nothing either.
  DWORD status = 0;
  return ::GetExitCodeProcess(process.get(), &status) != 0 && status != STILL_ACTIVE;
}

// Owns a directory listing for as long as it is read.
class Listing {
 public:
  explicit Listing(const std::wstring& pattern)
      : find_(::FindFirstFileW(pattern.c_str(), &entry_)) {}
  ~Listing() {
    if (find_ != INVALID_HANDLE_VALUE) ::FindClose(find_);
  }
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;

  // The entry found last, or none once the listing has run out.
  const WIN32_FIND_DATAW* entry() const {
    return find_ == INVALID_HANDLE_VALUE ? nullptr : &entry_;
  }
  void next() {
    if (::FindNextFileW(find_, &entry_) == 0) {
      ::FindClose(std::exchange(find_, INVALID_HANDLE_VALUE));
    }
  }

 private:
  WIN32_FIND_DATAW entry_{};
  HANDLE find_;
};

// Names that matter here are plain ASCII; any other name is no temporary file of ours.
std::optional<std::string> narrowName(const wchar_t* wide) {
  std::string name;
  for (; *wide != L'\0'; ++wide) {
    if (*wide > 0x7f) return std::nullopt;
    name += static_cast<char>(*wide);
  }
  return name;
}

// Removes what saves cut short by a killed program left beside the file.
void removeLeftovers(const std::string& name) {
  const auto [directory, file] = splitName(name);
  for (Listing listing(win32::wideName(directory + "*")); listing.entry(); listing.next()) {
    const auto entry = narrowName(listing.entry()->cFileName);
    if (!entry) continue;
    const std::uint32_t owner = leftoverOwner(*entry, file);
    if (owner > 0 && cannotBeWriting(owner))
      ::DeleteFileW(win32::wideName(directory + *entry).c_str());
  }
}

}  // namespace

FileRead readFile(const std::string& name, std::size_t maxBytes) {
  // Shared every way, so the player's own editor may hold the file open.
  const win32::Handle file(::CreateFileW(win32::wideName(name).c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileRead{}
                                                                          : unreadable(error);
  }
  // A device (NUL, CON) or a pipe holds no cash, and is never read from.
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) return {};
  FileRead read;
  read.found = FileRead::Found::Content;
  std::array<char, 4096> chunk{};
  while (read.content.size() < maxBytes) {
    const auto wanted = static_cast<DWORD>(std::min(chunk.size(), maxBytes - read.content.size()));
    DWORD count = 0;
    if (::ReadFile(file.get(), chunk.data(), wanted, &count, nullptr) == 0) {
      return unreadable(::GetLastError());
    }
    if (count == 0) break;
    read.content.append(chunk.data(), count);
  }
  return read;
}

Replacement replaceFile(const std::string& name, std::string_view content) {
  removeLeftovers(name);
  // Beside the file, so the move stays within one volume; created anew, so
  // nothing already there (a file, a link) is ever written through.
  win32::Handle file;
  std::string temporaryName;
  for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
    temporaryName = temporaryNameFor(name, ::GetCurrentProcessId());
    file = win32::Handle(::CreateFileW(win32::wideName(temporaryName).c_str(), GENERIC_WRITE, 0,
                                       nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    const DWORD error = ::GetLastError();
    if (!file.valid() && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      return failed(error);
    }
  }
  if (!file.valid()) return failed(ERROR_FILE_EXISTS);
  TemporaryName temporary(std::move(temporaryName));
  if (!win32::writeAll(file.get(), content) || ::FlushFileBuffers(file.get()) == 0 ||
      !file.close()) {
    return failed(::GetLastError());
  }
  // Whatever held the name, a link included, is replaced itself; the move is on
  // the disk before it returns.
  if (::MoveFileExW(win32::wideName(temporary.name()).c_str(), win32::wideName(name).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    return failed(::GetLastError());
  }
  temporary.keep();
  return {.done = true, .problem = {}};
}

void removeFile(const std::string& name) { ::DeleteFileW(win32::wideName(name).c_str()); }

}  // namespace pastimes::platform

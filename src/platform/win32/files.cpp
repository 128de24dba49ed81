#include "platform/files.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/temporary_names.h"
#include "platform/win32/shared.h"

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

// A new file of ours beside the name, under a temporary name that no other
// program could guess, open for writing and for its move and shared with no
// one: no other program can open, move or remove it while it is open. Invalid
// where none could be made, with the system's reason; made gets its name.
win32::Handle createOwnFile(const std::string& name, DWORD flags, std::string& made) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    made = temporaryNameFor(name, ::GetCurrentProcessId());
    win32::Handle file(::CreateFileW(win32::wideName(made).c_str(), GENERIC_WRITE | DELETE, 0,
                                     nullptr, CREATE_NEW, flags, nullptr));
    const DWORD error = ::GetLastError();
    if (file.valid() || (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)) return file;
  }
  ::SetLastError(ERROR_FILE_EXISTS);
  return {};
}

// What replacing a name may pass over: a read-only file there (Windows 10 1809
// and later; older systems refuse it, and the name stays as it was).
constexpr DWORD IgnoreReadOnly = 0x40;  // FILE_RENAME_FLAG_IGNORE_READONLY_ATTRIBUTE

// The rename that takes flags (FileRenameInfoEx), which MinGW-w64's headers
// leave out for every _WIN32_WINNT.
constexpr auto RenameWithFlags = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// Whether a move was refused only because the system knows no such request.
bool unknownRequest(DWORD error) {
  return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
         error == ERROR_INVALID_FUNCTION || error == ERROR_CALL_NOT_IMPLEMENTED;
}

// Puts the open file in the name's place in one step. Whatever held the name is
// replaced as a name: a link is never followed, and a file that another program
// holds open is not replaced at all. The name is made whole, as the move takes
// a path from the working folder and Windows and Wine read a bare name differently.
bool moveOver(HANDLE file, const std::string& name) {
  const std::wstring given = win32::wideName(name);
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(given.c_str(), static_cast<DWORD>(path.size()), path.data(), nullptr);
    if (length == 0) return false;
    const bool fits = length < path.size();
    path.resize(length);
    if (fits) break;
  }
  const auto pathBytes = static_cast<DWORD>(path.size() * sizeof(wchar_t));
  // The path follows the fixed part; the one character the fixed part holds ends it.
  std::vector<std::byte> request(sizeof(FILE_RENAME_INFO) + pathBytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(request.data());
  rename->RootDirectory = nullptr;
  rename->FileNameLength = pathBytes;
  std::memcpy(rename->FileName, path.data(), pathBytes);
  // The extended request takes flags where the plain one takes a yes or no, in
  // the same place at the start.
  const DWORD flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | IgnoreReadOnly;
  std::memcpy(request.data(), &flags, sizeof flags);
  const auto size = static_cast<DWORD>(request.size());
  if (::SetFileInformationByHandle(file, RenameWithFlags, rename, size) != 0) return true;
  if (!unknownRequest(::GetLastError())) return false;
  const DWORD plain = 0;
  std::memcpy(request.data(), &plain, sizeof plain);
  rename->ReplaceIfExists = TRUE;
  return ::SetFileInformationByHandle(file, FileRenameInfo, rename, size) != 0;
}

// Makes the folder's entries, as they are now, reach the drive, so that a power
// cut can undo neither a file put in a name's place nor a name removed. Where
// the folder cannot be flushed, the file system's own journal is all there is.
void flushFolderOf(const std::string& name) {
  const std::string folder = splitName(name).first;
  const win32::Handle directory(::CreateFileW(
      win32::wideName(folder.empty() ? "." : folder).c_str(), GENERIC_READ | GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (directory.valid()) static_cast<void>(::FlushFileBuffers(directory.get()));
}

// Whether the file under the name is read-only, which its replacement must be
// too. A link or a folder there is no file of the player's: the new file is
// made as usual in its place.
bool readOnlyFileAt(const std::string& name) {
  const DWORD attributes = ::GetFileAttributesW(win32::wideName(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) return false;
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Makes the open file read-only (FILE_ATTRIBUTE_READONLY), or not any more
// (FILE_ATTRIBUTE_NORMAL); its handle still writes and moves it either way.
bool setAttributes(HANDLE file, DWORD attributes) {
  FILE_BASIC_INFO basic{};  // times of 0 stay as they are
  basic.FileAttributes = attributes;
  return ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != 0;
}

// Removes what saves cut short by a killed program left beside the file. A save
// holds its temporary file open, shared with no one, until it is in place, so
// only a leftover that no writer holds any more can be removed.
void removeLeftovers(const std::string& name) {
  const auto [directory, file] = splitName(name);
  for (Listing listing(win32::wideName(directory + "*")); listing.entry(); listing.next()) {
    const auto entry = narrowName(listing.entry()->cFileName);
    if (entry && leftoverOwner(*entry, file) > 0) removeFile(directory + *entry);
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
  // nothing already there (a file, a link) is ever written through; held until
  // it is in place, so that no other program's sweep can take it meanwhile.
  std::string temporaryName;
  win32::Handle made = createOwnFile(name, FILE_ATTRIBUTE_NORMAL, temporaryName);
  if (!made.valid()) return failed(::GetLastError());
  // The handle is closed before the name is removed: it shares the file with no
  // one, this program's removeFile included.
  TemporaryName temporary(std::move(temporaryName));
  const win32::Handle file = std::move(made);
  const bool readOnly = readOnlyFileAt(name);
  if (!win32::writeAll(file.get(), content) || ::FlushFileBuffers(file.get()) == 0 ||
      (readOnly && !setAttributes(file.get(), FILE_ATTRIBUTE_READONLY))) {
    return failed(::GetLastError());
  }
  if (!moveOver(file.get(), name)) {
    const DWORD error = ::GetLastError();
    // Writable again, or Windows before 10 1809 could never remove it.
    if (readOnly) static_cast<void>(setAttributes(file.get(), FILE_ATTRIBUTE_NORMAL));
    return failed(error);
  }
  temporary.keep();
  flushFolderOf(name);
  return {.done = true, .problem = {}};
}

// Deleting the name could delete what a link there points to (Wine deletes the
// file a Unix link leads to), so a file of ours takes the name's place in one
// step and goes as it is closed, however the program ends.
void removeFile(const std::string& name) {
  std::string unused;
  bool moved = false;
  {
    const win32::Handle own = createOwnFile(name, FILE_FLAG_DELETE_ON_CLOSE, unused);
    moved = own.valid() && moveOver(own.get(), name);
  }
  // Closed, and so gone: the folder is flushed without it.
  if (moved) flushFolderOf(name);
}

}  // namespace pastimes::platform

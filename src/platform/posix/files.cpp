#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "platform/posix/file_descriptor.h"
#include "platform/posix/write.h"
#include "platform/temporary_names.h"

namespace pastimes::platform {
namespace {

// What went wrong, as the system words it ("Permission denied").
std::string problemOf(int error) { return std::generic_category().message(error); }

// A replacement that could not be done, for this reason.
Replacement failed(int error) { return {.done = false, .problem = problemOf(error)}; }

// Something is under the name that cannot be read, for this reason.
FileRead unreadable(int error) {
  FileRead read;
  read.found = FileRead::Found::Unreadable;
  read.problem = problemOf(error);
  return read;
}

// The directory that holds the name, and the name within it.
std::pair<std::string, std::string> splitName(const std::string& name) {
  const auto slash = name.rfind('/');
  if (slash == std::string::npos) return {".", name};
  return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

// Every save holds a lock on its temporary file from just after making it until
// it is in place: the system drops the lock however the writer ends, and fcntl
// locks hold over NFS too, between machines and containers that cannot see each
// other's processes. So a temporary file that can be locked has no writer left.
void removeIfAbandoned(int directory, const char* entry) {
  // Only a plain file can be a save's; a link is never followed.
  const posix::FileDescriptor file(
      ::openat(directory, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return;
  flock shared{};
  shared.l_type = F_RDLCK;
  shared.l_whence = SEEK_SET;
  // Held while the name goes, so that a writer that made it just now cannot take it meanwhile.
  if (::fcntl(file.get(), F_SETLK, &shared) == 0) ::unlinkat(directory, entry, 0);
}

// Removes what saves cut short by a killed program left beside the file.
void removeLeftovers(const std::string& name) {
  const auto [directory, file] = splitName(name);
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(directory.c_str()), ::closedir);
  if (!entries) return;
  while (const dirent* entry = ::readdir(entries.get())) {
    const bool mayBeFile = entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN;
    if (mayBeFile && leftoverOwner(entry->d_name, file) > 0) {
      removeIfAbandoned(::dirfd(entries.get()), entry->d_name);
    }
  }
}

// Takes the lock a save holds on its temporary file, and makes sure the name is
// still that file: a sweep may have taken it between its making and its lock,
// to remove it. Where the file system keeps no locks at all, a sweep there
// cannot take one either, and removes nothing.
bool holdAsWriter(int file, const std::string& name) {
  flock exclusive{};
  exclusive.l_type = F_WRLCK;
  exclusive.l_whence = SEEK_SET;
  if (::fcntl(file, F_SETLK, &exclusive) != 0 && (errno == EAGAIN || errno == EACCES)) {
    return false;
  }
  struct stat made {};
  struct stat named {};
  return ::fstat(file, &made) == 0 && ::lstat(name.c_str(), &named) == 0 &&
         made.st_dev == named.st_dev && made.st_ino == named.st_ino;
}

// A replacement keeps the permission bits of the file it replaces; in place of
// anything else (nothing, a link) the new file keeps the usual ones.
bool keepPermissionsOf(const std::string& name, int file) {
  constexpr mode_t Permissions = S_IRWXU | S_IRWXG | S_IRWXO;
  struct stat old {};
  struct stat made {};
  if (::lstat(name.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return true;
  if (::fstat(file, &made) == 0 && (made.st_mode & Permissions) == (old.st_mode & Permissions)) {
    return true;
  }
  return ::fchmod(file, old.st_mode & Permissions) == 0;
}

// Makes the folder's entries, as they are now, reach the disk, so that a power
// cut can undo neither a file put in a name's place nor a name removed.
void flushFolderOf(const std::string& name) {
  const posix::FileDescriptor directory(
      ::open(splitName(name).first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) posix::flushToDisk(directory.get());
}

}  // namespace

FileRead readFile(const std::string& name, std::size_t maxBytes) {
  // Non-blocking, so a pipe left under the name cannot hold the program up.
  const posix::FileDescriptor file(
      ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file.valid()) return errno == ENOENT ? FileRead{} : unreadable(errno);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return unreadable(errno);
  if (S_ISDIR(status.st_mode)) return unreadable(EISDIR);
  if (!S_ISREG(status.st_mode)) return {};  // a pipe or a device holds no cash
  FileRead read;
  read.found = FileRead::Found::Content;
  std::array<char, 4096> chunk{};
  while (read.content.size() < maxBytes) {
    const std::size_t wanted = std::min(chunk.size(), maxBytes - read.content.size());
    const ssize_t count = ::read(file.get(), chunk.data(), wanted);
    if (count < 0) {
      if (errno == EINTR) continue;
      return unreadable(errno);
    }
    if (count == 0) break;
    read.content.append(chunk.data(), static_cast<std::size_t>(count));
  }
  return read;
}

Replacement replaceFile(const std::string& name, std::string_view content) {
  removeLeftovers(name);
  // Beside the file, so the rename stays within one file system; created anew,
  // so nothing already there (a file, a link) is ever written through.
  posix::FileDescriptor file;
  std::string temporaryName;
  for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
    temporaryName = temporaryNameFor(name, static_cast<std::uint32_t>(::getpid()));
    file = posix::FileDescriptor(
        ::open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
    if (!file.valid() && errno != EEXIST) return failed(errno);
    if (file.valid() && !holdAsWriter(file.get(), temporaryName)) file = posix::FileDescriptor();
  }
  if (!file.valid()) return failed(EEXIST);
  TemporaryName temporary(std::move(temporaryName));
  // No signal is acted on part-way through: a save runs to its end first. The
  // file stays open, and so locked, until it is in place.
  if (!keepPermissionsOf(name, file.get()) || !posix::writeAll(file.get(), content) ||
      !posix::flushToDisk(file.get())) {
    return failed(errno);
  }
  if (::rename(temporary.name().c_str(), name.c_str()) != 0) return failed(errno);
  temporary.keep();
  flushFolderOf(name);
  return {.done = true, .problem = {}};
}

void removeFile(const std::string& name) {
  if (::unlink(name.c_str()) == 0) flushFolderOf(name);
}

}  // namespace pastimes::platform

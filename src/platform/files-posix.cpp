#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "platform/file_descriptor-posix.h"
#include "platform/files.h"
#include "platform/temporary_names.h"
#include "platform/write-posix.h"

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

// A process that is gone can no longer be writing its temporary file; ours is
// not writing one either while it looks. A process that exists but is not ours
// to signal is alive all the same.
bool cannotBeWriting(std::uint32_t owner) {
  const auto process = static_cast<pid_t>(owner);
  return process == ::getpid() || (::kill(process, 0) != 0 && errno == ESRCH);
}

// Removes what saves cut short by a killed program left beside the file.
void removeLeftovers(const std::string& name) {
  const auto [directory, file] = splitName(name);
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(directory.c_str()), ::closedir);
  if (!entries) return;
  while (const dirent* entry = ::readdir(entries.get())) {
    const std::uint32_t owner = leftoverOwner(entry->d_name, file);
    if (owner > 0 && cannotBeWriting(owner)) ::unlinkat(::dirfd(entries.get()), entry->d_name, 0);
  }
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
  }
  if (!file.valid()) return failed(EEXIST);
  TemporaryName temporary(std::move(temporaryName));
  // No signal is acted on part-way through: a save runs to its end first.
  if (!posix::writeAll(file.get(), content) || !posix::flushToDisk(file.get()) || !file.close()) {
    return failed(errno);
  }
  if (::rename(temporary.name().c_str(), name.c_str()) != 0) return failed(errno);
  temporary.keep();
  // The new directory entry must reach the disk too, or a power cut could undo it.
  const posix::FileDescriptor directory(
      ::open(splitName(name).first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) posix::flushToDisk(directory.get());
  return {.done = true, .problem = {}};
}

void removeFile(const std::string& name) { ::unlink(name.c_str()); }

}  // namespace pastimes::platform

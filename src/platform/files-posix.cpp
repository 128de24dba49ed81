#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/files.h"
#include "platform/posix.h"

namespace pastimes::platform {
namespace {

// A temporary file of ours, removed unless it was put in place.
class TemporaryName {
 public:
  explicit TemporaryName(std::string name) : name_(std::move(name)) {}
  ~TemporaryName() {
    if (!kept_) ::unlink(name_.c_str());
  }
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;
  const std::string& name() const { return name_; }
  void keep() { kept_ = true; }

 private:
  std::string name_;
  bool kept_ = false;
};

// The directory that holds the name, for making its new entry durable.
std::string directoryOf(const std::string& name) {
  const auto slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

}  // namespace

std::optional<std::string> readFile(const std::string& name, std::size_t maxBytes) {
  // Non-blocking, so a pipe left under the name cannot hold the program up.
  const posix::FileDescriptor file(
      ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file.valid()) return std::nullopt;
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  std::string content;
  std::array<char, 4096> chunk{};
  while (content.size() < maxBytes) {
    const std::size_t wanted = std::min(chunk.size(), maxBytes - content.size());
    const ssize_t count = ::read(file.get(), chunk.data(), wanted);
    if (count < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (count == 0) break;
    content.append(chunk.data(), static_cast<std::size_t>(count));
  }
  return content;
}

void replaceFile(const std::string& name, std::string_view content) {
  // Beside the file, so the rename stays within one file system. The process id
  // keeps two running programs apart; one left behind by a killed run whose id
  // comes round again is simply overwritten.
  std::string temporaryName = name + "." + std::to_string(::getpid()) + ".tmp";
  posix::FileDescriptor file(
      ::open(temporaryName.c_str(),
             O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666));
  if (!file.valid()) return;
  TemporaryName temporary(std::move(temporaryName));
  // No signal is acted on part-way through: a save runs to its end first.
  if (!posix::writeAll(file.get(), content) || ::fsync(file.get()) != 0 || !file.close()) return;
  if (::rename(temporary.name().c_str(), name.c_str()) != 0) return;
  temporary.keep();
  // The new directory entry must reach the disk too, or a power cut could undo it.
  const posix::FileDescriptor directory(
      ::open(directoryOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) ::fsync(directory.get());
}

void removeFile(const std::string& name) { ::unlink(name.c_str()); }

}  // namespace pastimes::platform

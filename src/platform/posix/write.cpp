#include "platform/posix/write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pastimes::platform::posix {

bool writeAll(int fd, std::string_view bytes, BeforeWrite beforeEachWrite) {
  bool full = false;
  while (!bytes.empty()) {
    if (beforeEachWrite != nullptr) beforeEachWrite(fd, full);
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    full = count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    if (count < 0) {
      // Interrupted, or full where the caller waits for room: the same bytes again.
      if (errno == EINTR || (full && beforeEachWrite != nullptr)) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

// On macOS fsync only hands the data to the drive, whose cache a power cut
// empties: F_FULLFSYNC waits for the drive to write it. A file system that
// cannot (some network ones) gets fsync's promise instead.
bool flushToDisk(int fd) {
#ifdef F_FULLFSYNC
  if (::fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
  return ::fsync(fd) == 0;
}

}  // namespace pastimes::platform::posix

/*
 * Loops over write until the buffer is empty; on failure errno still holds the reason.
 */
#include "platform/write-posix.h"

#include <unistd.h>

#include <cerrno>

namespace pastimes::platform::posix {

bool writeAll(int fd, std::string_view bytes, void (*beforeEachWrite)()) {
  while (!bytes.empty()) {
    if (beforeEachWrite != nullptr) beforeEachWrite();
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      // A signal came before any byte was written: retry the same bytes, hook included.
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace pastimes::platform::posix

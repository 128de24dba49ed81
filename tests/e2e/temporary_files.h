// The save's temporary files as the end-to-end tests watch for them: each is
// made beside the file as <file>.<process id>.<16 hex digits>.tmp. Linux only
// (inotify).
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>

#include "e2e/session.h"

namespace pastimes::e2e {

inline const std::regex TemporaryName(R"(Info\.txt\.[0-9]+\.[0-9a-f]{16}\.tmp)");

// Watches the folder for new temporary files.
class NewTemporaryFiles {
 public:
  explicit NewTemporaryFiles(const std::filesystem::path& folder)
      : watch_(::inotify_init1(IN_CLOEXEC)) {
    if (watch_ < 0 || ::inotify_add_watch(watch_, folder.c_str(), IN_CREATE) < 0) {
      throw std::runtime_error("the folder cannot be watched");
    }
  }
  ~NewTemporaryFiles() { ::close(watch_); }
  NewTemporaryFiles(const NewTemporaryFiles&) = delete;
  NewTemporaryFiles& operator=(const NewTemporaryFiles&) = delete;

  // Waits until a temporary file is made; its name, or nothing on timeout.
  std::optional<std::string> next(Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd ready{.fd = watch_, .events = POLLIN, .revents = 0};
      if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) return std::nullopt;
      alignas(inotify_event) std::array<char, 4096> events{};
      const ssize_t size = ::read(watch_, events.data(), events.size());
      for (ssize_t at = 0; at < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
        const std::string name = event->len > 0 ? event->name : "";
        if (std::regex_match(name, TemporaryName)) return name;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

 private:
  int watch_;
};

}  // namespace pastimes::e2e

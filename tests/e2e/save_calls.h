// The built program with the calls stand-in preloaded (shims/save_calls.cpp):
// the file calls it made, in order with what it showed, and a step of a save
// at which it waits until told to go on.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/preload.h"
#include "e2e/session.h"

namespace pastimes::e2e {

// Why the calls cannot be watched here, or nothing where they can.
inline std::optional<std::string> noCallWatch() {
  if (!CanPreload) return NoPreload;
  return std::nullopt;
}

// One run's watch: its log, and the folder of its cues.
class CallWatch {
 public:
  struct Options {
    std::string holdAt{};                 // a step to stop at, or none
    std::optional<std::int64_t> epoch{};  // the calendar time fixed there
  };

  explicit CallWatch(Options options)
      : options_(std::move(options)),
        log_((cues_.path() / "calls.log").string()),
        epoch_(options_.epoch ? std::to_string(*options_.epoch) : std::string()) {}

  // Loads the stand-in into the program, watched by this, which must outlive
  // the program's start.
  BeforeStart environment() const {
    return [this] { loadInto(); };
  }

  // Every call logged so far, one a line.
  std::vector<std::string> calls() const {
    std::vector<std::string> lines;
    std::ifstream in(logPath());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Waits until the program stops at its step; false on timeout.
  bool waitHeld(Clock::duration timeout) const {
    const auto deadline = Clock::now() + timeout;
    while (!std::filesystem::exists(cues_.path() / "held")) {
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // Lets the program go on from its step.
  void goOn() const { std::ofstream(cues_.path() / "go").put('\n'); }

 private:
  const std::string& logPath() const { return log_; }

  // In the child, before the program starts: only what was made beforehand.
  void loadInto() const {
    preload(PASTIMES_SAVE_CALLS_SHIM);
    ::setenv("PASTIMES_CALLS_LOG", log_.c_str(), 1);
    ::setenv("PASTIMES_CALLS_CUE", cues_.path().c_str(), 1);
    if (!options_.holdAt.empty()) ::setenv("PASTIMES_CALLS_HOLD", options_.holdAt.c_str(), 1);
    if (!epoch_.empty()) ::setenv("PASTIMES_CALLS_EPOCH", epoch_.c_str(), 1);
  }

  Options options_;
  ScratchDir cues_;  // before the names in it
  std::string log_;
  std::string epoch_;
};

// Where the first line that starts with text is among the calls, from the
// given place on; calls.size() where there is none.
inline std::size_t indexOf(const std::vector<std::string>& calls, std::string_view text,
                           std::size_t from = 0) {
  for (std::size_t at = from; at < calls.size(); ++at) {
    if (calls[at].starts_with(text)) return at;
  }
  return calls.size();
}

// Where the last such line is; calls.size() where there is none.
inline std::size_t lastIndexOf(const std::vector<std::string>& calls, std::string_view text) {
  for (std::size_t at = calls.size(); at > 0; --at) {
    if (calls[at - 1].starts_with(text)) return at - 1;
  }
  return calls.size();
}

}  // namespace pastimes::e2e

// The names of the save's temporary files, alike on every platform:
// <file>.<process id>.<16 hex digits>.tmp beside the file. The id says whose it
// is, the digits (from the system's entropy) make it unguessable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace pastimes::platform {

// A temporary file of ours, removed (as removeFile does) unless it was put in place.
class TemporaryName {
 public:
  explicit TemporaryName(std::string name) : name_(std::move(name)) {}
  ~TemporaryName();
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;
  const std::string& name() const { return name_; }
  void keep() { kept_ = true; }

 private:
  std::string name_;
  bool kept_ = false;
};

// A new temporary name for the file, for the given process.
std::string temporaryNameFor(const std::string& name, std::uint32_t processId);

// The process id in the name of a temporary file left beside the file, by this
// program (<file>.<id>.<16 hex digits>.tmp) or by its earlier versions
// (<file>.<id>.tmp); 0 for any other name.
std::uint32_t leftoverOwner(std::string_view entry, std::string_view file);

}  // namespace pastimes::platform

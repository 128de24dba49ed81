// The file system calls of the save file: whole reads, one-step replacement and
// removal of a file named relative to the working directory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pastimes::platform {

// The first maxBytes bytes of a regular file (all of it when shorter); empty when
// there is no such file or it cannot be read. Never waits on a pipe or device.
std::optional<std::string> readFile(const std::string& name, std::size_t maxBytes);

// Puts a file holding exactly content in the name's place in one step, so that a
// crash at any moment leaves either the old file or the new one whole. Whatever
// held the name (a file, a symbolic link) is replaced, never written through.
// When that cannot be done the old file stays as it was and nothing is reported.
void replaceFile(const std::string& name, std::string_view content);

// Removes the file; a name that is missing or cannot be removed is left alone.
void removeFile(const std::string& name);

}  // namespace pastimes::platform

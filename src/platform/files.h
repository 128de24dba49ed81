// The file system calls of the save file: whole reads, one-step replacement and
// removal of a file named relative to the working directory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pastimes::platform {

// What reading a file found.
struct FileRead {
  enum class Found {
    Content,     // a regular file, read
    Nothing,     // nothing worth keeping: no file, or a pipe or device under the name
    Unreadable,  // something is there that cannot be read; it must not be replaced
  };
  Found found = Found::Nothing;
  std::string content;  // the first bytes of the file, as many as asked for
  std::string problem;  // why it could not be read, as the system words it
};

// What replacing a file came to.
struct Replacement {
  bool done = false;    // the new file is in the name's place
  std::string problem;  // otherwise, why not, as the system words it
  bool operator==(const Replacement&) const = default;
};

// Reads the first maxBytes bytes of a regular file (all of it when shorter).
// Never waits on a pipe or device.
FileRead readFile(const std::string& name, std::size_t maxBytes);

// Puts a file holding exactly content in the name's place in one step, so that a
// crash at any moment leaves either the old file or the new one whole. Whatever
// held the name (a file, a symbolic link) is replaced, never written through,
// and so is nothing else: the new file is written under a name of its own that
// no other program could have guessed. A save cut short by a killed program
// leaves that file behind; a later save removes what such programs left, and
// never the file of a save still in progress, whichever program or machine
// makes it. The new file keeps the permissions of the file it replaces (on
// Windows, whether it is read-only). Once it returns, the new file in the
// name's place has reached the drive: a power cut brings back neither the old
// file nor anything between. Where it could not be done, the old file stays as
// it was.
[[nodiscard]] Replacement replaceFile(const std::string& name, std::string_view content);

// Removes the file; a name that is missing or cannot be removed is left alone.
// Only the name goes: a link there is removed, never what it points to. Once
// it returns, the removal has reached the drive, as a replacement's new file
// has: a power cut cannot bring the file back.
void removeFile(const std::string& name);

}  // namespace pastimes::platform

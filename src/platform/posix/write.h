// The one write loop of the POSIX files of the platform layer, and the flush to the disk.
#pragma once

#include <string_view>

namespace pastimes::platform::posix {

// Writes every byte, however many writes it takes; false once the file cannot be
// written. beforeEachWrite, where given, runs before every write, a write cut
// short by a signal included: the console acts on signals there, while the save
// file passes none, so that a save runs to its end first.
bool writeAll(int fd, std::string_view bytes, void (*beforeEachWrite)() = nullptr);

// Waits until what was written to the file (or a directory's entries) is on
// the disk itself, so that a power cut cannot undo it; false if it cannot be.
bool flushToDisk(int fd);

}  // namespace pastimes::platform::posix

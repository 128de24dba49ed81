// The one write loop of the POSIX files of the platform layer, and the flush to the disk.
#pragma once

#include <string_view>

namespace pastimes::platform::posix {

// What a write loop does before each write, the first one included, given the
// file and whether the last write found it full: taking no more for now, as a
// file another program has set non-blocking does, so that a write at once
// would fail the same way.
using BeforeWrite = void (*)(int fd, bool full);

// Writes every byte, however many writes it takes; false once the file cannot be
// written. beforeEachWrite, where given, runs before every write, a write cut
// short by a signal or by a full file included: the console acts on signals
// there, and waits for room, while the save file passes none, so that a save
// runs to its end first (a file it writes is never full for now).
bool writeAll(int fd, std::string_view bytes, BeforeWrite beforeEachWrite = nullptr);

// Waits until what was written to the file (or a directory's entries) is on
// the disk itself, so that a power cut cannot undo it; false if it cannot be.
bool flushToDisk(int fd);

}  // namespace pastimes::platform::posix

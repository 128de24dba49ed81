// The time zone in which the C library converts local times, screened before
// it is first read.
#pragma once

namespace pastimes::platform::posix {

// Drops a TZ that names anything but a regular file, so that the system's own
// zone applies: the C library reads the file a TZ names at the first
// conversion, and would wait on a terminal or a pipe there. Acts once; later
// calls do nothing.
void screenTimeZone();

}  // namespace pastimes::platform::posix

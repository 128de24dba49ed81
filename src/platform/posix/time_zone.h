// The time zone in which the C library converts local times, settled before it
// is first read.
#pragma once

namespace pastimes::platform::posix {

// Settles, once, the zone the C library is to read, so that no TZ or TZDIR can
// make a conversion wait or fail: a zone file named by TZ (through any links)
// is opened here without waiting, checked, and handed to the C library as that
// very open file; a rule in TZ is handed over with no folder in which a file
// of that name (or the default rules' posixrules) could be looked up; an empty
// TZ is UTC. Anything else, or a zone file that is not one, gives the system's
// own zone, itself checked the same way (UTC where it is missing or doubtful).
// Later calls do nothing.
void settleTimeZone();

}  // namespace pastimes::platform::posix

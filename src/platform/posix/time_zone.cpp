#include "platform/posix/time_zone.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace pastimes::platform::posix {
namespace {

// Where the C library looks for a zone named by a relative name, unless TZDIR says.
constexpr std::string_view ZoneFolder = "/usr/share/zoneinfo";

// The file the C library reads for a TZ, as it finds it: a leading colon only
// marks a file; a relative name lies in the zone folder. Empty where it reads
// none (an empty TZ means UTC).
std::string fileOfZone(std::string_view zone) {
  if (zone.starts_with(':')) zone.remove_prefix(1);
  if (zone.empty() || zone.starts_with('/')) return std::string(zone);
  const char* folder = std::getenv("TZDIR");
  const std::string_view base = folder != nullptr && *folder != '\0' ? folder : ZoneFolder;
  return std::string(base) + "/" + std::string(zone);
}

// A file that is there and is not a regular one: a device, a pipe, a folder.
bool namesSomethingElse(const std::string& file) {
  struct stat status {};
  return !file.empty() && ::stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

}  // namespace

void screenTimeZone() {
  static const bool screened = [] {
    const char* zone = std::getenv("TZ");
    if (zone != nullptr && namesSomethingElse(fileOfZone(zone))) ::unsetenv("TZ");
    return true;
  }();
  static_cast<void>(screened);
}

}  // namespace pastimes::platform::posix

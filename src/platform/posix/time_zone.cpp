// The C library reads the zone for local times itself, from files it finds by
// name: the one TZ names (in TZDIR, for a relative name), and for some values
// of TZ others besides, looked up in TZDIR whatever TZ says: a file named as
// the rule itself, tried before the rule; posixrules, for a rule that names a
// daylight-saving zone but not its dates (even in a zone file's last line);
// Universal, for an empty TZ. Any of them may be a pipe or a terminal, or be
// swapped for one between a look and the open, and the read then waits
// forever. So the program finds the file itself, opens it without waiting,
// checks what it opened, and hands the C library that very file; and it gives
// the C library no folder to look up anything else in.
#include "platform/posix/time_zone.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/posix/file_descriptor.h"

namespace pastimes::platform::posix {
namespace {

// Where the C library looks for a zone named by a relative name, unless TZDIR says.
constexpr std::string_view ZoneFolder = "/usr/share/zoneinfo";
// The system's own zone, which the C library reads where TZ is unset.
constexpr const char* SystemZone = "/etc/localtime";
// What the C library is given as TZDIR: no folder at all, so that every name it
// would look up there fails at once.
constexpr const char* NoFolder = "/dev/null";
// UTC as a rule, for which the C library then reads no file.
constexpr const char* Utc = "UTC0";
// Far more than any zone file holds (a few KiB).
constexpr off_t LargestZoneFile = off_t{1} << 20;

// A zone file's header (RFC 8536): its magic, its version and six counts.
constexpr std::size_t HeaderSize = 44;

// A count in a zone file's header: 32 bits, most significant byte first.
std::uint64_t countAt(std::string_view bytes, std::size_t at) {
  std::uint64_t count = 0;
  for (std::size_t i = 0; i < 4; ++i)
    count = count << 8U | static_cast<unsigned char>(bytes[at + i]);
  return count;
}

// The size of the data that follows the header at `at`, whose times take
// timeSize bytes; empty where no sound header is there.
std::optional<std::uint64_t> dataAfterHeader(std::string_view bytes, std::uint64_t at,
                                             std::uint64_t timeSize) {
  if (bytes.size() < at + HeaderSize || bytes.substr(at, 4) != "TZif") return std::nullopt;
  const std::uint64_t utIndicators = countAt(bytes, at + 20);
  const std::uint64_t standardIndicators = countAt(bytes, at + 24);
  const std::uint64_t leapSeconds = countAt(bytes, at + 28);
  const std::uint64_t transitions = countAt(bytes, at + 32);
  const std::uint64_t types = countAt(bytes, at + 36);
  const std::uint64_t designations = countAt(bytes, at + 40);
  if (types == 0 || designations == 0 || (utIndicators != 0 && utIndicators != types) ||
      (standardIndicators != 0 && standardIndicators != types)) {
    return std::nullopt;
  }
  return transitions * (timeSize + 1) + types * 6 + designations + leapSeconds * (timeSize + 4) +
         standardIndicators + utIndicators;
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether a rule names a daylight-saving zone but not the dates of its change,
// which the C library then takes from posixrules in TZDIR, even for the rule in
// a zone file's last line (where it reads on in memory it has just freed when
// there is none). Read loosely, so that whatever may be such a rule counts as one.
bool lacksDates(std::string_view rule) {
  const auto skipName = [&rule] {
    std::size_t end = 0;
    if (rule.starts_with('<')) {
      end = rule.find('>');
      if (end == std::string_view::npos) return false;
      ++end;
    } else {
      end = static_cast<std::size_t>(std::find_if_not(rule.begin(), rule.end(), isLetter) -
                                     rule.begin());
    }
    rule.remove_prefix(end);
    return end > 0;
  };
  const auto skipOffset = [&rule] {
    rule.remove_prefix(std::min(rule.find_first_not_of("+-0123456789: \t\n\v\f\r"), rule.size()));
  };
  if (!skipName()) return false;
  skipOffset();
  if (rule.empty() || !skipName()) return false;  // standard time only
  skipOffset();
  return rule.empty() || rule == ",";
}

// Whether the bytes are a whole zone file: its headers and their data all
// there and, from version 2 on, the rule for later times on the last line, one
// that names its dates if it names a daylight-saving zone.
bool isZoneData(std::string_view bytes) {
  const auto oldData = dataAfterHeader(bytes, 0, 4);
  if (!oldData) return false;
  const std::uint64_t oldEnd = HeaderSize + *oldData;
  if (bytes[4] == '\0') return bytes.size() >= oldEnd;  // version 1: 32-bit times only
  const auto data = dataAfterHeader(bytes, oldEnd, 8);
  if (!data) return false;
  const std::uint64_t footer = oldEnd + HeaderSize + *data;
  if (bytes.size() <= footer || bytes[footer] != '\n') return false;
  const std::string_view rule = bytes.substr(footer + 1);
  const std::size_t end = rule.find('\n');
  return end != std::string_view::npos && !lacksDates(rule.substr(0, end));
}

// The first bytes.size() bytes of the file, read without moving its offset,
// which a file opened again as /dev/fd/N shares on some systems (macOS).
bool readStart(int fd, std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count =
        ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;  // it has shrunk meanwhile
    done += static_cast<std::size_t>(count);
  }
  return true;
}

enum class Lookup {
  Found,     // a zone file, opened and checked
  NoFile,    // nothing there at all: the C library would read the name as a rule
  Doubtful,  // anything else: a device, a pipe, a folder, a link to nowhere, not zone data
};

struct Opened {
  Lookup lookup = Lookup::Doubtful;
  FileDescriptor file;  // where found
};

// The zone file at the path, links followed as the C library follows them. A
// name that is anything but a regular file is not opened at all; what the name
// leads to by the time it is opened, it is opened without waiting (a pipe
// swapped in meanwhile) and without becoming the controlling terminal, and
// what was opened is what is checked, and read here in full.
Opened openZoneFile(const std::string& path) {
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) {
    const bool absent = errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG;
    struct stat link {};
    return {
        .lookup = absent && ::lstat(path.c_str(), &link) != 0 ? Lookup::NoFile : Lookup::Doubtful,
        .file = {}};
  }
  if (!S_ISREG(named.st_mode)) return {};
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened {};
  if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
      opened.st_size > LargestZoneFile) {
    return {};
  }
  std::string bytes(static_cast<std::size_t>(opened.st_size), '\0');
  if (!readStart(file.get(), bytes) || !isZoneData(bytes)) return {};
  return {.lookup = Lookup::Found, .file = std::move(file)};
}

// A name by which the C library opens this very file, whatever has become of
// the name it was found by: /proc/self/fd/N (Linux) or /dev/fd/N (macOS, the
// BSDs with fdescfs), checked to lead to the file itself. Empty where the
// system has neither.
std::optional<std::string> nameOfOpenFile(int fd) {
  struct stat file {};
  if (::fstat(fd, &file) != 0) return std::nullopt;
  for (const std::string_view folder : {"/proc/self/fd/", "/dev/fd/"}) {
    std::string name = std::string(folder) + std::to_string(fd);
    struct stat named {};
    if (::stat(name.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
        named.st_dev == file.st_dev && named.st_ino == file.st_ino) {
      return name;
    }
  }
  return std::nullopt;
}

// What TZ is to be (none: unset), and the zone file it names, kept open for
// as long as the program runs.
struct Settled {
  std::optional<std::string> zone;
  FileDescriptor file;
};

// A checked zone file, handed over as itself; empty where it cannot be.
std::optional<Settled> handedOver(FileDescriptor file) {
  std::optional<std::string> name = nameOfOpenFile(file.get());
  if (!name) return std::nullopt;
  return Settled{.zone = ":" + *name, .file = std::move(file)};
}

// The system's own zone, checked as a TZ's file is; UTC where it is missing, as
// the C library then takes it, or doubtful. Where no open file can be handed
// over, the C library reads it by its name, which only the system can change.
Settled systemZone() {
  Opened opened = openZoneFile(SystemZone);
  if (opened.lookup != Lookup::Found) return {.zone = Utc, .file = {}};
  if (std::optional<Settled> handed = handedOver(std::move(opened.file))) return std::move(*handed);
  return {};
}

// The zone for the TZ the program was given (null: none).
Settled zoneFor(const char* given) {
  if (given == nullptr) return systemZone();
  std::string_view zone = given;
  // A leading colon only marks a file; the name is tried as a rule all the same.
  if (zone.starts_with(':')) zone.remove_prefix(1);
  // The C library's UTC, from its Universal file for an empty TZ.
  if (zone.empty()) return {.zone = Utc, .file = {}};
  const bool absolute = zone.starts_with('/');
  std::string path(zone);
  if (!absolute) {
    const char* folder = std::getenv("TZDIR");
    path = std::string(folder != nullptr && *folder != '\0' ? folder : ZoneFolder) + "/" + path;
  }
  Opened opened = openZoneFile(path);
  switch (opened.lookup) {
    case Lookup::Found:
      if (std::optional<Settled> handed = handedOver(std::move(opened.file))) {
        return std::move(*handed);
      }
      break;
    // A rule, which the C library reads with no folder to find a file in; but
    // never a path, which it would open by name (and which no rule looks like).
    case Lookup::NoFile:
      if (!absolute && zone.find("..") == std::string_view::npos)
        return {.zone = given, .file = {}};
      break;
    case Lookup::Doubtful: break;
  }
  return systemZone();
}

}  // namespace

void settleTimeZone() {
  static const Settled settled = [] {
    Settled chosen = zoneFor(std::getenv("TZ"));
    if (chosen.zone) {
      ::setenv("TZ", chosen.zone->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::setenv("TZDIR", NoFolder, 1);
    // Read now, should anything have had the C library read the zone before.
    ::tzset();
    return chosen;
  }();
  static_cast<void>(settled);
}

}  // namespace pastimes::platform::posix

// The clock at a terminal under a TZ and a TZDIR the user set: a zone named
// through any links shows that zone's time; a TZ that would have the C library
// wait on a pipe or a terminal, however it came to (its own name, posixrules,
// Universal, a zone file's last line, a link swapped at any moment), never
// does: the page comes at once, in the system's own zone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/preload.h"
#include "e2e/session.h"
#include "e2e/terminal.h"

namespace pastimes::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path ZoneFolder = "/usr/share/zoneinfo";

// A zone's offset from UTC now, as the tests' own C library reads it: a TZ, or
// none for the system's own zone.
long offsetNow(const std::optional<std::string>& zone) {
  const char* set = std::getenv("TZ");
  const std::optional<std::string> saved =
      set != nullptr ? std::optional<std::string>(set) : std::nullopt;
  if (zone) {
    ::setenv("TZ", zone->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  if (saved) {
    ::setenv("TZ", saved->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
  return local.tm_gmtoff;
}

// The setting with "@" standing for the run's own folder.
std::string inFolder(std::string setting, const fs::path& folder) {
  for (auto at = setting.find('@'); at != std::string::npos; at = setting.find('@', at)) {
    setting.replace(at, 1, folder.string());
    at += folder.string().size();
  }
  return setting;
}

// The time of day the clock page showed, in seconds, and when it was read.
struct ClockShown {
  long secondOfDay = -1;
  std::time_t at = 0;
};

// Opens the clock page, which must come at once.
void openClock(Session& program, ClockShown& shown) {
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("1\r");
  const std::string_view heading = "The time now is:\r\n";
  ASSERT_TRUE(program.waitFor(heading, 2s)) << "the clock waits on the zone";
  ASSERT_TRUE(program.waitFor("\r\n\r\n======", 2s));
  shown.at = std::time(nullptr);
  // Www Mmm dd hh:mm:ss yyyy: the time of day at 11.
  const std::string text =
      program.output().substr(program.output().find(heading) + heading.size(), 24);
  shown.secondOfDay = std::stol(text.substr(11, 2)) * 3600 + std::stol(text.substr(14, 2)) * 60 +
                      std::stol(text.substr(17, 2));
}

// Whether the clock showed the time of day at that offset from UTC.
bool showsOffset(const ClockShown& shown, long offset) {
  const long expected = static_cast<long>(((shown.at + offset) % 86400 + 86400) % 86400);
  const long apart = std::abs(shown.secondOfDay - expected);
  return std::min(apart, 86400 - apart) <= 3;
}

// Ends the program from the clock page, by the end of input.
void closeClock(Session& program) {
  program.closeInput();
  const ExitInfo end = program.waitExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
}

// The program started at a terminal in the folder, under TZ and TZDIR (none: unset).
SessionOptions underZone(const fs::path& folder, std::string zone,
                         std::optional<std::string> zoneFolder, BeforeStart more = {}) {
  return {.console = Console::Pty,
          .workDir = folder,
          .beforeStart = [zone = std::move(zone), zoneFolder = std::move(zoneFolder),
                          more = std::move(more)] {
            ::setenv("TZ", zone.c_str(), 1);
            if (zoneFolder) {
              ::setenv("TZDIR", zoneFolder->c_str(), 1);
            } else {
              ::unsetenv("TZDIR");
            }
            if (more) more();
          }};
}

void makePipe(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }

void pipeNamedZone(const fs::path& folder) { makePipe(folder / "zone"); }
void pipeAsPosixrules(const fs::path& folder) { makePipe(folder / "posixrules"); }
void pipeAsUniversal(const fs::path& folder) { makePipe(folder / "Universal"); }
void pipeNamedAsTheRule(const fs::path& folder) { makePipe(folder / "JST-9"); }

// A real zone file whose last line, the rule for times after its last change,
// names a daylight-saving zone without the dates of its change; and a pipe as
// the posixrules the C library would take the dates from.
void zoneFileWithoutDates(const fs::path& folder) {
  std::string bytes = fileBytes(ZoneFolder / "America/Jamaica").value_or("");
  ASSERT_TRUE(bytes.ends_with("\nEST5\n")) << "America/Jamaica's rule is no longer EST5";
  bytes.replace(bytes.size() - 5, 5, "AAA5BBB\n");
  writeBytes(folder / "zone", bytes);
  pipeAsPosixrules(folder);
}

void notZoneData(const fs::path& folder) { writeBytes(folder / "zone", "not a zone\n"); }

void truncatedZoneFile(const fs::path& folder) {
  writeBytes(folder / "zone", fileBytes(ZoneFolder / "Asia/Tokyo").value_or("").substr(0, 60));
}

void localtimeLinkToTokyo(const fs::path& folder) {
  fs::create_symlink(ZoneFolder / "Asia/Tokyo", folder / "localtime");
}

// Area/City -> ../Next -> the system's Asia/Kolkata: a relative link in TZDIR to an absolute one.
void linksInFolder(const fs::path& folder) {
  fs::create_directory(folder / "Area");
  fs::create_symlink("../Next", folder / "Area/City");
  fs::create_symlink(ZoneFolder / "Asia/Kolkata", folder / "Next");
}

void linkToPipe(const fs::path& folder) {
  makePipe(folder / "pipe");
  fs::create_symlink(folder / "pipe", folder / "localtime");
}

void linkToFolder(const fs::path& folder) { fs::create_symlink(folder, folder / "localtime"); }

void linkToNowhere(const fs::path& folder) {
  fs::create_symlink(folder / "missing", folder / "localtime");
}

void relativeLinkToNowhere(const fs::path& folder) {
  fs::create_symlink("missing", folder / "Here");
}

struct ZoneCase {
  const char* name;
  std::string zone;                         // TZ; "@" stands for the run's own folder
  std::optional<std::string> zoneFolder;    // TZDIR, likewise; none: unset
  void (*prepare)(const fs::path& folder);  // what that folder holds first
  // The zone whose time the clock shows, as a TZ for the tests' own C library:
  // a rule, or a zone file of the system's; none: the system's own zone.
  std::optional<std::string> shown;
  std::vector<std::string> needs;  // the system's zone files the case reads
};

void PrintTo(const ZoneCase& c, std::ostream* out) { *out << c.name; }

class Zone : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(Zone, ClockShowsItAtOnce) {
  const ZoneCase& c = GetParam();
  for (const std::string& file : c.needs) {
    if (!fs::exists(ZoneFolder / file)) {
      GTEST_SKIP() << "the system has no zone file " << file << " (Debian's package tzdata)";
    }
  }
  const long offset = offsetNow(c.shown);
  if (c.shown && c.shown->starts_with(':') && offset == offsetNow(std::nullopt)) {
    GTEST_SKIP() << "the system's own zone is as far from UTC as " << *c.shown
                 << " now: the clock could not tell them apart";
  }
  const ScratchDir folder;
  if (c.prepare != nullptr) {
    ASSERT_NO_FATAL_FAILURE(c.prepare(folder.path()));
  }
  std::optional<std::string> zoneFolder;
  if (c.zoneFolder) zoneFolder = inFolder(*c.zoneFolder, folder.path());
  Session program(underZone(folder.path(), inFolder(c.zone, folder.path()), zoneFolder));
  ClockShown shown;
  ASSERT_NO_FATAL_FAILURE(openClock(program, shown));
  EXPECT_TRUE(showsOffset(shown, offset)) << "not " << offset << " s from UTC:\n"
                                          << program.output();
  closeClock(program);
}

const std::string ZoneFiles = ZoneFolder.string() + "/";

INSTANTIATE_TEST_SUITE_P(
    Named, Zone,
    ::testing::Values(
        // What would have the C library wait: the system's zone instead.
        ZoneCase{"Terminal", ":/dev/tty", {}, nullptr, {}, {}},
        ZoneCase{"Pipe", ":@/zone", {}, pipeNamedZone, {}, {}},
        ZoneCase{"TerminalFromZoneFolder", "../../../../../../../../dev/tty", {}, nullptr, {}, {}},
        ZoneCase{"TerminalInTzdir", "tty", "/dev", nullptr, {}, {}},
        ZoneCase{"PipeNamedAsTheRule", "JST-9", "@", pipeNamedAsTheRule, {}, {}},
        ZoneCase{
            "ZoneFileWithoutDates", ":@/zone", "@", zoneFileWithoutDates, {}, {"America/Jamaica"}},
        ZoneCase{"NotZoneData", ":@/zone", {}, notZoneData, {}, {}},
        ZoneCase{"TruncatedZoneFile", ":@/zone", {}, truncatedZoneFile, {}, {"Asia/Tokyo"}},
        ZoneCase{"LinkToPipe", ":@/localtime", {}, linkToPipe, {}, {}},
        ZoneCase{"LinkToFolder", ":@/localtime", {}, linkToFolder, {}, {}},
        ZoneCase{"LinkToNowhere", ":@/localtime", {}, linkToNowhere, {}, {}},
        ZoneCase{"LinkInTzdirToNowhere", "Here", "@", relativeLinkToNowhere, {}, {}},
        // Rules apply, and one without its own dates takes the usual ones, never
        // posixrules; an empty TZ is UTC, never Universal.
        ZoneCase{"RuleApplies", "JST-9", {}, nullptr, "JST-9", {}},
        ZoneCase{
            "RuleWithoutDates", "AAA5BBB", "@", pipeAsPosixrules, "AAA5BBB,M3.2.0,M11.1.0", {}},
        ZoneCase{"MarkedRuleWithoutDates",
                 ":EST5EDT",
                 "@",
                 pipeAsPosixrules,
                 "EST5EDT,M3.2.0,M11.1.0",
                 {}},
        ZoneCase{"EmptyIsUtc", "", "@", pipeAsUniversal, "UTC0", {}},
        // Zone files through links, as Debian's zone folder is full of them: only
        // the file a link ends at decides.
        ZoneCase{"LinkInZoneFolder",
                 "Jamaica",
                 {},
                 nullptr,
                 ":" + ZoneFiles + "America/Jamaica",
                 {"Jamaica", "America/Jamaica"}},
        ZoneCase{"LinkUpTheZoneFolder",
                 "US/Eastern",
                 {},
                 nullptr,
                 ":" + ZoneFiles + "America/New_York",
                 {"US/Eastern", "America/New_York"}},
        ZoneCase{"LinkAsLocaltime",
                 ":@/localtime",
                 {},
                 localtimeLinkToTokyo,
                 ":" + ZoneFiles + "Asia/Tokyo",
                 {"Asia/Tokyo"}},
        ZoneCase{"LinksInTzdir",
                 "Area/City",
                 "@",
                 linksInFolder,
                 ":" + ZoneFiles + "Asia/Kolkata",
                 {"Asia/Kolkata"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SwapCase {
  const char* name;
  const char* when;  // the moments of the swaps (the stand-in's PASTIMES_SWAP_WHEN)
  // Where the link is: the name a rule's file is looked for by (TZ=JST-9, the
  // run's folder as TZDIR), with nothing there at first; or else the name TZ
  // gives, a link to a zone file at first.
  bool atTheRulesName;
  bool zoneOnly;  // only the zone's own time may be shown, not the system's zone's
};

void PrintTo(const SwapCase& c, std::ostream* out) { *out << c.name; }

// A link swapped with a pipe, or a pipe appearing where there was nothing, as
// the program looks at the zone.
class SwappedZone : public ::testing::TestWithParam<SwapCase> {};

// Whatever the link pointed at from one look to the next, the clock never waits
// on the pipe. Swapped after the program has opened the zone file, or just
// before the C library reads it, the zone opened is the zone shown: the C
// library reads that very file, never the name again; and for a rule it looks
// for no file at all.
TEST_P(SwappedZone, ClockNeverWaits) {
  const SwapCase& c = GetParam();
  if (!CanPreload) GTEST_SKIP() << NoPreload;
  const fs::path tokyo = ZoneFolder / "Asia/Tokyo";
  if (!c.atTheRulesName && !fs::exists(tokyo)) {
    GTEST_SKIP() << "the system has no zone file " << tokyo << " (Debian's package tzdata)";
  }
  const ScratchDir folder;
  const fs::path link = folder.path() / (c.atTheRulesName ? "JST-9" : "zone");
  const fs::path pipe = folder.path() / "pipe";
  const fs::path log = folder.path() / "swaps";
  ASSERT_NO_FATAL_FAILURE(makePipe(pipe));
  if (!c.atTheRulesName) fs::create_symlink(tokyo, link);
  const long offset = offsetNow(c.atTheRulesName ? "JST-9" : ":" + tokyo.string());
  const std::string when = c.when;
  const std::string one = c.atTheRulesName ? "" : tokyo.string();
  std::optional<std::string> zoneFolder;
  if (c.atTheRulesName) zoneFolder = folder.path().string();
  Session program(
      underZone(folder.path(), c.atTheRulesName ? "JST-9" : ":" + link.string(), zoneFolder, [=] {
        ::setenv("PASTIMES_SWAPPED_LINK", link.c_str(), 1);
        ::setenv("PASTIMES_SWAP_ONE", one.c_str(), 1);
        ::setenv("PASTIMES_SWAP_OTHER", pipe.c_str(), 1);
        ::setenv("PASTIMES_SWAP_WHEN", when.c_str(), 1);
        ::setenv("PASTIMES_SWAP_LOG", log.c_str(), 1);
        preload(PASTIMES_SWAPPED_LINK_SHIM);
      }));
  ClockShown shown;
  ASSERT_NO_FATAL_FAILURE(openClock(program, shown));
  EXPECT_FALSE(fileBytes(log).value_or("").empty()) << "the link was never swapped";
  if (c.zoneOnly) {
    EXPECT_TRUE(showsOffset(shown, offset)) << program.output();
  } else {
    EXPECT_TRUE(showsOffset(shown, offset) || showsOffset(shown, offsetNow(std::nullopt)))
        << program.output();
  }
  closeClock(program);
}

INSTANTIATE_TEST_SUITE_P(Moments, SwappedZone,
                         ::testing::Values(SwapCase{"AfterEveryLook", "look", false, false},
                                           SwapCase{"AfterEveryOpen", "open", false, true},
                                           SwapCase{"BeforeTheRead", "read", false, true},
                                           SwapCase{"AtTheRulesNameBeforeTheRead", "read", true,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pastimes::e2e

#include "shell/typewriter.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "shell/console.h"
#include "support/screen_test.h"

namespace pastimes {
namespace {

struct ScheduleCase {
  std::string label;
  std::vector<TypedParagraph> page;
  std::int64_t writeCostMs;
  std::string transcript;
  std::int64_t totalMs;
};

void PrintTo(const ScheduleCase& page, std::ostream* out) { *out << page.label; }

class TypeOutSchedule : public ScreenTest, public ::testing::WithParamInterface<ScheduleCase> {};

// Each character is due 40 ms after the one before it, counted from the start of the
// page, so the time spent writing is taken out of the sleeps, never added to them.
TEST_P(TypeOutSchedule, KeepsEachCharacterOnItsNominalMoment) {
  fake::setWriteCostMs(GetParam().writeCostMs);
  EXPECT_EQ(typeOut(GetParam().page), TypeOutResult::Completed);
  EXPECT_EQ(fake::transcript(), GetParam().transcript);
  EXPECT_EQ(fake::elapsedMs(), GetParam().totalMs);
  EXPECT_EQ(fake::keyWatchesBegun(), 1);
  EXPECT_EQ(fake::keyWatchesEnded(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TypeOutSchedule,
    ::testing::Values(ScheduleCase{"BlanksAndLineEndsTakeTheirTurn",
                                   {{.text = "a \n", .pauseAfter = 100}},
                                   0,
                                   "a[40 ms] [40 ms]\n[40 ms][100 ms]",
                                   220},
                      ScheduleCase{"WholeItemsInOnePieceAndPerCentSignsAsThemselves",
                                   {{.text = "a"},
                                    {.text = "XY", .whole = true, .pauseAfter = 50},
                                    {.text = "%d"}},
                                   0,
                                   "a[40 ms]XY[50 ms]%[40 ms]d[40 ms]",
                                   170},
                      ScheduleCase{"TimeSpentWritingComesOutOfTheSleeps",
                                   {{.text = "ab", .pauseAfter = 100},
                                    {.text = "XY", .whole = true, .pauseAfter = 50}},
                                   7,
                                   "a[33 ms]b[33 ms][100 ms]XY[43 ms]",
                                   230},
                      ScheduleCase{"WritesSlowerThanACharacterAreCaughtUpByThePause",
                                   {{.text = "abc", .pauseAfter = 100}},
                                   50,
                                   "abc[70 ms]",
                                   220},
                      ScheduleCase{"NothingToType", {}, 0, "", 0}),
    [](const auto& info) { return info.param.label; });

// A page of two typed items around a whole one; typed to the end it reads
// "a[40 ms]b[40 ms][100 ms]XY[50 ms]c[40 ms][200 ms]" and takes 470 ms.
const std::vector<TypedParagraph> Page = {
    {.text = "ab", .pauseAfter = 100},
    {.text = "XY", .whole = true, .pauseAfter = 50},
    {.text = "c", .pauseAfter = 200},
};
const std::string WholePage = "a[40 ms]b[40 ms][100 ms]XY[50 ms]c[40 ms][200 ms]";

// The page tests build their expected transcripts with these helpers.
TEST_F(ScreenTest, TranscriptHelpersAgreeWithTheTypewriter) {
  EXPECT_EQ(fake::typedTranscript(Page, Page.size()), WholePage);
  EXPECT_EQ(fake::typedTranscript(Page, 0, 1), "a[40 ms]");
  EXPECT_EQ(fake::typedTranscript(Page, 1, 1), "a[40 ms]b[40 ms][100 ms]XY");
  EXPECT_EQ(fake::typedStartMs(Page, 2), 230);
  EXPECT_EQ(fake::typedStartMs(Page, Page.size()), 470);
  EXPECT_EQ(typeOut(Page), TypeOutResult::Completed);
  EXPECT_EQ(fake::transcript(), fake::typedTranscript(Page, Page.size()));
}

constexpr std::int64_t NoKey = -1;

struct KeyCase {
  std::string label;
  std::int64_t keyAtMs;
  TypeOutResult result;
  std::string transcript;
};

void PrintTo(const KeyCase& page, std::ostream* out) { *out << page.label; }

class TypeOutKey : public ScreenTest, public ::testing::WithParamInterface<KeyCase> {};

// The key is looked for before every character and every whole item, never during
// a pause, and it is left waiting: it starts the next line read.
TEST_P(TypeOutKey, StopsBeforeTheNextCharacterAndLeavesTheKey) {
  const bool pressed = GetParam().keyAtMs != NoKey;
  if (pressed) fake::pressKey('7', GetParam().keyAtMs);
  EXPECT_EQ(typeOut(Page), GetParam().result);
  EXPECT_EQ(fake::transcript(), GetParam().transcript);
  EXPECT_EQ(fake::keyWatchesBegun(), 1);
  EXPECT_EQ(fake::keyWatchesEnded(), 1);
  fake::type("\n");
  EXPECT_EQ(readAnswerLetter(), pressed ? '7' : '\n');
}

INSTANTIATE_TEST_SUITE_P(
    Moments, TypeOutKey,
    ::testing::Values(
        KeyCase{"BeforeThePageStarts", 0, TypeOutResult::Interrupted, ""},
        KeyCase{"WhileTheFirstCharacterShows", 20, TypeOutResult::Interrupted, "a[40 ms]"},
        KeyCase{"OnTheMomentOfTheSecondCharacter", 40, TypeOutResult::Interrupted, "a[40 ms]"},
        KeyCase{"InThePauseBeforeAWholeItem", 100, TypeOutResult::Interrupted,
                "a[40 ms]b[40 ms][100 ms]"},
        KeyCase{"InTheWholeItemsPause", 200, TypeOutResult::Interrupted,
                "a[40 ms]b[40 ms][100 ms]XY[50 ms]"},
        KeyCase{"InTheLastPauseUnnoticed", 300, TypeOutResult::Completed, WholePage},
        KeyCase{"AsTheLastPauseEndsUnnoticed", 470, TypeOutResult::Completed, WholePage},
        KeyCase{"NoKey", NoKey, TypeOutResult::Completed, WholePage}),
    [](const auto& info) { return info.param.label; });

struct StallCase {
  std::string label;
  std::int64_t atMs;  // the sleep that reaches this moment wakes late
  std::int64_t forMs;
  std::string transcript;
};

void PrintTo(const StallCase& stall, std::ostream* out) { *out << stall.label; }

class TypeOutAfterAStall : public ScreenTest, public ::testing::WithParamInterface<StallCase> {};

// Typed to the end without a stall it reads
// "a[40 ms]b[40 ms]c[40 ms]d[40 ms][100 ms]e[40 ms]f[40 ms][200 ms]" (540 ms).
const std::vector<TypedParagraph> StalledPage = {
    {.text = "abcd", .pauseAfter = 100},
    {.text = "ef", .pauseAfter = 200},
};

// A wake-up more than a character late (the program was stopped, the machine
// slept) moves the rest of the page on by the lateness: the characters come
// 40 ms apart again and every pause keeps its length. A lateness of up to one
// character is made up, so the page keeps its length.
TEST_P(TypeOutAfterAStall, NeverTypesFasterThanItsPaceToCatchUp) {
  const StallCase& stall = GetParam();
  fake::stallAt(stall.atMs, stall.forMs);
  EXPECT_EQ(typeOut(StalledPage), TypeOutResult::Completed);
  EXPECT_EQ(fake::transcript(), stall.transcript);
  const std::int64_t late = stall.forMs > fake::CharacterMs ? stall.forMs : 0;
  EXPECT_EQ(fake::elapsedMs(), 540 + late);
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, TypeOutAfterAStall,
    ::testing::Values(
        StallCase{"ALongStopBetweenCharacters", 50, 1000,
                  "a[40 ms]b[1040 ms]c[40 ms]d[40 ms][100 ms]e[40 ms]f[40 ms][200 ms]"},
        StallCase{"ALongStopInAPause", 200, 500,
                  "a[40 ms]b[40 ms]c[40 ms]d[40 ms][600 ms]e[40 ms]f[40 ms][200 ms]"},
        StallCase{"ALongStopInTheLastPause", 400, 3000,
                  "a[40 ms]b[40 ms]c[40 ms]d[40 ms][100 ms]e[40 ms]f[40 ms][3200 ms]"},
        StallCase{"JustOverACharacterLate", 50, 41,
                  "a[40 ms]b[81 ms]c[40 ms]d[40 ms][100 ms]e[40 ms]f[40 ms][200 ms]"},
        StallCase{"ACharacterLateIsMadeUp", 50, 40,
                  "a[40 ms]b[80 ms]cd[40 ms][100 ms]e[40 ms]f[40 ms][200 ms]"},
        StallCase{"LessThanACharacterLateIsMadeUp", 50, 30,
                  "a[40 ms]b[70 ms]c[10 ms]d[40 ms][100 ms]e[40 ms]f[40 ms][200 ms]"}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace pastimes

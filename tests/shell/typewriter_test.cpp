#include "shell/typewriter.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "shell/console.h"
#include "support/screen_test.h"

namespace pastimes {
namespace {

using Typewriter = ScreenTest;

struct ScheduleCase {
  std::string label;
  std::vector<TypedParagraph> page;
  std::int64_t writeCostMs;
  std::string transcript;
  std::int64_t totalMs;
};

void PrintTo(const ScheduleCase& page, std::ostream* out) { *out << page.label; }

// The moments at which a page is typed out.
class Schedule : public ScreenTest, public ::testing::WithParamInterface<ScheduleCase> {};

// The typing keeps each character on its nominal moment: each character is due
// 40 ms after the one before it, counted from the start of the page, so the time
// spent writing is taken out of the sleeps, never added to them.
TEST_P(Schedule, OnTime) {
  fake::setWriteCostMs(GetParam().writeCostMs);
  EXPECT_EQ(typeOut(GetParam().page), TypeOutResult::Completed);
  EXPECT_EQ(fake::transcript(), GetParam().transcript);
  EXPECT_EQ(fake::elapsedMs(), GetParam().totalMs);
  EXPECT_EQ(fake::keyWatchesBegun(), 1);
  EXPECT_EQ(fake::keyWatchesEnded(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Schedule,
    ::testing::Values(
        // Blanks and line ends take their turn.
        ScheduleCase{"BlanksLineEnds",
                     {{.text = "a \n", .pauseAfter = 100}},
                     0,
                     "a[40 ms] [40 ms]\n[40 ms][100 ms]",
                     220},
        // Whole items in one piece, and per cent signs as themselves.
        ScheduleCase{
            "WholeAndPerCent",
            {{.text = "a"}, {.text = "XY", .whole = true, .pauseAfter = 50}, {.text = "%d"}},
            0,
            "a[40 ms]XY[50 ms]%[40 ms]d[40 ms]",
            170},
        // The time spent writing comes out of the sleeps.
        ScheduleCase{
            "WritingInSleeps",
            {{.text = "ab", .pauseAfter = 100}, {.text = "XY", .whole = true, .pauseAfter = 50}},
            7,
            "a[33 ms]b[33 ms][100 ms]XY[43 ms]",
            230},
        // Writes slower than a character are caught up by the pause.
        ScheduleCase{
            "SlowWritesCaught", {{.text = "abc", .pauseAfter = 100}}, 50, "abc[70 ms]", 220},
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

// The transcript helpers agree with the typewriter: the page tests build their
// expected transcripts with these helpers.
TEST_F(Typewriter, TranscriptHelpersAgree) {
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

// A key pressed while a page is typed out.
class KeyPress : public ScreenTest, public ::testing::WithParamInterface<KeyCase> {};

// The typing stops before the next character and leaves the key: the key is
// looked for before every character and every whole item, never during a pause,
// and it is left waiting to start the next line read.
TEST_P(KeyPress, Stops) {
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
    At, KeyPress,
    ::testing::Values(
        // Before the page starts.
        KeyCase{"PageStart", 0, TypeOutResult::Interrupted, ""},
        // While the first character shows.
        KeyCase{"FirstCharacter", 20, TypeOutResult::Interrupted, "a[40 ms]"},
        // On the moment of the second character.
        KeyCase{"SecondCharacter", 40, TypeOutResult::Interrupted, "a[40 ms]"},
        // In the pause before a whole item.
        KeyCase{"PauseBeforeWhole", 100, TypeOutResult::Interrupted, "a[40 ms]b[40 ms][100 ms]"},
        // In the whole item's pause.
        KeyCase{"WholeItemsPause", 200, TypeOutResult::Interrupted,
                "a[40 ms]b[40 ms][100 ms]XY[50 ms]"},
        // In the last pause, unnoticed.
        KeyCase{"LastPauseUnnoticed", 300, TypeOutResult::Completed, WholePage},
        // As the last pause ends, unnoticed.
        KeyCase{"PauseEndUnnoticed", 470, TypeOutResult::Completed, WholePage},
        KeyCase{"NoKey", NoKey, TypeOutResult::Completed, WholePage}),
    [](const auto& info) { return info.param.label; });

struct StallCase {
  std::string label;
  std::int64_t atMs;  // the sleep that reaches this moment wakes late
  std::int64_t forMs;
  std::string transcript;
};

void PrintTo(const StallCase& stall, std::ostream* out) { *out << stall.label; }

// A page typed out after a stall: a sleep that wakes late.
class Stall : public ScreenTest, public ::testing::WithParamInterface<StallCase> {};

// Typed to the end without a stall it reads
// "a[40 ms]b[40 ms]c[40 ms]d[40 ms][100 ms]e[40 ms]f[40 ms][200 ms]" (540 ms).
const std::vector<TypedParagraph> StalledPage = {
    {.text = "abcd", .pauseAfter = 100},
    {.text = "ef", .pauseAfter = 200},
};

// The typing keeps its pace: it never types faster than its pace to catch up. A
// wake-up more than a character late (the program was stopped, the machine
// slept) moves the rest of the page on by the lateness: the characters come
// 40 ms apart again and every pause keeps its length. A lateness of up to one
// character is made up, so the page keeps its length.
TEST_P(Stall, KeepsPace) {
  const StallCase& stall = GetParam();
  fake::stallAt(stall.atMs, stall.forMs);
  EXPECT_EQ(typeOut(StalledPage), TypeOutResult::Completed);
  EXPECT_EQ(fake::transcript(), stall.transcript);
  const std::int64_t late = stall.forMs > fake::CharacterMs ? stall.forMs : 0;
  EXPECT_EQ(fake::elapsedMs(), 540 + late);
}

INSTANTIATE_TEST_SUITE_P(
    Late, Stall,
    ::testing::Values(
        // A long stop between characters.
        StallCase{"LongBetweenChars", 50, 1000,
                  "a[40 ms]b[1040 ms]c[40 ms]d[40 ms][100 ms]e[40 ms]f[40 ms][200 ms]"},
        // A long stop in a pause.
        StallCase{"LongInAPause", 200, 500,
                  "a[40 ms]b[40 ms]c[40 ms]d[40 ms][600 ms]e[40 ms]f[40 ms][200 ms]"},
        // A long stop in the last pause.
        StallCase{"LongInLastPause", 400, 3000,
                  "a[40 ms]b[40 ms]c[40 ms]d[40 ms][100 ms]e[40 ms]f[40 ms][3200 ms]"},
        // Just over a character late.
        StallCase{"JustOverAChar", 50, 41,
                  "a[40 ms]b[81 ms]c[40 ms]d[40 ms][100 ms]e[40 ms]f[40 ms][200 ms]"},
        // A character late is made up.
        StallCase{"ACharMadeUp", 50, 40,
                  "a[40 ms]b[80 ms]cd[40 ms][100 ms]e[40 ms]f[40 ms][200 ms]"},
        // Less than a character late is made up.
        StallCase{"UnderACharMadeUp", 50, 30,
                  "a[40 ms]b[70 ms]c[10 ms]d[40 ms][100 ms]e[40 ms]f[40 ms][200 ms]"}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace pastimes

// A console for driving screens in-process: scripted input, a recorded
// transcript and a virtual clock that never really sleeps.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/typewriter.h"

namespace pastimes::fake {

// Sat Jun 05 09:03:07 2010 (the fake's local time is UTC).
inline constexpr std::int64_t DefaultEpoch = 1275728587;

// Starts afresh: no input, an empty transcript, the virtual clock at epochSeconds,
// and the console's line buffer forgotten.
void reset(std::int64_t epochSeconds = DefaultEpoch);

// Appends bytes to what the program will read. When they run out, input has ended.
void type(std::string_view bytes);

// Appends a line handed over without a line end, as Ctrl-D does at a terminal.
void typePushedLine(std::string_view bytes);

// How reads hand the script over: a line per read, as a terminal in line mode
// does (the default), or all that is left at once, as a pipe may.
enum class ReadMode { LineAtATime, AllAtOnce };
void setReadMode(ReadMode mode);

// Reads as a pipe's, each ending at the next of these places in the script
// (counts of bytes from its start) or at its end, as the writer's writes fell.
void setReadCuts(std::vector<std::size_t> cuts);

// Everything written, with each sleep shown as "[N ms]" where it happened.
std::string transcript();

// Everything written, without the sleeps.
std::string output();

// What the program told on standard error.
std::string errors();

// Ends the run as the program's end does: a notice still due is written then.
void endRun();

// Virtual milliseconds slept since the last reset.
std::int64_t elapsedMs();

// Makes every local-time conversion fail, as for a clock outside the platform's range.
void setLocalTimeUnavailable(bool unavailable);

// A key pressed at the given virtual moment: from then on a key is pending, and
// its character is the first one the next read of input returns.
void pressKey(char key, std::int64_t atElapsedMs = 0);

// Each write from now on takes this many virtual milliseconds (not shown in the
// transcript), as a slow terminal would; 0 after a reset.
void setWriteCostMs(std::int64_t milliseconds);

// Calls watch with each text as it is written, before it shows: the test's own
// look at the world at that moment (what a file holds as a line appears). None
// after a reset.
void onWrite(std::function<void(std::string_view)> watch);

// The first sleep from now on that reaches the virtual moment atElapsedMs wakes
// forMs late, as after a stop or a suspended machine: the clock jumps with it,
// and the transcript shows the whole sleep. None after a reset.
void stallAt(std::int64_t atElapsedMs, std::int64_t forMs);

// How many key watches (typed pages) have begun and ended since the last reset.
int keyWatchesBegun();
int keyWatchesEnded();

// The turn of each typed character.
inline constexpr std::int64_t CharacterMs = 40;

// What a typed page leaves in the transcript once its first `items` paragraphs and
// `chars` characters of the next one are on screen: each typed character followed
// by its 40 ms, each paragraph by its pause.
std::string typedTranscript(std::span<const TypedParagraph> page, std::size_t items,
                            std::size_t chars = 0);

// The page's paragraphs all at once, as its full twin shows them.
std::string wholePage(std::span<const TypedParagraph> page);

// The virtual moment, from the start of the page, at which a paragraph begins.
std::int64_t typedStartMs(std::span<const TypedParagraph> page, std::size_t item);

}  // namespace pastimes::fake

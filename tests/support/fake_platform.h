// A console for driving screens in-process: scripted input, a recorded
// transcript and a virtual clock that never really sleeps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pastimes::fake {

// Sat Jun 05 09:03:07 2010 (the fake's local time is UTC).
inline constexpr std::int64_t DefaultEpoch = 1275728587;

// Starts afresh: no input, an empty transcript, the virtual clock at epochSeconds,
// output not a terminal, and the console's line buffer forgotten.
void reset(std::int64_t epochSeconds = DefaultEpoch);

// Appends bytes to what the program will read. When they run out, input has ended.
void type(std::string_view bytes);

// How reads hand the script over: a line per read, as a terminal does (the
// default), or all that is left at once, as a pipe may.
enum class ReadMode { LineAtATime, AllAtOnce };
void setReadMode(ReadMode mode);

// Everything written, with each sleep shown as "[N ms]" where it happened.
std::string transcript();

// Everything written, without the sleeps.
std::string output();

// Virtual milliseconds slept since the last reset.
std::int64_t elapsedMs();

// Whether the program is told that its output is a terminal.
void setOutputIsTerminal(bool terminal);

// Makes every local-time conversion fail, as for a clock outside the platform's range.
void setLocalTimeUnavailable(bool unavailable);

// A key pressed at the given virtual moment: from then on a key is pending, and
// its character is the first one the next read of input returns.
void pressKey(char key, std::int64_t atElapsedMs = 0);

// How many key watches (typed pages) have begun and ended since the last reset.
int keyWatchesBegun();
int keyWatchesEnded();

}  // namespace pastimes::fake

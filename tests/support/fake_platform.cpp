#include "support/fake_platform.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include "platform/terminal.h"
#include "platform/time.h"
#include "shell/console.h"
#include "support/system.h"

namespace pastimes::fake {
namespace {

struct FakeState {
  std::string script;
  std::size_t scriptRead = 0;
  std::vector<std::size_t> pushedLineEnds;  // where lines handed over without a line end end
  ReadMode readMode = ReadMode::LineAtATime;
  std::vector<std::size_t> readCuts;  // where pipe-like reads end, in AllAtOnce mode
  std::string transcript;
  std::string output;
  std::string errors;  // what went to standard error
  std::int64_t epochSeconds = DefaultEpoch;
  std::int64_t elapsedMs = 0;
  bool localTimeUnavailable = false;
  std::optional<std::pair<char, std::int64_t>> keyPress;  // the key and when it is pressed
  int keyWatchesBegun = 0;
  int keyWatchesEnded = 0;
  std::int64_t writeCostMs = 0;
  std::optional<std::pair<std::int64_t, std::int64_t>> stall;  // when, and for how long
  std::function<void(std::string_view)> writeWatch;
};

// The console's own record of the run, as the program holds one for its life.
std::optional<ConsoleRun> run;

FakeState state;

// As many of count bytes from where reading stands as come before the next of
// the script's given ends.
std::size_t upToNextEnd(std::size_t count, const std::vector<std::size_t>& ends) {
  for (const std::size_t end : ends) {
    if (end > state.scriptRead) count = std::min(count, end - state.scriptRead);
  }
  return count;
}

}  // namespace

void reset(std::int64_t epochSeconds) {
  // The run before ends first: a notice it still owed is its own, not the next one's.
  run.reset();
  state = FakeState{};
  state.epochSeconds = epochSeconds;
  run.emplace();
}

void type(std::string_view bytes) { state.script.append(bytes); }
void typePushedLine(std::string_view bytes) {
  state.script.append(bytes);
  state.pushedLineEnds.push_back(state.script.size());
}
void setReadMode(ReadMode mode) { state.readMode = mode; }
void setReadCuts(std::vector<std::size_t> cuts) {
  state.readMode = ReadMode::AllAtOnce;
  state.readCuts = std::move(cuts);
}
std::string transcript() { return state.transcript; }
std::string output() { return state.output; }
std::string errors() { return state.errors; }
void endRun() { run.reset(); }
std::int64_t elapsedMs() { return state.elapsedMs; }
void setLocalTimeUnavailable(bool unavailable) { state.localTimeUnavailable = unavailable; }

void pressKey(char key, std::int64_t atElapsedMs) { state.keyPress = {{key, atElapsedMs}}; }
void setWriteCostMs(std::int64_t milliseconds) { state.writeCostMs = milliseconds; }
void stallAt(std::int64_t atElapsedMs, std::int64_t forMs) { state.stall = {{atElapsedMs, forMs}}; }
void onWrite(std::function<void(std::string_view)> watch) { state.writeWatch = std::move(watch); }
int keyWatchesBegun() { return state.keyWatchesBegun; }
int keyWatchesEnded() { return state.keyWatchesEnded; }

std::string typedTranscript(std::span<const TypedParagraph> page, std::size_t items,
                            std::size_t chars) {
  std::string shown;
  const auto showParagraph = [&shown](const TypedParagraph& paragraph, std::size_t count) {
    if (paragraph.whole) {
      shown += paragraph.text;
      return;
    }
    for (const char c : paragraph.text.substr(0, count)) shown += std::string(1, c) + "[40 ms]";
  };
  for (std::size_t item = 0; item < items; ++item) {
    showParagraph(page[item], page[item].text.size());
    if (page[item].pauseAfter > 0) shown += "[" + std::to_string(page[item].pauseAfter) + " ms]";
  }
  if (chars > 0) showParagraph(page[items], chars);
  return shown;
}

std::string wholePage(std::span<const TypedParagraph> page) {
  std::string shown;
  for (const TypedParagraph& paragraph : page) shown += paragraph.text;
  return shown;
}

std::int64_t typedStartMs(std::span<const TypedParagraph> page, std::size_t item) {
  std::int64_t start = 0;
  for (const TypedParagraph& paragraph : page.first(item)) {
    start += (paragraph.whole ? 0 : 40 * static_cast<std::int64_t>(paragraph.text.size())) +
             paragraph.pauseAfter;
  }
  return start;
}

}  // namespace pastimes::fake

namespace pastimes::platform {

using fake::state;
using fake::upToNextEnd;

InputRead readInput(char* buffer, std::size_t capacity) {
  if (state.keyPress && state.keyPress->second <= state.elapsedMs && capacity > 0) {
    // The waiting key starts the next line the user types.
    state.script.insert(state.scriptRead, 1, state.keyPress->first);
    for (auto* ends : {&state.pushedLineEnds, &state.readCuts}) {
      for (std::size_t& end : *ends) end += end > state.scriptRead ? 1 : 0;
    }
    state.keyPress.reset();
  }
  const std::string_view left = std::string_view(state.script).substr(state.scriptRead);
  if (state.readMode == fake::ReadMode::AllAtOnce) {
    const std::size_t count = upToNextEnd(std::min(left.size(), capacity), state.readCuts);
    std::memcpy(buffer, left.data(), count);
    state.scriptRead += count;
    return {.count = count, .endsLine = false};
  }
  // As a terminal in line mode: up to a line end, a line pushed without one, or
  // the last bytes typed before the end of input; a line too long for the
  // buffer comes in pieces.
  const std::size_t lineEnd = left.find('\n');
  const std::size_t lineLength = upToNextEnd(
      lineEnd == std::string_view::npos ? left.size() : lineEnd + 1, state.pushedLineEnds);
  const std::size_t count = std::min(lineLength, capacity);
  std::memcpy(buffer, left.data(), count);
  state.scriptRead += count;
  return {.count = count, .endsLine = count == lineLength};
}

Written writeOutput(std::string_view bytes) {
  if (state.writeWatch) state.writeWatch(bytes);
  state.transcript += bytes;
  state.output += bytes;
  state.elapsedMs += state.writeCostMs;
  return {};
}

bool writeErrors(std::string_view bytes) {
  state.errors += bytes;
  return true;
}

// A clear shows in the transcript as the form feed a piped session gets.
Written clearScreen() { return writeOutput("\f"); }

KeyWatch::KeyWatch() { ++state.keyWatchesBegun; }
KeyWatch::~KeyWatch() { ++state.keyWatchesEnded; }

bool keyPending() { return state.keyPress && state.keyPress->second <= state.elapsedMs; }

ConsoleSession::ConsoleSession() = default;
ConsoleSession::~ConsoleSession() = default;

std::int64_t calendarSeconds() { return state.epochSeconds + state.elapsedMs / 1000; }

std::optional<std::tm> localCalendarTime(std::int64_t seconds) {
  if (state.localTimeUnavailable) return std::nullopt;
  return test_system::utcTime(static_cast<std::time_t>(seconds));
}

std::int64_t steadyMs() { return state.elapsedMs; }

void sleepUntil(std::int64_t steadyDeadlineMs) {
  if (steadyDeadlineMs <= state.elapsedMs) return;
  std::int64_t wakeUp = steadyDeadlineMs;
  if (state.stall && state.stall->first <= steadyDeadlineMs) {
    wakeUp += state.stall->second;
    state.stall.reset();
  }
  state.transcript += "[" + std::to_string(wakeUp - state.elapsedMs) + " ms]";
  state.elapsedMs = wakeUp;
}

}  // namespace pastimes::platform

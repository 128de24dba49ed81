#include "support/fake_platform.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#include "platform/terminal.h"
#include "platform/time.h"
#include "shell/console.h"

namespace pastimes::fake {
namespace {

struct FakeState {
  std::string script;
  std::size_t scriptRead = 0;
  ReadMode readMode = ReadMode::LineAtATime;
  std::string transcript;
  std::string output;
  std::int64_t epochSeconds = DefaultEpoch;
  std::int64_t elapsedMs = 0;
  bool outputIsTerminal = false;
  bool localTimeUnavailable = false;
  std::optional<std::pair<char, std::int64_t>> keyPress;  // the key and when it is pressed
  int keyWatchesBegun = 0;
  int keyWatchesEnded = 0;
  std::int64_t writeCostMs = 0;
};

FakeState state;

}  // namespace

void reset(std::int64_t epochSeconds) {
  state = FakeState{};
  state.epochSeconds = epochSeconds;
  resetConsoleInput();
}

void type(std::string_view bytes) { state.script.append(bytes); }
void setReadMode(ReadMode mode) { state.readMode = mode; }
std::string transcript() { return state.transcript; }
std::string output() { return state.output; }
std::int64_t elapsedMs() { return state.elapsedMs; }
void setOutputIsTerminal(bool terminal) { state.outputIsTerminal = terminal; }
void setLocalTimeUnavailable(bool unavailable) { state.localTimeUnavailable = unavailable; }

void pressKey(char key, std::int64_t atElapsedMs) { state.keyPress = {{key, atElapsedMs}}; }
void setWriteCostMs(std::int64_t milliseconds) { state.writeCostMs = milliseconds; }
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

std::size_t readInput(char* buffer, std::size_t capacity) {
  if (state.keyPress && state.keyPress->second <= state.elapsedMs && capacity > 0) {
    // The waiting key starts the next line the user types.
    state.script.insert(state.scriptRead, 1, state.keyPress->first);
    state.keyPress.reset();
  }
  const std::string_view left = std::string_view(state.script).substr(state.scriptRead);
  std::size_t count = left.size();
  if (state.readMode == fake::ReadMode::LineAtATime) {
    const auto lineEnd = left.find('\n');
    if (lineEnd != std::string_view::npos) count = lineEnd + 1;
  }
  count = std::min(count, capacity);
  std::memcpy(buffer, left.data(), count);
  state.scriptRead += count;
  return count;
}

bool writeOutput(std::string_view bytes) {
  state.transcript += bytes;
  state.output += bytes;
  state.elapsedMs += state.writeCostMs;
  return true;
}

bool outputIsTerminal() { return state.outputIsTerminal; }

KeyWatch::KeyWatch() { ++state.keyWatchesBegun; }
KeyWatch::~KeyWatch() { ++state.keyWatchesEnded; }

bool keyPending() { return state.keyPress && state.keyPress->second <= state.elapsedMs; }

ConsoleSession::ConsoleSession() = default;
ConsoleSession::~ConsoleSession() = default;

std::int64_t calendarSeconds() { return state.epochSeconds + state.elapsedMs / 1000; }

std::optional<std::tm> localCalendarTime(std::int64_t seconds) {
  if (state.localTimeUnavailable) return std::nullopt;
  const auto time = static_cast<std::time_t>(seconds);
  std::tm broken{};
  if (::gmtime_r(&time, &broken) == nullptr) return std::nullopt;
  return broken;
}

std::int64_t steadyMs() { return state.elapsedMs; }

void sleepUntil(std::int64_t steadyDeadlineMs) {
  if (steadyDeadlineMs <= state.elapsedMs) return;
  state.transcript += "[" + std::to_string(steadyDeadlineMs - state.elapsedMs) + " ms]";
  state.elapsedMs = steadyDeadlineMs;
}

}  // namespace pastimes::platform

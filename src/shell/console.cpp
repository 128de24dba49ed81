#include "shell/console.h"

#include <array>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/terminal.h"
#include "platform/time.h"

namespace pastimes {
namespace {

// What has been taken in from standard input and not yet consumed. A terminal
// hands over one line per read, a pipe many; either way only the line being
// read is ever dropped by a discard.
struct LineBuffer {
  std::string bytes;
  std::size_t next = 0;
  bool ended = false;         // standard input has reported its end
  bool endsLine = false;      // the bytes held end a typed line, line end or not
  bool insideLine = false;    // a line has been begun and its line end not yet taken
  bool skippingLine = false;  // a discard is still dropping a line not fully received
};

}  // namespace

// What the console holds for a run.
struct ConsoleRun::State {
  LineBuffer input;
  bool noticeTold = false;  // the run's one notice on standard error has been asked for
  std::string noticeDue;    // and is still to be written, at the next wait for input
};

namespace {

// The run that lives: the console's one record.
ConsoleRun::State* currentRun = nullptr;

ConsoleRun::State& run() {
  if (currentRun == nullptr) throw std::logic_error("the console is used outside a run");
  return *currentRun;
}

LineBuffer& lineBuffer() { return run().input; }

// Writes the notice that is due, if one is: as the program waits for input, so
// that it stays the last thing on the screen while the player reads the page,
// which a clear after the problem would otherwise have wiped at once.
void writeDueNotice(ConsoleRun::State& state) {
  if (state.noticeDue.empty()) return;
  static_cast<void>(platform::writeErrors(std::exchange(state.noticeDue, {})));
}

constexpr std::size_t ReadChunk = 4096;

bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Waits for more input; false once standard input has ended.
bool receiveMore() {
  LineBuffer& input = lineBuffer();
  if (input.ended) return false;
  if (input.next == input.bytes.size()) {
    input.bytes.clear();
    input.next = 0;
  }
  writeDueNotice(run());
  std::array<char, ReadChunk> chunk{};
  const platform::InputRead read = platform::readInput(chunk.data(), chunk.size());
  if (read.count == 0) {
    input.ended = true;
    return false;
  }
  input.bytes.append(chunk.data(), read.count);
  input.endsLine = read.endsLine;
  return true;
}

// Where the line being read ends: its line end, or the end of the bytes held when
// they end a typed line; npos when the rest of the line is still to come.
std::size_t lineEndFrom(std::size_t from) {
  LineBuffer& input = lineBuffer();
  const auto lineEnd = input.bytes.find('\n', from);
  if (lineEnd != std::string::npos) return lineEnd + 1;
  return input.endsLine ? input.bytes.size() : std::string::npos;
}

// Waits for the next character of input and shows it without taking it; empty
// at end of input. Not a mere look: the line it belongs to counts as begun from
// then on, so that a discard drops its rest, and what is left of a line being
// discarded is dropped on the way.
std::optional<char> awaitNextChar() {
  LineBuffer& input = lineBuffer();
  for (;;) {
    if (input.next == input.bytes.size() && !receiveMore()) return std::nullopt;
    if (!input.skippingLine) {
      input.insideLine = true;  // a character seen is a line begun: a discard drops its rest
      return input.bytes[input.next];
    }
    const auto lineEnd = lineEndFrom(input.next);
    if (lineEnd == std::string::npos) {
      input.next = input.bytes.size();
    } else {
      input.next = lineEnd;
      input.skippingLine = false;
    }
  }
}

void takeAwaitedChar() {
  LineBuffer& input = lineBuffer();
  input.insideLine = input.bytes[input.next] != '\n';
  ++input.next;
}

// Whether the last character taken ended a line handed over without a line end:
// what comes next belongs to another line, so a number ends here.
bool atHandedOverLineEnd() {
  const LineBuffer& input = lineBuffer();
  return input.next == input.bytes.size() && input.endsLine;
}

// Every writer's answer to output that could not be written.
void throwIfLost(platform::Written written) {
  if (!written) {
    throw OutputLost{.problem = std::move(written.problem), .readerGone = written.readerGone};
  }
}

}  // namespace

void write(std::string_view text) { throwIfLost(platform::writeOutput(text)); }

void write(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const auto piece : pieces) text += piece;
  write(text);
}

void clearScreen() { throwIfLost(platform::clearScreen()); }

void pauseMs(int milliseconds) { Pause(milliseconds).await(); }

Pause::Pause(int milliseconds) : dueMs_(platform::steadyMs() + milliseconds) {}

void Pause::await() const { platform::sleepUntil(dueMs_); }

void discardPendingInput() {
  LineBuffer& input = lineBuffer();
  if (!input.insideLine) return;
  input.insideLine = false;
  const auto lineEnd = lineEndFrom(input.next);
  if (lineEnd == std::string::npos) {
    input.next = input.bytes.size();
    input.skippingLine = true;  // the rest arrives later and is dropped then
  } else {
    input.next = lineEnd;
  }
}

char readChar() {
  const auto c = awaitNextChar();
  if (!c) throw InputEnded{};
  takeAwaitedChar();
  return *c;
}

char readNonBlankChar() {
  for (;;) {
    const char c = readChar();
    if (!isWhiteSpace(c)) return c;
  }
}

std::optional<std::int32_t> readMenuNumber() {
  discardPendingInput();
  auto c = awaitNextChar();
  while (c && isWhiteSpace(*c)) {
    takeAwaitedChar();
    c = awaitNextChar();
  }
  if (!c) throw InputEnded{};

  bool negative = false;
  if (*c == '-' || *c == '+') {
    negative = *c == '-';
    takeAwaitedChar();
    if (atHandedOverLineEnd()) return std::nullopt;
    c = awaitNextChar();
  }
  if (!c || !isDigit(*c)) return std::nullopt;

  // The whole run of digits is one number; one too large for 32 bits is no choice.
  constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  while (c && isDigit(*c)) {
    if (magnitude <= Limit) magnitude = magnitude * 10 + (*c - '0');
    takeAwaitedChar();
    if (atHandedOverLineEnd()) break;
    c = awaitNextChar();
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max() ||
      value < std::numeric_limits<std::int32_t>::min()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

char readAnswerLetter() {
  discardPendingInput();
  return readChar();
}

void reportOnce(std::string_view line) {
  ConsoleRun::State& state = run();
  if (std::exchange(state.noticeTold, true)) return;
  state.noticeDue = std::string(line) + "\n";
}

int reportLostOutput(const OutputLost& lost) {
  if (lost.readerGone) return 0;
  static_cast<void>(
      platform::writeErrors("pastimes: cannot write to standard output: " + lost.problem + "\n"));
  return 1;
}

ConsoleRun::ConsoleRun() : state_(std::make_unique<State>()) {
  if (currentRun != nullptr) throw std::logic_error("a console run while another lives");
  currentRun = state_.get();
}

// A notice still due when no read came is written as the run ends.
ConsoleRun::~ConsoleRun() {
  writeDueNotice(*state_);
  currentRun = nullptr;
}

}  // namespace pastimes

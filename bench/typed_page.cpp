// Pacing of a typed page, run by hand (it takes about a minute):
//   cmake --build --preset default --target bench_typed_page &&
//   build/default/bench/bench_typed_page
// Types the whole Mastermind tutorial through a pseudo-terminal, timing each
// character as it arrives, and reports:
// 1. the time from the first character to the menu, against the nominal 48.03 s
//    (947 characters at 40 ms and 10.15 s of pauses); target within 0.05 %;
// 2. the median and 99th percentile of each character's distance from its
//    nominal moment, counted from the first character and from the page's
//    schedule itself (which starts on a whole millisecond, up to 1 ms before the
//    first character); target p99 under 1 ms;
// 3. the program's CPU time for the whole run; target under 0.1 % of its wall time.
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The tutorial's paragraphs as the schedule sees them: the pause after each, and
// whether it is written whole. Their texts are taken from what arrives.
struct Paragraph {
  int pauseMs;
  bool whole;
};

constexpr Paragraph Tutorial[] = {
    {500, false},  {1000, false}, {650, false}, {500, false}, {500, true},
    {500, true},   {500, true},   {500, true},  {500, false}, {1000, false},
    {1500, false}, {2000, false}, {500, false},
};

constexpr double CharacterMs = 40;
constexpr double NominalTotalMs = 48030;
constexpr std::string_view ClearScreen = "\x1b[H\x1b[2J\x1b[3J";
constexpr std::string_view MenuStart = "======";

// Output arrivals: each byte and when it was read.
struct Arrivals {
  std::string bytes;
  std::vector<Clock::time_point> at;
};

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double toMs(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

// Reads whatever the program writes until text has arrived after from; false if it never does.
bool readUntil(int master, Arrivals& arrivals, std::string_view text, std::size_t from = 0) {
  char chunk[4096];
  while (arrivals.bytes.find(text, from) == std::string::npos) {
    pollfd watch{.fd = master, .events = POLLIN, .revents = 0};
    if (::poll(&watch, 1, 120'000) <= 0) return false;
    const ssize_t count = ::read(master, chunk, sizeof chunk);
    if (count <= 0) return false;
    const auto now = Clock::now();
    arrivals.bytes.append(chunk, static_cast<std::size_t>(count));
    arrivals.at.insert(arrivals.at.end(), static_cast<std::size_t>(count), now);
  }
  return true;
}

void send(int master, std::string_view bytes) {
  if (::write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    std::perror("write");
  }
}

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index =
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size()))) - 1;
  return values[std::min(index, values.size() - 1)];
}

}  // namespace

int main() {
  int master = -1;
  const auto started = Clock::now();
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) {
    std::perror("forkpty");
    return 1;
  }
  if (pid == 0) {
    ::execl(PASTIMES_BINARY, PASTIMES_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }

  Arrivals arrivals;
  if (!readUntil(master, arrivals, "Your choice: ")) return 1;
  send(master, "2\r");  // Mastermind
  if (!readUntil(master, arrivals, "Choice: ")) return 1;
  const std::size_t beforeTutorial = arrivals.bytes.size();
  send(master, "2\r");  // the tutorial
  if (!readUntil(master, arrivals, ClearScreen, beforeTutorial)) return 1;
  const std::size_t pageStart =
      arrivals.bytes.find(ClearScreen, beforeTutorial) + ClearScreen.size();
  if (!readUntil(master, arrivals, MenuStart, pageStart)) return 1;
  const std::size_t menuStart = arrivals.bytes.find(MenuStart, pageStart);
  send(master, "\x04");  // end of input: the program ends at once

  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const double wallMs = msBetween(started, Clock::now());
  const double cpuMs = toMs(usage.ru_utime) + toMs(usage.ru_stime);

  // The page's characters as written: the terminal's carriage returns are not among them.
  std::vector<Clock::time_point> written;
  for (std::size_t i = pageStart; i < menuStart; ++i) {
    if (arrivals.bytes[i] != '\r') written.push_back(arrivals.at[i]);
  }
  // Paragraphs are told apart by their pauses, each far longer than a character.
  std::vector<std::size_t> paragraphStarts{0};
  for (std::size_t i = 1; i < written.size(); ++i) {
    if (msBetween(written[i - 1], written[i]) > 250) paragraphStarts.push_back(i);
  }
  constexpr std::size_t ParagraphCount = std::size(Tutorial);
  if (paragraphStarts.size() != ParagraphCount) {
    std::printf("expected %zu paragraphs, found %zu\n", ParagraphCount, paragraphStarts.size());
    return 1;
  }
  paragraphStarts.push_back(written.size());

  // Each character's arrival against its nominal moment, counted from the first character.
  std::vector<double> offsets;
  std::size_t typed = 0;
  double nominal = 0;
  for (std::size_t p = 0; p < ParagraphCount; ++p) {
    for (std::size_t i = paragraphStarts[p]; i < paragraphStarts[p + 1]; ++i) {
      offsets.push_back(msBetween(written.front(), written[i]) - nominal);
      if (!Tutorial[p].whole) {
        nominal += CharacterMs;
        ++typed;
      }
    }
    nominal += Tutorial[p].pauseMs;
  }
  const double totalMs = msBetween(written.front(), arrivals.at[menuStart]);
  // The page's schedule starts on a whole millisecond, up to 1 ms before its first
  // character; no character arrives before its moment, so the earliest shows the start.
  const double scheduleStart = *std::min_element(offsets.begin(), offsets.end());

  std::printf("Mastermind tutorial through a pseudo-terminal: %zu characters typed, %zu written\n",
              typed, written.size());
  std::printf(
      "  total %.3f ms against nominal %.0f ms (schedule %.0f ms): %+.4f %% (target 0.05 %%)\n",
      totalMs, NominalTotalMs, nominal, 100.0 * (totalMs - NominalTotalMs) / NominalTotalMs);
  const auto report = [&](const char* from, double start) {
    std::vector<double> deviations;
    deviations.reserve(offsets.size());
    for (const double offset : offsets) deviations.push_back(std::abs(offset - start));
    std::printf(
        "  deviation from the nominal moment, counted from %s: median %.3f ms, p99 %.3f ms,"
        " worst %.3f ms (target p99 under 1 ms)\n",
        from, percentile(deviations, 0.5), percentile(deviations, 0.99),
        *std::max_element(deviations.begin(), deviations.end()));
  };
  report("the first character", 0);
  report("the schedule's start", scheduleStart);
  std::printf("  CPU time %.3f ms over %.0f ms of wall time: %.4f %% (target under 0.1 %%)\n",
              cpuMs, wallMs, 100.0 * cpuMs / wallMs);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

// Pacing of a typed page, run by hand (it takes about a minute):
//   cmake --build --preset default --target bench_typed_page &&
//   build/default/bench/bench_typed_page
// or, for the Windows program under Wine (its console has Ctrl-Z for end of input),
// with the command that runs it:
//   build/default/bench/bench_typed_page --windows-console
//     build/windows/wine-run build/windows/pastimes.exe
// Types the whole Mastermind tutorial through a pseudo-terminal, timing each
// character as it arrives (what a terminal shows: control sequences are no
// characters, except a cursor moved right over blanks, as Wine's console draws
// them), and reports:
// 1. the time from the first character to the menu, against the nominal 48.03 s
//    (947 characters at 40 ms and 10.15 s of pauses); target within 0.05 %;
// 2. the median and 99th percentile of each character's distance from its
//    nominal moment, counted from the first character and from the page's
//    schedule itself (which starts on a whole millisecond, up to 1 ms before the
//    first character); target p99 under 1 ms;
// 3. the program's CPU time for the whole run; target under 0.1 % of its wall time.
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "support/pseudo_terminal.h"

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
constexpr std::string_view PageStart = "This game is called";
constexpr std::string_view MenuStart = "======";

// Output arrivals: each byte and when it was read.
struct Arrivals {
  std::string bytes;
  std::vector<Clock::time_point> at;
};

// What the terminal shows of the output, each character with its arrival: no
// carriage returns, no control sequences, and a blank for each column the
// cursor is moved right.
Arrivals shownOf(const Arrivals& output) {
  Arrivals shown;
  const std::string& bytes = output.bytes;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') continue;
    if (bytes[i] != '\x1b' || i + 1 == bytes.size() || bytes[i + 1] != '[') {
      shown.bytes += bytes[i];
      shown.at.push_back(output.at[i]);
      continue;
    }
    std::size_t end = i + 2;
    while (end < bytes.size() && std::isalpha(static_cast<unsigned char>(bytes[end])) == 0) ++end;
    if (end == bytes.size()) break;
    if (bytes[end] == 'C') {
      const std::string count = bytes.substr(i + 2, end - i - 2);
      const std::size_t blanks = count.empty() ? 1 : std::stoul(count);
      shown.bytes.append(blanks, ' ');
      shown.at.insert(shown.at.end(), blanks, output.at[end]);
    }
    i = end;
  }
  return shown;
}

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

int main(int argc, char* argv[]) {
  // [--windows-console] [command...]: the program built here unless a command is given.
  const bool windowsConsole = argc > 1 && std::string_view(argv[1]) == "--windows-console";
  std::vector<char*> command(argv + 1 + (windowsConsole ? 1 : 0), argv + argc);
  if (command.empty()) command.push_back(const_cast<char*>(PASTIMES_BINARY));
  command.push_back(nullptr);

  const auto started = Clock::now();
  // Wide enough that no line of the page wraps.
  const winsize size{.ws_row = 50, .ws_col = 200, .ws_xpixel = 0, .ws_ypixel = 0};
  pastimes::test_system::PseudoTerminal terminal(&size);
  const pid_t pid = pastimes::test_system::forkAtTerminal(terminal);
  if (pid < 0) {
    std::perror("no pseudo-terminal or no fork");
    return 1;
  }
  if (pid == 0) {
    if (windowsConsole) {  // Ctrl-Z is typed, as at a Windows console, not a stop
      termios modes{};
      ::tcgetattr(STDIN_FILENO, &modes);
      modes.c_cc[VSUSP] = _POSIX_VDISABLE;
      ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    }
    ::execv(command[0], command.data());
    ::_exit(127);
  }

  const int master = terminal.master();
  Arrivals arrivals;
  if (!readUntil(master, arrivals, "Your choice:")) return 1;
  send(master, "2\r");  // Mastermind
  if (!readUntil(master, arrivals, "Choice:")) return 1;
  const std::size_t shownBeforeTutorial = shownOf(arrivals).bytes.size();
  send(master, "2\r");  // the tutorial
  Arrivals shown;
  std::size_t pageStart = std::string::npos;
  std::size_t menuStart = std::string::npos;
  // Read until the menu is shown under the page.
  while (menuStart == std::string::npos) {
    if (!readUntil(master, arrivals, "\n", arrivals.bytes.size())) return 1;
    shown = shownOf(arrivals);
    pageStart = shown.bytes.find(PageStart, shownBeforeTutorial);
    if (pageStart != std::string::npos) menuStart = shown.bytes.find(MenuStart, pageStart);
  }
  // End of input: the program ends at once.
  send(master, windowsConsole ? "\x1a\r" : "\x04");

  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const double wallMs = msBetween(started, Clock::now());
  const double cpuMs = toMs(usage.ru_utime) + toMs(usage.ru_stime);

  // The page's characters as shown.
  const std::vector<Clock::time_point> written(
      shown.at.begin() + static_cast<std::ptrdiff_t>(pageStart),
      shown.at.begin() + static_cast<std::ptrdiff_t>(menuStart));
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
  const double totalMs = msBetween(written.front(), shown.at[menuStart]);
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

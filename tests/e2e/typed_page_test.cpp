// Typed pages at a real terminal: a key press cuts the typing short and starts
// the next line; the terminal's modes come back whichever way the program ends.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "e2e/session.h"
#include "e2e/terminal.h"

namespace pastimes::e2e {
namespace {

const std::string Erase = "\x7f";      // Backspace
const std::string EraseLine = "\x15";  // Ctrl-U

struct LineCase {
  const char* name;
  char key;                // pressed while the page types
  std::string typed;       // then typed at the full page's menu
  std::string_view shown;  // how the line shows there
};

// Each named by what follows the key: Enter at once, the key erased with
// Backspace, or the line erased with Ctrl-U.
const LineCase LineCases[] = {
    {"Enter", '2', "\r", "2\r\n"},
    {"Backspace", '1', Erase + "2\r", "1\b \b2\r\n"},
    {"CtrlU", '1', "1" + EraseLine + "2\r", "11\b \b\b \b2\r\n"},
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

// A key pressed while the page types.
class KeyMidPage : public testing::TestWithParam<LineCase> {};

// A key during the typing brings the full page at once and starts its menu line.
TEST_P(KeyMidPage, FullAtOnce) {
  const LineCase& c = GetParam();
  Session program({.console = Console::Pty});
  const TerminalModes modes(program);
  const termios before = modes.atStart();
  ASSERT_NO_FATAL_FAILURE(openTutorial(program));
  expectNonCanonicalMode(modes.now(), before);

  program.readFor(10ms);
  const std::size_t typedBeforeTheKey = program.output().size();
  program.send(std::string(1, c.key));
  ASSERT_TRUE(program.waitFor(Clear));
  // At once, at the page's own pace: the key is looked for before each character,
  // so at most the one being written as it came, and one on its way, follow it.
  const std::size_t clearAt = program.output().find(Clear, typedBeforeTheKey);
  EXPECT_LE(shownBetween(program.output(), typedBeforeTheKey, clearAt), 3U);
  program.send(c.typed);
  // "2 - To return to selection page": a line of "12" would be no choice at all.
  ASSERT_TRUE(program.waitFor(TutorialEndAndMenu + std::string(c.shown) + SelectionPage));
  ASSERT_TRUE(program.waitFor(SelectionPrompt));
  expectNonCanonicalMode(modes.now(), before);  // the program edits every line itself
  program.closeInput();
  EXPECT_EQ(program.waitExit().status, 0);
  EXPECT_TRUE(sameModes(modes.now(), before));
}

INSTANTIATE_TEST_SUITE_P(Typed, KeyMidPage, testing::ValuesIn(LineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A key waiting before the page interrupts it before its first character.
TEST(TypedPage, KeyBeforePage) {
  Session program({.console = Console::Pty});
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("2\r");
  ASSERT_TRUE(program.waitFor(SelectionPrompt));
  program.send("2\r2");  // the tutorial, and a key left waiting
  ASSERT_TRUE(program.waitFor(Clear + TutorialStart, 2s));
  ASSERT_TRUE(program.waitFor(TutorialEndAndMenu + "2", 2s));
  program.send("\r");
  EXPECT_TRUE(program.waitFor("\r\n" + SelectionPage));
}

// A key during the last pause starts the menu line of the completed page. The
// third empty line ends the credits' last paragraph, whose pause is not watched.
TEST(TypedPage, KeyInLastPause) {
  Session program({.console = Console::Pty});
  const TerminalModes modes(program);
  const termios before = modes.atStart();
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("5\r");
  ASSERT_TRUE(program.waitFor(Clear));
  const std::size_t pageStart = program.output().size();
  for (int paragraph = 0; paragraph < 3; ++paragraph) ASSERT_TRUE(program.waitFor("\r\n\r\n", 40s));
  program.send("1");
  ASSERT_TRUE(program.waitFor(atTerminal(CreditsMenu) + "1", 2s));
  EXPECT_EQ(program.output().find(Clear, pageStart), std::string::npos);
  expectNonCanonicalMode(modes.now(), before);
  program.send("\r");
  ASSERT_TRUE(program.waitFor("\r\n" + Clear + "======================================\r\n"));
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.closeInput();
  EXPECT_EQ(program.waitExit().status, 0);
  EXPECT_TRUE(sameModes(modes.now(), before));
}

// Without a terminal the page is typed to the end: with no controlling terminal
// no key is ever pending, whatever standard input holds.
TEST(TypedPage, NoTerminalTypedToEnd) {
  Session program({.console = Console::Pipes});
  program.send("5\n2\n3\n");  // credits, biodata, exit: all waiting from the start
  constexpr std::string_view ChoiceThenClear = "Your choice: \f";
  ASSERT_TRUE(program.waitFor(ChoiceThenClear));
  const auto pageStart = program.lastMatchAt();
  const std::size_t textStart = program.output().find(ChoiceThenClear) + ChoiceThenClear.size();
  ASSERT_TRUE(program.waitFor(CreditsMenu, 60s));
  const std::size_t typed = program.output().find(CreditsMenu, textStart) - textStart;
  EXPECT_EQ(program.output().substr(textStart, typed).find('\f'), std::string::npos);
  EXPECT_GT(msBetween(pageStart, program.lastMatchAt()), 0.9 * (40.0 * typed + 2500));
  EXPECT_TRUE(program.waitFor("\fName\t\t:\t"));
  const ExitInfo end = program.waitExit();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
}

void pressKeyThenCtrlC(Session& program) {
  program.send("2");
  ASSERT_TRUE(program.waitFor(TutorialEndAndMenu + "2"));
  program.send("\x03");
}

void pressKeyThenEndInput(Session& program) {
  program.send("2");
  ASSERT_TRUE(program.waitFor(TutorialEndAndMenu + "2"));
  program.send(Erase + "\x04");  // the key erased, then Ctrl-D on the empty line
}

void pressKeyThenExit(Session& program) {
  program.send("2");
  ASSERT_TRUE(program.waitFor(TutorialEndAndMenu + "2"));
  program.send("\r");
  ASSERT_TRUE(program.waitFor(SelectionPrompt));
  program.send("3\r");
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("6\r");
}

struct Ending {
  const char* name;
  void (*end)(Session&);
  int signal;  // the signal the program ends by; 0: it ends with status 0
};

const Ending Endings[] = {
    {"CtrlCWhileTyping", [](Session& program) { program.send("\x03"); }, SIGINT},
    // Terminated (SIGTERM) while typing.
    {"TermWhileTyping", [](Session& program) { ::kill(program.pid(), SIGTERM); }, SIGTERM},
    {"HungUpWhileTyping", [](Session& program) { ::kill(program.pid(), SIGHUP); }, SIGHUP},
    // Ctrl-C on the line after the page.
    {"CtrlCAfterPage", pressKeyThenCtrlC, SIGINT},
    // The end of input (Ctrl-D) on the line after the page.
    {"CtrlDAfterPage", pressKeyThenEndInput, 0},
    {"ClosingCountdown", pressKeyThenExit, 0},
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

// The terminal's modes after the program ends.
class Modes : public testing::TestWithParam<Ending> {};

// The terminal's modes after the program equal those before it.
TEST_P(Modes, AsBefore) {
  Session program({.console = Console::Pty});
  const TerminalModes modes(program);
  const termios before = modes.atStart();
  ASSERT_NO_FATAL_FAILURE(openTutorial(program));
  expectNonCanonicalMode(modes.now(), before);

  ASSERT_NO_FATAL_FAILURE(GetParam().end(program));
  const ExitInfo end = program.waitExit();
  ASSERT_FALSE(end.timedOut);
  if (GetParam().signal != 0) {
    EXPECT_EQ(end.signal, GetParam().signal);
  } else {
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_TRUE(sameModes(modes.now(), before));
}

INSTANTIATE_TEST_SUITE_P(Ends, Modes, testing::ValuesIn(Endings),
                         [](const auto& info) { return std::string(info.param.name); });

struct Stop {
  const char* name;
  void (*stop)(Session& program, pid_t job);
};

// Ctrl-Z at the terminal, or the stops a terminal sends a program in the
// background that reads it or changes its modes, sent here from outside.
const Stop Stops[] = {
    {"CtrlZ", [](Session& program, pid_t) { program.send("\x1a"); }},
    {"TerminalInput", [](Session&, pid_t job) { ::kill(job, SIGTTIN); }},
    {"TerminalOutput", [](Session&, pid_t job) { ::kill(job, SIGTTOU); }},
};

void PrintTo(const Stop& stop, std::ostream* out) { *out << stop.name; }

// A stop while the page types.
class StopMidPage : public testing::TestWithParam<Stop> {};

// A stop during a page yields: it gives the terminal back until the program
// continues. Run as a job, the program can really be stopped: the terminal is
// the shell's meanwhile, and the page goes on at its own pace once in the
// foreground again.
TEST_P(StopMidPage, Yields) {
  Session program({.console = Console::PtyJob});
  const TerminalModes modes(program);
  const termios before = modes.atStart();
  ASSERT_NO_FATAL_FAILURE(openTutorial(program));
  const pid_t job = modes.foregroundGroup();
  ASSERT_NE(job, program.pid());

  GetParam().stop(program, job);
  ASSERT_TRUE(readUntil(program, [&] { return jobStopped(modes, program); }));
  EXPECT_TRUE(sameModes(modes.now(), before));
  program.readFor(50ms);
  const std::size_t stoppedAt = program.output().size();
  program.readFor(1s);
  EXPECT_EQ(program.output().size(), stoppedAt);

  bringToForeground(program);
  const auto continued = Clock::now();
  ASSERT_TRUE(readUntil(program, [&] { return (modes.now().c_lflag & ICANON) == 0; }));
  expectNonCanonicalMode(modes.now(), before);
  program.readFor(400ms - (Clock::now() - continued));
  // The second spent stopped is not caught up.
  expectNoFasterThanThePage(program, stoppedAt, continued);

  program.send("2");
  ASSERT_TRUE(program.waitFor(TutorialEndAndMenu + "2"));
  program.send("\r");
  ASSERT_TRUE(program.waitFor(SelectionPrompt));
  program.closeInput();
  const ExitInfo end = program.waitExit();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(sameModes(modes.now(), before));
}

INSTANTIATE_TEST_SUITE_P(By, StopMidPage, testing::ValuesIn(Stops),
                         [](const auto& info) { return std::string(info.param.name); });

// Continued in the background (`bg`), the page waits for the foreground: the
// program would take the terminal from the shell, but it is refused, stops again
// and leaves the terminal as the shell has it, until it is in the foreground
// again (`fg`).
#ifdef __linux__
TEST(TypedPage, WaitsInBackground) {
  Session program({.console = Console::PtyJob});
  const TerminalModes modes(program);
  const termios before = modes.atStart();
  ASSERT_NO_FATAL_FAILURE(openTutorial(program));
  const pid_t job = modes.foregroundGroup();
  program.send("\x1a");
  ASSERT_TRUE(readUntil(program, [&] { return jobStopped(modes, program); }));
  program.readFor(50ms);
  const std::size_t stoppedAt = program.output().size();

  // It has run once it has been switched to again; then it is stopped again.
  const long switches = contextSwitches(job);
  ::kill(-job, SIGCONT);
  ASSERT_TRUE(readUntil(program, [&] { return contextSwitches(job) > switches; }));
  program.readFor(1s);
  EXPECT_EQ(processState(job), 'T');
  EXPECT_TRUE(sameModes(modes.now(), before));
  EXPECT_EQ(modes.foregroundGroup(), program.pid());

  bringToForeground(program);
  const auto continued = Clock::now();
  ASSERT_TRUE(readUntil(program, [&] { return (modes.now().c_lflag & ICANON) == 0; }));
  expectNonCanonicalMode(modes.now(), before);
  program.readFor(400ms - (Clock::now() - continued));
  expectNoFasterThanThePage(program, stoppedAt, continued);
  program.send("\x03");
  EXPECT_EQ(program.waitExit().signal, SIGINT);
  EXPECT_TRUE(sameModes(modes.now(), before));
}
#else
TEST(TypedPage, WaitsInBackground) { GTEST_SKIP() << NoProcessFiles; }
#endif

}  // namespace
}  // namespace pastimes::e2e

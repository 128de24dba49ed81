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

namespace pastimes::e2e {
namespace {

const std::string Clear = "\x1b[H\x1b[2J\x1b[3J";
constexpr std::string_view MainMenuPrompt =
    "6 - Exit Program\r\n======================================\r\nYour choice: ";
constexpr std::string_view SelectionPrompt =
    "3 - Return to main selection page\r\n======================================\r\nChoice: ";
const std::string SelectionPage = Clear + "The following characters are used in the game:";
const std::string TutorialStart = Clear + "This game is called \"Mastermind\".\r\n\r\nThe computer";
const std::string TutorialEndAndMenu =
    "You will have to keep guessing until you get the correct sequence of colours.\r\n\r\n"
    "======================================\r\n"
    "1 - To start the game now\r\n"
    "2 - To return to selection page\r\n"
    "======================================\r\n";
const std::string CreditsMenu =
    "======================================\n"
    "1 - Return to main selection page.\n"
    "2 - Biodata of the creator\n"
    "3 - Exit program.\n"
    "======================================\n";

// A text as it arrives through the terminal, which sends each line end as \r\n.
std::string atTerminal(std::string text) {
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
    text.insert(at, 1, '\r');
  }
  return text;
}

// The terminal's modes seen from the master side. A copy of the master keeps
// the terminal, and so its modes, after the program has ended.
class TerminalModes {
 public:
  explicit TerminalModes(const Session& program) : fd_(::dup(program.masterFd())) {}
  ~TerminalModes() { ::close(fd_); }
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  termios now() const {
    termios modes{};
    ::tcgetattr(fd_, &modes);
    return modes;
  }
  pid_t foregroundGroup() const { return ::tcgetpgrp(fd_); }

 private:
  int fd_;
};

// Every mode flag and special character alike.
bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

// While a page types: keys one by one, unseen; signals, input and output handling as they were.
void expectKeyMode(const termios& now, const termios& before) {
  EXPECT_EQ(now.c_lflag, before.c_lflag & ~static_cast<tcflag_t>(ICANON | ECHO));
  EXPECT_EQ(now.c_iflag, before.c_iflag);
  EXPECT_EQ(now.c_oflag, before.c_oflag);
  EXPECT_EQ(now.c_cc[VMIN], 1);
  EXPECT_EQ(now.c_cc[VTIME], 0);
}

// Reads output until the condition holds; false if it never does in time.
bool readUntil(Session& program, const std::function<bool()>& condition,
               Clock::duration timeout = 3s) {
  const auto deadline = Clock::now() + timeout;
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    program.readFor(10ms);
  }
  return true;
}

// The process's state letter from /proc: 'T' while it is stopped.
char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto end = line.rfind(") ");
  return end == std::string::npos ? '?' : line[end + 2];
}

// From the main menu to the first characters of the typed Mastermind tutorial.
void openTutorial(Session& program) {
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("2\r");
  ASSERT_TRUE(program.waitFor(SelectionPrompt));
  program.send("2\r");
  ASSERT_TRUE(program.waitFor(Clear + "This game"));
}

const std::string Erase = "\x7f";      // Backspace
const std::string EraseLine = "\x15";  // Ctrl-U

struct LineCase {
  const char* name;
  char key;                // pressed while the page types
  std::string typed;       // then typed at the full page's menu
  std::string_view shown;  // how the line shows there
};

const LineCase LineCases[] = {
    {"KeyThenEnter", '2', "\r", "2\r\n"},
    {"KeyErasedWithBackspace", '1', Erase + "2\r", "1\b \b2\r\n"},
    {"LineErasedWithCtrlU", '1', "1" + EraseLine + "2\r", "11\b \b\b \b2\r\n"},
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class KeyDuringTyping : public testing::TestWithParam<LineCase> {};

TEST_P(KeyDuringTyping, BringsTheFullPageAtOnceAndStartsItsMenuLine) {
  const LineCase& c = GetParam();
  PtySession program;
  const TerminalModes modes(program);
  const termios before = modes.now();
  ASSERT_NO_FATAL_FAILURE(openTutorial(program));
  expectKeyMode(modes.now(), before);

  const auto pressed = Clock::now();
  program.send(std::string(1, c.key));
  ASSERT_TRUE(program.waitFor(Clear));
  EXPECT_LT(msBetween(pressed, program.lastMatchAt()), 150);  // one 40 ms character, and leeway
  program.send(c.typed);
  // "2 - To return to selection page": a line of "12" would be no choice at all.
  ASSERT_TRUE(program.waitFor(TutorialEndAndMenu + std::string(c.shown) + SelectionPage));
  ASSERT_TRUE(program.waitFor(SelectionPrompt));
  EXPECT_TRUE(sameModes(modes.now(), before));
  program.closeInput();
  EXPECT_EQ(program.waitExit().status, 0);
}

INSTANTIATE_TEST_SUITE_P(TypedPage, KeyDuringTyping, testing::ValuesIn(LineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TypedPage, KeyWaitingBeforeThePageInterruptsItBeforeItsFirstCharacter) {
  PtySession program;
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("2\r");
  ASSERT_TRUE(program.waitFor(SelectionPrompt));
  program.send("2\r2");  // the tutorial, and a key left waiting
  ASSERT_TRUE(program.waitFor(Clear + TutorialStart, 2s));
  ASSERT_TRUE(program.waitFor(TutorialEndAndMenu + "2", 2s));
  program.send("\r");
  EXPECT_TRUE(program.waitFor("\r\n" + SelectionPage));
}

// The third empty line ends the credits' last paragraph, whose pause is not watched.
TEST(TypedPage, KeyDuringTheLastPauseStartsTheMenuLineOfTheCompletedPage) {
  PtySession program;
  const TerminalModes modes(program);
  const termios before = modes.now();
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("5\r");
  ASSERT_TRUE(program.waitFor(Clear));
  const std::size_t pageStart = program.output().size();
  for (int paragraph = 0; paragraph < 3; ++paragraph) ASSERT_TRUE(program.waitFor("\r\n\r\n", 40s));
  program.send("1");
  ASSERT_TRUE(program.waitFor(atTerminal(CreditsMenu) + "1", 2s));
  EXPECT_EQ(program.output().find(Clear, pageStart), std::string::npos);
  expectKeyMode(modes.now(), before);
  program.send("\r");
  ASSERT_TRUE(program.waitFor("\r\n" + Clear + "======================================\r\n"));
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  EXPECT_TRUE(sameModes(modes.now(), before));
}

// Without a controlling terminal no key is ever pending, whatever standard input holds.
TEST(TypedPage, WithoutATerminalThePageIsTypedToTheEnd) {
  PipeSession program;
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
    {"TerminatedWhileTyping", [](Session& program) { ::kill(program.pid(), SIGTERM); }, SIGTERM},
    {"HungUpWhileTyping", [](Session& program) { ::kill(program.pid(), SIGHUP); }, SIGHUP},
    {"CtrlCOnTheLineAfterThePage", pressKeyThenCtrlC, SIGINT},
    {"EndOfInputOnTheLineAfterThePage", pressKeyThenEndInput, 0},
    {"ClosingCountdown", pressKeyThenExit, 0},
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class TerminalModesAfter : public testing::TestWithParam<Ending> {};

TEST_P(TerminalModesAfter, EqualThoseBeforeTheProgram) {
  PtySession program;
  const TerminalModes modes(program);
  const termios before = modes.now();
  ASSERT_NO_FATAL_FAILURE(openTutorial(program));
  expectKeyMode(modes.now(), before);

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

INSTANTIATE_TEST_SUITE_P(TypedPage, TerminalModesAfter, testing::ValuesIn(Endings),
                         [](const auto& info) { return std::string(info.param.name); });

// Run as a job, the program can really be stopped: the terminal is the shell's
// meanwhile, and the page goes on at its own pace once continued.
TEST(TypedPage, CtrlZGivesTheTerminalBackUntilTheProgramContinues) {
  JobPtySession program;
  const TerminalModes modes(program);
  const termios before = modes.now();
  ASSERT_NO_FATAL_FAILURE(openTutorial(program));
  const pid_t job = modes.foregroundGroup();
  ASSERT_NE(job, program.pid());

  program.send("\x1a");
  ASSERT_TRUE(readUntil(program, [&] { return processState(job) == 'T'; }));
  EXPECT_TRUE(sameModes(modes.now(), before));
  program.readFor(50ms);
  const std::size_t stoppedAt = program.output().size();
  program.readFor(1s);
  EXPECT_EQ(program.output().size(), stoppedAt);

  ::kill(-job, SIGCONT);
  const auto continued = Clock::now();
  ASSERT_TRUE(readUntil(program, [&] { return (modes.now().c_lflag & ICANON) == 0; }));
  expectKeyMode(modes.now(), before);
  program.readFor(400ms - (Clock::now() - continued));
  // About ten characters: the second spent stopped is not caught up at once.
  EXPECT_GT(program.output().size() - stoppedAt, 3U);
  EXPECT_LT(program.output().size() - stoppedAt, 20U);

  program.send("2");
  ASSERT_TRUE(program.waitFor(TutorialEndAndMenu + "2"));
  program.send("\r");
  ASSERT_TRUE(program.waitFor(SelectionPrompt));
  EXPECT_TRUE(sameModes(modes.now(), before));
  program.closeInput();
  const ExitInfo end = program.waitExit();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
}

}  // namespace
}  // namespace pastimes::e2e

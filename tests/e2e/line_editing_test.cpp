// Lines typed at a real terminal: the program edits them itself, as the
// terminal's own line mode would, before and after a typed page alike.
#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>
#include <string>

#include "e2e/session.h"
#include "e2e/terminal.h"

namespace pastimes::e2e {
namespace {

const std::string Invalid = "Invalid Selection!\r\n";
const std::string Countdown = "Program closing in...\r\n";
const std::string TutorialMenuEnd =
    "2 - To return to selection page\r\n======================================\r\n";

// Ctrl-D on a line with text is one whole line: it hands the line over whole, as
// one invalid choice, and the next line typed is the next choice, not swallowed
// with it.
TEST(LineEditing, CtrlDWithTextIsOneLine) {
  Session program({.console = Console::Pty});
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("ab\x04");
  ASSERT_TRUE(program.waitFor("ab" + Invalid));
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("6\r");
  ASSERT_TRUE(program.waitFor("6\r\n" + Countdown, 3s));
  EXPECT_EQ(program.waitExit().status, 0);
}

// Ctrl-D on the line after a typed page is one whole line.
TEST(LineEditing, CtrlDAfterTypedPage) {
  Session program({.console = Console::Pty});
  ASSERT_NO_FATAL_FAILURE(openTutorial(program));
  program.send("x");
  ASSERT_TRUE(program.waitFor(TutorialEndAndMenu + "x"));
  program.send("\x04");
  ASSERT_TRUE(program.waitFor(Invalid));
  ASSERT_TRUE(program.waitFor(TutorialEndAndMenu, 3s));
  program.send("2\r");
  ASSERT_TRUE(program.waitFor("2\r\n" + SelectionPage, 3s));
}

// Ctrl-W erases the word on a menu line.
TEST(LineEditing, CtrlWOnAMenuLine) {
  Session program({.console = Console::Pty});
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send(
      "1 abc\x17\x17"
      "6\r");
  ASSERT_TRUE(program.waitFor("1 abc\b \b\b \b\b \b\b \b\b \b6\r\n" + Countdown));
}

// Ctrl-W erases the word started during a typed page: the word typed from the
// key that cut the credits short is erased as well.
TEST(LineEditing, CtrlWWordFromTypedPage) {
  Session program({.console = Console::Pty});
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("5\r");
  ASSERT_TRUE(program.waitFor(Clear));
  program.send("a");
  ASSERT_TRUE(program.waitFor(atTerminal(CreditsMenu) + "a"));
  program.send(
      "bc\x17"
      "3\r");
  ASSERT_TRUE(program.waitFor("bc\b \b\b \b\b \b3\r\n" + Countdown));
  EXPECT_EQ(program.waitExit().status, 0);
}

// An arrow key cuts a page short and is dropped whole: it cuts the page short
// like any key, and leaves nothing on the line.
TEST(LineEditing, ArrowCutsPageShort) {
  Session program({.console = Console::Pty});
  ASSERT_NO_FATAL_FAILURE(openTutorial(program));
  program.send("\x1b[A");
  ASSERT_TRUE(program.waitFor(TutorialEndAndMenu));
  program.send("2\r");
  ASSERT_TRUE(program.waitFor("2\r\n" + SelectionPage));
  EXPECT_EQ(program.output().find("^["), std::string::npos);
}

// The modes are taken again after a stop from outside: stopped and continued
// from outside while another program set the terminal to its liking, the
// program takes its own modes again and its line goes on.
TEST(LineEditing, ModesRetakenAfterStop) {
  Session program({.console = Console::Pty});
  const TerminalModes modes(program);
  const termios before = modes.atStart();
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("7");
  ASSERT_TRUE(program.waitFor("7"));
  const termios keyMode = modes.now();
  expectNonCanonicalMode(keyMode, before);

  ::kill(program.pid(), SIGSTOP);
  ASSERT_TRUE(readUntil(program, [&] { return isStopped(program.pid()); }));
  modes.set(before);
  ::kill(program.pid(), SIGCONT);
  ASSERT_TRUE(readUntil(program, [&] { return sameModes(modes.now(), keyMode); }));
  program.send(
      "\x7f"
      "1\r");
  ASSERT_TRUE(program.waitFor("\b \b1\r\n" + Clear + "The time now is:"));
}

}  // namespace
}  // namespace pastimes::e2e

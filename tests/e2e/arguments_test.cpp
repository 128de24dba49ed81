// The command line through the built program. Each answer comes at once, with
// the input left open: no page is shown, no input awaited, no file written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/session.h"

namespace pastimes::e2e {
namespace {

const std::string UsageLines =
    "Usage: pastimes\n"
    "       pastimes --help | --version\n";

// Help is the usage and more, on standard output.
TEST(CommandLine, HelpOnStandardOutput) {
  Session program({.console = Console::Pipes, .arguments = {"--help"}});
  const ExitInfo end = program.waitExit(3s);
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(program.output().starts_with(UsageLines + "\n")) << program.output();
  EXPECT_NE(program.output().find("--version  show the version"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(program.workDir()));
}

TEST(CommandLine, VersionIsTheProjectsOwn) {
  Session program({.console = Console::Pipes, .arguments = {"--version"}});
  const ExitInfo end = program.waitExit(3s);
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(program.output(), "pastimes " PASTIMES_VERSION "\n");
  EXPECT_TRUE(std::filesystem::is_empty(program.workDir()));
}

// An unknown argument is the usage on standard error, with status two. Standard
// output stays empty on pipes; at a terminal, which shows both streams, the
// usage is all there is: no clearing, no page.
TEST(CommandLine, UnknownOnStandardError) {
  Session piped({.console = Console::Pipes, .arguments = {"foo"}});
  const ExitInfo pipedEnd = piped.waitExit(3s);
  ASSERT_TRUE(pipedEnd.exited);
  EXPECT_EQ(pipedEnd.status, 2);
  EXPECT_EQ(piped.output(), "");
  EXPECT_TRUE(std::filesystem::is_empty(piped.workDir()));

  Session atTerminal({.console = Console::Pty, .arguments = {"foo"}});
  const ExitInfo terminalEnd = atTerminal.waitExit(3s);
  ASSERT_TRUE(terminalEnd.exited);
  EXPECT_EQ(terminalEnd.status, 2);
  EXPECT_EQ(atTerminal.output(),
            "pastimes: unexpected argument 'foo'\r\n"
            "Usage: pastimes\r\n"
            "       pastimes --help | --version\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(atTerminal.workDir()));
}

}  // namespace
}  // namespace pastimes::e2e

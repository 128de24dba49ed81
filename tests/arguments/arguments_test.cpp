#include "arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pastimes {

void PrintTo(const Reply& reply, std::ostream* out) {
  *out << (reply.stream == Stream::Output ? "stdout" : "stderr") << ", status " << reply.exitStatus
       << ": " << ::testing::PrintToString(reply.text);
}

namespace {

const std::string UsageLines =
    "Usage: pastimes\n"
    "       pastimes --help | --version\n";

const std::string HelpText =
    UsageLines +
    "\n"
    "Small pastimes behind one numbered main menu: a clock, Mastermind, arithmetic\n"
    "word problems and a dice gambling game. Type the number of a choice and press\n"
    "Enter; Ctrl-D ends the program.\n"
    "\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"
    "\n"
    "More in pastimes(6).\n";

const Reply Help{.stream = Stream::Output, .exitStatus = 0, .text = HelpText};

const Reply Version{
    .stream = Stream::Output, .exitStatus = 0, .text = "pastimes " PASTIMES_VERSION "\n"};

// The usage on standard error, naming the argument as shown to the user.
Reply misuse(const std::string& shownArgument) {
  return Reply{.stream = Stream::Error,
               .exitStatus = 2,
               .text = "pastimes: unexpected argument '" + shownArgument + "'\n" + UsageLines};
}

struct ArgumentsCase {
  std::string name;  // the test's name
  std::vector<std::string_view> arguments;
  std::optional<Reply> expected;  // none: the game starts
};

void PrintTo(const ArgumentsCase& given, std::ostream* out) { *out << given.name; }

class CommandLine : public ::testing::TestWithParam<ArgumentsCase> {};

// The command line is answered as expected.
TEST_P(CommandLine, Reply) {
  const auto& given = GetParam();
  EXPECT_EQ(replyToArguments(given.arguments), given.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Args, CommandLine,
    ::testing::Values(
        ArgumentsCase{"NoneStartsGame", {}, std::nullopt}, ArgumentsCase{"Help", {"--help"}, Help},
        ArgumentsCase{"Version", {"--version"}, Version},
        // Only the two long options exist: no short forms, abbreviations or other cases.
        ArgumentsCase{"UnknownOption", {"-x"}, misuse("-x")},
        ArgumentsCase{"ShortHelp", {"-h"}, misuse("-h")},
        ArgumentsCase{"AbbreviatedHelp", {"--hel"}, misuse("--hel")},
        ArgumentsCase{"LongerThanHelp", {"--helpme"}, misuse("--helpme")},
        ArgumentsCase{"CapitalVersion", {"--VERSION"}, misuse("--VERSION")},
        ArgumentsCase{"Word", {"foo"}, misuse("foo")},
        ArgumentsCase{"HelpNoDashes", {"help"}, misuse("help")},
        ArgumentsCase{"EndOfOptions", {"--"}, misuse("--")},
        ArgumentsCase{"EmptyArgument", {""}, misuse("")},
        // Two arguments: the first one that does not fit is named.
        ArgumentsCase{"HelpThenMore", {"--help", "extra"}, misuse("extra")},
        ArgumentsCase{"VersionThenHelp", {"--version", "--help"}, misuse("--help")},
        ArgumentsCase{"HelpTwice", {"--help", "--help"}, misuse("--help")},
        ArgumentsCase{"WordThenHelp", {"foo", "--help"}, misuse("foo")},
        ArgumentsCase{"TwoWords", {"foo", "bar"}, misuse("foo")},
        // Shown back without acting on the terminal: control characters are escaped,
        // and so is the backslash, so an escape always means one.
        ArgumentsCase{"EscapeSequence", {"\x1b[2J"}, misuse("\\033[2J")},
        ArgumentsCase{"TabAndDelete", {"a\tb\x7f"}, misuse("a\\011b\\177")},
        ArgumentsCase{"Backslash", {"a\\b"}, misuse("a\\134b")},
        ArgumentsCase{"NonAsciiLetters", {"caf\xc3\xa9"}, misuse("caf\xc3\xa9")}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& info) { return info.param.name; });

// The program's name is not an argument. As main() has them: the program's name
// first, and on some systems no name at all.
TEST(MainArguments, NameIsNotAnArgument) {
  const std::vector<const char*> alone = {"pastimes", nullptr};
  EXPECT_EQ(replyToArguments(1, alone.data()), std::nullopt);
  const std::vector<const char*> asking = {"/usr/games/pastimes", "--version", nullptr};
  EXPECT_EQ(replyToArguments(2, asking.data()), Version);
  const std::vector<const char*> nameless = {nullptr};
  EXPECT_EQ(replyToArguments(0, nameless.data()), std::nullopt);
}

}  // namespace
}  // namespace pastimes

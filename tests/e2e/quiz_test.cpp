#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "e2e/session.h"

namespace pastimes::e2e {
namespace {

constexpr std::string_view TerminalClear = "\x1b[H\x1b[2J\x1b[3J";
constexpr std::string_view TerminalHeader =
    "==========================================\r\n"
    "Input '1' to return to main selection page\r\n"
    "==========================================\r\n\r\n";
constexpr std::string_view MenuPrompt =
    "6 - Exit Program\r\n======================================\r\nYour choice: ";

// The answer to a question as the program worded it, worked out from its text.
std::optional<int> answerTo(const std::string& question) {
  int first = 0;
  int second = 0;
  const char* text = question.c_str();
  if (std::sscanf(text, "I will be %d years old after %d years.", &first, &second) == 2) {
    return first - second;
  }
  if (std::sscanf(text, "I was %d years old %d years ago,", &first, &second) == 2) {
    return first + second;
  }
  if (std::sscanf(text,
                  "A total of %d litres of water are to be filled in a container that can be "
                  "filled up to %d litres,",
                  &first, &second) == 2 &&
      second > 0) {
    return first / second;
  }
  return std::nullopt;
}

// Waits for the next question page and returns its question line.
std::string nextQuestion(Session& program) {
  if (!program.waitFor(TerminalHeader) || !program.waitFor("?\r\n")) return {};
  const std::string& out = program.output();
  const auto start = out.rfind(TerminalHeader) + TerminalHeader.size();
  return out.substr(start, out.find("?\r\n", start) + 1 - start);
}

// At a terminal, the quiz answered, missed and redirected: a right answer, a
// second question missed twice, then a letter that is neither Y nor N; the
// redirect keeps its pauses and leads back to the menu.
TEST(Quiz, AnsweredMissedRedirected) {
  Session program({.console = Console::Pty});
  ASSERT_TRUE(program.waitFor(MenuPrompt));
  program.send("3\r");
  ASSERT_TRUE(program.waitFor(TerminalClear));
  const std::string first = nextQuestion(program);
  const auto firstAnswer = answerTo(first);
  ASSERT_TRUE(firstAnswer) << first;
  // 1 as a first answer would leave the quiz, so that rare question is missed once.
  if (*firstAnswer == 1) program.send("0\r");
  program.send(std::to_string(*firstAnswer) + "\r");
  ASSERT_TRUE(program.waitFor("Congratulation! You've answered correctly~\r\n"));
  ASSERT_TRUE(program.waitFor("Do you want to continue (Y/N)? "));
  program.send("y\r");

  const std::string second = nextQuestion(program);
  const auto secondAnswer = answerTo(second);
  ASSERT_TRUE(secondAnswer) << second;
  program.send("0\r");  // no question has 0 for its answer
  ASSERT_TRUE(program.waitFor("Beep! Wrong answer, you have one more chance left...\r\n"));
  program.send("0\r");
  ASSERT_TRUE(program.waitFor("Bzzt..noob..! Wrong answer lah! Fail!\r\n"));
  ASSERT_TRUE(program.waitFor("The real answer is " + std::to_string(*secondAnswer) +
                              ".. =.=\r\nNext question (Y/N)? "));
  program.send("x\r");
  ASSERT_TRUE(program.waitFor("Invalid Selection!\r\n"));
  const auto invalid = program.lastMatchAt();
  ASSERT_TRUE(program.waitFor("Redirecting to main selection page..."));
  const auto redirect = program.lastMatchAt();
  ASSERT_TRUE(program.waitFor(TerminalClear));
  const auto menu = program.lastMatchAt();
  EXPECT_NEAR(msBetween(invalid, redirect), 1000, 250);
  EXPECT_NEAR(msBetween(redirect, menu), 1500, 250);

  ASSERT_TRUE(program.waitFor(MenuPrompt));
  program.send("6\r");
  const ExitInfo end = program.waitExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
}

struct EndCase {
  const char* name;
  const char* typed;
  const char* lastLines;  // one of these ends the output, then the closing line end
  const char* orLastLines;
};

void PrintTo(const EndCase& end, std::ostream* out) { *out << end.name; }

// The end of input in the quiz.
class QuizEnd : public ::testing::TestWithParam<EndCase> {};

// On pipes, the end of input in the quiz ends the program at once with status zero.
TEST_P(QuizEnd, ExitsAtOnce) {
  Session program({.console = Console::Pipes});
  const auto sent = Clock::now();
  program.send(GetParam().typed);
  program.closeInput();
  const ExitInfo end = program.waitExit(3s);
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_LT(msBetween(sent, Clock::now()), 1000);
  const std::string& out = program.output();
  EXPECT_TRUE(out.ends_with(std::string(GetParam().lastLines) + "\n") ||
              out.ends_with(std::string(GetParam().orLastLines) + "\n"))
      << out;
  EXPECT_EQ(out.find("Program closing in"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Piped, QuizEnd,
    ::testing::Values(EndCase{"FirstAnswer", "3\n", "old am i now?\n",
                              "how many containers that can be fully filled?\n"},
                      EndCase{"SecondAnswer", "3\n0\n", "How old am i?\n",
                              "How many fully filled containers are there?\n"},
                      EndCase{"NextQuestion", "3\n0\n0\n", "Next question (Y/N)? ",
                              "Next question (Y/N)? "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pastimes::e2e

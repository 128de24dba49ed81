/*
 * Plays Mastermind through a terminal session, sending keys and checking the text that comes back.
 * Each step waits for the expected prompt before it types, so input and output stay in turn. One
 * test loses a game, then wins the next by keeping a list of possible codes and dropping those
 * that each score rules out; the other closes the input partway through a guess. A turn that times
 * out or can't be parsed comes back as a score of -1, which the callers' assertions reject.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/session.h"
#include "support/colour_count.h"

namespace pastimes::e2e {
namespace {

constexpr std::string_view MainMenuPrompt =
    "6 - Exit Program\r\n======================================\r\nYour choice: ";
constexpr std::string_view SelectionPrompt =
    "3 - Return to main selection page\r\n======================================\r\nChoice: ";
constexpr std::string_view ResultPrompt =
    "5 - Exit Program\r\n======================================\r\nYour choice: ";
constexpr std::string_view GameStarted =
    "Four colours had been chosen by the computer, enter your guess now.\r\n";
constexpr std::string_view LastChance =
    "You had used up ALL your chances.. Another time wrong will result in losing.\r\n\r\n";
// The tail of a score's second line: once it has arrived, both counts are in the output and can be
// parsed.
constexpr std::string_view ScoreEnd = "correct colour on the wrong position.\r\n\r\n";
constexpr std::string_view Colours = "wybr";

struct Score {
  // No real count is negative, so a default Score means that none was read.
  int rightPlace = -1;
  int wrongPlace = -1;
  bool operator==(const Score&) const = default;
};

std::vector<std::string> allCodes() {
  std::vector<std::string> codes;
  // Each n from 0 to 255 is read as four base-4 digits, lowest first, giving all 4^4 codes once: 6
  // has digits 2, 1, 0, 0 and becomes "byww".
  for (int n = 0; n < 256; ++n) {
    std::string code;
    for (int i = 0, rest = n; i < 4; ++i, rest /= 4) code += Colours[rest % 4];
    codes.push_back(code);
  }
  return codes;
}

// The two counts of the last score the program printed.
Score lastScore(const std::string& output) {
  // The output holds the scores of earlier turns too, so the search runs from the end.
  const auto at = output.rfind("You have successfully guessed:\r\n");
  Score score;
  if (at == std::string::npos ||
      std::sscanf(output.c_str() + at,
                  "You have successfully guessed:\r\n%d correct colour on the correct "
                  "position.\r\n%d correct colour on the wrong position.",
                  &score.rightPlace, &score.wrongPlace) != 2) {
    // A fresh Score, since sscanf may have filled in one count before it failed.
    return {};
  }
  return score;
}

// Plays one turn: waits for its chances text, types the guess, reads the score.
Score playTurn(Session& program, int turn, const std::string& guess) {
  // Turn 1 expects 6 chances left and turn 6 expects 1; turn 7 has its own text.
  const std::string chances = turn < 7
                                  ? "You have " + std::to_string(7 - turn) + " chances left.\r\n"
                                  : std::string(LastChance);
  if (!program.waitFor(chances)) return {};
  program.send(guess + "\r");
  if (!program.waitFor(ScoreEnd)) return {};
  return lastScore(program.output());
}

std::string shownCode(std::string_view code) {
  std::string shown;
  for (const char c : code) {
    if (!shown.empty()) shown += ' ';
    shown += static_cast<char>(c - 'a' + 'A');
  }
  return shown;
}

// At a terminal, Mastermind lost, then won, then exit: loses a game on purpose to
// see the code shown, then plays again and wins by guessing the first code that
// agrees with every score so far: after the opening 'wwyy' this finds any code
// within six guesses.
TEST(Mastermind, LostThenWonThenExit) {
  Session program({.console = Console::Pty});
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("2\r");
  ASSERT_TRUE(program.waitFor(SelectionPrompt));
  program.send("1\r");
  ASSERT_TRUE(program.waitFor(GameStarted));
  for (int turn = 1; turn <= 7; ++turn) {
    // 'x' is none of the four colours, so no turn can score, whatever the code is.
    ASSERT_EQ(playTurn(program, turn, "xxxx"), (Score{0, 0})) << "turn " << turn;
  }
  ASSERT_TRUE(program.waitFor("Sorry, you've run out of tries. The answer is:\r\n\r\n"));
  ASSERT_TRUE(program.waitFor(ResultPrompt));
  const std::string out = program.output();
  // 18 skips the searched text itself; 11 takes four letters, three spaces and two line ends.
  const std::string shown = out.substr(out.rfind("The answer is:\r\n\r\n") + 18, 11);
  EXPECT_TRUE(std::regex_match(shown, std::regex("[WYBR] [WYBR] [WYBR] [WYBR]\r\n\r\n"))) << shown;

  program.send("1\r");
  ASSERT_TRUE(program.waitFor(GameStarted));
  std::vector<std::string> candidates = allCodes();
  std::string guess = "wwyy";
  bool won = false;
  for (int turn = 1; turn <= 7 && !won; ++turn) {
    const Score score = playTurn(program, turn, guess);
    ASSERT_GE(score.rightPlace, 0) << "turn " << turn;
    won = score.rightPlace == 4;
    // Leaves before guess is replaced, as the winning code is needed for the congratulation below.
    if (won) break;
    // Keeps the codes that would have given this same score had they been the answer. After "wwyy"
    // scores 0 and 0, only the 16 codes made of 'b' and 'r' remain. A missed guess drops out too,
    // as it would score 4 against itself.
    std::erase_if(candidates, [&](const std::string& code) {
      const auto [rightPlace, wrongPlace] = countByColours(code, guess);
      return Score{rightPlace, wrongPlace} != score;
    });
    ASSERT_FALSE(candidates.empty());
    guess = candidates.front();
  }
  ASSERT_TRUE(won);
  ASSERT_TRUE(
      program.waitFor("Congratulation. Your answer " + shownCode(guess) + " is correct!\r\n\r\n"));
  ASSERT_TRUE(program.waitFor(ResultPrompt));
  program.send("5\r");
  ASSERT_TRUE(program.waitFor("Program closing in...\r\n"));
  const ExitInfo end = program.waitExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
}

// At a terminal, the end of input during a guess ends at once with status zero.
TEST(Mastermind, EndOfInputMidGuess) {
  Session program({.console = Console::Pty});
  ASSERT_TRUE(program.waitFor(MainMenuPrompt));
  program.send("2\r");
  ASSERT_TRUE(program.waitFor(SelectionPrompt));
  program.send("1\r");
  ASSERT_TRUE(program.waitFor("You have 6 chances left.\r\n"));
  program.send("w y\r");
  // Taken before the input closes, so the time measured covers the whole ending.
  const auto sent = Clock::now();
  program.closeInput();
  const ExitInfo end = program.waitExit(3s);
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_LT(msBetween(sent, Clock::now()), 500);
  EXPECT_EQ(program.output().find("You have successfully guessed"), std::string::npos);
  EXPECT_EQ(program.output().find("Program closing in"), std::string::npos);
}

}  // namespace
}  // namespace pastimes::e2e

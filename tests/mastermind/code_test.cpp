#include "mastermind/code.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/console.h"
#include "shell/random.h"
#include "support/case_name.h"
#include "support/colour_count.h"
#include "support/screen_test.h"

namespace pastimes {
namespace {

using GuessLine = ScreenTest;

constexpr std::string_view Colours = "wybr";

SecretCode secretOf(std::string_view letters) {
  SecretCode secret{};
  for (std::size_t i = 0; i < secret.size(); ++i) secret[i] = static_cast<ColourLetter>(letters[i]);
  return secret;
}

Guess guessOf(std::string_view letters) {
  Guess guess{};
  std::copy_n(letters.begin(), guess.size(), guess.begin());
  return guess;
}

std::string lettersOf(const SecretCode& secret) {
  std::string letters;
  for (const ColourLetter colour : secret) letters += static_cast<char>(colour);
  return letters;
}

// Numbers one to four are white, yellow, blue and red.
TEST(ColourForNumber, OneIsWhiteToFourRed) {
  EXPECT_EQ(colourForNumber(1), ColourLetter::White);
  EXPECT_EQ(colourForNumber(2), ColourLetter::Yellow);
  EXPECT_EQ(colourForNumber(3), ColourLetter::Blue);
  EXPECT_EQ(colourForNumber(4), ColourLetter::Red);
  EXPECT_EQ(
      lettersOf({colourForNumber(1), colourForNumber(2), colourForNumber(3), colourForNumber(4)}),
      Colours);
  EXPECT_THROW(colourForNumber(0), std::out_of_range);
  EXPECT_THROW(colourForNumber(5), std::out_of_range);
}

// The score agrees with the colour count everywhere: every code against every
// guess over the four letters and one outsider.
TEST(ScoreGuess, AgreesWithColourCount) {
  constexpr std::string_view Alphabet = "wybrx";
  int pairs = 0;
  std::string secret(4, ' ');
  std::string guess(4, ' ');
  for (int s = 0; s < 4 * 4 * 4 * 4; ++s) {
    for (int i = 0, rest = s; i < 4; ++i, rest /= 4) secret[i] = Colours[rest % 4];
    for (int g = 0; g < 5 * 5 * 5 * 5; ++g) {
      for (int i = 0, rest = g; i < 4; ++i, rest /= 5) guess[i] = Alphabet[rest % 5];
      const GuessScore score = scoreGuess(secretOf(secret), guessOf(guess));
      const auto [rightPlace, wrongPlace] = countByColours(secret, guess);
      ASSERT_EQ(score, (GuessScore{.rightPlace = rightPlace, .wrongPlace = wrongPlace}))
          << secret << " against " << guess;
      ASSERT_LE(score.rightPlace + score.wrongPlace, 4);
      ++pairs;
    }
  }
  EXPECT_EQ(pairs, 256 * 625);
}

struct ScoreCase {
  std::string_view secret;
  std::string_view guess;
  int rightPlace;
  int wrongPlace;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.secret << " against " << c.guess; }

class Score : public ::testing::TestWithParam<ScoreCase> {};

// The score counts both places: right colour in the right place, and in the wrong one.
TEST_P(Score, BothPlaces) {
  const ScoreCase& c = GetParam();
  EXPECT_EQ(scoreGuess(secretOf(c.secret), guessOf(c.guess)),
            (GuessScore{.rightPlace = c.rightPlace, .wrongPlace = c.wrongPlace}));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, Score,
    ::testing::Values(ScoreCase{"ywbb", "ywby", 3, 0}, ScoreCase{"wybr", "rbyw", 0, 4},
                      ScoreCase{"wwyy", "yyww", 0, 4}, ScoreCase{"wybr", "wwww", 1, 0},
                      ScoreCase{"wwbb", "bwxw", 1, 2}, ScoreCase{"wybr", "wybr", 4, 0},
                      ScoreCase{"wybr", "xxxx", 0, 0}, ScoreCase{"rrrr", " rrr", 3, 0}),
    [](const auto& info) {
      return std::string(info.param.secret) + "_" + caseName(info.param.guess);
    });

// Drawing takes four successive values without reseeding: the code is the next
// four values of the sequence, each taken modulo 4.
TEST(DrawSecretCode, FourValuesNoReseed) {
  for (const std::int64_t seed : {std::int64_t{0}, std::int64_t{1275728587}, std::int64_t{42}}) {
    seedRandom(seed);
    std::string expected;
    for (int i = 0; i < 8; ++i) expected += Colours[nextRandom() % 4];

    seedRandom(seed);
    const SecretCode first = drawSecretCode();
    const SecretCode second = drawSecretCode();
    EXPECT_EQ(lettersOf(first) + lettersOf(second), expected) << "seed " << seed;
  }
}

struct GuessCase {
  std::string_view typed;
  std::string_view guess;
};

void PrintTo(const GuessCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.typed));
}

class ReadGuess : public ScreenTest, public ::testing::WithParamInterface<GuessCase> {};

// A guess gets the first character typed, then three non-blank ones.
TEST_P(ReadGuess, Gets) {
  fake::type(GetParam().typed);
  fake::type("rbyw\n");  // the next guess, on a line of its own
  EXPECT_EQ(readGuess(), guessOf(GetParam().guess));
  EXPECT_EQ(readGuess(), guessOf("rbyw"));
}

INSTANTIATE_TEST_SUITE_P(
    Typed, ReadGuess,
    ::testing::Values(GuessCase{"W Y B R\n", "wybr"}, GuessCase{"w y b r\n", "wybr"},
                      GuessCase{"wybr\n", "wybr"}, GuessCase{"w y\nb r\n", "wybr"},
                      GuessCase{"w\n\n\t y\nbr\n", "wybr"}, GuessCase{" wybr\n", " wyb"},
                      GuessCase{"\nw y b\n", "\nwyb"}, GuessCase{"Zq!7 and more\n", "zq!7"},
                      GuessCase{"\xC4yBR\n", "\xC4ybr"}),
    [](const auto& info) { return caseName(info.param.typed); });

// A guess after a menu number starts on the next line: the line end left by a
// menu choice is not taken as the first letter.
TEST_F(GuessLine, AfterAMenuNumber) {
  fake::type("1\nybrw\n");
  EXPECT_EQ(readMenuNumber(), 1);
  EXPECT_EQ(readGuess(), guessOf("ybrw"));
}

// A guess cut short by the end of input throws.
TEST_F(GuessLine, CutShortThrows) {
  fake::type("w y");
  EXPECT_THROW(readGuess(), InputEnded);
}

}  // namespace
}  // namespace pastimes

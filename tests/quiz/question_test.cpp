#include "quiz/question.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <utility>

#include "shell/random.h"
#include "support/fake_platform.h"

namespace pastimes {
namespace {

struct Range {
  std::int32_t lowest;
  std::int32_t highest;
};

// Each kind's ranges for its stated values (age, years / litres, capacity).
const std::map<QuizKind, std::pair<Range, Range>> StatedRanges = {
    {QuizKind::AgeAfterYears, {{50, 99}, {1, 49}}},
    {QuizKind::AgeYearsAgo, {{1, 49}, {1, 49}}},
    {QuizKind::FullContainers, {{500, 999}, {10, 50}}},
};

struct Seen {
  Range first{INT_MAX, INT_MIN};
  Range second{INT_MAX, INT_MIN};
};

void widen(Range& range, std::int32_t value) {
  range.lowest = std::min(range.lowest, value);
  range.highest = std::max(range.highest, value);
}

// Over many clock seeds every value stays in its range, every end of every range
// is reached, and the three draws come in the order kind, then the kind's own two.
TEST(DrawQuestion, ValuesStayInTheirRangesAndAreDrawnInOrder) {
  std::map<QuizKind, Seen> seen;
  for (std::int64_t seed = fake::DefaultEpoch; seed < fake::DefaultEpoch + 30000; ++seed) {
    seedRandom(seed);
    const std::uint32_t kindDraw = nextRandom();
    const std::uint32_t firstDraw = nextRandom();
    const std::uint32_t secondDraw = nextRandom();
    const std::uint32_t following = nextRandom();

    seedRandom(seed);
    const QuizQuestion question = drawQuestion();
    ASSERT_EQ(static_cast<std::uint32_t>(question.kind), kindDraw % 3 + 1) << seed;
    switch (question.kind) {
      case QuizKind::AgeAfterYears:
        ASSERT_EQ(question.second, static_cast<std::int32_t>(firstDraw % 49 + 1)) << seed;
        ASSERT_EQ(question.first, static_cast<std::int32_t>(secondDraw % 50 + 50)) << seed;
        break;
      case QuizKind::AgeYearsAgo:
        ASSERT_EQ(question.second, static_cast<std::int32_t>(firstDraw % 49 + 1)) << seed;
        ASSERT_EQ(question.first, static_cast<std::int32_t>(secondDraw % 49 + 1)) << seed;
        break;
      case QuizKind::FullContainers:
        ASSERT_EQ(question.first, static_cast<std::int32_t>(firstDraw % 500 + 500)) << seed;
        ASSERT_EQ(question.second, static_cast<std::int32_t>(secondDraw % 41 + 10)) << seed;
        break;
    }
    ASSERT_EQ(nextRandom(), following) << "a question takes exactly three draws; seed " << seed;
    widen(seen[question.kind].first, question.first);
    widen(seen[question.kind].second, question.second);
  }

  ASSERT_EQ(seen.size(), 3U);
  for (const auto& [kind, ranges] : StatedRanges) {
    const Seen& drawn = seen[kind];
    EXPECT_EQ(drawn.first.lowest, ranges.first.lowest) << static_cast<int>(kind);
    EXPECT_EQ(drawn.first.highest, ranges.first.highest) << static_cast<int>(kind);
    EXPECT_EQ(drawn.second.lowest, ranges.second.lowest) << static_cast<int>(kind);
    EXPECT_EQ(drawn.second.highest, ranges.second.highest) << static_cast<int>(kind);
  }
}

struct AnswerCase {
  QuizQuestion question;
  std::int32_t answer;
};

class CorrectAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CorrectAnswer, AgesAddOrSubtractAndContainersRoundDown) {
  const auto& [question, answer] = GetParam();
  EXPECT_EQ(correctAnswer(question), answer)
      << static_cast<int>(question.kind) << ": " << question.first << ", " << question.second;
}

INSTANTIATE_TEST_SUITE_P(Questions, CorrectAnswer,
                         ::testing::Values(AnswerCase{{QuizKind::AgeAfterYears, 50, 49}, 1},
                                           AnswerCase{{QuizKind::AgeAfterYears, 99, 1}, 98},
                                           AnswerCase{{QuizKind::AgeAfterYears, 84, 41}, 43},
                                           AnswerCase{{QuizKind::AgeYearsAgo, 49, 49}, 98},
                                           AnswerCase{{QuizKind::AgeYearsAgo, 1, 1}, 2},
                                           AnswerCase{{QuizKind::AgeYearsAgo, 25, 43}, 68},
                                           AnswerCase{{QuizKind::FullContainers, 999, 50}, 19},
                                           AnswerCase{{QuizKind::FullContainers, 500, 50}, 10},
                                           AnswerCase{{QuizKind::FullContainers, 999, 10}, 99},
                                           AnswerCase{{QuizKind::FullContainers, 680, 42}, 16},
                                           AnswerCase{{QuizKind::FullContainers, 549, 50}, 10}));

TEST(QuizKindPage, EachKindFindsItsOwnRow) {
  for (const QuizKind kind :
       {QuizKind::AgeAfterYears, QuizKind::AgeYearsAgo, QuizKind::FullContainers}) {
    EXPECT_EQ(quizKindPage(kind).kind, kind) << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace pastimes

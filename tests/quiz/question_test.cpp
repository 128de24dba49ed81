#include "quiz/question.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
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

// The values stay in their ranges and reach their ends: over many clock seeds
// every value stays in its range, every end of every range is reached, and a
// question takes exactly three values of the sequence.
TEST(DrawQuestion, ValuesFillTheirRanges) {
  std::map<QuizKind, Seen> seen;
  for (std::int64_t seed = fake::DefaultEpoch; seed < fake::DefaultEpoch + 30000; ++seed) {
    seedRandom(seed);
    for (int draw = 0; draw < 3; ++draw) nextRandom();
    const std::uint32_t following = nextRandom();

    seedRandom(seed);
    const QuizQuestion question = drawQuestion();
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

struct KnownDraws {
  std::int64_t seed;
  QuizQuestion question;
};

class DrawOrder : public ::testing::TestWithParam<KnownDraws> {};

// The kind is drawn first, then the kind's own two values. Worked out by hand from
// std::mt19937's first three values for each seed: the kind from the first, then
// the years before the age (or the litres before the capacity), so a question
// whose values were drawn in another order differs.
TEST_P(DrawOrder, KindFirst) {
  const auto& [seed, expected] = GetParam();
  seedRandom(seed);
  const QuizQuestion question = drawQuestion();
  EXPECT_EQ(question.kind, expected.kind) << seed;
  EXPECT_EQ(question.first, expected.first) << seed;
  EXPECT_EQ(question.second, expected.second) << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, DrawOrder,
                         ::testing::Values(KnownDraws{7, {QuizKind::AgeAfterYears, 71, 7}},
                                           KnownDraws{42, {QuizKind::AgeAfterYears, 76, 17}},
                                           KnownDraws{1275728588, {QuizKind::AgeYearsAgo, 25, 43}},
                                           KnownDraws{1700000000,
                                                      {QuizKind::FullContainers, 980, 20}}),
                         [](const auto& info) { return std::to_string(info.param.seed); });

struct AnswerCase {
  QuizQuestion question;
  std::int32_t answer;
};

// A question named as it reads: "I will be 84 ... after 41 years" is Be84After41,
// "I was 25 ... 43 years ago" is Was25Ago43, and 999 litres by 50 is Fill999By50.
std::string questionName(const QuizQuestion& question) {
  const std::string first = std::to_string(question.first);
  const std::string second = std::to_string(question.second);
  switch (question.kind) {
    case QuizKind::AgeAfterYears: return "Be" + first + "After" + second;
    case QuizKind::AgeYearsAgo: return "Was" + first + "Ago" + second;
    case QuizKind::FullContainers: return "Fill" + first + "By" + second;
  }
  return "Kind" + std::to_string(static_cast<int>(question.kind));
}

class Answer : public ::testing::TestWithParam<AnswerCase> {};

// The correct answer is worked out: ages add or subtract, and containers round down.
TEST_P(Answer, WorkedOut) {
  const auto& [question, answer] = GetParam();
  EXPECT_EQ(correctAnswer(question), answer)
      << static_cast<int>(question.kind) << ": " << question.first << ", " << question.second;
}

INSTANTIATE_TEST_SUITE_P(Questions, Answer,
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
                                           AnswerCase{{QuizKind::FullContainers, 549, 50}, 10}),
                         [](const auto& info) { return questionName(info.param.question); });

TEST(QuizKindPage, EachKindFindsItsOwnRow) {
  for (const QuizKind kind :
       {QuizKind::AgeAfterYears, QuizKind::AgeYearsAgo, QuizKind::FullContainers}) {
    EXPECT_EQ(quizKindPage(kind).kind, kind) << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace pastimes

#include "quiz/question.h"

#include "shell/random.h"
#include "shell/text.h"

namespace pastimes {
namespace {

// One value drawn as r mod count + lowest.
std::int32_t drawValue(std::uint32_t count, std::int32_t lowest) {
  return static_cast<std::int32_t>(nextRandom() % count) + lowest;
}

}  // namespace

const QuizKindPage& quizKindPage(QuizKind kind) {
  return QuizKinds[static_cast<std::size_t>(kind) - 1];
}

// The values are drawn in a fixed order that is not always the order the text
// states them in, so each draw is its own statement.
QuizQuestion drawQuestion() {
  const auto kind = static_cast<QuizKind>(drawValue(3, 1));
  if (kind == QuizKind::FullContainers) {
    const std::int32_t litres = drawValue(500, 500);
    const std::int32_t capacity = drawValue(41, 10);
    return {kind, litres, capacity};
  }
  const std::int32_t years = drawValue(49, 1);
  const std::int32_t age = kind == QuizKind::AgeAfterYears ? drawValue(50, 50) : drawValue(49, 1);
  return {kind, age, years};
}

std::int32_t correctAnswer(const QuizQuestion& question) {
  return quizKindPage(question.kind).answer(question.first, question.second);
}

std::string questionText(const QuizQuestion& question) {
  return fillIn(quizKindPage(question.kind).question, question.first, question.second);
}

}  // namespace pastimes

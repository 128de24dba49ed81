// The quiz's word problems: their kinds, their texts and how one is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/text.h"

namespace pastimes {

// Numbered as they are drawn: the kind is the first draw, mod 3 plus 1.
enum class QuizKind { AgeAfterYears = 1, AgeYearsAgo = 2, FullContainers = 3 };

// One drawn question: its kind and its two values in the order its text states
// them (age then years, or litres then capacity).
struct QuizQuestion {
  QuizKind kind;
  std::int32_t first;
  std::int32_t second;
};

// What each kind says, and how its answer follows from the two stated values.
struct QuizKindPage {
  QuizKind kind;
  Pattern<std::int32_t, std::int32_t> question;  // filled with the two stated values
  std::string_view praise;
  std::string_view secondChance;
  std::int32_t (*answer)(std::int32_t first, std::int32_t second);
};

inline constexpr std::array<QuizKindPage, 3> QuizKinds = {{
    {QuizKind::AgeAfterYears, "I will be %d years old after %d years. How old am i now?\n",
     "Congratulation! You've answered correctly~\n\n", "How old am i?\n",
     [](std::int32_t age, std::int32_t years) { return age - years; }},
    {QuizKind::AgeYearsAgo, "I was %d years old %d years ago, how old am i now?\n",
     "Congratulation! You've answered correctly~\n", "How old am i?\n",
     [](std::int32_t age, std::int32_t years) { return age + years; }},
    {QuizKind::FullContainers,
     "A total of %d litres of water are to be filled in a container that can be filled up to %d "
     "litres, how many containers that can be fully filled?\n",
     "Congratulation! You've answered correctly~\n",
     "How many fully filled containers are there?\n",
     // Both values are positive, so integer division rounds down.
     [](std::int32_t litres, std::int32_t capacity) { return litres / capacity; }},
}};

// The row of a kind, so screens and tests look texts up the same way.
const QuizKindPage& quizKindPage(QuizKind kind);

// Draws the next question from the process-wide sequence as it stands; the
// caller decides when to reseed.
QuizQuestion drawQuestion();

// The number a question expects as its answer.
std::int32_t correctAnswer(const QuizQuestion& question);

// The question as printed, with its values filled in.
std::string questionText(const QuizQuestion& question);

}  // namespace pastimes

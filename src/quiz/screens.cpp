#include "quiz/screens.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "quiz/question.h"
#include "shell/console.h"
#include "shell/random.h"
#include "shell/text.h"

namespace pastimes {
namespace {

// The praise after a second attempt, the same for every kind: only the praise
// after a first attempt is the kind's own (kind.praise), one kind's with an
// empty line more.
constexpr std::string_view SecondAttemptPraise = "Congratulation! You've answered correctly~\n";
constexpr std::string_view ContinuePrompt = "Do you want to continue (Y/N)? ";

// The yes/no after a question: anything but Y or N sends the user back to the
// main menu after a notice.
ScreenId afterQuestion() {
  const char letter = readAnswerLetter();
  write("\n");
  switch (letter) {
    case 'Y':
    case 'y': clearScreen(); return ScreenId::Quiz;
    case 'N':
    case 'n': return ScreenId::MainMenu;
    default: break;
  }
  write(InvalidSelection);
  pauseMs(1000);
  write("Redirecting to main selection page...");
  pauseMs(1500);
  return ScreenId::MainMenu;
}

}  // namespace

// One question with two attempts; a fresh seed each time, so two questions
// begun in the same second are the same question.
ScreenId runQuiz() {
  clearScreen();
  seedRandomFromClock();
  const QuizQuestion question = drawQuestion();
  const QuizKindPage& kind = quizKindPage(question.kind);
  const std::int32_t answer = correctAnswer(question);

  write({Rule42, "Input '1' to return to main selection page\n", Rule42, "\n",
         questionText(question)});

  const std::optional<std::int32_t> first = readMenuNumber();
  write("\n");
  // Checked before scoring: 1 leaves even when it is the right answer.
  if (first == 1) return ScreenId::MainMenu;
  if (first == answer) {
    write({kind.praise, ContinuePrompt});
    return afterQuestion();
  }

  write({"Beep! Wrong answer, you have one more chance left...\n", kind.secondChance});
  const std::optional<std::int32_t> second = readMenuNumber();
  write("\n");
  if (second == answer) {
    write({SecondAttemptPraise, ContinuePrompt});
  } else {
    write({"Bzzt..noob..! Wrong answer lah! Fail!\n",
           fillIn("The real answer is %d.. =.=\n", answer), "Next question (Y/N)? "});
  }
  return afterQuestion();
}

}  // namespace pastimes

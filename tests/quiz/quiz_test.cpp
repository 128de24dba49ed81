#include <cstdint>
#include <string>

#include "quiz/screens.h"
#include "shell/console.h"
#include "shell/main_menu.h"
#include "shell/random.h"
#include "support/screen_test.h"

namespace pastimes {
namespace {

using Quiz = ScreenTest;

// Clock epochs whose seed gives a known question, found by drawing from
// std::mt19937 by hand; the answers are worked out from the question texts.
struct KnownQuestion {
  std::int64_t epoch;
  std::string text;
};

const KnownQuestion AgeAfter84{fake::DefaultEpoch,
                               "I will be 84 years old after 41 years. How old am i now?\n"};
const KnownQuestion AgeAgo25{fake::DefaultEpoch + 1,
                             "I was 25 years old 43 years ago, how old am i now?\n"};
const KnownQuestion Litres680{fake::DefaultEpoch + 4,
                              "A total of 680 litres of water are to be filled in a container "
                              "that can be filled up to 42 litres, how many containers that can "
                              "be fully filled?\n"};
const KnownQuestion AnswerIsOne{1275732213,
                                "I will be 50 years old after 49 years. How old am i now?\n"};
const KnownQuestion Litres999By50{1275796227,
                                  "A total of 999 litres of water are to be filled in a container "
                                  "that can be filled up to 50 litres, how many containers that "
                                  "can be fully filled?\n"};
const KnownQuestion Litres500By50{1275744010,
                                  "A total of 500 litres of water are to be filled in a container "
                                  "that can be filled up to 50 litres, how many containers that "
                                  "can be fully filled?\n"};

std::string page(const KnownQuestion& question) {
  return "\f"
         "==========================================\n"
         "Input '1' to return to main selection page\n"
         "==========================================\n"
         "\n" +
         question.text;
}

const std::string Praise = "Congratulation! You've answered correctly~\n";
const std::string Continue = "Do you want to continue (Y/N)? ";
const std::string Beep = "Beep! Wrong answer, you have one more chance left...\n";
const std::string HowOld = "How old am i?\n";
const std::string HowMany = "How many fully filled containers are there?\n";
const std::string Fail = "Bzzt..noob..! Wrong answer lah! Fail!\n";
const std::string NextQuestion = "Next question (Y/N)? ";
const std::string Redirect =
    "Invalid Selection!\n[1000 ms]Redirecting to main selection page...[1500 ms]";

struct AnswerCase {
  std::string name;
  KnownQuestion question;
  std::string typed;
  ScreenId next;
  std::string afterPage;  // the transcript after the question
};

class Attempts : public ScreenTest, public ::testing::WithParamInterface<AnswerCase> {};

// The page and the attempts at an answer read as they should.
TEST_P(Attempts, Read) {
  const AnswerCase& c = GetParam();
  fake::reset(c.question.epoch);
  fake::type(c.typed);
  EXPECT_EQ(runQuiz(), c.next);
  EXPECT_EQ(fake::transcript(), page(c.question) + c.afterPage);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, Attempts,
    ::testing::Values(
        // Only the first kind's praise is followed by an empty line.
        AnswerCase{"AgeAfterRightFirst", AgeAfter84, "43\nn\n", ScreenId::MainMenu,
                   "\n" + Praise + "\n" + Continue + "\n"},
        AnswerCase{"AgeAgoRightFirst", AgeAgo25, "68\nn\n", ScreenId::MainMenu,
                   "\n" + Praise + Continue + "\n"},
        AnswerCase{"LitresRightFirst", Litres680, "16\nn\n", ScreenId::MainMenu,
                   "\n" + Praise + Continue + "\n"},
        AnswerCase{"LitresRoundDown", Litres500By50, "10\nn\n", ScreenId::MainMenu,
                   "\n" + Praise + Continue + "\n"},
        AnswerCase{"AgeAfterWrongRight", AgeAfter84, "42\n43\nn\n", ScreenId::MainMenu,
                   "\n" + Beep + HowOld + "\n" + Praise + Continue + "\n"},
        AnswerCase{"AgeAgoWrongRight", AgeAgo25, "18\n68\nn\n", ScreenId::MainMenu,
                   "\n" + Beep + HowOld + "\n" + Praise + Continue + "\n"},
        AnswerCase{"LitresWrongRight", Litres680, "17\n16\nn\n", ScreenId::MainMenu,
                   "\n" + Beep + HowMany + "\n" + Praise + Continue + "\n"},
        AnswerCase{"AgeAgoWrongTwice", AgeAgo25, "1000\n-68\nn\n", ScreenId::MainMenu,
                   "\n" + Beep + HowOld + "\n" + Fail + "The real answer is 68.. =.=\n" +
                       NextQuestion + "\n"},
        // A decimal is taken as its whole part.
        AnswerCase{"DecimalIsWholePart", Litres999By50, "20\n19.98\nn\n", ScreenId::MainMenu,
                   "\n" + Beep + HowMany + "\n" + Praise + Continue + "\n"},
        AnswerCase{"LitresWrongTwice", Litres999By50, "20\n20\nn\n", ScreenId::MainMenu,
                   "\n" + Beep + HowMany + "\n" + Fail + "The real answer is 19.. =.=\n" +
                       NextQuestion + "\n"},
        // One leaves on any question.
        AnswerCase{"OneLeaves", AgeAgo25, "1\n", ScreenId::MainMenu, "\n"},
        // One leaves even when it is the answer.
        AnswerCase{"OneLeavesIfAnswer", AnswerIsOne, "1\n", ScreenId::MainMenu, "\n"},
        // One with text after it leaves.
        AnswerCase{"OneAndTextLeaves", AgeAfter84, "1abc\n", ScreenId::MainMenu, "\n"},
        // One is an answer the second time.
        AnswerCase{"OneSecondIsAnswer", AnswerIsOne, "2\n1\nn\n", ScreenId::MainMenu,
                   "\n" + Beep + HowOld + "\n" + Praise + Continue + "\n"},
        // Text first is wrong, not one.
        AnswerCase{"TextFirstIsWrong", AgeAfter84, "abc\n43\nn\n", ScreenId::MainMenu,
                   "\n" + Beep + HowOld + "\n" + Praise + Continue + "\n"},
        // Too large first is wrong, not wrapped.
        AnswerCase{"TooBigNotWrapped", AgeAfter84, "4294967339\n43\nn\n", ScreenId::MainMenu,
                   "\n" + Beep + HowOld + "\n" + Praise + Continue + "\n"},
        AnswerCase{"TextSecondIsWrong", AgeAfter84, "0\nx\nn\n", ScreenId::MainMenu,
                   "\n" + Beep + HowOld + "\n" + Fail + "The real answer is 43.. =.=\n" +
                       NextQuestion + "\n"},
        // Too large second is wrong.
        AnswerCase{"TooBigSecondWrong", AgeAfter84, "0\n4294967339\nn\n", ScreenId::MainMenu,
                   "\n" + Beep + HowOld + "\n" + Fail + "The real answer is 43.. =.=\n" +
                       NextQuestion + "\n"},
        // The rest of the answer line is dropped: what follows the answer on its
        // line never counts as the yes/no.
        AnswerCase{"RestOfLineDropped", AgeAfter84, "43 y\nn\n", ScreenId::MainMenu,
                   "\n" + Praise + "\n" + Continue + "\n"}),
    [](const auto& info) { return info.param.name; });

struct ContinueCase {
  std::string name;
  std::string typed;
  ScreenId next;
  std::string afterPrompt;
};

// The continue prompt's yes or no.
class YesNo : public ScreenTest, public ::testing::WithParamInterface<ContinueCase> {};

// Only the first letter of the line decides.
TEST_P(YesNo, FirstLetter) {
  const ContinueCase& c = GetParam();
  fake::type("43\n" + c.typed);
  EXPECT_EQ(runQuiz(), c.next);
  EXPECT_EQ(fake::transcript(),
            page(AgeAfter84) + "\n" + Praise + "\n" + Continue + "\n" + c.afterPrompt);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, YesNo,
    ::testing::Values(ContinueCase{"LowerY", "y\n", ScreenId::Quiz, "\f"},
                      ContinueCase{"UpperY", "Y\n", ScreenId::Quiz, "\f"},
                      ContinueCase{"Yes", "yes\n", ScreenId::Quiz, "\f"},
                      ContinueCase{"LowerN", "n\n", ScreenId::MainMenu, ""},
                      ContinueCase{"UpperN", "N\n", ScreenId::MainMenu, ""},
                      ContinueCase{"No", "no\n", ScreenId::MainMenu, ""},
                      ContinueCase{"BlankThenY", " y\n", ScreenId::MainMenu, Redirect},
                      ContinueCase{"EmptyLine", "\n", ScreenId::MainMenu, Redirect},
                      ContinueCase{"OtherLetter", "x\n", ScreenId::MainMenu, Redirect}),
    [](const auto& info) { return info.param.name; });

// Questions begun in the same second are the same. Each question reseeds from the
// clock, whatever else drew from the sequence meanwhile, so a question begun in
// the same second is the same question; the rest of the "yes" line does not reach it.
TEST_F(Quiz, SameSecondSameQuestion) {
  fake::type("43\nyes\n43\nn\n");
  EXPECT_EQ(runQuiz(), ScreenId::Quiz);
  seedRandom(7);
  nextRandom();
  EXPECT_EQ(runQuiz(), ScreenId::MainMenu);
  const std::string answered = "\n" + Praise + "\n" + Continue + "\n";
  EXPECT_EQ(fake::transcript(), page(AgeAfter84) + answered + "\f" + page(AgeAfter84) + answered);
}

// A question begun later is drawn from the later second: after the redirect's
// pauses the clock has moved on, and the next question with it.
TEST_F(Quiz, LaterSecondLaterQuestion) {
  fake::reset(AgeAfter84.epoch - 2);
  fake::type("0\n0\nx\n43\nn\n");
  EXPECT_EQ(runQuiz(), ScreenId::MainMenu);
  EXPECT_EQ(fake::elapsedMs(), 2500);
  EXPECT_FALSE(fake::transcript().starts_with(page(AgeAfter84)));
  EXPECT_EQ(runQuiz(), ScreenId::MainMenu);
  EXPECT_TRUE(fake::transcript().ends_with(Redirect + page(AgeAfter84) + "\n" + Praise + "\n" +
                                           Continue + "\n"));
}

struct EndCase {
  std::string name;
  std::string typed;
  std::string lastWritten;
};

class EndOfInput : public ScreenTest, public ::testing::WithParamInterface<EndCase> {};

// The end of input passes straight through the screen: nothing more is written
// and no pause is taken, so the program can end at once.
TEST_P(EndOfInput, Passes) {
  const EndCase& c = GetParam();
  fake::type(c.typed);
  EXPECT_THROW(runQuiz(), InputEnded);
  EXPECT_TRUE(fake::transcript().ends_with(c.lastWritten)) << fake::transcript();
  EXPECT_EQ(fake::elapsedMs(), 0);
}

INSTANTIATE_TEST_SUITE_P(Typed, EndOfInput,
                         ::testing::Values(EndCase{"FirstAnswer", "", page(AgeAfter84)},
                                           EndCase{"SecondAnswer", "5\n", Beep + HowOld},
                                           EndCase{"ContinuePrompt", "43\n", Continue},
                                           EndCase{"NextQuestion", "5\n6\n", NextQuestion}),
                         [](const auto& info) { return info.param.name; });

// Main menu entry three asks a question and leads back.
TEST_F(Quiz, FromMainMenuAndBack) {
  fake::type("3\n43\nn\n");
  EXPECT_EQ(runMainMenu(), ScreenId::Quiz);
  EXPECT_EQ(runQuiz(), ScreenId::MainMenu);
  EXPECT_TRUE(fake::transcript().ends_with("Your choice: " + page(AgeAfter84) + "\n" + Praise +
                                           "\n" + Continue + "\n"));
}

}  // namespace
}  // namespace pastimes

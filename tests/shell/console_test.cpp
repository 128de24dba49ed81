#include "shell/console.h"

#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "support/case_name.h"
#include "support/screen_test.h"

namespace pastimes::fake {
void PrintTo(ReadMode mode, std::ostream* out) {
  *out << (mode == ReadMode::LineAtATime ? "line at a time" : "all at once");
}
}  // namespace pastimes::fake

namespace pastimes {
namespace {

using Console = ScreenTest;

struct NumberCase {
  std::string typed;
  std::optional<std::int32_t> expected;
};

// The typed text with its control bytes escaped, as a failing case shows it.
void PrintTo(const NumberCase& number, std::ostream* out) {
  for (const char c : number.typed) {
    if (c >= 0x21 && c <= 0x7e) {
      *out << c;
    } else {
      *out << "\\x" << std::hex << static_cast<int>(static_cast<unsigned char>(c)) << std::dec;
    }
  }
}

// A menu number read from a line.
class Number : public ScreenTest,
               public ::testing::WithParamInterface<std::tuple<NumberCase, fake::ReadMode>> {};

// The number reads like scanf reads it, and only the rest of its line is dropped.
// Each line is followed by "5\n": the next read must always get that 5, so
// whatever the first read left of its line was dropped, and nothing more.
TEST_P(Number, Reads) {
  const auto& [number, mode] = GetParam();
  fake::setReadMode(mode);
  fake::type(number.typed + "5\n");
  EXPECT_EQ(readMenuNumber(), number.expected) << number.typed;
  EXPECT_EQ(readMenuNumber(), 5) << number.typed;
  EXPECT_THROW(readMenuNumber(), InputEnded);
}

// Each case is named by what is typed, after how the reads hand it over: a line
// per read (Line_), or all that is left at once, as a pipe may (Pipe_).
INSTANTIATE_TEST_SUITE_P(
    Menu, Number,
    ::testing::Combine(
        ::testing::Values(
            NumberCase{"2\n", 2}, NumberCase{" 2\n", 2}, NumberCase{"\t2\n", 2},
            NumberCase{"2abc\n", 2}, NumberCase{"1 1\n", 1}, NumberCase{"\n\n  \n3\n", 3},
            NumberCase{"abc\n", std::nullopt}, NumberCase{"0\n", 0}, NumberCase{"-1\n", -1},
            NumberCase{"+4\n", 4}, NumberCase{"007\n", 7}, NumberCase{"-\n", std::nullopt},
            NumberCase{"+x\n", std::nullopt}, NumberCase{"- 3\n", std::nullopt},
            NumberCase{"2147483647\n", 2147483647}, NumberCase{"-2147483648\n", -2147483647 - 1},
            NumberCase{"2147483648\n", std::nullopt}, NumberCase{"-2147483649\n", std::nullopt},
            NumberCase{"99999999999\n", std::nullopt}, NumberCase{"4294967298\n", std::nullopt},
            NumberCase{std::string("\0\n", 2), std::nullopt},
            NumberCase{std::string("1\0\xff\xfe\n", 5), 1}, NumberCase{"\xc3\x28\n", std::nullopt}),
        ::testing::Values(fake::ReadMode::LineAtATime, fake::ReadMode::AllAtOnce)),
    [](const auto& info) {
      const bool byLine = std::get<1>(info.param) == fake::ReadMode::LineAtATime;
      return (byLine ? "Line_" : "Pipe_") + caseName(std::get<0>(info.param).typed);
    });

// A megabyte line is dropped whole, across many reads.
TEST_F(Console, MegabyteLineDroppedWhole) {
  fake::type("6" + std::string(1 << 20, 'x') + "\n7\n");
  EXPECT_EQ(readMenuNumber(), 6);
  EXPECT_EQ(readMenuNumber(), 7);
}

// A megabyte of digits is one number, too large.
TEST_F(Console, MegabyteOfDigitsTooLarge) {
  fake::type(std::string(1 << 20, '9') + "\n2\n");
  EXPECT_EQ(readMenuNumber(), std::nullopt);
  EXPECT_EQ(readMenuNumber(), 2);
}

// Input ending mid-line still gives the number, then ends.
TEST_F(Console, EndMidLineGivesNumber) {
  fake::type("4");
  EXPECT_EQ(readMenuNumber(), 4);
  EXPECT_THROW(readMenuNumber(), InputEnded);
}

// Input ending while blank lines are skipped ends the read.
TEST_F(Console, EndInBlankLinesEndsRead) {
  fake::type("\n \n");
  EXPECT_THROW(readMenuNumber(), InputEnded);
}

// The answer letter is the first character of the next line.
TEST_F(Console, AnswerLetterFirstOfLine) {
  fake::type("3 and more\nyes\n y\n\nN");
  EXPECT_EQ(readMenuNumber(), 3);
  EXPECT_EQ(readAnswerLetter(), 'y');
  EXPECT_EQ(readAnswerLetter(), ' ');
  EXPECT_EQ(readAnswerLetter(), '\n');
  EXPECT_EQ(readAnswerLetter(), 'N');
  EXPECT_THROW(readAnswerLetter(), InputEnded);
}

// The discard never waits, nor drops a line typed ahead.
TEST_F(Console, DiscardNeverWaitsOrDrops) {
  fake::setReadMode(fake::ReadMode::AllAtOnce);
  fake::type("1\n2\n");
  EXPECT_EQ(readMenuNumber(), 1);
  discardPendingInput();
  discardPendingInput();
  EXPECT_EQ(readMenuNumber(), 2);
  discardPendingInput();  // nothing is left and input has ended: this must not wait or throw
  EXPECT_THROW(readChar(), InputEnded);
}

TEST_F(Console, CharacterReadersCrossLines) {
  fake::type(" \n \tb\nc");
  EXPECT_EQ(readChar(), ' ');
  EXPECT_EQ(readNonBlankChar(), 'b');
  EXPECT_EQ(readNonBlankChar(), 'c');
  EXPECT_THROW(readNonBlankChar(), InputEnded);
}

// A line handed over without its line end is whole, and the next is kept. Ctrl-D
// on a line with text hands it over without a line end: it is a whole line all
// the same, so the discard before the next read drops it alone.
TEST_F(Console, LineWithoutLineEndIsWhole) {
  fake::typePushedLine("ab");
  fake::type("6\n");
  fake::typePushedLine("7");
  fake::typePushedLine("-");
  fake::typePushedLine("y");
  fake::type("n\n");
  EXPECT_EQ(readMenuNumber(), std::nullopt);
  EXPECT_EQ(readMenuNumber(), 6);
  EXPECT_EQ(readMenuNumber(), 7);  // the number ends with its line
  EXPECT_EQ(readMenuNumber(), std::nullopt);
  EXPECT_EQ(readAnswerLetter(), 'y');
  EXPECT_EQ(readAnswerLetter(), 'n');
}

// From a pipe, the rest of a line is dropped when it comes: a pipe's reads end
// anywhere, so a line without its line end goes on in the next read.
TEST_F(Console, PipedLineRestDroppedLater) {
  fake::setReadMode(fake::ReadMode::AllAtOnce);
  fake::type("1 and");
  EXPECT_EQ(readMenuNumber(), 1);
  fake::type(" more\n2\n");
  EXPECT_EQ(readMenuNumber(), 2);
}

// Pauses are recorded on the virtual clock.
TEST_F(Console, PausesOnVirtualClock) {
  write("a");
  pauseMs(500);
  write({"b", "c"});
  pauseMs(0);
  EXPECT_EQ(fake::transcript(), "a[500 ms]bc");
  EXPECT_EQ(fake::elapsedMs(), 500);
}

// A pause begun before some work ends when it would have without the work: the
// time the work takes comes out of the pause, and work longer than the pause
// leaves nothing of it.
TEST_F(Console, PauseTakesInWork) {
  fake::setWriteCostMs(30);
  const Pause first(500);
  write("a");
  first.await();
  const Pause second(20);
  write("b");
  second.await();
  EXPECT_EQ(fake::transcript(), "a[470 ms]b");
  EXPECT_EQ(fake::elapsedMs(), 530);
}

}  // namespace
}  // namespace pastimes

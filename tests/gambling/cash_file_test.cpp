#include "gambling/cash_file.h"

#include <limits>
#include <string>
#include <vector>

#include "gambling_support.h"
#include "shell/random.h"
#include "support/system.h"

namespace pastimes {
namespace {

// The save file's own tests, each case in a scratch folder of its own.
using CashFile = GamblingTest;

namespace fs = std::filesystem;

constexpr Cash Most = std::numeric_limits<Cash>::max();
constexpr Cash Least = std::numeric_limits<Cash>::min();

// The whitespace-separated values of a file's text.
std::vector<Cash> valuesOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<Cash> values;
  for (Cash value = 0; in >> value;) values.push_back(value);
  return values;
}

struct SavedCase {
  Cash cash;
  std::array<Cash, 5> slots;  // what the digit slots hold, ten-thousands first
};

void PrintTo(const SavedCase& c, std::ostream* out) { *out << c.cash; }

class SavedCash : public GamblingTest, public ::testing::WithParamInterface<SavedCase> {};

// The cash is written a digit to a slot among decoys, and reads back exactly.
TEST_P(SavedCash, ReadsBack) {
  const auto [cash, slots] = GetParam();
  seedRandom(41);
  saveCash(cash);
  auto decoys = generatorAt(41);
  EXPECT_EQ(fileBytes(SaveFile), expectedFile(slots, decoys, false));
  EXPECT_EQ(loadCash(), cash);
}

INSTANTIATE_TEST_SUITE_P(Cash, SavedCash,
                         ::testing::Values(SavedCase{0, {0, 0, 0, 0, 0}},
                                           SavedCase{7, {0, 0, 0, 0, 7}},
                                           SavedCase{10000, {1, 0, 0, 0, 0}},
                                           SavedCase{99999, {9, 9, 9, 9, 9}},
                                           SavedCase{100000, {10, 0, 0, 0, 0}},
                                           SavedCase{123456789, {12345, 6, 7, 8, 9}},
                                           SavedCase{-1234, {0, -1, -2, -3, -4}},
                                           SavedCase{-123456, {-12, -3, -4, -5, -6}},
                                           SavedCase{Most, {922337203685477, 5, 8, 0, 7}},
                                           SavedCase{Least, {-922337203685477, -5, -8, 0, -8}}),
                         [](const auto& info) {
                           if (info.param.cash == Most) return std::string("Largest");
                           if (info.param.cash == Least) return std::string("Smallest");
                           std::string name = std::to_string(info.param.cash);
                           if (name.front() == '-') name.replace(0, 1, "Minus");
                           return name;
                         });

// A new player gets the file created with the starting cash and a line end.
TEST_F(CashFile, NewPlayerFileCreated) {
  seedRandom(7);
  EXPECT_EQ(loadCash(), StartingCash);
  auto decoys = generatorAt(7);
  const auto created = expectedFile({1, 0, 0, 0, 0}, decoys, true);
  EXPECT_EQ(fileBytes(SaveFile), created);
  // The next load reads the file and leaves it as it is.
  EXPECT_EQ(loadCash(), StartingCash);
  EXPECT_EQ(fileBytes(SaveFile), created);
}

// Creating replaces any file that was there.
TEST_F(CashFile, CreatingReplacesAny) {
  seedRandom(3);
  saveCash(555);
  createCashFile();
  EXPECT_EQ(loadCash(), StartingCash);
  EXPECT_TRUE(fileBytes(SaveFile)->ends_with(" \n"));
}

// Two saves of one cash differ only in decoys.
TEST_F(CashFile, SavesDifferInDecoys) {
  seedRandom(12);
  saveCash(4321);
  const auto first = valuesOf(*fileBytes(SaveFile));
  EXPECT_EQ(loadCash(), 4321);
  saveCash(4321);
  const auto second = valuesOf(*fileBytes(SaveFile));
  EXPECT_EQ(loadCash(), 4321);

  ASSERT_EQ(first.size(), CashSlotCount);
  ASSERT_EQ(second.size(), CashSlotCount);
  EXPECT_NE(first, second);
  for (const save_layout::Digit& digit : save_layout::Digits) {
    EXPECT_EQ(first[digit.slot], second[digit.slot]);
  }
  for (Cash value : second) {
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 9);
  }
}

// Deleting removes the file, and a missing one is no matter.
TEST_F(CashFile, DeleteEvenIfMissing) {
  seedRandom(1);
  saveCash(10);
  deleteCashFile();
  EXPECT_FALSE(fileExists(SaveFile));
  deleteCashFile();
  EXPECT_TRUE(scratchNames().empty());
}

// Values as a person might write them: decoys of 8 with the given texts in the
// digit slots, ten-thousands first.
std::vector<std::string> withDigits(const std::array<std::string, 5>& digits) {
  std::vector<std::string> values(CashSlotCount, "8");
  for (std::size_t i = 0; i < save_layout::Digits.size(); ++i) {
    values[save_layout::Digits[i].slot] = digits[i];
  }
  return values;
}

std::string joined(const std::vector<std::string>& values, std::string_view separator = " ") {
  std::string text;
  for (const auto& value : values) text += value + std::string(separator);
  return text;
}

std::vector<std::string> replaced(std::vector<std::string> values, std::size_t slot,
                                  std::string text) {
  values[slot] = std::move(text);
  return values;
}

struct WrittenCase {
  std::string name;
  std::string content;
  Cash cash;
};

void PrintTo(const WrittenCase& c, std::ostream* out) { *out << c.name; }

class HandWritten : public GamblingTest, public ::testing::WithParamInterface<WrittenCase> {};

// A file written by hand is read as far as it holds numbers, and left as it is.
TEST_P(HandWritten, Reads) {
  writeBytes(SaveFile, GetParam().content);
  EXPECT_EQ(loadCash(), GetParam().cash);
  EXPECT_EQ(fileBytes(SaveFile), GetParam().content);
}

const auto Digits12345 = withDigits({"1", "2", "3", "4", "5"});

INSTANTIATE_TEST_SUITE_P(
    By, HandWritten,
    ::testing::Values(
        WrittenCase{"LeadingZeros", joined(withDigits({"0", "0", "0", "4", "2"})), 42},
        WrittenCase{"AnyBlanksBetween", joined(Digits12345, "\t\r\n  "), 12345},
        WrittenCase{"NoBlankAtEnd", joined(Digits12345).substr(0, 41), 12345},
        WrittenCase{"MoreThan21Values", joined(Digits12345) + "1 2 3 4 5 6", 12345},
        WrittenCase{"LongRunOfZeros",
                    joined(withDigits({"1", "0", "0", "0", "0000000000000000007"})), 10007},
        WrittenCase{"Signs", joined(withDigits({"+1", "-2", "+3", "0", "0"})), 8300},
        WrittenCase{"NegativeDigits", joined(withDigits({"-1", "-2", "-3", "-4", "-5"})), -12345},
        WrittenCase{"TenThousandsWhole", joined(withDigits({"4567", "8", "9", "0", "1"})),
                    45678901},
        WrittenCase{"Empty", "", 0}, WrittenCase{"OnlyBlanks", " \n\t\n", 0},
        WrittenCase{"Garbage", "Your cash is a lot\n", 0},
        WrittenCase{"Binary", std::string("\0\xff\x01\x7f 12", 6), 0},
        WrittenCase{"LoneSign", joined(replaced(Digits12345, 0, "-")), 0},
        WrittenCase{"SignThenBlank", joined(replaced(Digits12345, 0, "- 3")), 0},
        WrittenCase{"LettersAfterFirst", joined(replaced(Digits12345, 0, "8abc")), 0},
        WrittenCase{"LettersAfterLast", joined(replaced(Digits12345, 20, "8abc")), 12345},
        WrittenCase{"TooBigFirst", joined(replaced(Digits12345, 0, "9223372036854775808")), 0},
        WrittenCase{"TooSmallFirst", joined(replaced(Digits12345, 0, "-9223372036854775809")), 0},
        WrittenCase{"MostTenThousands",
                    joined(withDigits({"9223372036854775807", "0", "0", "0", "0"})), Most},
        WrittenCase{"LeastTenThousands",
                    joined(withDigits({"-9223372036854775808", "-9", "-9", "-9", "-9"})), Least},
        WrittenCase{"EnormousThousands",
                    joined(withDigits({"0", "9223372036854775807", "0", "0", "0"})), Most},
        WrittenCase{"HugeFile", joined(Digits12345) + std::string(1 << 20, '7'), 12345}),
    [](const auto& info) { return info.param.name; });

// Reading stops at the first value missing or not a number; every slot from
// there on counts as 0, whichever digit it holds.
class ShortFile : public GamblingTest, public ::testing::WithParamInterface<std::size_t> {};

// A file cut short counts only the digit slots before the cut.
TEST_P(ShortFile, Counts) {
  const std::size_t cut = GetParam();
  const std::array<Cash, 5> digits = {1, 2, 3, 4, 5};
  Cash expected = 0;
  for (std::size_t i = 0; i < save_layout::Digits.size(); ++i) {
    if (save_layout::Digits[i].slot < cut)
      expected += digits[i] * save_layout::Digits[i].placeValue;
  }
  const std::vector<std::string> shortened(Digits12345.begin(),
                                           Digits12345.begin() + static_cast<std::ptrdiff_t>(cut));
  writeBytes(SaveFile, joined(shortened));
  EXPECT_EQ(loadCash(), expected) << "first " << cut << " values";
  if (cut < CashSlotCount) {
    writeBytes(SaveFile, joined(replaced(Digits12345, cut, "x")));
    EXPECT_EQ(loadCash(), expected) << "not a number at slot " << cut;
    writeBytes(SaveFile, joined(replaced(Digits12345, cut, "99999999999999999999")));
    EXPECT_EQ(loadCash(), expected) << "too big for 64 bits at slot " << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(Cut, ShortFile, ::testing::Range<std::size_t>(0, 22),
                         [](const auto& info) { return "At" + std::to_string(info.param); });

// A directory named like the file is a player whose cash is never kept.
TEST_F(CashFile, FolderUnderTheName) {
  if (test_system::NoFolders) GTEST_SKIP() << test_system::NoFolders;
  fs::create_directory(SaveFile);
  seedRandom(5);
  EXPECT_EQ(loadCash(), StartingCash);
  saveCash(777);
  EXPECT_EQ(loadCash(), StartingCash);
  deleteCashFile();
  EXPECT_TRUE(fs::is_directory(SaveFile));
  EXPECT_EQ(scratchNames(), std::vector<std::string>{SaveFile});
  EXPECT_EQ(fake::errors(), "") << "told before the program waits for input";
  fake::endRun();
  EXPECT_EQ(fake::errors(), "pastimes: cannot keep your cash in Info.txt: " +
                                test_system::wordsFor(test_system::Problem::IsAFolder) + "\n");
}

// A file that cannot be read may hold a cash: it is played from the starting
// cash but never replaced. (Root reads any file, so a folder stands in for one
// without read permission; the program itself is tried as another user end to end.)
TEST_F(CashFile, UnreadableNeverReplaced) {
  if (test_system::NoFolders) GTEST_SKIP() << test_system::NoFolders;
  fs::create_directory(SaveFile);
  writeBytes(SaveFile + "/kept", "2442");
  seedRandom(5);
  EXPECT_EQ(loadCash(), StartingCash);
  saveCash(8290);
  createCashFile();
  EXPECT_EQ(fileBytes(SaveFile + "/kept"), "2442");
  EXPECT_EQ(scratchNames(), std::vector<std::string>{SaveFile});
}

// A readable file written as usual tells nothing.
TEST_F(CashFile, UsualFileTellsNothing) {
  seedRandom(5);
  EXPECT_EQ(loadCash(), StartingCash);
  saveCash(8290);
  EXPECT_EQ(loadCash(), 8290);
  deleteCashFile();
  fake::endRun();
  EXPECT_EQ(fake::errors(), "");
}

// A folder no one may write in (on the web build, a full storage) leaves every call harmless.
TEST_F(CashFile, UnwritableFolderHarmless) {
  if (test_system::NoRefusedSaves) GTEST_SKIP() << test_system::NoRefusedSaves;
  test_system::refuseSaves();
  seedRandom(5);
  EXPECT_EQ(loadCash(), StartingCash);
  saveCash(777);
  EXPECT_EQ(loadCash(), StartingCash);
  deleteCashFile();
  EXPECT_FALSE(fileExists(SaveFile));
  // Told once in a run, however many saves fail.
  fake::endRun();
  EXPECT_EQ(fake::errors(), "pastimes: cannot keep your cash in Info.txt: " +
                                test_system::refusedSaveWords() + "\n");
}

// A pipe named like the file is not waited on but replaced.
TEST_F(CashFile, PipeReplacedUnwaited) {
  if (test_system::NoFifos) GTEST_SKIP() << test_system::NoFifos;
  ASSERT_TRUE(test_system::makeFifo(SaveFile));
  seedRandom(9);
  EXPECT_EQ(loadCash(), StartingCash);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SaveFile)));
  EXPECT_EQ(loadCash(), StartingCash);
}

// A symbolic link is read through, but replaced, never written through.
TEST_F(CashFile, SymlinkReadThenReplaced) {
  const std::string elsewhere = joined(Digits12345);
  writeBytes("elsewhere.txt", elsewhere);
  if (!test_system::makeSymbolicLink("elsewhere.txt", SaveFile)) {
    GTEST_SKIP() << test_system::NoSymbolicLinks;
  }
  EXPECT_EQ(loadCash(), 12345);
  seedRandom(2);
  saveCash(777);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SaveFile)));
  EXPECT_EQ(loadCash(), 777);
  EXPECT_EQ(fileBytes("elsewhere.txt"), elsewhere);
}

// A dangling symbolic link is a new player.
TEST_F(CashFile, DanglingSymlinkIsNew) {
  if (!test_system::makeSymbolicLink("nowhere.txt", SaveFile)) {
    GTEST_SKIP() << test_system::NoSymbolicLinks;
  }
  seedRandom(2);
  EXPECT_EQ(loadCash(), StartingCash);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SaveFile)));
  EXPECT_FALSE(fs::exists("nowhere.txt"));
}

// Saves leave no temporary files, not even one left by a killed run.
TEST_F(CashFile, NoTemporaryFilesLeft) {
  if (test_system::NoLeftovers) GTEST_SKIP() << test_system::NoLeftovers;
  const std::string leftOver =
      SaveFile + "." + std::to_string(test_system::thisProcessId()) + ".tmp";
  // Longer than any save, so a save that did not truncate it would leave its tail.
  writeBytes(leftOver, std::string(200, '7'));
  seedRandom(4);
  for (Cash cash : {31, 32, 33}) saveCash(cash);
  EXPECT_EQ(scratchNames(), std::vector<std::string>{SaveFile});
  EXPECT_EQ(fileBytes(SaveFile)->size(), 2 * CashSlotCount);  // 21 single digits and blanks
  EXPECT_EQ(loadCash(), 33);
}

}  // namespace
}  // namespace pastimes

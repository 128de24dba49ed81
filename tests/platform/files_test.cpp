#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/scratch_dir.h"

namespace pastimes {
namespace {

namespace fs = std::filesystem;

// Each case in a fresh empty working directory of its own.
class FilesTest : public ::testing::Test {
 protected:
  const fs::path& scratch() const { return scratch_.path(); }

 private:
  ScratchDir scratch_;
  WorkingDirectory inScratch_{scratch_.path()};
};

TEST_F(FilesTest, ReadingTakesAWholeFileOrAsMuchAsAsked) {
  writeBytes("some.txt", std::string("one\0two\nthree", 13));
  EXPECT_EQ(platform::readFile("some.txt", 100), std::string("one\0two\nthree", 13));
  EXPECT_EQ(platform::readFile("some.txt", 5), std::string("one\0t", 5));
  writeBytes("big.txt", std::string(100'000, 'x'));
  EXPECT_EQ(platform::readFile("big.txt", 1 << 20), std::string(100'000, 'x'));
  writeBytes("empty.txt", "");
  EXPECT_EQ(platform::readFile("empty.txt", 100), "");
}

TEST_F(FilesTest, ReadingGivesNothingForWhatIsNotARegularFile) {
  fs::create_directory("folder");
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  for (const char* name : {"missing.txt", "folder", "pipe", "/dev/zero"}) {
    EXPECT_EQ(platform::readFile(name, 100), std::nullopt) << name;
  }
}

TEST_F(FilesTest, ReplacingPutsExactlyTheNewBytesInPlaceAndNothingElse) {
  platform::replaceFile("a.txt", "first content that is long");
  platform::replaceFile("a.txt", "second");
  EXPECT_EQ(fileBytes("a.txt"), "second");
  fs::create_directory("sub");
  platform::replaceFile("sub/b.txt", "in a folder");
  EXPECT_EQ(fileBytes("sub/b.txt"), "in a folder");
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch()), fs::directory_iterator()), 2);
  EXPECT_EQ(std::distance(fs::directory_iterator("sub"), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, ReplacingGivesTheFileTheUsualPermissions) {
  const auto mask = ::umask(022);
  platform::replaceFile("a.txt", "x");
  ::umask(mask);
  EXPECT_EQ(fs::status("a.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
}

TEST_F(FilesTest, RemovingLeavesFoldersAndMissingNamesAlone) {
  writeBytes("a.txt", "x");
  fs::create_directory("folder");
  for (const char* name : {"a.txt", "folder", "missing.txt"}) platform::removeFile(name);
  EXPECT_FALSE(fs::exists("a.txt"));
  EXPECT_TRUE(fs::is_directory("folder"));
}

}  // namespace
}  // namespace pastimes

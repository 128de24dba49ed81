#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/system.h"

namespace pastimes::platform {

// A failed replacement shows its problem.
void PrintTo(const Replacement& replacement, std::ostream* out) {
  *out << (replacement.done ? "done" : "failed: " + replacement.problem);
}

}  // namespace pastimes::platform

namespace pastimes {
namespace {

namespace fs = std::filesystem;
using Found = platform::FileRead::Found;
using test_system::Problem;

// A replacement done, and one that failed as the system words the problem.
const platform::Replacement Done{.done = true, .problem = {}};
platform::Replacement failedBy(Problem problem) {
  return {.done = false, .problem = test_system::wordsFor(problem)};
}

// The name of a temporary file that the given process would have left.
std::string leftoverOf(std::uint32_t process, std::string_view digits = "") {
  return "a.txt." + std::to_string(process) + (digits.empty() ? "" : ".") + std::string(digits) +
         ".tmp";
}

// Each case in a fresh empty working directory of its own.
class FilesTest : public ::testing::Test {
 protected:
  std::vector<std::string> names() const { return scratch_.names(); }

 private:
  ScratchDir scratch_;
  WorkingDirectory inScratch_{scratch_.path()};
};

// The file calls' tests.
using Files = FilesTest;

// Reading takes a whole file or as much as asked.
TEST_F(Files, ReadsWholeOrAsked) {
  writeBytes("some.txt", std::string("one\0two\nthree", 13));
  EXPECT_EQ(platform::readFile("some.txt", 100).content, std::string("one\0two\nthree", 13));
  EXPECT_EQ(platform::readFile("some.txt", 5).content, std::string("one\0t", 5));
  writeBytes("big.txt", std::string(100'000, 'x'));
  EXPECT_EQ(platform::readFile("big.txt", 1 << 20).content, std::string(100'000, 'x'));
  writeBytes("empty.txt", "");
  const platform::FileRead empty = platform::readFile("empty.txt", 100);
  EXPECT_EQ(empty.found, Found::Content);
  EXPECT_EQ(empty.content, "");
}

// A missing name, a pipe or a device hold nothing worth keeping.
TEST_F(Files, NothingWorthKeeping) {
  std::vector<std::string> nothing = {"missing.txt", "missing/a.txt",
                                      std::string(test_system::DeviceName)};
  if (test_system::HasFifos) {
    ASSERT_TRUE(test_system::makeFifo("pipe"));
    nothing.emplace_back("pipe");
  }
  for (const auto& name : nothing) {
    EXPECT_EQ(platform::readFile(name, 100).found, Found::Nothing) << name;
  }
}

// A folder is something that cannot be read, and must not be replaced.
TEST_F(Files, FolderUnreadable) {
  if (test_system::NoFolders) GTEST_SKIP() << test_system::NoFolders;
  fs::create_directory("folder");
  const platform::FileRead folder = platform::readFile("folder", 100);
  EXPECT_EQ(folder.found, Found::Unreadable);
  EXPECT_EQ(folder.problem, test_system::wordsFor(Problem::IsAFolder));
}

// Replacing puts exactly the new bytes in place and nothing else.
TEST_F(Files, ReplacePutsExactBytes) {
  EXPECT_EQ(platform::replaceFile("a.txt", "first content that is long"), Done);
  EXPECT_EQ(platform::replaceFile("a.txt", "second"), Done);
  EXPECT_EQ(fileBytes("a.txt"), "second");
  EXPECT_EQ(names(), std::vector<std::string>{"a.txt"});
}

// So it does in a folder, and beside the file only.
TEST_F(Files, ReplaceInAFolder) {
  if (test_system::NoFolders) GTEST_SKIP() << test_system::NoFolders;
  fs::create_directory("sub");
  EXPECT_EQ(platform::replaceFile("sub/b.txt", "in a folder"), Done);
  EXPECT_EQ(fileBytes("sub/b.txt"), "in a folder");
  EXPECT_EQ(names(), std::vector<std::string>{"sub"});
  EXPECT_EQ(std::distance(fs::directory_iterator("sub"), fs::directory_iterator()), 1);
}

// Replacing gives the file the usual permissions.
TEST_F(Files, ReplaceUsualPermissions) {
  if (test_system::NoPermissionBits) GTEST_SKIP() << test_system::NoPermissionBits;
  const auto mask = test_system::setUmask(022);
  EXPECT_EQ(platform::replaceFile("a.txt", "x"), Done);
  test_system::setUmask(mask);
  EXPECT_EQ(fs::status("a.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
}

// A replacement keeps the permission bits of the file it replaces, whatever the
// umask would give a new file: a private file stays private, a shared one shared.
TEST_F(Files, ReplaceKeepsPermissions) {
  if (test_system::NoPermissionBits) GTEST_SKIP() << test_system::NoPermissionBits;
  using fs::perms;
  const perms kinds[] = {
      perms::owner_read | perms::owner_write,
      perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
          perms::others_read | perms::others_write,
      perms::owner_read,
  };
  const auto mask = test_system::setUmask(022);
  for (const perms before : kinds) {
    writeBytes("a.txt", "old");
    fs::permissions("a.txt", before);
    EXPECT_EQ(platform::replaceFile("a.txt", "new"), Done);
    EXPECT_EQ(fs::status("a.txt").permissions(), before)
        << std::oct << static_cast<unsigned>(before);
    EXPECT_EQ(fileBytes("a.txt"), "new");
    fs::remove("a.txt");
  }
  test_system::setUmask(mask);
}

// Whatever waits under a temporary name this program once used (a hard link or
// a symbolic link to someone's file) is never written through.
enum class Linked { Hard, Symbolic };

class Link : public FilesTest, public ::testing::WithParamInterface<Linked> {};

TEST_P(Link, NeverWrittenThrough) {
  if (GetParam() == Linked::Hard && test_system::NoHardLinks) {
    GTEST_SKIP() << test_system::NoHardLinks;
  }
  writeBytes("victim", "precious");
  if (GetParam() == Linked::Hard) {
    fs::create_hard_link("victim", leftoverOf(test_system::thisProcessId()));
  } else if (!test_system::makeSymbolicLink(
                 "victim", leftoverOf(test_system::thisProcessId(), "0123456789abcdef"))) {
    GTEST_SKIP() << test_system::NoSymbolicLinks;
  }
  EXPECT_EQ(platform::replaceFile("a.txt", "saved"), Done);
  EXPECT_EQ(fileBytes("victim"), "precious");
  EXPECT_EQ(fileBytes("a.txt"), "saved");
}

INSTANTIATE_TEST_SUITE_P(Each, Link, ::testing::Values(Linked::Hard, Linked::Symbolic),
                         [](const ::testing::TestParamInfo<Linked>& info) {
                           return info.param == Linked::Hard ? "Hard" : "Symbolic";
                         });

// Temporary files that no save holds any more are removed, whoever made them
// (a killed program, an earlier version, a process still running that has no
// save at work); one that a save holds is left alone whatever process id its
// name gives, until that save is gone; names that are not temporary files stay.
TEST_F(Files, ReplaceRemovesLeftovers) {
  if (test_system::NoLeftovers) GTEST_SKIP() << test_system::NoLeftovers;
  const test_system::LivingProcess running;
  const std::vector<std::string> leftovers = {
      "a.txt.999999999.tmp",                   // an earlier version's name
      "a.txt.999999999.89abcdef01234567.tmp",  // this version's
      leftoverOf(test_system::thisProcessId()),
      leftoverOf(running.id(), "0123456789abcdef"),
  };
  const std::vector<std::string> kept = {
      "a.txt.999999999.0123.tmp",
      "a.txt.999999999.tmp.old",
      "a.txt.x.tmp",
      "b.txt.999999999.tmp",
      "a.txt.tmp",
  };
  for (const auto& name : leftovers) writeBytes(name, std::string(200, '7'));
  for (const auto& name : kept) writeBytes(name, "someone else's");
  // A process id that this system has not given, as for a save in another container.
  const std::string held = leftoverOf(999999998, "fedcba9876543210");
  std::vector<std::string> expected = kept;
  expected.push_back("a.txt");
  std::sort(expected.begin(), expected.end());
  {
    const test_system::WriterAtWork writer(held);
    EXPECT_EQ(platform::replaceFile("a.txt", "saved"), Done);
    std::vector<std::string> withHeld = expected;
    withHeld.insert(std::upper_bound(withHeld.begin(), withHeld.end(), held), held);
    EXPECT_EQ(names(), withHeld);
  }
  EXPECT_EQ(platform::replaceFile("a.txt", "saved again"), Done);
  EXPECT_EQ(names(), expected);
}

// Replacing that cannot be done says why and leaves the old file.
TEST_F(Files, ReplaceFailureSaysWhy) {
  if (test_system::NoFolders) GTEST_SKIP() << test_system::NoFolders;
  fs::create_directory("folder");
  EXPECT_EQ(platform::replaceFile("folder", "x"), failedBy(Problem::IsAFolder));
  EXPECT_TRUE(fs::is_directory("folder"));
  EXPECT_EQ(platform::replaceFile("missing/a.txt", "x"), failedBy(Problem::NoSuchFolder));
  EXPECT_EQ(names(), std::vector<std::string>{"folder"});
}

// Removing leaves folders and missing names alone.
TEST_F(Files, RemoveLeavesFolders) {
  if (test_system::NoFolders) GTEST_SKIP() << test_system::NoFolders;
  writeBytes("a.txt", "x");
  fs::create_directory("folder");
  for (const char* name : {"a.txt", "folder", "missing.txt"}) platform::removeFile(name);
  EXPECT_FALSE(fs::exists("a.txt"));
  EXPECT_TRUE(fs::is_directory("folder"));
}

}  // namespace
}  // namespace pastimes

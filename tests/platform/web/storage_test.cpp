#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "support/site_storage.h"
#include "support/system.h"

namespace pastimes {
namespace {

using Found = platform::FileRead::Found;

const platform::Replacement Done{.done = true, .problem = {}};
platform::Replacement refused(std::string_view why) {
  return {.done = false, .problem = std::string(why)};
}

// The words of the stand-in storage (tests/support/page-node.js), as Chromium
// words the same refusals: a full storage's are the system's words for a
// refused save.
const std::string OverQuota = test_system::refusedSaveWords();
constexpr std::string_view AccessDenied =
    "Failed to read the 'localStorage' property from 'Window': Access is denied for this "
    "document.";

// Each case with an empty storage of no quota.
class SiteStorage : public ::testing::Test {
 protected:
  void SetUp() override { site_storage::reset(); }
  void TearDown() override { site_storage::reset(); }
};

std::string everyByte() {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

// A file is the value under "pastimes/" and its name, holding each of its bytes
// as one character, stored in one step, and read back exactly.
TEST_F(SiteStorage, FileIsOneValue) {
  EXPECT_EQ(platform::replaceFile("Info.txt", "1 2 3 \n"), Done);
  EXPECT_EQ(platform::replaceFile("sub/b.txt", everyByte()), Done);
  EXPECT_EQ(site_storage::stores(), 2);
  EXPECT_EQ(site_storage::keys(),
            (std::vector<std::string>{"pastimes/Info.txt", "pastimes/sub/b.txt"}));
  EXPECT_EQ(site_storage::value("pastimes/Info.txt"), "1 2 3 \n");
  EXPECT_EQ(site_storage::value("pastimes/sub/b.txt"), everyByte());
  const platform::FileRead read = platform::readFile("sub/b.txt", 1000);
  EXPECT_EQ(read.found, Found::Content);
  EXPECT_EQ(read.content, everyByte());
  EXPECT_EQ(platform::readFile("sub/b.txt", 3).content, everyByte().substr(0, 3));
}

// A value typed in by hand may hold characters beyond one byte: they are read
// as their UTF-8 bytes, as far as asked.
TEST_F(SiteStorage, HandTypedCharactersAsUtf8) {
  site_storage::setText("pastimes/Info.txt", "12 \xe2\x82\xac \xf0\x9f\x98\x80");  // € and 😀
  EXPECT_EQ(platform::readFile("Info.txt", 100).content, "12 \xe2\x82\xac \xf0\x9f\x98\x80");
  EXPECT_EQ(platform::readFile("Info.txt", 5).content, "12 \xe2\x82");
}

// Only the file's own value is replaced or removed; others' values stay.
TEST_F(SiteStorage, OtherValuesStay) {
  const std::vector<std::string> others = {"Info.txt", "other/Info.txt", "pastimes/Info.txt.42.tmp",
                                           "pastimes/info.txt"};
  for (const auto& key : others) site_storage::setValue(key, "someone else's");
  EXPECT_EQ(platform::replaceFile("Info.txt", "saved"), Done);
  platform::removeFile("Info.txt");
  EXPECT_EQ(platform::readFile("Info.txt", 100).found, Found::Nothing);
  EXPECT_EQ(site_storage::keys(), others);
  for (const auto& key : others) EXPECT_EQ(site_storage::value(key), "someone else's") << key;
}

// A full storage fails the save with the browser's reason; the old value stays.
TEST_F(SiteStorage, FullStorageFailsSave) {
  EXPECT_EQ(platform::replaceFile("Info.txt", "1 2 3 "), Done);
  site_storage::setQuota(30);
  EXPECT_EQ(platform::replaceFile("Info.txt", std::string(100, '7')), refused(OverQuota));
  EXPECT_EQ(site_storage::value("pastimes/Info.txt"), "1 2 3 ");
  // Replacing counts the old value's room as free.
  EXPECT_EQ(platform::replaceFile("Info.txt", "4 5 6 7 8 9 "), Done);
}

// A page that may not use its storage reads nothing it could replace, and
// saves nothing, with the browser's reason.
TEST_F(SiteStorage, RefusedStorage) {
  site_storage::refuse();
  const platform::FileRead read = platform::readFile("Info.txt", 100);
  EXPECT_EQ(read.found, Found::Unreadable);
  EXPECT_EQ(read.problem, AccessDenied);
  EXPECT_EQ(platform::replaceFile("Info.txt", "x"), refused(AccessDenied));
  platform::removeFile("Info.txt");
  EXPECT_EQ(site_storage::stores(), 0);
}

}  // namespace
}  // namespace pastimes

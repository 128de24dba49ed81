#include "shell/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace pastimes {
namespace {

using detail::placeholdersFit;

// A pattern compiles only with one placeholder of the right kind for each value,
// in order, and no other per-cent sign.
static_assert(placeholdersFit<int>("cash %d"));
static_assert(placeholdersFit<std::int64_t, char, std::string>("%d %c %s"));
static_assert(placeholdersFit<>("no values"));
static_assert(!placeholdersFit<int>("cash %"), "a sign at the end would run past it");
static_assert(!placeholdersFit<int>("%c"), "a number is no character");
static_assert(!placeholdersFit<char>("%d"), "a character is no number");
static_assert(!placeholdersFit<int, int>("%d"), "a value without its place");
static_assert(!placeholdersFit<int>("%d %d"), "a place without its value");
static_assert(!placeholdersFit<>("100% luck"), "a per-cent sign is a placeholder");
static_assert(!placeholdersFit<int>("%%d"));

// Each placeholder takes the next value, as the program prints it.
TEST(FillIn, ValuesInOrder) {
  EXPECT_EQ(fillIn("%d, %c and %s.\n", -42, 'x', std::string("text")), "-42, x and text.\n");
  EXPECT_EQ(fillIn("%d%d", 1, 2), "12");
}

}  // namespace
}  // namespace pastimes

// The web layer's tests wait as the program does (for a key typed later, for a
// deadline), and then main returns only when it is wound back for the last
// time, long after node was handed its first return: so the result is handed
// over by exit.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::exit(RUN_ALL_TESTS());
}

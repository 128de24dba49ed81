// The fixture of every in-process screen test: a fresh fake console per case.
#pragma once

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace pastimes {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { fake::reset(); }
};

}  // namespace pastimes

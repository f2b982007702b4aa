/*
 * Checks rounding up to a power of two: exact powers stay, 65 becomes 128, and zero or negative
 * input gives 1.
 */
#include "KOR/vx_power_of_two.h"

#include <gtest/gtest.h>

namespace {

TEST(PowerOfTwoTest, GivesTheSmallestPowerNotBelow) {
  struct Case {
    Int32 n;
    UInt32 power;
  } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {1024, 1024}, {1025, 2048}};
  for (const Case& c : cases) EXPECT_EQ(vxNextPowerOfTwo(c.n), c.power) << c.n;
}

}  // namespace

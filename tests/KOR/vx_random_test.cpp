/*
 * Checks that vxRandom takes a value from a replaceable source modulo the limit. The source is
 * process-wide, so nullptr puts the library generator back.
 */
#include "KOR/vx_random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

UInt32 gNext;
UInt32 scriptedSource() { return gNext; }

TEST(RandomTest, ValuesComeFromTheSourceBelowTheLimit) {
  vxSetRandomSource(scriptedSource);
  gNext = 1234567;
  EXPECT_EQ(vxRandom(10), 7u);
  EXPECT_EQ(vxRandom(1), 0u);
  EXPECT_EQ(vxRandom(0), 0u) << "no division by zero";
  // 0xFFFFFFFF modulo 0x80000000 is 0x7FFFFFFF only in unsigned arithmetic.
  gNext = 0xFFFFFFFFu;
  EXPECT_EQ(vxRandom(0x80000000u), 0x7FFFFFFFu);
  vxSetRandomSource(nullptr);
}

TEST(RandomTest, DefaultSourceIsTheSeededLibraryGenerator) {
  vxSetRandomSource(nullptr);
  vxSeedRandom(42);
  const UInt32 a = vxRandom(1000000);
  // Seeding again restarts the sequence, so rand() repeats the value vxRandom used.
  srand(42);
  EXPECT_EQ(a, UInt32(rand()) % 1000000);
}

}  // namespace

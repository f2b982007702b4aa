/*
 * Checks the random generator by comparing instances given the same seed, so that a draw from one
 * predicts the other, and by rebuilding the start of its table independently for a generator that
 * was not seeded.
 */
#include "game/board/app_random.h"

#include <gtest/gtest.h>

TEST(AppRandomTest, SameSeedSameSequenceAndHighBitsIgnored) {
  CAppRandom a, b, c;
  a.seed(12345);
  b.seed(12345);
  // Only bits 30 and 31 differ from the seed of a, so equal draws show that they are dropped.
  c.seed(12345 | (1u << 30) | (1u << 31));
  for (int i = 0; i < 200; ++i) {
    const UInt32 x = a.next();
    EXPECT_LT(x, 1u << 24);
    EXPECT_EQ(x, b.next());
    EXPECT_EQ(x, c.next());
  }
  CAppRandom d;
  d.seed(54321);
  a.seed(12345);
  int same = 0;
  for (int i = 0; i < 50; ++i) same += a.next() == d.next();
  EXPECT_LT(same, 5);
}

TEST(AppRandomTest, FirstStepsFollowTheTable) {
  // t[0] = 0, t[1] = 1, then Fibonacci modulo 2^30: the first value is
  // (t[31] + t[0]) >> 6.
  UInt32 t[55];
  t[0] = 0;
  t[1] = 1;
  for (int n = 2; n < 55; ++n) t[n] = (t[n - 1] + t[n - 2]) & ((1u << 30) - 1);
  CAppRandom r;
  EXPECT_EQ((t[31] + t[0]) >> 6, r.next());
  EXPECT_EQ(((t[32] + t[1]) & ((1u << 30) - 1)) >> 6, r.next());
}

TEST(AppRandomTest, RandomStaysInRangeAndTreatsNegativeAsPositive) {
  CAppRandom a, b;
  a.seed(7);
  b.seed(7);
  EXPECT_EQ(0, a.random(0));
  b.random(0);  // draws nothing either
  for (int i = 0; i < 300; ++i) {
    const Int32 x = a.random(-5);
    EXPECT_EQ(x, b.random(5));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 5);
  }
  // The last value has no positive Int32 counterpart, so for it only the lower bound is checked.
  for (Int32 n : {1, 2, 3, 7, 100, 1000000, -2147483647 - 1}) {
    const Int32 x = a.random(n);
    EXPECT_GE(x, 0);
    if (n > 0) {
      EXPECT_LT(x, n);
    }
  }
}

TEST(AppRandomTest, RandomOfThreeMasksWithThree) {
  CAppRandom a, b;
  a.seed(99);
  b.seed(99);
  // A draw ending in binary 11 gives 3 % 3 = 0, so 0 comes from two of the four masked values.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Int32((b.next() & 3) % 3), a.random(3));
}

/*
 * Checks the conversion of a clock into hundredths and thousandths of a second, first with a fixed
 * source and then with the default one. Both results are unsigned 32-bit values that wrap, so
 * later readings have to be compared by difference.
 */
#include "KOR/vx_time.h"

#include <gtest/gtest.h>
#include <sys/time.h>

namespace {

VXClockTime gFixed;
VXClockTime fixedClock() { return gFixed; }

TEST(TimeTest, TicksAndMillisecondsTruncateTheClock) {
  // Fractions are cut, not rounded: 12 s and 9999 µs is still tick 1200, and one microsecond more
  // makes 1201.
  struct Case {
    int64_t seconds;
    Int32 microseconds;
    UInt32 ticks;
    UInt32 milliseconds;
  } cases[] = {
      {0, 0, 0, 0},
      {1, 999999, 199, 1999},
      {12, 9999, 1200, 12009},
      {12, 10000, 1201, 12010},
      // Hundredths since the epoch wrap at 32 bits.
      {1766000000, 500000, UInt32(uint64_t(1766000000) * 100 + 50),
       UInt32(uint64_t(1766000000) * 1000 + 500)},
  };
  for (const Case& c : cases) {
    gFixed = {c.seconds, c.microseconds};
    vxSetClockSource(fixedClock);
    EXPECT_EQ(vxGetTicks(), c.ticks) << c.seconds << "." << c.microseconds;
    EXPECT_EQ(vxGetMilliseconds(), c.milliseconds) << c.seconds << "." << c.microseconds;
  }
  vxSetClockSource(nullptr);
}

TEST(TimeTest, DefaultClockFollowsTheWallClockAndNeverGoesBack) {
  vxSetClockSource(nullptr);
  timeval wall{};
  gettimeofday(&wall, nullptr);
  const UInt32 first = vxGetTicks();
  const UInt32 expected = UInt32(uint64_t(wall.tv_sec) * 100 + uint64_t(wall.tv_usec) / 10000);
  // Adding 100 shifts the allowed range of -100 to 100 to 0 to 200, so one unsigned comparison
  // covers both directions and survives a wrap.
  EXPECT_LE(UInt32(first - expected + 100), 200u) << "within a second of the wall clock";
  UInt32 previous = first;
  for (int i = 0; i < 1000; ++i) {
    const UInt32 now = vxGetTicks();
    // The signed difference stays correct when the counter wraps between two readings.
    EXPECT_GE(Int32(now - previous), 0);
    previous = now;
  }
}

}  // namespace

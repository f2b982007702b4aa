/*
 * Reads the time through one replaceable function pointer, gClockSource, which the tick and
 * millisecond getters call once per reading and scale to their unit.
 */
#include "KOR/vx_time.h"

#include <sys/time.h>
#include <time.h>
#include <unistd.h>

namespace {

int64_t monotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

struct ClockBase {
  int64_t wallMicroseconds;
  int64_t monotonicMicroseconds;
};

ClockBase takeClockBase() {
  timeval wall{};
  gettimeofday(&wall, nullptr);
  return {int64_t(wall.tv_sec) * 1000000 + wall.tv_usec, monotonicMicroseconds()};
}

VXClockTime defaultClock() {
  // Taken once, on the first call; switching to another source and back does not renew it, so the
  // default clock carries on from the same base.
  static const ClockBase base = takeClockBase();
  const int64_t now = base.wallMicroseconds + (monotonicMicroseconds() - base.monotonicMicroseconds);
  return {now / 1000000, Int32(now % 1000000)};
}

VXClockSource gClockSource = defaultClock;

}  // namespace

void vxSetClockSource(VXClockSource source) { gClockSource = source ? source : defaultClock; }

VXClockTime vxGetClockTime() { return gClockSource(); }

UInt32 vxGetTicks() {
  const VXClockTime now = gClockSource();
  // 12 seconds and 345678 microseconds give 1200 + 34 = 1234; the sum is made in 64 bits and only
  // then cut to 32.
  return UInt32(uint64_t(now.seconds) * 100 + UInt32(now.microseconds) / 10000);
}

UInt32 vxGetMilliseconds() {
  const VXClockTime now = gClockSource();
  return UInt32(uint64_t(now.seconds) * 1000 + UInt32(now.microseconds) / 1000);
}

void vxSleep(UInt32 hundredths) { usleep(useconds_t(hundredths) * 10000); }

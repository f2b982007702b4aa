// Time in hundredths of a second since the epoch: the time base of every
// timer, timeout and animation.
#pragma once

#include <cstdint>

#include "KOR/vx_types.h"

// A point in time as seconds and microseconds since the epoch.
struct VXClockTime {
  int64_t seconds;
  Int32 microseconds;  // 0 .. 999999
};

// Where vxGetTicks and vxGetMilliseconds take the time from. The default is
// the wall-clock time at the first reading plus the elapsed time of the
// monotonic clock, so setting the system clock back never freezes a timer.
typedef VXClockTime (*VXClockSource)();

// Replaces the clock (tests); null restores the default.
void vxSetClockSource(VXClockSource source);

// The current time from the clock source.
VXClockTime vxGetClockTime();

// Hundredths of a second since the epoch, truncated, wrapping at 32 bits.
UInt32 vxGetTicks();

// Milliseconds since the epoch, truncated, wrapping at 32 bits.
UInt32 vxGetMilliseconds();

// Blocks the calling thread for the given number of hundredths of a second.
void vxSleep(UInt32 hundredths);

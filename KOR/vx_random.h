// Random numbers for everything except level generation (which has its own
// seeded generator): one replaceable source, the C library's by default.
#pragma once

#include "KOR/vx_types.h"

// A source of non-negative random values (rand() by default).
typedef UInt32 (*VXRandomSource)();

// Replaces the source (tests); null restores rand().
void vxSetRandomSource(VXRandomSource source);

// Seeds the C library's generator (start-up seeds it with the time).
void vxSeedRandom(UInt32 seed);

// A value in 0 .. n-1; 0 when n is 0.
UInt32 vxRandom(UInt32 n);

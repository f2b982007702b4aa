// The coordinate scale functions among which the application chooses per
// display, one pair per axis: the multiplier turns pixels into design units
// (x * N, wrapping at 32 bits), the divider turns design units back into
// pixels (an arithmetic shift for 128, 64 and 32, a division rounding towards
// zero otherwise), its result cut to 16 bits.
#pragma once

#include "KOR/vx_types.h"

typedef UInt32 (*VXFScaleMulFn)(UInt32 x);
typedef Int16 (*VXFScaleDivFn)(Int32 x);

#define VXF_SCALE_PAIR(N) \
  UInt32 scaleMul##N(UInt32 x); \
  Int16 scaleDiv##N(Int32 x);
VXF_SCALE_PAIR(128)
VXF_SCALE_PAIR(117)
VXF_SCALE_PAIR(99)
VXF_SCALE_PAIR(94)
VXF_SCALE_PAIR(86)
VXF_SCALE_PAIR(64)
VXF_SCALE_PAIR(59)
VXF_SCALE_PAIR(52)
VXF_SCALE_PAIR(45)
VXF_SCALE_PAIR(43)
VXF_SCALE_PAIR(35)
VXF_SCALE_PAIR(32)
VXF_SCALE_PAIR(26)
VXF_SCALE_PAIR(20)
#undef VXF_SCALE_PAIR

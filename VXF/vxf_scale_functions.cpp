#include "VXF/vxf_scale_functions.h"

namespace {

// A right shift of a negative value rounds towards minus infinity; written
// out so it does not depend on how the compiler shifts signed values.
Int32 shiftDown(Int32 x, int bits) {
  return x >= 0 ? (x >> bits) : -Int32((UInt32(-(x + 1)) >> bits) + 1);
}

}  // namespace

UInt32 scaleMul128(UInt32 x) { return x << 7; }
UInt32 scaleMul64(UInt32 x) { return x << 6; }
UInt32 scaleMul32(UInt32 x) { return x << 5; }
Int16 scaleDiv128(Int32 x) { return Int16(shiftDown(x, 7)); }
Int16 scaleDiv64(Int32 x) { return Int16(shiftDown(x, 6)); }
Int16 scaleDiv32(Int32 x) { return Int16(shiftDown(x, 5)); }

#define VXF_SCALE_PAIR(N)                                 \
  UInt32 scaleMul##N(UInt32 x) { return x * UInt32(N); } \
  Int16 scaleDiv##N(Int32 x) { return Int16(x / N); }
VXF_SCALE_PAIR(117)
VXF_SCALE_PAIR(99)
VXF_SCALE_PAIR(94)
VXF_SCALE_PAIR(86)
VXF_SCALE_PAIR(59)
VXF_SCALE_PAIR(52)
VXF_SCALE_PAIR(45)
VXF_SCALE_PAIR(43)
VXF_SCALE_PAIR(35)
VXF_SCALE_PAIR(26)
VXF_SCALE_PAIR(20)
#undef VXF_SCALE_PAIR

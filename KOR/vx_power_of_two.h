// Power-of-two sizes (texture storage).
#pragma once

#include "KOR/vx_types.h"

// 1 for n below 2, else the smallest power of two not below n.
UInt32 vxNextPowerOfTwo(Int32 n);

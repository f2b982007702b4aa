// One channel's entry of an unpacked pattern row.
#pragma once

#include "KOR/vx_types.h"

struct AuRowCell {
  UInt8 note;
  UInt8 instrument;
  UInt8 volume;  // stored plus 1: 0 = none
  UInt8 command;  // 1 = A ... 26 = Z; 0 = none
  UInt8 parameter;
};

// The current display profile's layout table: Int16 screen metrics addressed
// by index. The framework owns the type and keeps the application's table as
// the current one; the game fills it with its own values.
#pragma once

#include "KOR/vx_types.h"

// A table of Int16 layout values that knows its length, so that an index
// past its end reads 0 instead of whatever lies behind it.
struct LayoutTable {
  const Int16* values;
  UInt16 count;

  Int16 at(UInt32 index) const { return values && index < count ? values[index] : 0; }
};

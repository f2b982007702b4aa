/*
 * Doubles from 1 until n is reached: 100 gives 128.
 */
#include "KOR/vx_power_of_two.h"

UInt32 vxNextPowerOfTwo(Int32 n) {
  // For n above 0x40000000 the sign test ends the loop at 0x80000000, which is negative as Int32.
  UInt32 power = 1;
  while (Int32(power) > 0 && Int32(power) < n) power <<= 1;
  return power;
}

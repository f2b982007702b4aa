// The board's own seeded generator: an additive lagged-Fibonacci generator
// over 55 words of 30 bits. A level is generated from it after it has been
// seeded with the user's seed, so one seed always gives the same level.
#pragma once

#include "KOR/vx_types.h"

class CAppRandom {
 public:
  static constexpr UInt32 kTableSize = 55;

  CAppRandom();

  // Refills the table from the seed; bits above bit 29 do not count.
  void seed(UInt32 s);
  // The next 24-bit value.
  UInt32 next();
  // A value in 0 .. |n| - 1; 0 when n is 0.
  Int32 random(Int32 n);

 private:
  // One step of the generator: the new 30-bit word.
  UInt32 step();

  UInt32 m_i = 0;
  UInt32 m_j = 31;
  UInt32 m_table[kTableSize];
};

// One note to render: when, how high, how long the key is held, how hard.
#pragma once

#include <cstddef>

#include "KOR/vx_types.h"

struct SynthNote {
  size_t start = 0;  // first sample
  double hz = 440;   // pitch at the start
  double hzEnd = 0;  // pitch reached after glide seconds (0: no glide)
  double glide = 0;
  double gate = 0.1;  // seconds the key is held
  double velocity = 1;
  UInt32 seed = 1;  // noise source
};

// The bytes of a RIFF WAVE file holding 16-bit mono PCM.
#pragma once

#include <vector>

#include "KOR/vx_types.h"

class SynthWaveFile {
 public:
  static std::vector<UInt8> bytes(const std::vector<Int16>& samples, UInt32 rate);
};

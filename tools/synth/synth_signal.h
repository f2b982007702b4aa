// Finishing steps shared by effects and songs, and the conversion to the
// 16-bit samples that are stored.
#pragma once

#include <vector>

#include "KOR/vx_types.h"

class SynthSignal {
 public:
  // Removes any constant offset with a gentle high-pass (about 15 Hz).
  static void removeOffset(std::vector<float>& s, double rate);
  // Scales so the largest magnitude is peak (0 to 1 of full scale); silence
  // stays silent.
  static void normalise(std::vector<float>& s, double peak);
  // Raised-cosine fades over the first and last seconds given.
  static void fadeEnds(std::vector<float>& s, double rate, double fadeIn, double fadeOut);
  // Adds everything past length onto the start, round and round, and cuts
  // to length: the tail of a loop's last notes sounds over its first.
  static void wrapTail(std::vector<float>& s, size_t length);
  // Drops the quiet end below level (fraction of full scale), keeping at
  // least keep samples.
  static void trimQuietEnd(std::vector<float>& s, float level, size_t keep);
  static std::vector<Int16> toPcm16(const std::vector<float>& s);
  static float peak(const std::vector<float>& s);
};

/*
 * Works on whole buffers of float samples, in place except for the conversion to 16 bits, and
 * keeps no state between calls. SynthSong normalises only after wrapping or filtering, since both
 * change the peak, and trims after that, since the trim level is a fraction of full scale.
 */
#include "synth_signal.h"

#include <algorithm>
#include <cmath>

void SynthSignal::removeOffset(std::vector<float>& s, double rate) {
  // One-pole DC blocker; run twice (forwards and back) so the result has no
  // phase shift and no leftover offset at either end.
  const double r = 1 - 2 * M_PI * 15 / rate;
  for (int pass = 0; pass < 2; ++pass) {
    double x1 = 0, y1 = 0;
    for (float& v : s) {
      const double y = v - x1 + r * y1;
      x1 = v;
      y1 = y;
      v = float(y);
    }
    // The second reversal puts the samples back in their order, so the number of passes has to
    // stay even.
    std::reverse(s.begin(), s.end());
  }
}

float SynthSignal::peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

void SynthSignal::normalise(std::vector<float>& s, double target) {
  const float p = peak(s);
  if (p <= 0) return;
  const float k = float(target / p);
  for (float& v : s) v *= k;
}

void SynthSignal::fadeEnds(std::vector<float>& s, double rate, double fadeIn, double fadeOut) {
  const size_t in = std::min(s.size(), size_t(fadeIn * rate));
  const size_t out = std::min(s.size(), size_t(fadeOut * rate));
  for (size_t i = 0; i < in; ++i) {
    s[i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(in)));
  }
  for (size_t i = 0; i < out; ++i) {
    s[s.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(out)));
  }
}

void SynthSignal::wrapTail(std::vector<float>& s, size_t length) {
  if (length == 0) {
    s.clear();
    return;
  }
  // Sources lie at or beyond length and targets below it, so no sample is read after it was
  // changed: with length 4, sample 9 is added to sample 1.
  for (size_t i = length; i < s.size(); ++i) s[i % length] += s[i];
  s.resize(length, 0.0f);
}

void SynthSignal::trimQuietEnd(std::vector<float>& s, float level, size_t keep) {
  size_t end = s.size();
  while (end > keep && std::fabs(s[end - 1]) < level) --end;
  s.resize(end);
}

std::vector<Int16> SynthSignal::toPcm16(const std::vector<float>& s) {
  std::vector<Int16> out(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Clamping comes before rounding so the result fits 16 bits; -1.0 becomes -32767, the mirror
    // of 1.0.
    const double v = std::clamp(double(s[i]), -1.0, 1.0) * 32767.0;
    out[i] = Int16(std::lround(v));
  }
  return out;
}

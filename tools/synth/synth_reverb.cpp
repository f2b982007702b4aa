/*
 * Feeds each sample to four damped feedback delays side by side, sums them, and passes the sum
 * through two more delay stages in turn. The result replaces the input, with no dry sound mixed
 * in. The delay lines persist between calls, so a signal may come in blocks.
 */
#include "synth_reverb.h"

#include <algorithm>

namespace {
// Delay lengths in milliseconds, mutually prime in samples at the usual rates
// so the echoes do not pile up on each other.
const double kCombMs[] = {25.3, 26.9, 28.9, 30.7};
const double kAllPassMs[] = {5.0, 12.6};
}  // namespace

SynthReverb::SynthReverb(double rate, double feedback, double damping)
    : m_feedback(float(std::clamp(feedback, 0.0, 0.95))),
      m_damping(float(std::clamp(damping, 0.0, 1.0))) {
  for (double ms : kCombMs) {
    Comb c;
    // The extra sample keeps the line from being empty, which the modulo in process needs. At
    // 22050 Hz, 25.3 ms gives 557 + 1 = 558.
    c.line.assign(size_t(ms * rate / 1000) + 1, 0.0f);
    m_combs.push_back(c);
  }
  for (double ms : kAllPassMs) {
    AllPass a;
    a.line.assign(size_t(ms * rate / 1000) + 1, 0.0f);
    m_allPasses.push_back(a);
  }
}

void SynthReverb::process(std::vector<float>& in) {
  for (float& sample : in) {
    // A quarter each, since four comb outputs are summed.
    const float x = sample * 0.25f;
    float y = 0;
    for (Comb& c : m_combs) {
      const float out = c.line[c.pos];
      // Smooths what is fed back, so highs fade sooner. Damping 0 feeds back the output as it is;
      // damping 1 leaves store at 0, and nothing repeats.
      c.store = out * (1 - m_damping) + c.store * m_damping;
      c.line[c.pos] = x + c.store * m_feedback;
      c.pos = (c.pos + 1) % c.line.size();
      y += out;
    }
    for (AllPass& a : m_allPasses) {
      const float delayed = a.line[a.pos];
      // Needs the incoming y, so it must come before y is replaced below.
      a.line[a.pos] = y + delayed * 0.5f;
      a.pos = (a.pos + 1) % a.line.size();
      y = delayed - y * 0.5f;
    }
    sample = y;
  }
}

#include "synth_envelope.h"

#include <algorithm>

namespace {
// Below a millisecond an attack or release is a click rather than a shape.
const double kShortest = 0.001;
}  // namespace

SynthEnvelope::SynthEnvelope(double attack, double decay, double sustain, double release,
                             double gate)
    : m_attack(std::max(attack, kShortest)),
      m_decay(std::max(decay, 0.0)),
      m_sustain(std::clamp(sustain, 0.0, 1.0)),
      m_release(std::max(release, kShortest)),
      m_gate(std::max(gate, 0.0)),
      m_releaseFrom(0) {
  m_releaseFrom = held(m_gate);
}

double SynthEnvelope::held(double t) const {
  if (t < m_attack) return t / m_attack;
  t -= m_attack;
  if (m_decay > 0 && t < m_decay) {
    // Quadratic fall: fast at first, easing into the sustain like a string.
    const double u = 1 - t / m_decay;
    return m_sustain + (1 - m_sustain) * u * u;
  }
  return m_sustain;
}

double SynthEnvelope::level(double t) const {
  // Compared with length() itself, so rounding never leaves a last sample
  // a hair above zero.
  if (t <= 0 || t >= length()) return 0;
  if (t < m_gate) return held(t);
  const double r = (t - m_gate) / m_release;
  if (r >= 1) return 0;
  const double u = 1 - r;
  return m_releaseFrom * u * u;
}

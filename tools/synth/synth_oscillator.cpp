#include "synth_oscillator.h"

#include <algorithm>
#include <cmath>

namespace {

// Correction around a unit step at phase 0, for a phase advancing dt a sample.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double wrap(double phase) { return phase - std::floor(phase); }

}  // namespace

SynthOscillator::SynthOscillator(SynthWave wave, double duty, UInt32 seed)
    : m_wave(wave), m_duty(std::clamp(duty, 0.05, 0.95)), m_seed(seed ? seed : 0x9E3779B9u) {}

float SynthOscillator::noise() {
  // xorshift32: cheap, and the same seed gives the same sound on every build.
  m_seed ^= m_seed << 13;
  m_seed ^= m_seed >> 17;
  m_seed ^= m_seed << 5;
  return float(double(m_seed) / 2147483648.0 - 1.0);
}

float SynthOscillator::next(double hz, double rate, double fmRatio, double fm) {
  const double dt = std::min(hz / rate, 0.5);
  double out = 0;
  switch (m_wave) {
    case synthSine: {
      double mod = 0;
      if (fm != 0 && fmRatio > 0) {
        mod = fm * std::sin(2 * M_PI * m_modPhase);
        m_modPhase = wrap(m_modPhase + dt * fmRatio);
      }
      out = std::sin(2 * M_PI * m_phase + mod);
      break;
    }
    case synthTriangle:
      out = 4 * std::fabs(m_phase - 0.5) - 1;
      break;
    case synthSquare:
      out = m_phase < m_duty ? 1 : -1;
      out += polyBlep(m_phase, dt);
      out -= polyBlep(wrap(m_phase - m_duty + 1), dt);
      // Centre the pulse so narrow duties carry no offset.
      out -= 2 * m_duty - 1;
      break;
    case synthSaw:
      out = 2 * m_phase - 1;
      out -= polyBlep(m_phase, dt);
      break;
    case synthNoise:
      return noise();
  }
  m_phase = wrap(m_phase + dt);
  return float(out);
}

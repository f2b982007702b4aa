/*
 * Turns a cutoff and Q into normalised coefficients in set, then applies them in process to the
 * current sample and the last two inputs and outputs. set leaves that history alone, so a sweep
 * continues without a restart. Until set is called, samples pass unchanged.
 */
#include "synth_biquad.h"

#include <algorithm>
#include <cmath>

SynthBiquad::SynthBiquad(Kind kind, double rate) : m_kind(kind), m_rate(rate) {}

void SynthBiquad::set(double cutoff, double q) {
  // At 22050 Hz this holds the cutoff between 10 and 9922.5 Hz.
  const double f = std::clamp(cutoff, 10.0, m_rate * 0.45);
  const double w = 2 * M_PI * f / m_rate;
  const double alpha = std::sin(w) / (2 * std::max(q, 0.1));
  const double c = std::cos(w);
  const double a0 = 1 + alpha;
  if (m_kind == lowPass) {
    m_b0 = (1 - c) / 2 / a0;
    m_b1 = (1 - c) / a0;
  } else {
    m_b0 = (1 + c) / 2 / a0;
    m_b1 = -(1 + c) / a0;
  }
  m_b2 = m_b0;
  m_a1 = -2 * c / a0;
  m_a2 = (1 - alpha) / a0;
}

float SynthBiquad::process(float x) {
  const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
  m_x2 = m_x1;
  m_x1 = x;
  m_y2 = m_y1;
  m_y1 = y;
  return float(y);
}

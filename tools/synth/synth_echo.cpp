/*
 * Runs samples through a circular buffer: the oldest slot is read as output, then overwritten with
 * the new input plus the smoothed, scaled feedback.
 */
#include "synth_echo.h"

#include <algorithm>

// At least one slot, or the modulo in process would divide by zero.
SynthEcho::SynthEcho(double rate, double delay, double feedback)
    : m_line(std::max<size_t>(size_t(delay * rate), 1), 0.0f),
      m_feedback(float(std::clamp(feedback, 0.0, 0.9))) {}

void SynthEcho::process(std::vector<float>& in) {
  for (float& sample : in) {
    const float out = m_line[m_pos];
    m_store = 0.6f * out + 0.4f * m_store;
    m_line[m_pos] = sample + m_store * m_feedback;
    m_pos = (m_pos + 1) % m_line.size();
    sample = out;
  }
}

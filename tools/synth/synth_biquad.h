// Second-order low- or high-pass filter (the usual audio cookbook form),
// whose cutoff may be changed between samples for filter sweeps.
#pragma once

class SynthBiquad {
 public:
  enum Kind { lowPass, highPass };

  SynthBiquad(Kind kind, double rate);
  // Cutoff in Hz (kept below the Nyquist frequency) and resonance Q.
  void set(double cutoff, double q);
  float process(float x);

 private:
  Kind m_kind;
  double m_rate;
  double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
  double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

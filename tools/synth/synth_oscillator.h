// One band-limited oscillator: square and saw edges are smoothed with a
// polynomial step (polyBLEP) so high notes do not alias into hiss; the sine
// can be phase-modulated for bells and electric-piano tones.
#pragma once

#include "KOR/vx_types.h"
#include "synth_tone.h"

class SynthOscillator {
 public:
  SynthOscillator(SynthWave wave, double duty, UInt32 seed);

  // The next sample (-1 to 1) at hz, with modulation index fm of a sine at
  // fmRatio x hz (sine wave only).
  float next(double hz, double rate, double fmRatio, double fm);
  float noise();

 private:
  SynthWave m_wave;
  double m_duty;
  double m_phase = 0;
  double m_modPhase = 0;
  UInt32 m_seed;
};

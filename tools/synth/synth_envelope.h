// Attack-decay-sustain-release envelope of one note: the key is held for
// gate seconds, then the level falls to exactly 0 over the release. A note
// let go during its attack or decay releases from the level it reached, so
// the curve never jumps.
#pragma once

class SynthEnvelope {
 public:
  SynthEnvelope(double attack, double decay, double sustain, double release, double gate);

  // Level 0 to 1 at t seconds after the note starts; 0 before and after.
  double level(double t) const;
  // Seconds from the start to the end of the release.
  double length() const { return m_gate + m_release; }

 private:
  double held(double t) const;

  double m_attack;
  double m_decay;
  double m_sustain;
  double m_release;
  double m_gate;
  double m_releaseFrom;
};

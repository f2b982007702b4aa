// A sound effect: one or more voices, each a tone played at a time and
// pitch, mixed, optionally echoed, then cleaned up and normalised.
//
// Source text, one setting a line ("#" comments):
//   peak LEVEL                    normalised peak, 0.05 to 1 of full scale
//   echo DELAY FEEDBACK MIX       optional repeats of the whole effect
//   voice                         starts a voice; then tone lines and
//     at SECONDS                  start time (default 0)
//     gate SECONDS                how long the key is held (default 0.1)
//     freq HZ [TO_HZ [SECONDS]]   pitch, gliding to TO_HZ over SECONDS
//     note NOTE [TO_NOTE [SECONDS]]     the same with note names ("C5")
//     arp SECONDS NOTE...         plays the voice once per note, SECONDS apart
// Settings of the effect come before the first voice.
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_types.h"
#include "synth_lines.h"
#include "synth_note.h"
#include "synth_tone.h"

class SynthEffect {
 public:
  struct Voice {
    SynthTone tone;
    std::vector<SynthNote> notes;  // start in seconds x rate, filled at parse
  };

  explicit SynthEffect(double rate) : m_rate(rate) {}

  // vxErrNone, or vxErrFailed with the line and reason in error.
  VXStatus parse(const std::string& text, SynthError& error);
  // The finished effect, peak-normalised, faded at both ends, no offset.
  std::vector<float> render() const;

  double peak() const { return m_peak; }
  const std::vector<Voice>& voices() const { return m_voices; }

 private:
  VXStatus voiceLine(const SynthLine& line, Voice& voice, SynthError& error);
  VXStatus effectLine(const SynthLine& line, SynthError& error);
  void finishVoice(Voice& voice) const;

  double m_rate;
  double m_peak = 0.5;
  double m_echoDelay = 0;
  double m_echoFeedback = 0;
  double m_echoMix = 0;
  std::vector<Voice> m_voices;
  // What the voice being read asked for, turned into notes at its end.
  double m_at = 0;
  double m_gate = 0.1;
  double m_hz = 440;
  double m_hzEnd = 0;
  double m_glide = -1;
  double m_arpStep = 0;
  std::vector<int> m_arp;
};

// Renders one note of one tone and adds it into a buffer: oscillator(s),
// noise, pitch sweep and glide, vibrato, filters, envelope.
#pragma once

#include <vector>

#include "synth_note.h"
#include "synth_tone.h"

class SynthVoice {
 public:
  SynthVoice(const SynthTone& tone, double rate) : m_tone(tone), m_rate(rate) {}

  // Samples the note lasts, release included.
  size_t length(const SynthNote& note) const;
  // Adds the note x scale into out from note.start on; out grows to fit.
  void render(const SynthNote& note, float scale, std::vector<float>& out) const;

 private:
  double pitchAt(const SynthNote& note, double t) const;

  const SynthTone& m_tone;
  double m_rate;
};

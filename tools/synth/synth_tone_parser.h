// Reads the lines that describe a tone, shared by effect voices and song
// instruments:
//   wave sine|triangle|square|saw|noise   duty D   noise MIX
//   env ATTACK DECAY SUSTAIN RELEASE      sweep SEMITONES SECONDS
//   vibrato RATE DEPTH [DELAY]            fm RATIO INDEX [DECAY]
//   lowpass HZ [TO_HZ SECONDS]            resonance Q    highpass HZ
//   unison CENTS                          gain G
// and for song instruments only: reverb SEND, echo SEND, legato SHARE,
// hit NOTE.
#pragma once

#include "synth_lines.h"
#include "synth_tone.h"

class SynthToneParser {
 public:
  enum Result { taken, notMine, refused };

  // Applies one line to tone. notMine leaves the line to the caller; refused
  // fills error with the line's number and what is wrong.
  static Result apply(const SynthLine& line, bool instrument, SynthTone& tone, SynthError& error);
};

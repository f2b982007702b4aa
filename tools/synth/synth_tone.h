// How one sound source of the synthesiser sounds: the instrument of a song
// or one voice of an effect. Plain values; the parsers fill them in and the
// voice renders them.
#pragma once

enum SynthWave { synthSine, synthTriangle, synthSquare, synthSaw, synthNoise };

struct SynthTone {
  SynthWave wave = synthSine;
  double duty = 0.5;  // square: fraction of the period spent high
  double noise = 0;   // white noise mixed into the oscillator, 0 to 1
  // Envelope in seconds; sustain is a level 0 to 1.
  double attack = 0.003;
  double decay = 0.1;
  double sustain = 1;
  double release = 0.05;
  // The pitch starts sweepSemis semitones away and reaches the note after
  // sweepTime seconds (drums, blips).
  double sweepSemis = 0;
  double sweepTime = 0;
  // Vibrato: rate in Hz, depth in semitones, faded in after delay seconds.
  double vibratoRate = 0;
  double vibratoDepth = 0;
  double vibratoDelay = 0;
  // Phase modulation by a sine at ratio x the pitch; the index decays with
  // the time constant fmDecay seconds (0: steady).
  double fmRatio = 0;
  double fmIndex = 0;
  double fmDecay = 0;
  // Resonant low-pass whose cutoff glides from lowpassFrom to lowpassTo in
  // lowpassTime seconds (0 Hz: no low-pass); a fixed high-pass (0: none).
  double lowpassFrom = 0;
  double lowpassTo = 0;
  double lowpassTime = 0;
  double resonance = 0.707;
  double highpass = 0;
  // A second oscillator this many cents apart, for width.
  double unisonCents = 0;
  double gain = 1;
  // Song instruments only: how much goes to the reverb and the echo, the
  // share of a note's length the key is held, and the pitch of an "x" hit.
  double reverbSend = 0;
  double echoSend = 0;
  double legato = 0.85;
  int hitNote = 60;
};

// What a song player keeps for one of its channels between rows and ticks:
// the playing note, the effect memories, the vibrato and, for instrument
// songs, the volume envelope.
#pragma once

#include "KOR/vx_types.h"

struct AuChannelState {
  Int16 volume;     // 0..64
  UInt16 period;    // in the units of AuMixerVoice::setNote
  UInt8 note;       // semitone 0..11
  UInt8 octave;
  UInt8 sample;      // 1-based; 0 = none
  UInt8 instrument;  // 1-based; 0 = none
  UInt8 pan;         // 0..15
  UInt8 lastVolumeSlide;
  Int16 slideSpeed;
  Int32 portamentoTarget;
  UInt8 vibratoDepth;
  UInt8 vibratoSpeed;
  Int8 vibratoPosition;  // -32..31
  // The period offset the vibrato gave the voice on this tick.
  Int16 vibratoOffset;
  // The last non-zero sample offset parameter.
  UInt8 lastOffset;
  UInt16 envelopeTick;
  UInt8 envelopeNode;
  UInt8 envelopeVolume;  // 0..64; 64 without an envelope
  UInt8 released;
  UInt8 ended;
};

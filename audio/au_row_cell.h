// One channel's entry of an unpacked pattern row.
#pragma once

#include "KOR/vx_types.h"

// Effect commands both formats number alike (1 = A ... 26 = Z).
enum AuEffect : UInt8 {
  auEffectSetSpeed = 1,       // A
  auEffectJump = 2,           // B
  auEffectBreak = 3,          // C
  auEffectVolumeSlide = 4,    // D
  auEffectPortaDown = 5,      // E
  auEffectPortaUp = 6,        // F
  auEffectTonePorta = 7,      // G
  auEffectVibrato = 8,        // H
  auEffectVibratoSlide = 11,  // K
  auEffectOffset = 15,        // O
  auEffectSpecial = 19,       // S
  auEffectTempo = 20,         // T
  auEffectGlobalVolume = 22,  // V
};

// Note bytes past the notes.
enum : UInt8 {
  auNoteCut = 254,
  auNoteOff = 255,
};

struct AuRowCell {
  UInt8 note;
  UInt8 instrument;
  UInt8 volume;  // stored plus 1: 0 = none
  UInt8 command;  // 1 = A ... 26 = Z; 0 = none
  UInt8 parameter;
};

// One Impulse Tracker instrument as the player uses it: which sample each
// note plays and the volume envelope.
#pragma once

#include "KOR/vx_types.h"

struct AuItEnvelopeNode {
  UInt8 value;  // 0..64
  UInt16 tick;
};

struct AuItInstrument {
  static constexpr Int32 kNotes = 120;
  static constexpr Int32 kMaxNodes = 25;

  UInt8 m_globalVolume;
  UInt8 m_defaultPan;
  UInt8 m_keyboard[kNotes];  // 1-based sample of each note; 0 = none
  UInt8 m_envFlags;          // bit 0 envelope on, bit 2 sustain loop on
  UInt8 m_envNodeCount;      // at most kMaxNodes
  UInt8 m_envLoopBegin;
  UInt8 m_envLoopEnd;
  UInt8 m_envSustainBegin;  // below m_envNodeCount whenever the sustain loop is on
  UInt8 m_envSustainEnd;
  AuItEnvelopeNode m_envNodes[kMaxNodes];
};

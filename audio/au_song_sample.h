// One sample of a tracker module: where its data lies inside the song's file
// image, its defaults, and the mixer period base that makes a note play at
// the sample's middle-C rate.
#pragma once

#include "KOR/vx_types.h"

struct AuSongSample {
  // Stores the rate; for a non-empty sample with a non-zero rate the period
  // base becomes ((finetuneRate[finetune] << 12) + rate / 2) / rate, so that
  // middle C of a sample at 8363 Hz has the mixer's unity base 4096.
  void setRate(UInt32 rate, Int32 finetune);

  UInt32 m_offset = 0;
  UInt32 m_length = 0;  // bytes; 0 = empty sample
  UInt8 m_volume = 0;   // default volume 0..64
  UInt8 m_globalVolume = 0;
  UInt8 m_voiceType = 0;  // auVoice8BitUnsigned, auVoice8BitSigned or auVoice16BitMono
  UInt8 m_pan = 0;
  UInt32 m_rate = 0;
  UInt32 m_periodBase = 0;
  const UInt8* m_data = nullptr;
  const UInt8* m_loop = nullptr;  // null: no loop
  const UInt8* m_end = nullptr;
};

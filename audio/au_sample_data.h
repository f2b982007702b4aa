// One sound held in memory: where its bytes are, their format and, once
// known, the PCM layout. The bytes belong to whoever handed them to set()
// (normally a resource); the descriptor only points into them, except for the
// buffer it decodes 4-bit ADPCM into, which it owns.
#pragma once

#include "KOR/vx_types.h"

enum : UInt32 {
  auFormatNone = 0,
  auFormatPcm = 1,    // a RIFF WAVE file
  auFormatAdpcm = 2,  // headerless 4-bit ADPCM, 8000 Hz mono
  auFormatOgg = 3,    // an Ogg Vorbis stream
};

class AuSampleData {
 public:
  AuSampleData() = default;
  ~AuSampleData();
  AuSampleData(const AuSampleData&) = delete;
  AuSampleData& operator=(const AuSampleData&) = delete;

  // Attaches the bytes and parses what the format allows. -1 for null data
  // (the descriptor is then empty); -10 for a WAV header cut short, -5 for a
  // WAV without a data chunk, -18 for bytes that do not open as an Ogg Vorbis
  // stream, -10 for an empty sound: the descriptor keeps no PCM then.
  VXStatus set(const void* data, UInt32 size, UInt32 format);
  // Only ADPCM to PCM is offered: 0 when already in that format, -18 for any
  // other pair, -1 when the decoded buffer cannot be allocated.
  VXStatus convertTo(UInt32 format);

  UInt8 busy() const { return m_busy; }
  UInt32 format() const { return m_format; }
  const UInt8* raw() const { return m_raw; }
  UInt32 rawSize() const { return m_rawSize; }
  const UInt8* pcm() const { return m_pcm; }
  UInt32 pcmBytes() const { return m_pcmBytes; }
  UInt16 rate() const { return m_rate; }
  UInt16 bits() const { return m_bits; }
  UInt8 stereo() const { return m_stereo; }

 private:
  void clear();
  VXStatus parseWave();

  UInt8 m_busy = 0;
  UInt32 m_format = auFormatNone;
  const UInt8* m_raw = nullptr;
  UInt32 m_rawSize = 0;
  const UInt8* m_pcm = nullptr;
  UInt32 m_pcmBytes = 0;
  UInt16 m_rate = 0;
  UInt16 m_bits = 0;
  UInt8 m_stereo = 0;
  UInt8* m_decoded = nullptr;  // owned ADPCM output, null otherwise
};

// Decodes 4-bit ADPCM: two codes per input byte, low nibble first, one 8-bit
// unsigned output byte per code; writes 2 x inBytes bytes.
void auDecodeAdpcm(const UInt8* in, UInt32 inBytes, UInt8* out);
// The inverse: chooses for each 16-bit sample the code whose decoded value
// comes nearest, tracking the decoder's own state; writes (count + 1) / 2
// bytes (an odd count is padded by repeating the last sample).
void auEncodeAdpcm(const Int16* in, UInt32 count, UInt8* out);

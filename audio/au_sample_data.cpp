#include "audio/au_sample_data.h"

#include <cstdlib>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "audio/au_mixer_voice.h"

namespace {

constexpr UInt32 kDataId = vxFourCC("data");
// Bytes of a RIFF WAVE header up to and including the bits-per-sample field.
constexpr UInt32 kWaveHeaderBytes = 36;

const Int32 kAdpcmFactor[8] = {230, 230, 230, 230, 307, 409, 512, 614};

// Applies one code to the decoder state; encoder and decoder share it so that
// they can never drift apart.
inline void adpcmStep(UInt32 code, Int32& v, Int32& s) {
  const Int32 d = (s * Int32(code & 7) + (s >> 1)) >> 2;
  if (code & 8) {
    v = v - d < -32768 ? -32768 : v - d;
  } else {
    v = v + d > 32767 ? 32767 : v + d;
  }
  s = (s * kAdpcmFactor[code & 7]) >> 8;
  if (s < 127) s = 127;
  if (s > 24576) s = 24576;
}

inline UInt8 adpcmOutput(Int32 v) { return UInt8((v >> 8) + 128); }

// The code whose decoded level lies nearest to target, from state (v, s).
UInt32 nearestAdpcmCode(Int32 target, Int32 v, Int32 s) {
  UInt32 best = 0;
  Int32 bestError = -1;
  for (UInt32 code = 0; code < 16; ++code) {
    Int32 tv = v, ts = s;
    adpcmStep(code, tv, ts);
    const Int32 error = std::abs(tv - target);
    if (bestError < 0 || error < bestError) {
      best = code;
      bestError = error;
    }
  }
  return best;
}

}  // namespace

void auDecodeAdpcm(const UInt8* in, UInt32 inBytes, UInt8* out) {
  Int32 v = 0, s = 127;
  for (UInt32 i = 0; i < inBytes; ++i) {
    adpcmStep(in[i] & 15, v, s);
    *out++ = adpcmOutput(v);
    adpcmStep(in[i] >> 4, v, s);
    *out++ = adpcmOutput(v);
  }
}

void auEncodeAdpcm(const Int16* in, UInt32 count, UInt8* out) {
  Int32 v = 0, s = 127;
  for (UInt32 i = 0; i < count; i += 2) {
    const UInt32 low = nearestAdpcmCode(in[i], v, s);
    adpcmStep(low, v, s);
    const UInt32 high = nearestAdpcmCode(i + 1 < count ? in[i + 1] : in[i], v, s);
    adpcmStep(high, v, s);
    *out++ = UInt8(low | (high << 4));
  }
}

AuSampleData::~AuSampleData() { clear(); }

void AuSampleData::clear() {
  delete[] m_decoded;
  m_decoded = nullptr;
  m_busy = 0;
  m_format = auFormatNone;
  m_raw = nullptr;
  m_rawSize = 0;
  m_pcm = nullptr;
  m_pcmBytes = 0;
  m_rate = 0;
  m_bits = 0;
  m_stereo = 0;
}

VXStatus AuSampleData::set(const void* data, UInt32 size, UInt32 format) {
  clear();
  if (!data) return vxErrFailed;
  // An empty resource is no sound in any format.
  if (size == 0) return vxErrStreamShort;
  m_raw = static_cast<const UInt8*>(data);
  m_rawSize = size;

  VXStatus status = 0;
  if (format == auFormatOgg) {
    // Open the stream once here so that bytes Tremor cannot read are refused
    // at load time rather than left to fail silently on every play.
    AuMixerVoice probe;
    probe.setSample(m_raw, m_raw + size, nullptr, 0, auVoiceOgg);
    if (!probe.hasOggStream()) {
      status = vxErrNotSupported;
    } else {
      m_pcm = m_raw;
      m_pcmBytes = size;
      m_rate = 0;
    }
  } else if (format != auFormatAdpcm) {
    status = parseWave();
  }
  if (status < 0) {
    clear();
    return status;
  }
  m_format = format;
  return 0;
}

// Parses the RIFF WAVE header in place. Identifiers and the audio format code
// are not checked; the layout is standard: a 12-byte RIFF header, the format
// chunk at byte 12, then chunks up to "data".
VXStatus AuSampleData::parseWave() {
  if (m_rawSize < kWaveHeaderBytes) return vxErrStreamShort;
  VXByteReader r(m_raw, m_rawSize);
  r.seek(16);
  const UInt32 fmtSize = r.u32le();
  r.seek(22);
  const UInt16 channels = r.u16le();
  const UInt32 rate = r.u32le();
  r.seek(34);
  const UInt16 bits = r.u16le();
  if (r.failed()) return vxErrStreamShort;
  m_stereo = channels == 2 ? 1 : 0;
  m_rate = UInt16(rate);
  m_bits = bits;

  // Chunks of odd size carry a pad byte; a "data" chunk longer than the bytes
  // present is cut to them.
  if (!r.seek(20) || !r.skip(fmtSize) || !r.skip(fmtSize & 1)) return vxErrNotFound;
  while (r.has(8)) {
    const UInt32 id = r.u32();
    const UInt32 chunkSize = r.u32le();
    if (id == kDataId) {
      const UInt32 present = r.remaining();
      m_pcmBytes = chunkSize < present ? chunkSize : present;
      m_pcm = r.data() + r.position();
      return 0;
    }
    if (!r.skip(chunkSize) || !r.skip(chunkSize & 1)) break;
  }
  return vxErrNotFound;
}

VXStatus AuSampleData::convertTo(UInt32 format) {
  if (format == m_format) return 0;
  if (format != auFormatPcm || m_format != auFormatAdpcm) return vxErrNotSupported;
  UInt8* decoded = new (std::nothrow) UInt8[size_t(m_rawSize) * 2];
  if (!decoded) {
    clear();
    return vxErrFailed;
  }
  auDecodeAdpcm(m_raw, m_rawSize, decoded);
  const UInt32 bytes = m_rawSize * 2;
  clear();
  m_decoded = decoded;
  m_format = auFormatPcm;
  m_raw = decoded;
  m_rawSize = bytes;
  m_pcm = decoded;
  m_pcmBytes = bytes;
  m_rate = 8000;
  m_bits = 8;
  m_stereo = 0;
  return 0;
}

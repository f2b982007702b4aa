/*
 * Adds voices into a 32-bit accumulator, scales the sum by a factor that shrinks as more voices
 * are in use, and clamps it to 16 bits. render() cuts the output where ticks fall, so a callback
 * can change voices between two frames, and mix() takes the mono or stereo path. Both work in
 * chunks that fit the accumulator and call mixVoice() with the source type fixed at compile time.
 * Position and fraction live in the voice, so playback continues across chunks and calls.
 */
#include "audio/au_mixer.h"

#include <cstring>

#include "audio/au_song_player.h"

namespace {

constexpr Int32 kMasterNumerator = 768;

template <int Type, bool Stereo>
constexpr Int32 frameBytes() {
  if (Type == auVoice8BitUnsigned || Type == auVoice8BitSigned) return 1;
  if (Type == auVoice16BitStereo || Type == auVoiceOggStereo) return 4;
  return 2;
}

inline Int32 le16(const UInt8* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // p may be odd, since a voice can be positioned at any byte; memcpy needs no alignment.
  Int16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
#else
  return Int16(UInt16(p[0] | (p[1] << 8)));
#endif
}
// Tremor decodes into native byte order.
inline Int32 native16(const UInt8* p) {
  Int16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The mono value of one frame at volume (a signed 16-bit factor).
template <int Type>
inline Int32 monoValue(const UInt8* p, Int32 volume) {
  // Left undivided, so 8-bit data lands on the 16-bit scale: byte 192 at volume 256 gives 64 * 256
  // = 16384.
  if (Type == auVoice8BitUnsigned) return (Int32(p[0]) - 128) * volume;
  if (Type == auVoice8BitSigned) return Int32(Int8(p[0])) * volume;
  if (Type == auVoice16BitMono) return (le16(p) * volume) / 256;
  return (native16(p) * volume) / 256;
}

inline Int16 clampOutput(Int32 acc, Int32 master, int shift) {
  // One loud voice can pass 32 bits: a sum of 4000000 times a master of 768 is about 3.07 billion.
  const int64_t v = (int64_t(acc) * master) >> shift;
  return Int16(v > 32767 ? 32767 : v < -32767 ? -32767 : v);
}

// Whether a whole frame starts at p inside [begin, end); addresses are
// compared as numbers because a loop pointer may come from anywhere.
bool holdsFrame(const UInt8* p, const UInt8* begin, const UInt8* end, Int32 frameBytes) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  return p && a >= reinterpret_cast<uintptr_t>(begin) &&
         reinterpret_cast<uintptr_t>(end) >= a + uintptr_t(frameBytes);
}

}  // namespace

AuMixer::~AuMixer() { AuSongPlayer::forgetMixer(this); }

void AuMixer::init(UInt16 voicesInUse) {
  m_voicesInUse = Int16(voicesInUse > kVoiceCount ? kVoiceCount : voicesInUse);
  for (AuMixerVoice& v : m_voices) {
    v.reset();
    // reset() leaves a voice's output rate alone, so init() and setOutputRate() may come in either
    // order.
    if (m_outputRate) v.setOutputRate(m_outputRate);
    v.setPeriodTable(AuNotePeriodTable);
  }
}

// A playing voice keeps its old step until its next restart or period change.
void AuMixer::setOutputRate(UInt16 rate) {
  m_outputRate = rate;
  for (AuMixerVoice& v : m_voices) v.setOutputRate(rate);
}

void AuMixer::stopAll() {
  for (AuMixerVoice& v : m_voices) v.stop();
}

void AuMixer::setTickCallback(AuTickCallback fn, void* context) {
  m_tickCallback = fn;
  m_tickContext = context;
  m_samplesToTick = 0;
  m_samplesSinceTick = 0;
}

void AuMixer::render(Int16* out, Int32 frames) {
  if (!m_tickCallback) {
    mix(out, frames);
    return;
  }
  const Int32 samplesPerFrame = m_stereo ? 2 : 1;
  while (frames > 0) {
    // The tick runs just before the frame it falls on, and the countdown carries over between
    // calls. With a tick of 441 and buffers of 256, the second call mixes 185 frames, runs the
    // callback with 441, then mixes the other 71.
    if (m_samplesToTick <= 0) {
      const Int32 next = m_tickCallback(this, m_tickContext, m_samplesSinceTick);
      m_samplesSinceTick = 0;
      // A tick that asks for no frames would never let the output move on.
      m_samplesToTick = next > 0 ? next : 1;
    }
    const Int32 n = m_samplesToTick < frames ? m_samplesToTick : frames;
    mix(out, n);
    m_samplesToTick -= n;
    m_samplesSinceTick += n;
    frames -= n;
    out += n * samplesPerFrame;
  }
}

void AuMixer::mix(Int16* out, Int32 frames) {
  if (m_stereo) {
    mixStereo(out, frames);
  } else {
    mixMono(out, frames);
  }
}

bool AuMixer::nextOggBuffer(AuMixerVoice& v, UInt32 overshootBytes) {
  const long n = v.refillOgg();
  v.m_start = v.m_decodeBuffer;
  if (n == 0) {
    v.m_current = nullptr;
    return false;
  }
  if (n < 0) {
    // An empty range with a non-null position tells mixVoice() to retry, where null means the
    // stream has ended.
    v.m_current = v.m_end = v.m_decodeBuffer;
    return false;
  }
  v.m_end = v.m_decodeBuffer + n;
  // An overshoot past the whole buffer stops at its end, and the next pass decodes again from
  // there.
  v.m_current = v.m_decodeBuffer + (overshootBytes < UInt32(n) ? overshootBytes : UInt32(n));
  return true;
}

template <int Type, bool Stereo>
void AuMixer::mixVoice(AuMixerVoice& v, Int32* acc, Int32 frames) {
  constexpr Int32 fs = frameBytes<Type, Stereo>();
  constexpr bool ogg = Type == auVoiceOgg || Type == auVoiceOggStereo;
  const Int32 volume = Int16(v.m_volume);
  const Int32 pan = v.m_pan;
  const UInt32 step = v.m_step;
  Int32 done = 0;
  while (done < frames && v.m_current) {
    const UInt32 avail = UInt32(v.m_end - v.m_current) / fs;
    if (avail == 0) {
      if (!ogg) {
        v.m_current = nullptr;  // empty data, or a loop point at the very end
        break;
      }
      // After a decoding error the voice tries again on the next frame.
      if (!nextOggBuffer(v, 0) && v.m_current) ++done;
      continue;
    }

    // Frames that still read inside the data before a step reaches its end.
    Int32 n = frames - done;
    // A step of 0 would divide by zero below; such a voice repeats its current frame for the rest
    // of the chunk.
    if (step) {
      // Rounded up, to count each output frame whose position is still inside. With 10 frames
      // left, fraction 0 and a step of 1.5 this gives 7 (positions 0 to 9). It is at least 1,
      // because the fraction is below one frame, so the loop moves on.
      const uint64_t inside = ((uint64_t(avail) << 16) - v.m_fraction + step - 1) / step;
      if (inside < uint64_t(n)) n = Int32(inside);
    }
    const UInt8* base = v.m_current;
    uint64_t pos = v.m_fraction;
    Int32* a = acc + (Stereo ? 2 * done : done);
    for (Int32 k = 0; k < n; ++k) {
      const UInt8* p = base + (pos >> 16) * fs;
      if (!Stereo) {
        a[k] += monoValue<Type>(p, volume);
      } else if (Type == auVoice16BitStereo) {
        a[2 * k] += (le16(p) * volume) / 256;
        a[2 * k + 1] += (le16(p + 2) * volume) / 256;
      } else if (Type == auVoiceOggStereo) {
        a[2 * k] += (native16(p) * volume) / 256 / 2;
        a[2 * k + 1] += (native16(p + 2) * volume) / 256 / 2;
      } else {
        const Int32 s = monoValue<Type>(p, volume);
        // The first sample of the pair gets pan sixteenths, the second 15 - pan: pan 15 silences
        // the second, and 8 splits 8 to 7.
        a[2 * k] += (s * pan) / 16;
        a[2 * k + 1] += (s * (15 - pan)) / 16;
      }
      pos += step;
    }
    done += n;

    const uint64_t advance = pos >> 16;
    v.m_fraction = UInt16(pos & 0xFFFF);
    if (advance < avail) {
      v.m_current = base + advance * fs;
      continue;
    }
    if (ogg) {
      // A step above 1.0 can jump past the buffer; the excess is carried into the next one to keep
      // the stream's timing.
      const uint64_t overshoot = (advance - avail) * fs;
      if (!nextOggBuffer(v, overshoot > 0xFFFFFFFFu ? 0xFFFFFFFFu : UInt32(overshoot)) &&
          v.m_current) {
        ++done;
      }
      continue;
    }
    // The end of PCM data: on at the loop point (the overshoot is dropped),
    // or silent. A loop point with no whole frame after it cannot play.
    v.m_current = holdsFrame(v.m_loop, v.m_start, v.m_end, fs) ? v.m_loop : nullptr;
  }
}

void AuMixer::mixMono(Int16* out, Int32 frames) {
  if (m_voicesInUse <= 0) {
    std::memset(out, 0, size_t(frames) * sizeof(Int16));
    return;
  }
  const Int32 master = kMasterNumerator / m_voicesInUse;
  while (frames > 0) {
    const Int32 n = frames < m_chunkFrames ? frames : m_chunkFrames;
    std::memset(m_accumulator, 0, size_t(n) * sizeof(Int32));
    for (Int32 i = 0; i < m_voicesInUse; ++i) {
      AuMixerVoice& v = m_voices[i];
      if (!v.m_current) continue;
      switch (v.m_type) {
        case auVoice8BitUnsigned:
          mixVoice<auVoice8BitUnsigned, false>(v, m_accumulator, n);
          break;
        case auVoice8BitSigned:
          mixVoice<auVoice8BitSigned, false>(v, m_accumulator, n);
          break;
        case auVoice16BitMono:
          mixVoice<auVoice16BitMono, false>(v, m_accumulator, n);
          break;
        case auVoiceOgg:
          mixVoice<auVoiceOgg, false>(v, m_accumulator, n);
          break;
        // They are not advanced either, so isPlaying() stays true for them.
        default:
          break;  // stereo sources are silent in mono output
      }
    }
    // The shift is one more than in stereo, where panning has already split the voice. With 4
    // voices master is 192: a sum of 1000 gives 3000 here, and at pan 8 the first stereo sample is
    // 500 * 192 >> 5, also 3000.
    for (Int32 k = 0; k < n; ++k) out[k] = clampOutput(m_accumulator[k], master, 6);
    out += n;
    frames -= n;
  }
}

void AuMixer::mixStereo(Int16* out, Int32 frames) {
  if (m_voicesInUse <= 0) {
    std::memset(out, 0, size_t(frames) * 2 * sizeof(Int16));
    return;
  }
  const Int32 master = kMasterNumerator / m_voicesInUse;
  // Each stereo frame takes two accumulator entries.
  const Int32 chunk = m_chunkFrames / 2;
  while (frames > 0) {
    const Int32 n = frames < chunk ? frames : chunk;
    std::memset(m_accumulator, 0, size_t(n) * 2 * sizeof(Int32));
    for (Int32 i = 0; i < m_voicesInUse; ++i) {
      AuMixerVoice& v = m_voices[i];
      if (!v.m_current) continue;
      switch (v.m_type) {
        case auVoice8BitUnsigned:
          mixVoice<auVoice8BitUnsigned, true>(v, m_accumulator, n);
          break;
        case auVoice8BitSigned:
          mixVoice<auVoice8BitSigned, true>(v, m_accumulator, n);
          break;
        case auVoice16BitMono:
          mixVoice<auVoice16BitMono, true>(v, m_accumulator, n);
          break;
        case auVoiceOgg:
          mixVoice<auVoiceOgg, true>(v, m_accumulator, n);
          break;
        case auVoice16BitStereo:
          mixVoice<auVoice16BitStereo, true>(v, m_accumulator, n);
          break;
        case auVoiceOggStereo:
          mixVoice<auVoiceOggStereo, true>(v, m_accumulator, n);
          break;
        default:
          break;
      }
    }
    for (Int32 k = 0; k < 2 * n; ++k) out[k] = clampOutput(m_accumulator[k], master, 5);
    out += 2 * n;
    frames -= n;
  }
}

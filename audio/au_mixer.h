// The software mixer: up to 32 voices of point-sampled PCM and Ogg Vorbis
// mixed into signed 16-bit output with integer arithmetic only, and the
// scheduling of a song player's tick at exact frame positions inside the
// output. Runs on the audio thread under the device mutex; allocates nothing
// after construction.
#pragma once

#include "KOR/vx_types.h"
#include "audio/au_mixer_voice.h"

class AuMixer;

// A player's tick: returns the number of output frames until the next call.
typedef Int32 (*AuTickCallback)(AuMixer* mixer, void* context, Int32 framesSinceLastTick);

class AuMixer {
 public:
  static constexpr Int32 kVoiceCount = 32;

  AuMixer() = default;
  // A song player still playing on this mixer forgets it.
  ~AuMixer();
  AuMixer(const AuMixer&) = delete;
  AuMixer& operator=(const AuMixer&) = delete;

  // Voices 0 .. voicesInUse - 1 are mixed; every voice is cleared.
  void init(UInt16 voicesInUse);
  void setOutputRate(UInt16 rate);
  void setStereo(UInt8 stereo) { m_stereo = stereo ? 1 : 0; }
  void stopAll();
  void setTickCallback(AuTickCallback fn, void* context);
  // Zeroes the frames to and since the tick, so that the next rendered frame
  // runs the tick callback at once (a player's reset).
  void rescheduleTick() {
    m_samplesToTick = 0;
    m_samplesSinceTick = 0;
  }
  AuTickCallback tickCallback() const { return m_tickCallback; }
  void* tickContext() const { return m_tickContext; }
  // Renders frames output frames (two samples each in stereo), running the
  // tick callback where it falls.
  void render(Int16* out, Int32 frames);
  // Mixes frames output frames without the tick.
  void mix(Int16* out, Int32 frames);

  AuMixerVoice& voice(Int32 i) { return m_voices[i & 31]; }
  const AuMixerVoice& voice(Int32 i) const { return m_voices[i & 31]; }
  Int16 voicesInUse() const { return m_voicesInUse; }
  UInt16 outputRate() const { return m_outputRate; }
  UInt8 stereo() const { return m_stereo; }

 private:
  void mixMono(Int16* out, Int32 frames);
  void mixStereo(Int16* out, Int32 frames);
  // Adds frames frames of one voice into acc (pairs in stereo).
  template <int Type, bool Stereo>
  static void mixVoice(AuMixerVoice& v, Int32* acc, Int32 frames);
  // Moves an Ogg voice on into a freshly decoded buffer, overshootBytes past
  // its start; false when the stream has nothing now (the voice is silenced
  // at its end, or retries on the next frame after a decoding error).
  static bool nextOggBuffer(AuMixerVoice& v, UInt32 overshootBytes);

  AuMixerVoice m_voices[kVoiceCount];
  Int16 m_voicesInUse = 0;
  UInt16 m_outputRate = 0;
  UInt8 m_stereo = 0;
  AuTickCallback m_tickCallback = nullptr;
  void* m_tickContext = nullptr;
  Int32 m_samplesToTick = 0;
  Int32 m_samplesSinceTick = 0;
  // 256 mono frames or 128 stereo pairs per pass.
  Int32 m_accumulator[256] = {};
  Int16 m_chunkFrames = 256;
};

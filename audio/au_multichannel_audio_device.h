// The part of a device that owns the mixer: voice bookkeeping, volumes, the
// device mutex and the common start routine of every play path.
#pragma once

#include "audio/au_audio_device.h"
#include "audio/au_mixer.h"
#include "audio/au_mutex.h"

class AuSampleData;

// The voice allocator's record of one mixer voice.
struct AuVoiceSlot {
  UInt8 pending;
  const AuSampleData* sample;
  UInt16 pitch;     // 0xFFFF: the sample's natural rate
  UInt16 priority;  // one less than requested once started
  UInt8 deferStart;
};

class AuMultichannelAudioDevice : public AuAudioDevice {
 public:
  AuMultichannelAudioDevice() = default;
  ~AuMultichannelAudioDevice() override;

  bool supportsVoiceControl(Int32 voice) override;
  bool supportsFeature(Int32 feature) override;
  bool capabilityQuery() override;

  AuMixer* getMixer() { return &m_mixer; }
  // The device mutex; both do nothing before open() made it.
  void lock();
  void unlock();
  void setSfxChannelCount(UInt16 count) { m_sfxChannelCount = count; }
  UInt16 sfxChannelCount() const { return m_sfxChannelCount; }
  void stopAllVoices();
  VXStatus setMusicVolume(UInt16 volume);
  UInt16 musicVolume() const { return m_musicVolume; }
  // Attaches sample to voice and starts it at pitch, or at its natural rate
  // (pitch 0xFFFF) unless deferStart leaves the start to the caller.
  void startSampleOnChannel(const AuSampleData* sample, UInt16 pitch, Int16 voice,
                            UInt8 deferStart);
  const AuVoiceSlot& slot(Int32 voice) const { return m_slots[voice & 31]; }
  UInt16 mixerOutputRate() const { return m_mixer.outputRate(); }
  UInt8 mixerStereo() const { return m_mixer.stereo(); }

 protected:
  UInt16 m_sfxVolume = 256;
  UInt16 m_musicVolume = 256;
  UInt16 m_sfxChannelCount = 1;
  AuVoiceSlot m_slots[AuMixer::kVoiceCount] = {};
  AuMixer* m_mixerPtr = nullptr;
  AuMutex* m_mutex = nullptr;
  AuMixer m_mixer;
};

/*
 * Guards the mixer with the device mutex and turns a sample descriptor into a sounding voice.
 * Voices below m_sfxChannelCount take the effects volume, those from it upward the music volume.
 */
#include "audio/au_multichannel_audio_device.h"

#include "audio/au_sample_data.h"

AuMultichannelAudioDevice::~AuMultichannelAudioDevice() {
  delete m_mutex;
  m_mutex = nullptr;
}

bool AuMultichannelAudioDevice::supportsVoiceControl(Int32) { return true; }
bool AuMultichannelAudioDevice::supportsFeature(Int32) { return true; }
bool AuMultichannelAudioDevice::capabilityQuery() { return true; }

void AuMultichannelAudioDevice::lock() {
  if (m_mutex) m_mutex->lock();
}

void AuMultichannelAudioDevice::unlock() {
  if (m_mutex) m_mutex->unlock();
}

void AuMultichannelAudioDevice::stopAllVoices() {
  lock();
  m_mixer.stopAll();
  unlock();
}

VXStatus AuMultichannelAudioDevice::setMusicVolume(UInt16 volume) {
  m_musicVolume = volume;
  const Int32 inUse = m_mixer.voicesInUse();
  lock();
  // The volume is scaled by the voices in use, which offsets the mixer's division by that count:
  // with 8 voices 256 stays 256, with 4 it becomes 128.
  for (Int32 i = m_sfxChannelCount; i < inUse; ++i) {
    m_mixer.voice(i).setVolume(UInt16(((inUse / 2) * Int32(volume)) / 4));
  }
  unlock();
  return 0;
}

void AuMultichannelAudioDevice::startSampleOnChannel(const AuSampleData* sample, UInt16 pitch,
                                                     Int16 voice, UInt8 deferStart) {
  // voice() masks its index with 31, so without this check 32 would take over voice 0.
  if (!sample || voice < 0 || voice >= AuMixer::kVoiceCount) return;
  const UInt32 periodBase = auPeriodBase(sample->rate());
  UInt8 type = auVoice16BitMono;
  if (sample->format() == auFormatOgg) {
    type = auVoiceOgg;
  } else if (sample->bits() == 8) {
    type = auVoice8BitUnsigned;
  } else if (sample->stereo()) {
    type = auVoice16BitStereo;
  }

  lock();
  AuMixerVoice& v = m_mixer.voice(voice);
  if (!sample->pcm()) {
    // A descriptor without sound bytes must not leave the voice replaying
    // whatever it held before.
    v.stop();
    unlock();
    return;
  }
  // This comes before the start calls below, which need the new data and period base.
  v.setSample(sample->pcm(), sample->pcm() + sample->pcmBytes(), nullptr, periodBase, type);
  v.setVolume(voice >= m_sfxChannelCount ? m_musicVolume : m_sfxVolume);
  v.setPan(8);
  // deferStart counts only at the natural rate; any other pitch goes straight to setPitch(), which
  // also rewinds.
  if (pitch != 0xFFFF) {
    v.setPitch(pitch);
  } else if (!deferStart) {
    v.restart(sample->rate());
  }
  unlock();
}

/*
 * Feeds SDL's audio callback from the mixer and decides which voice each sound effect gets.
 * Callers' threads and the audio thread share the mixer and the enabled flag, guarded by the
 * device lock. open() must come first, since it creates the mutex and sets up the mixer;
 * enable(true) then starts the callback. A sound is converted if needed, given a voice, and
 * recorded in that voice's slot, whose priority decides what may displace it later.
 */
#include "audio/au_sdl_audio_device.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "audio/au_sample_data.h"

namespace {

constexpr int kOutputRate = 22050;
// At 22050 Hz, 1024 frames last about 46 ms, which is how much each callback has to supply.
constexpr Uint16 kBufferFrames = 1024;
constexpr UInt16 kEffectVoices = 4;
constexpr Int32 kQueryAnswer = 10;

}  // namespace

AuSDLAudioDevice::~AuSDLAudioDevice() {
  if (m_audioOpen) SDL_CloseAudio();
  m_audioOpen = false;
}

// A second call does nothing. SDL opens audio paused, so the callback doesn't run until enable()
// unpauses it, and the mixer can be set up after the opening.
VXStatus AuSDLAudioDevice::open() {
  if (m_audioOpen) return 0;
  if (!m_mutex) m_mutex = new (std::nothrow) AuMutex();
  m_mixerPtr = &m_mixer;

  SDL_AudioSpec desired = {};
  desired.freq = kOutputRate;
  desired.format = AUDIO_S16LSB;
  desired.channels = 1;
  desired.samples = kBufferFrames;
  desired.callback = audioCallback;
  desired.userdata = this;
  // With no spec to receive the actual format, SDL converts from the requested one itself, so the
  // mixer can rely on the rate and layout asked for.
  if (SDL_OpenAudio(&desired, nullptr) < 0) {
    std::fprintf(stderr, "Unable to open audio: %s\n", SDL_GetError());
    std::exit(1);
  }
  m_audioOpen = true;

  lock();
  m_sfxChannelCount = kEffectVoices;
  m_mixer.setOutputRate(kOutputRate);
  m_mixer.init(kEffectVoices);
  m_mixer.setStereo(0);
  m_mixer.setTickCallback(nullptr, nullptr);
  unlock();
  return 0;
}

// Leaves the output open; the destructor is what closes it.
VXStatus AuSDLAudioDevice::close() { return 0; }

VXStatus AuSDLAudioDevice::enable(bool on) {
  if (on) {
    if (m_enabled) return 0;
    lock();
    // Set before unpausing, so that the first callback already finds the device enabled and mixes.
    m_enabled = 1;
    unlock();
    SDL_PauseAudio(0);
  } else {
    lock();
    m_enabled = 0;
    unlock();
    SDL_PauseAudio(1);
  }
  return 0;
}

void AuSDLAudioDevice::audioCallback(void* userdata, UInt8* stream, int lengthInBytes) {
  AuSDLAudioDevice* device = static_cast<AuSDLAudioDevice*>(userdata);
  device->lock();
  if (device->m_enabled) {
    // A frame is one 2-byte sample in mono and two in stereo: 2048 bytes of mono are 1024 frames.
    const Int32 frames = lengthInBytes / (device->m_mixer.stereo() ? 4 : 2);
    device->m_mixer.render(reinterpret_cast<Int16*>(stream), frames);
  }
  device->unlock();
}

// A successful conversion changes the sample's format, so later plays skip it.
bool AuSDLAudioDevice::prepare(AuSampleData* sample) {
  return sample->format() != auFormatAdpcm || sample->convertTo(auFormatPcm) == 0;
}

void AuSDLAudioDevice::startSlot(Int32 voice, AuSampleData* sample, UInt16 pitch, UInt16 priority,
                                 UInt8 deferStart) {
  AuVoiceSlot& slot = m_slots[voice];
  slot.pending = 1;
  slot.sample = sample;
  slot.pitch = pitch;
  slot.priority = priority;
  slot.deferStart = deferStart;
  startSampleOnChannel(sample, pitch, Int16(voice), deferStart);
  // Lowering the stored priority lets a later sound of equal priority take the voice: after a play
  // at 5 the slot holds 4, and a new 5 beats it.
  slot.priority = UInt16(slot.priority - 1);
  slot.pending = 0;
}

// Looks first for an idle voice, then for one playing at a lower priority. When neither exists the
// sound is dropped: the result is still 0, and outVoice stays -1.
VXStatus AuSDLAudioDevice::playSample(AuSampleData* sample, UInt16 pitch, UInt16 priority,
                                      Int32* outVoice, UInt8 deferStart) {
  if (outVoice) *outVoice = -1;
  if (!sample) return vxErrNotFound;
  if (!prepare(sample)) return vxErrNotSupported;

  const Int32 count =
      m_sfxChannelCount < AuMixer::kVoiceCount ? m_sfxChannelCount : AuMixer::kVoiceCount;
  Int32 chosen = -1;
  // The audio thread changes the voices' playing state, so it is read under the lock.
  lock();
  for (Int32 i = 0; i < count && chosen < 0; ++i) {
    if (!m_slots[i].pending && !m_mixer.voice(i).isPlaying()) chosen = i;
  }
  unlock();
  if (chosen < 0 && count > 0) {
    // Takes the first slot with a lower priority, not the lowest one: with slots at 4, 2, 6 and 1,
    // a sound of priority 5 takes voice 0.
    if (priority > m_slots[0].priority) {
      chosen = 0;
    } else {
      for (Int32 i = 1; i < count && chosen < 0; ++i) {
        if (m_slots[i].priority < priority) chosen = i;
      }
    }
  }
  if (chosen < 0) return 0;

  startSlot(chosen, sample, pitch, priority, deferStart);
  if (outVoice) *outVoice = chosen;
  return 0;
}

// Plays on the given voice whatever its slot's priority. A voice outside those in use starts
// nothing, yet also returns 1.
VXStatus AuSDLAudioDevice::playSampleOnChannel(AuSampleData* sample, UInt16 pitch, UInt16 priority,
                                               Int16 voice, UInt8 deferStart) {
  if (sample && !prepare(sample)) return vxErrNotSupported;
  if (voice < 0 || voice >= m_mixer.voicesInUse()) return 1;
  startSlot(voice, sample, pitch, priority, deferStart);
  return 1;
}

// The voice argument is ignored.
VXStatus AuSDLAudioDevice::stopAll(Int32) {
  stopAllVoices();
  return 0;
}

VXStatus AuSDLAudioDevice::setSfxVolume(UInt16 volume) {
  m_sfxVolume = volume;
  const Int32 inUse = m_mixer.voicesInUse();
  // With 4 effect voices, both 4 and 8 voices in use leave a volume of 64 at 64: 64 * 4 / 4, and
  // 64 * (8 / 2) / 4.
  const Int32 scaled =
      m_sfxChannelCount >= inUse ? (Int32(volume) * inUse) / 4 : (Int32(volume) * (inUse / 2)) / 4;
  lock();
  for (Int32 i = 0; i < m_sfxChannelCount && i < AuMixer::kVoiceCount; ++i) {
    m_mixer.voice(i).setVolume(UInt16(scaled));
  }
  unlock();
  return 0;
}

// Gives back the volume as set, not the scaled value the voices received.
Int16 AuSDLAudioDevice::getSfxVolume() { return Int16(m_sfxVolume); }

// Starts the slots still marked pending, this time without deferral, and lowers their priority as
// startSlot() does.
VXStatus AuSDLAudioDevice::update() {
  for (Int32 i = 0; i < m_sfxChannelCount && i < AuMixer::kVoiceCount; ++i) {
    AuVoiceSlot& slot = m_slots[i];
    if (!slot.pending) continue;
    startSampleOnChannel(slot.sample, slot.pitch, Int16(i), 0);
    slot.priority = UInt16(slot.priority - 1);
    slot.pending = 0;
  }
  return 0;
}

Int32 AuSDLAudioDevice::querySound(Int32) { return kQueryAnswer; }

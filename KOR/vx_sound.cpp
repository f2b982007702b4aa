#include "KOR/vx_sound.h"

#include <new>

#include "KOR/vx_app_config.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_sample.h"
#include "KOR/vx_time.h"
#include "audio/au_audio_device.h"
#include "audio/au_mixer.h"
#include "audio/au_multichannel_audio_device.h"
#include "audio/au_sample_data.h"
#include "audio/au_song.h"
#include "audio/au_song_player.h"

const VXSoundResourceType gVXSoundResourceTypes[3] = {
    {vxFourCC("WAVE"), auFormatPcm},
    {vxFourCC("vPCM"), auFormatAdpcm},
    {vxFourCC("OGGV"), auFormatOgg},
};

AuAudioDevice* gVXAudioDevice = nullptr;
VXSample** gVXSoundTable = nullptr;
Int32 gVXSoundCount = vxSoundSlots;
AuSongPlayer* gVXSongPlayer = nullptr;
const UInt16 gVXMasterVolume = 256;

namespace {

constexpr UInt16 kUnityVolume = 256;
constexpr UInt16 kDefaultPitch = 1712;
constexpr UInt32 kSilentMode = 1;
constexpr Int32 kEventIdMask = ~0x2000;
// Songs play above the four effect voices.
constexpr Int16 kFirstSongVoice = 4;
// Hundredths of a second given to a tick in progress before a song changes.
constexpr UInt32 kSongChangeWait = 10;

UInt16 appliedVolume(UInt16 volume) { return UInt16((UInt32(gVXMasterVolume) * volume) >> 8); }

UInt16 appliedMusicVolume() {
  return gVXSavedPrefs.trackerMuted0 ? 0 : appliedVolume(gVXSavedPrefs.trackerVolume0);
}

// A player of song's format at the music volume. Its first voice is set at
// once, so that even the first song's channels are counted against the
// voices above the effect voices and never wrap onto them.
AuSongPlayer* makePlayer(AuSong* song) {
  AuSongPlayer* player = song->createPlayer();
  if (!player) return nullptr;
  player->setFirstVoice(kFirstSongVoice);
  player->setVolume(appliedMusicVolume());
  return player;
}

// Stops the song (its voices fall silent under the player and device
// mutexes) and deletes the player, which takes its tick off the mixer.
void deletePlayer() {
  if (!gVXSongPlayer) return;
  gVXSongPlayer->setSong(nullptr);
  delete gVXSongPlayer;
  gVXSongPlayer = nullptr;
}

void silencePlayerVoices(AuSongPlayer* player) {
  AuMixer* mixer = player->mixer();
  if (!mixer) return;
  AuMultichannelAudioDevice* device = dynamic_cast<AuMultichannelAudioDevice*>(gVXAudioDevice);
  if (device && device->getMixer() == mixer) {
    device->stopAllVoices();  // under the device mutex: the audio thread mixes them
  } else {
    mixer->stopAll();
  }
}

// The table entry of a sound id, or -1 outside the table.
Int32 slotOf(Int32 id) {
  const Int32 i = id - vxSoundFirstId;
  return i >= 0 && i < gVXSoundCount && i < vxSoundSlots ? i : -1;
}

VXSample* loadedSample(Int32 id) {
  const Int32 i = slotOf(id);
  return i >= 0 && gVXSoundTable ? gVXSoundTable[i] : nullptr;
}

// The mixer reads a sample's bytes on the audio thread, so every voice is
// silenced (under the device mutex) before any sample goes.
void silenceVoices() {
  if (gVXAudioDevice) gVXAudioDevice->stopAll(0);
}

void deleteEntry(Int32 i) {
  delete gVXSoundTable[i];
  gVXSoundTable[i] = nullptr;
}

VXStatus playLoaded(VXSample* sample, Int16 priority, Int32* outVoice, UInt8 deferStart) {
  if (!sample || !gVXAudioDevice) return vxErrFailed;
  return gVXAudioDevice->playSample(sample->m_data, kDefaultPitch, UInt16(priority), outVoice,
                                    deferStart);
}

}  // namespace

VXStatus vxSoundInit() {
  // A second start would leave the first device holding the audio output.
  if (gVXAudioDevice) return gVXAudioDevice->enable(true);
  AuAudioDevice* device = AuAudioDevice::create();
  if (!device) return vxErrFailed;
  if (device->open() != 0) {
    delete device;
    return vxErrFailed;
  }
  VXSample** table = new (std::nothrow) VXSample*[vxSoundSlots]();
  if (!table) {
    delete device;
    return vxErrFailed;
  }
  gVXAudioDevice = device;
  gVXSoundTable = table;
  gVXSoundCount = vxSoundSlots;

  if (!gVXAppConfig.m_noSoundPreload) vxSoundLoadAll();
  if (!gVXSavedPrefs.trackerVolumeSet) {
    gVXSavedPrefs.trackerVolumeSet = 1;
    gVXSavedPrefs.trackerVolume1 = kUnityVolume;
    gVXSavedPrefs.trackerVolume0 = kUnityVolume;
  }
  vxSoundSetVolume(gVXSavedPrefs.trackerVolume1);
  vxMusicSetVolume(gVXSavedPrefs.trackerVolume0);
  return gVXAudioDevice->enable(true);
}

VXStatus vxSoundShutdown() {
  if (gVXAudioDevice) gVXAudioDevice->enable(false);
  // The player goes before the device, so its tick never runs on a mixer
  // that is gone.
  deletePlayer();
  if (gVXAudioDevice) {
    delete gVXAudioDevice;  // closes the output; no callback runs after this
    gVXAudioDevice = nullptr;
  }
  if (gVXSoundTable) {
    for (Int32 i = 0; i < vxSoundSlots; ++i) deleteEntry(i);
    delete[] gVXSoundTable;
    gVXSoundTable = nullptr;
  }
  return 0;
}

VXStatus vxSoundSetEnabled(bool on) {
  if (!gVXAudioDevice) return vxErrFailed;
  return gVXAudioDevice->enable(on);
}

VXStatus vxSoundLoadAll() {
  if (!gVXAudioDevice || !gVXSoundTable) return 0;
  if (gVXSoundCount < 1) return vxErrNotSupported;
  bool any = false;
  for (Int32 i = 0; i < vxSoundSlots; ++i) {
    // An entry still loaded is replaced properly rather than lost.
    if (gVXSoundTable[i]) {
      silenceVoices();
      deleteEntry(i);
    }
    VXSample* sample = new (std::nothrow) VXSample();
    if (!sample) continue;
    if (sample->load(UInt16(vxSoundFirstId + i)) < 0) {
      delete sample;
      continue;
    }
    gVXSoundTable[i] = sample;
    any = true;
  }
  return any ? VXStatus(0) : VXStatus(vxErrNotSupported);
}

void vxSoundUnloadAll() {
  if (!gVXSoundTable) return;
  silenceVoices();
  for (Int32 i = 0; i < vxSoundSlots; ++i) deleteEntry(i);
}

VXStatus vxSoundSetVolume(UInt16 volume) {
  gVXSavedPrefs.trackerVolume1 = volume;
  if (gVXAudioDevice) gVXAudioDevice->setSfxVolume(appliedVolume(volume));
  return 0;
}

void vxMusicSetVolume(UInt16 volume) {
  gVXSavedPrefs.trackerVolume0 = volume;
  if (gVXSongPlayer) gVXSongPlayer->setVolume(appliedMusicVolume());
}

VXStatus vxSoundLoad(UInt16 id) {
  const Int32 i = slotOf(id);
  if (i < 0) return vxErrNotFound;
  if (!gVXAudioDevice || !gVXSoundTable || gVXSoundTable[i]) return 0;
  VXSample* sample = new (std::nothrow) VXSample();
  if (!sample || sample->load(id) < 0) {
    delete sample;
    return vxErrFailed;
  }
  gVXSoundTable[i] = sample;
  return 0;
}

void vxSoundUnload(UInt16 id) {
  const Int32 i = slotOf(id);
  if (i < 0 || !gVXSoundTable || !gVXSoundTable[i]) return;
  silenceVoices();
  deleteEntry(i);
}

VXStatus vxSoundPlay(UInt16 id, Int16 priority, Int32* outVoice, UInt8 deferStart) {
  return playLoaded(loadedSample(id), priority, outVoice, deferStart);
}

VXStatus vxSoundPlayEvent(const VXSoundEvent* event) {
  if (!event || event->id < vxSoundFirstId) return 0;
  playLoaded(loadedSample(event->id & kEventIdMask), Int16(event->priority), nullptr, 0);
  return 0;
}

VXStatus vxSoundStop() { return vxSoundStopAll(); }

VXStatus vxSoundStopAll() { return gVXAudioDevice ? gVXAudioDevice->stopAll(0) : 0; }

VXStatus vxSoundUpdate() { return gVXAudioDevice ? gVXAudioDevice->update() : 0; }

Int32 vxSoundQuery(Int32 id) { return gVXAudioDevice ? gVXAudioDevice->querySound(id) : 0; }

bool vxSoundQueryDevice(Int32 feature) {
  return gVXAudioDevice && gVXAudioDevice->supportsFeature(feature);
}

UInt16 vxSoundGetVolume() {
  return gVXSavedPrefs.loudness == kSilentMode ? 0 : gVXSavedPrefs.trackerVolume1;
}

void vxSoundSetLoudness(Int32 loudness) { gVXSavedPrefs.loudness = UInt32(loudness); }

Int32 vxSoundGetLoudness() { return Int32(gVXSavedPrefs.loudness); }

bool vxSoundIsActive(UInt16 id, Int32 voice) {
  VXSample* sample = loadedSample(id);
  if (!sample || !gVXAudioDevice || gVXAudioDevice->querySound(voice) == 0) return false;
  return sample->m_data && sample->m_data->busy();
}

AuMixerVoice* vxSoundGetVoice(Int32 n) {
  AuMultichannelAudioDevice* device = dynamic_cast<AuMultichannelAudioDevice*>(gVXAudioDevice);
  if (n < 0 || !device) return nullptr;
  AuMixer* mixer = device->getMixer();
  return (n & 31) < mixer->voicesInUse() ? &mixer->voice(n & 31) : nullptr;
}

VXStatus vxSoundConvertAll() {
  if (!gVXSoundTable) return 0;
  for (Int32 i = 0; i < vxSoundSlots; ++i) {
    VXSample* s = gVXSoundTable[i];
    if (s && s->m_data && s->m_data->format() == auFormatAdpcm) s->m_data->convertTo(auFormatPcm);
  }
  return 0;
}

UInt16 vxMusicGetVolume() { return gVXSavedPrefs.trackerMuted0 ? 0 : gVXSavedPrefs.trackerVolume0; }

UInt16 vxMusicGetRawVolume() { return gVXSavedPrefs.trackerVolume0; }

UInt8 vxMusicGetMute() { return gVXSavedPrefs.trackerMuted0; }

AuSongPlayer* vxMusicGetPlayer() { return gVXSongPlayer; }

void vxMusicSetMute(UInt8 muted) {
  gVXSavedPrefs.trackerMuted0 = muted;
  if (gVXSongPlayer) gVXSongPlayer->setVolume(appliedMusicVolume());
}

bool vxMusicHasSong() { return gVXSongPlayer && gVXSongPlayer->song(); }

bool vxMusicIsSongLoaded() {
  return gVXSongPlayer && gVXSongPlayer->song() && gVXSongPlayer->song()->loaded();
}

VXStatus vxMusicCreatePlayer(AuSong* song) {
  if (!gVXSongPlayer && song) gVXSongPlayer = makePlayer(song);
  return vxErrNotSupported;
}

VXStatus vxMusicPlay(AuSong* song) {
  if (!gVXSongPlayer) {
    if (!song) return 0;  // no music to stop
    gVXSongPlayer = makePlayer(song);
    if (!gVXSongPlayer) return vxErrNoMemory;
  }
  gVXSongPlayer->setSong(nullptr);
  vxSleep(kSongChangeWait);
  if (song) {
    gVXSongPlayer->setSong(song);
    if (gVXSongPlayer->song() != song) {
      // The player plays another format and refused the song: a player the
      // song makes itself takes over.
      deletePlayer();
      gVXSongPlayer = makePlayer(song);
      if (!gVXSongPlayer) return vxErrNoMemory;
      gVXSongPlayer->setSong(song);
    }
  }
  silencePlayerVoices(gVXSongPlayer);
  gVXSongPlayer->setFirstVoice(kFirstSongVoice);
  return gVXSongPlayer->attach(gVXAudioDevice);
}

/*
 * Plays samples on mixer voices through the core's sound device and keeps the stored volume
 * preferences and the device's levels in step. init comes first, because the play calls give up
 * while the device or the sound table is null. An effect goes from sound id to sample to a voice
 * that is held back, and startVoice then shapes that voice and sets it running. Later voice
 * changes pass through withControlledVoice, which checks the voice and takes the device lock. The
 * song code shares the device and detaches a player's old song before that song is freed or
 * replaced.
 */
#include "VXF/vxf_audio_manager.h"

#include <new>

#include "KOR/vx_core_prefs.h"
#include "KOR/vx_sample.h"
#include "KOR/vx_sound.h"
#include "KOR/vx_time.h"
#include "VXF/vxf_application.h"
#include "audio/au_audio_device.h"
#include "audio/au_impulse_tracker_song.h"
#include "audio/au_mixer.h"
#include "audio/au_mixer_voice.h"
#include "audio/au_multichannel_audio_device.h"
#include "audio/au_sample_data.h"
#include "audio/au_scream_tracker_song.h"
#include "audio/au_song.h"
#include "audio/au_song_player.h"

namespace {

const UInt16 kNaturalPeriod = 1712;
const UInt16 kNaturalPitch = 0xFFFF;
const UInt32 kSilentMode = 1;
const UInt8 kCentrePan = 8;
const UInt8 kHighestPan = 15;
// Counts the 4 effect voices too, so 2 are left for music.
const Int16 kDefaultVoices = 6;
// Clears bit 13 of an event id, so 0x2403 and 0x0403 lead to the same sound.
const Int32 kEventIdMask = ~0x2000;
// Long enough for a tick that took the old song to finish with it.
const UInt32 kSongChangeWait = 10;

// A master volume of 256 passes the stored volume unchanged; a stored 200 under a master of 128
// gives 25600 >> 8 = 100.
UInt16 applied(UInt8 muted, UInt16 volume) {
  return muted ? 0 : UInt16((UInt32(gVXMasterVolume) * volume) >> 8);
}

// volume scaled by a 0..256 level, toward zero; a volume that would go
// negative is silence.
UInt16 scaled(Int32 volume, Int32 level) {
  // An Int16 volume times a UInt16 level is at most 32767 * 65535 = 2147385345, which still fits
  // Int32. Volume 200 at level 128 gives 100; results above 65535 are held there instead of
  // wrapping to a quiet value.
  const Int32 v = volume * level / 256;
  return UInt16(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v);
}

}  // namespace

CVXFAudioManager::CVXFAudioManager(CVXFObject* parent) : CVXFObject(parent) {
  setKind(vxfKindAudioManager, this);
}

CVXFAudioManager::~CVXFAudioManager() = default;

VXStatus CVXFAudioManager::init() {
  if (!gVXAudioDevice) {
    const VXStatus status = vxSoundInit();
    if (status < 0) return status;
  }
  m_device = gVXAudioDevice;
  if (!m_device) return vxErrNoContext;
  m_device->enable(true);
  m_samples = gVXSoundTable;
  // Volumes set before init reached only the preferences, so they are handed to the device here.
  m_device->setSfxVolume(appliedEffectsVolume());
  if (m_songPlayer) m_songPlayer->setVolume(appliedMusicVolume());
  return vxErrNone;
}

// Having no device counts as nothing to do, not as an error.
VXStatus CVXFAudioManager::update() { return m_device ? m_device->update() : VXStatus(vxErrNone); }

VXStatus CVXFAudioManager::shutdown() {
  // The song goes first, while the device its player was attached to still exists; the core's
  // sound is shut down last, after the manager has dropped its pointers into it.
  releaseSong();
  if (m_device) m_device->enable(false);
  m_device = nullptr;
  m_samples = nullptr;
  const VXStatus status = vxSoundShutdown();
  return status < 0 ? status : VXStatus(vxErrNone);
}

// The cast gives null both for a missing device and for one without a mixer, so callers need just
// one test.
AuMultichannelAudioDevice* CVXFAudioManager::mixerDevice() const {
  return dynamic_cast<AuMultichannelAudioDevice*>(m_device);
}

void CVXFAudioManager::setVoicesInUse(UInt16 count) {
  AuMultichannelAudioDevice* device = mixerDevice();
  if (!device) return;
  // The voice count and the effect share change under one lock, so the audio thread can't mix
  // between the two.
  device->lock();
  device->getMixer()->init(count);
  device->setSfxChannelCount(UInt16(kEffectVoices));
  device->unlock();
}

VXStatus CVXFAudioManager::setupVoices(Int16 n) {
  if (!m_device || m_defaultVoicesSet) return vxErrFailed;
  // The sum is made in Int32 so that a negative n can be caught: 4 gives 8 voices, while -6 gives
  // -2 and is raised to 0 before the unsigned cast.
  const Int32 count = Int32(n) + kEffectVoices;
  setVoicesInUse(UInt16(count < 0 ? 0 : count));
  m_voicesSet = 1;
  return vxErrNone;
}

// Leaves the voices alone once setupVoices has set them, and its own flag blocks setupVoices in
// turn. Either one may be repeated by itself.
VXStatus CVXFAudioManager::setupDefaultVoices() {
  if (!m_device || m_voicesSet) return vxErrFailed;
  setVoicesInUse(UInt16(kDefaultVoices));
  m_defaultVoicesSet = 1;
  return vxErrFailed;
}

bool CVXFAudioManager::silentMode() const { return gVXSavedPrefs.loudness == kSilentMode; }

VXSample* CVXFAudioManager::getSample(UInt16 id) const {
  const Int32 i = Int32(id) - vxSoundFirstId;
  // Both upper bounds count: m_soundCount limits the ids in use and vxSoundSlots the table itself,
  // so raising the first can't lead to a read past the table.
  if (!m_samples || i < 0 || i >= m_soundCount || i >= vxSoundSlots) return nullptr;
  return m_samples[i];
}

AuMixerVoice* CVXFAudioManager::voiceInUse(AuMultichannelAudioDevice* device, Int32 voice) {
  AuMixer* mixer = device->getMixer();
  // The low five bits pick the mixer voice, so 37 is tested as voice 5. The result points into the
  // mixer and is not the caller's to delete.
  return (voice & 31) < mixer->voicesInUse() ? &mixer->voice(voice) : nullptr;
}

void CVXFAudioManager::startVoice(Int32 voice, const VXSample* sample, UInt8 pan, Int32 period,
                                  Int16 volume, UInt8 loop) {
  AuMultichannelAudioDevice* device = mixerDevice();
  if (!device || voice < 0) return;
  device->lock();
  if (AuMixerVoice* v = voiceInUse(device, voice)) {
    v->setPan(pan);
    // The effect level is applied once, here; a later change of effect volume needs setVoiceVolume
    // to rescale this voice by the same rule.
    v->setVolume(scaled(volume, m_device->getSfxVolume()));
    if (loop) v->setLoop(0);
    v->restart(sample->m_data->rate());
    // Comes after restart, which is given the sample's own rate. The natural period needs no
    // further change, so the voice then stays at that rate.
    if (period != kNaturalPeriod) v->setPeriod(period);
  }
  device->unlock();
}

void CVXFAudioManager::playEffect(UInt16 soundId, UInt8 pan, Int16 note, Int16 volume,
                                  UInt16 priority, UInt8 loop, Int32* outVoice) {
  // These early returns leave outVoice unwritten, so a caller that tests it must preset it, for
  // example to -1.
  if (silentMode() || !m_device) return;
  const CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (app && (app->m_restartPending || app->isSuspended())) return;
  const Int32 period = auNotePeriod(note);
  if (pan > kHighestPan) pan = kCentrePan;
  const VXSample* sample = getSample(soundId);
  if (!sample || !sample->m_data) return;

  Int32 voice = -1;
  // The last argument defers the start: the sample is bound to a voice but not yet heard, which
  // keeps it from sounding with the voice's previous pan and volume.
  if (m_device->playSample(sample->m_data, kNaturalPeriod, priority, &voice, 1) < 0) return;
  startVoice(voice, sample, pan, period, volume, loop);
  if (outVoice) *outVoice = voice;
}

void CVXFAudioManager::playEffectOnVoice(UInt16 soundId, Int32 voice, UInt8 pan, Int16 note,
                                         Int16 volume, UInt16 priority, UInt8 loop) {
  if (silentMode() || !m_device || voice < 0) return;
  if (AuMultichannelAudioDevice* device = mixerDevice()) {
    device->lock();
    AuMixerVoice& v = device->getMixer()->voice(voice);
    // The voice is stopped before the new sound is looked up, so an unknown or unloaded sound
    // still silences it.
    if (v.isPlaying()) v.stop();
    device->unlock();
  }
  const Int32 period = auNotePeriod(note);
  if (pan > kHighestPan) pan = kCentrePan;
  const VXSample* sample = getSample(soundId);
  if (!sample || !sample->m_data) return;
  if (m_device->playSampleOnChannel(sample->m_data, kNaturalPitch, priority, Int16(voice), 1) < 0) {
    return;
  }
  startVoice(voice, sample, pan, period, volume, loop);
}

// Runs change on the voice while the lock is held, so change should be short. A voice the device
// can control but the mixer has not in use is skipped, and the result is still vxErrNone.
template <typename F>
VXStatus CVXFAudioManager::withControlledVoice(Int32 voice, F change) {
  AuMultichannelAudioDevice* device = mixerDevice();
  if (!m_device || voice == -1 || !m_device->supportsVoiceControl(voice) || !device) {
    return vxErrNotSupported;
  }
  device->lock();
  if (AuMixerVoice* v = voiceInUse(device, voice)) change(*v, *device);
  device->unlock();
  return vxErrNone;
}

VXStatus CVXFAudioManager::setVoiceVolume(Int32 voice, Int16 volume) {
  return withControlledVoice(voice, [&](AuMixerVoice& v, AuMultichannelAudioDevice& device) {
    // The split follows the device's effect channel count, using the same five bits as voiceInUse.
    // With 4 effect channels, voice 3 takes the effect level and voice 4 the music level.
    if ((voice & 31) < device.sfxChannelCount()) {
      v.setVolume(scaled(volume, device.getSfxVolume()));
    } else {
      v.setVolume(scaled(volume, appliedMusicVolume()));
    }
  });
}

VXStatus CVXFAudioManager::stopVoice(Int32 voice) {
  return withControlledVoice(voice, [](AuMixerVoice& v, AuMultichannelAudioDevice&) { v.stop(); });
}

VXStatus CVXFAudioManager::setVoiceLoop(Int32 voice, UInt32 offset) {
  return withControlledVoice(voice,
                             [offset](AuMixerVoice& v, AuMultichannelAudioDevice&) { v.setLoop(offset); });
}

VXStatus CVXFAudioManager::setVoicePeriod(Int32 voice, Int32 period) {
  return withControlledVoice(
      voice, [period](AuMixerVoice& v, AuMultichannelAudioDevice&) { v.setPeriod(period); });
}

VXStatus CVXFAudioManager::setVoicePan(Int32 voice, Int32 pan) {
  return withControlledVoice(voice, [pan](AuMixerVoice& v, AuMultichannelAudioDevice&) { v.setPan(pan); });
}

// Slot 1 of the tracker preferences holds the effects and slot 0 the music; the setters below must
// keep to the same slots.
UInt16 CVXFAudioManager::appliedEffectsVolume() const {
  return applied(gVXSavedPrefs.trackerMuted1, gVXSavedPrefs.trackerVolume1);
}

UInt16 CVXFAudioManager::appliedMusicVolume() const {
  return applied(gVXSavedPrefs.trackerMuted0, gVXSavedPrefs.trackerVolume0);
}

// The raw volume is stored even while effects are muted, so unmuting brings back the latest value
// and not the one from before the mute.
void CVXFAudioManager::setEffectsVolume(UInt16 volume) {
  gVXSavedPrefs.trackerVolume1 = volume;
  if (m_device) m_device->setSfxVolume(appliedEffectsVolume());
}

UInt16 CVXFAudioManager::getEffectsVolume() const { return gVXSavedPrefs.trackerVolume1; }

void CVXFAudioManager::setEffectsMuted(UInt8 muted) {
  gVXSavedPrefs.trackerMuted1 = muted;
  if (m_device) m_device->setSfxVolume(appliedEffectsVolume());
}

UInt8 CVXFAudioManager::isEffectsMuted() const { return gVXSavedPrefs.trackerMuted1; }

// Music samples already playing on voices 4 and up change volume only
// through setVoiceVolume; a song's player follows at once.
void CVXFAudioManager::setMusicVolume(UInt16 volume) {
  gVXSavedPrefs.trackerVolume0 = volume;
  if (m_songPlayer) m_songPlayer->setVolume(appliedMusicVolume());
}

UInt16 CVXFAudioManager::getMusicVolume() const { return gVXSavedPrefs.trackerVolume0; }

void CVXFAudioManager::setMusicMuted(UInt8 muted) {
  gVXSavedPrefs.trackerMuted0 = muted;
  if (m_songPlayer) m_songPlayer->setVolume(appliedMusicVolume());
}

UInt8 CVXFAudioManager::isMusicMuted() const { return gVXSavedPrefs.trackerMuted0; }

VXStatus CVXFAudioManager::stopAllSounds(Int32 voice) {
  if (m_device) m_device->stopAll(voice);
  return vxErrNone;
}

bool CVXFAudioManager::queryDevice(Int32 feature) { return m_device && m_device->supportsFeature(feature); }

VXStatus CVXFAudioManager::enableDevice(bool on) { return m_device ? m_device->enable(on) : VXStatus(vxErrFailed); }

void CVXFAudioManager::setLoudness(Int32 loudness) { vxSoundSetLoudness(loudness); }

Int32 CVXFAudioManager::getLoudness() const { return vxSoundGetLoudness(); }

// Leaves the preferences untouched, which lets applyVolumes restore both levels. A volume or mute
// setter called in between sends its applied level again and ends the silence for its part.
void CVXFAudioManager::silenceAll() {
  if (m_songPlayer) m_songPlayer->setVolume(0);
  if (m_device) m_device->setSfxVolume(0);
}

void CVXFAudioManager::applyVolumes() {
  if (m_songPlayer) m_songPlayer->setVolume(appliedMusicVolume());
  if (m_device) m_device->setSfxVolume(appliedEffectsVolume());
}

VXStatus CVXFAudioManager::notImplemented() { return vxErrNotSupported; }

// Unlike playEffect this ignores silent mode and the application's state, and it reports failure.
// With deferStart set, the caller has to start the voice. A negative priority wraps, so -1 becomes
// 65535.
VXStatus CVXFAudioManager::playSound(UInt16 id, Int16 priority, Int32* outVoice, UInt8 deferStart) {
  const VXSample* sample = getSample(id);
  if (!m_device || !sample || !sample->m_data) return vxErrFailed;
  return m_device->playSample(sample->m_data, kNaturalPeriod, UInt16(priority), outVoice, deferStart);
}

VXStatus CVXFAudioManager::playSoundOnVoice(UInt16 id, Int32 voice, Int16 priority, UInt8 deferStart) {
  const VXSample* sample = getSample(id);
  if (!m_device || !sample || !sample->m_data) return vxErrFailed;
  return m_device->playSampleOnChannel(sample->m_data, kNaturalPitch, UInt16(priority), Int16(voice),
                                       deferStart);
}

void CVXFAudioManager::playEffectEvent(const EffectEvent* event) {
  if (!event || event->id < vxSoundFirstId) return;
  const Int32 id = event->id & kEventIdMask;
  // Without this test the cast to UInt16 would drop the high bits, and 0x10000 plus a valid id
  // would play that id's sound.
  if (id > 0xFFFF) return;
  const VXSample* sample = getSample(UInt16(id));
  if (!m_device || !sample || !sample->m_data) return;
  m_device->playSample(sample->m_data, kNaturalPeriod, UInt16(event->priority), nullptr, 0);
}

UInt32 CVXFAudioManager::getSoundDuration(UInt16 id) const {
  const VXSample* sample = getSample(id);
  if (!sample || !sample->m_data) return 0;
  const AuSampleData* d = sample->m_data;
  const UInt32 bytesPerSample = d->bits() / 8;
  if (bytesPerSample == 0 || d->rate() == 0) return 0;
  // 22050 bytes of 16-bit data at rate 11025 are 11025 samples, and 11025 * 100 / 11025 = 100, one
  // second. The product is 64-bit because 32 bits would overflow above 42949672 samples.
  return UInt32(uint64_t(d->pcmBytes() / bytesPerSample) * 100 / d->rate());
}

bool CVXFAudioManager::isSoundActive(UInt16 id, Int32 voice) const { return vxSoundIsActive(id, voice); }

Int32 CVXFAudioManager::querySound(Int32 id) { return m_device ? m_device->querySound(id) : 0; }

AuMixerVoice* CVXFAudioManager::getVoice(Int32 n) {
  AuMultichannelAudioDevice* device = mixerDevice();
  return device ? voiceInUse(device, n) : nullptr;
}

Int32 CVXFAudioManager::notePeriodDelta(Int32 octave, Int32 note) {
  // Outside the table there is no period to compare.
  if (note < 0 || note > 11 || octave < 0 || octave > 31) return 0;
  // The table value is raised four octaves and then halved once per octave. An entry of 1712 gives
  // 0 at octave 4 and 856 - 1712 = -856 at octave 5; a negative result means a higher pitch. The
  // limit of 31 on octave keeps the shift defined.
  return ((Int32(AuNotePeriodTable[note]) << 4) >> octave) - kNaturalPeriod;
}

void CVXFAudioManager::releaseSong() {
  if (m_songPlayer) {
    // The player lets go of the song and a running tick gets time to end before the deletes;
    // otherwise that tick could read freed memory.
    m_songPlayer->setSong(nullptr);
    vxSleep(kSongChangeWait);
  }
  delete m_song;
  m_song = nullptr;
  delete m_songPlayer;
  m_songPlayer = nullptr;
}

VXStatus CVXFAudioManager::createImpulseTrackerSong() {
  releaseSong();
  m_song = new (std::nothrow) AuImpulseTrackerSong();
  return vxErrNotSupported;
}

VXStatus CVXFAudioManager::createScreamTrackerSong() {
  releaseSong();
  m_song = new (std::nothrow) AuScreamTrackerSong();
  return vxErrNotSupported;
}

VXStatus CVXFAudioManager::startSong(AuSong* song) {
  if (!m_songPlayer) {
    // No player and no song: nothing plays, and nothing is there to stop.
    if (!song) return vxErrNone;
    // The song makes the player that suits it, and the player is kept until releaseSong. A null
    // song with a player present goes on below and stops the music.
    m_songPlayer = song->createPlayer();
    if (!m_songPlayer) return vxErrNoMemory;
    m_songPlayer->setVolume(appliedMusicVolume());
  }
  // The first song voice is known before the song is given, so that the
  // player fits the song's channels into the voices above the effect voices.
  m_songPlayer->setFirstVoice(kEffectVoices);
  m_songPlayer->setSong(nullptr);
  vxSleep(kSongChangeWait);
  m_songPlayer->setSong(song);
  // Clears voices still sounding from the old song. The lock is taken separately because the mixer
  // comes from the player and the device from the manager.
  if (AuMixer* mixer = m_songPlayer->mixer()) {
    AuMultichannelAudioDevice* device = mixerDevice();
    if (device) device->lock();
    mixer->stopAll();
    if (device) device->unlock();
  }
  return m_songPlayer->attach(m_device);
}

// A track is a start order within the one loaded song, not a song of its own; a negative track
// stops the music. The number is kept even when there is no song to play.
VXStatus CVXFAudioManager::setMusicTrack(Int16 track) {
  m_track = track;
  if (!m_songPlayer && !m_song) return vxErrNone;
  const VXStatus status = startSong(track >= 0 ? m_song : nullptr);
  if (m_songPlayer) {
    m_songPlayer->reset();
    if (track >= 0) m_songPlayer->setStartOrder(track);
  }
  return status;
}

// Without force, asking for the current track lets it play on; with force it starts again. m_track
// begins at -1, so an unforced -1 does nothing at first.
VXStatus CVXFAudioManager::setMusicTrackForced(Int16 track, UInt8 force) {
  if (!force && track == m_track) return vxErrNone;
  return setMusicTrack(track);
}

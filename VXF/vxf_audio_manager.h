// The framework's sound service: sound effects on voices the device picks by
// priority, looped music samples on voices the caller picks (4 and up), and
// the music and effect volumes and mutes kept in the core preferences. It
// works over the core sound interface's device and sound table, which it
// does not own. Main thread only; every change to a mixer voice is made
// under the device mutex, because the audio thread mixes the same voices.
#pragma once

#include "VXF/vxf_object.h"

class AuAudioDevice;
class AuMixerVoice;
class AuMultichannelAudioDevice;
class AuSong;
class AuSongPlayer;
class VXSample;

class CVXFAudioManager : public CVXFObject {
 public:
  // The voices below this are the effect voices of the device's allocator.
  enum : Int16 { kEffectVoices = 4 };

  explicit CVXFAudioManager(CVXFObject* parent);
  // Releases nothing; shutdown does.
  ~CVXFAudioManager() override;

  // Binds the core's device (starting the core's sound when needed) and its
  // sound table and applies the volumes; vxErrNoContext without a device.
  VXStatus init();
  VXStatus update();
  // Forgets the device and shuts the core's sound down.
  VXStatus shutdown();
  // n music voices after the 4 effect voices; -1 without a device or after
  // setupDefaultVoices.
  VXStatus setupVoices(Int16 n);
  VXStatus setupDefaultVoices();

  // Plays sound soundId on an effect voice; pan 0..15 (others centre), note
  // -12..11 (0 the natural pitch), volume 0..256. Dropped in silent mode,
  // during a pending restart, while suspended, for an unknown or unloaded
  // sound and when no voice is free. outVoice gets the voice when given.
  void playEffect(UInt16 soundId, UInt8 pan, Int16 note, Int16 volume, UInt16 priority, UInt8 loop,
                  Int32* outVoice);
  // The same on a chosen voice, replacing what that voice plays.
  void playEffectOnVoice(UInt16 soundId, Int32 voice, UInt8 pan, Int16 note, Int16 volume,
                         UInt16 priority, UInt8 loop);
  // An effect voice gets volume scaled by the effect volume, a music voice by
  // the music volume (0 while music is muted). vxErrNotSupported without
  // voice control.
  VXStatus setVoiceVolume(Int32 voice, Int16 volume);

  // The getters give the stored values, not the applied ones.
  void setEffectsVolume(UInt16 volume);
  UInt16 getEffectsVolume() const;
  void setEffectsMuted(UInt8 muted);
  UInt8 isEffectsMuted() const;
  void setMusicVolume(UInt16 volume);
  UInt16 getMusicVolume() const;
  void setMusicMuted(UInt8 muted);
  UInt8 isMusicMuted() const;

  VXStatus stopAllSounds(Int32 voice);
  bool queryDevice(Int32 feature);

  VXStatus enableDevice(bool on);
  void setLoudness(Int32 loudness);
  Int32 getLoudness() const;
  void silenceAll();
  void applyVolumes();
  VXStatus notImplemented();
  VXStatus playSound(UInt16 id, Int16 priority, Int32* outVoice, UInt8 deferStart);
  VXStatus playSoundOnVoice(UInt16 id, Int32 voice, Int16 priority, UInt8 deferStart);
  struct EffectEvent {
    Int32 id;
    Int32 priority;
  };
  void playEffectEvent(const EffectEvent* event);
  // Null outside the table or when not loaded.
  VXSample* getSample(UInt16 id) const;
  // In hundredths of a second; 0 for an id outside the table or not loaded.
  UInt32 getSoundDuration(UInt16 id) const;
  bool isSoundActive(UInt16 id, Int32 voice) const;
  Int32 querySound(Int32 id);
  // Mixer voice n & 31 when it is in use, else null.
  AuMixerVoice* getVoice(Int32 n);
  static Int32 notePeriodDelta(Int32 octave, Int32 note);
  VXStatus stopVoice(Int32 voice);
  VXStatus setVoiceLoop(Int32 voice, UInt32 offset);
  VXStatus setVoicePeriod(Int32 voice, Int32 period);
  VXStatus setVoicePan(Int32 voice, Int32 pan);

  // The applied volumes: 0 when muted, else the master volume's share.
  UInt16 appliedEffectsVolume() const;
  UInt16 appliedMusicVolume() const;

  AuAudioDevice* device() const { return m_device; }
  Int16 track() const { return m_track; }

 private:
  // The device as the one that owns a mixer; null otherwise.
  AuMultichannelAudioDevice* mixerDevice() const;
  bool silentMode() const;
  // Mixer voice & 31 when it is in use; the device lock must be held.
  AuMixerVoice* voiceInUse(AuMultichannelAudioDevice* device, Int32 voice);
  // Pan, volume, loop, rewind and pitch of a voice just handed a sample.
  void startVoice(Int32 voice, const VXSample* sample, UInt8 pan, Int32 period, Int16 volume,
                  UInt8 loop);
  // The voice under the device lock when voice control is offered for it.
  template <typename F>
  VXStatus withControlledVoice(Int32 voice, F change);
  void setVoicesInUse(UInt16 count);

  Int32 m_soundCount = 128;
  AuAudioDevice* m_device = nullptr;
  VXSample** m_samples = nullptr;
  // Held for the module players; nothing in this program starts a song.
  [[maybe_unused]] AuSongPlayer* m_songPlayer = nullptr;
  [[maybe_unused]] AuSong* m_song = nullptr;
  Int16 m_track = -1;
  UInt8 m_defaultVoicesSet = 0;
  UInt8 m_voicesSet = 0;
};

/*
 * Exercises the manager's sound effects: starting and stopping the core's sound, dividing the
 * voices, playing samples, and applying volumes, mutes, pan and loops. Each test puts wave
 * resources in place first, because init loads them into the core's sound table. A play request
 * then passes from the manager to the fake device, which records it and starts a voice on its
 * mixer, and the tests read both the record and the voice. Volumes live in the global preferences,
 * so a test may set them before init or through the manager. The last test uses the SDL device.
 */
#include "VXF/vxf_audio_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_sample.h"
#include "KOR/vx_sound.h"
#include "VXF/vxf_application.h"
#include "audio/au_mixer.h"
#include "audio/au_multichannel_audio_device.h"
#include "audio/au_sample_data.h"
#include "support/audio_fake_device.h"
#include "support/audio_fixtures.h"
#include "support/vx_test_resource_source.h"

namespace {

const UInt32 kWave = vxFourCC("WAVE");

// 2205 frames of 16-bit mono at 22050 Hz: one tenth of a second.
std::vector<UInt8> tenthOfASecond(Int16 level) {
  // 2205 samples of two bytes each. A constant level is enough, since the tests compare sample
  // addresses and voice settings, not rendered sound.
  return auTestWave(1, 22050, 16, auTestPcm16(std::vector<Int16>(2205, level)));
}

class AudioManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    auTestResetFakeDevice();
    AuAudioDevice::setFactory(auTestFakeDeviceFactory);
    vxResetAppConfig();
    gVXSavedPrefs = VXSavedPrefs{};
    gVXSavedPrefs.trackerVolumeSet = 1;
    gVXSavedPrefs.trackerVolume0 = 256;
    gVXSavedPrefs.trackerVolume1 = 256;
    m_savedManager = gVXResourceManager;
    gVXResourceManager = new VXResourceManager();
    m_source = new VXTestResourceSource();
    gVXResourceManager->addSource(m_source);
    // The resources must exist before init, which loads them. 4000 and 4127 are the two ends of
    // the 128-entry sound table, and 4003 is left out to give an id that is in range but not
    // loaded.
    m_source->put(kWave, 4000, tenthOfASecond(1000));
    m_source->put(kWave, 4001, tenthOfASecond(2000));
    m_source->put(kWave, 4002, tenthOfASecond(3000));
    m_source->put(kWave, 4127, tenthOfASecond(4000));
    m_app = new CVXFApplication();
    m_audio = new CVXFAudioManager(m_app);
  }
  // Teardown runs from the user to the used: the manager, its application, the core's sound, then
  // the resource manager. Tests that have already called shutdown() get a second call here.
  void TearDown() override {
    m_audio->shutdown();
    delete m_audio;
    delete m_app;
    vxSoundShutdown();
    delete gVXResourceManager;
    gVXResourceManager = m_savedManager;
    auTestResetFakeDevice();
    gVXSavedPrefs = VXSavedPrefs{};
  }
  AuMixer* mixer() { return gAuTestFakeDevice->getMixer(); }
  const AuMixerVoice& voice(Int32 i) { return mixer()->voice(i); }
  // The table is indexed from the first sound id, so 4001 is entry 1. The entry is dereferenced
  // unchecked, so pass only ids that were loaded, and only after init.
  const UInt8* pcmOf(UInt16 id) { return gVXSoundTable[id - vxSoundFirstId]->m_data->pcm(); }
  // Afterwards voices 0 to 3 play effects and voices 4 to 7 are for music, which is why the tests
  // address music as voice 4 or 5.
  void start() {
    ASSERT_EQ(m_audio->init(), vxErrNone);
    ASSERT_EQ(m_audio->setupVoices(4), vxErrNone);
  }

  VXResourceManager* m_savedManager = nullptr;
  VXTestResourceSource* m_source = nullptr;
  CVXFApplication* m_app = nullptr;
  CVXFAudioManager* m_audio = nullptr;
};

}  // namespace

TEST_F(AudioManagerTest, InitBindsTheCoreDeviceAndAppliesTheEffectVolume) {
  EXPECT_EQ(m_audio->kind(), vxfKindAudioManager);
  EXPECT_EQ(m_audio->update(), vxErrNone) << "harmless before init";
  // Set before init so that init has something other than the defaults to apply. The mute sends 0
  // to the device while the stored 100 stays readable.
  gVXSavedPrefs.trackerVolume1 = 100;
  gVXSavedPrefs.trackerMuted1 = 1;
  ASSERT_EQ(m_audio->init(), vxErrNone);
  ASSERT_NE(gAuTestFakeDevice, nullptr) << "the core's sound was started";
  EXPECT_EQ(m_audio->device(), gVXAudioDevice);
  EXPECT_EQ(gAuTestFakeDevice->m_enables.back(), true);
  EXPECT_EQ(gAuTestFakeDevice->m_sfxVolumes.back(), 0) << "muted effects";
  EXPECT_EQ(m_audio->getEffectsVolume(), 100) << "the stored value, not the applied one";
  EXPECT_EQ(m_audio->getSample(4000), gVXSoundTable[0]);
  EXPECT_EQ(m_audio->getSample(4128), nullptr);
  EXPECT_EQ(m_audio->getSample(3999), nullptr);
  // 2205 frames at 22050 Hz last 0.1 s and are reported as 10, so durations are in hundredths of a
  // second.
  EXPECT_EQ(m_audio->getSoundDuration(4001), 10u);
  EXPECT_EQ(m_audio->getSoundDuration(4003), 0u) << "not loaded";

  EXPECT_EQ(m_audio->shutdown(), vxErrNone);
  EXPECT_EQ(gVXAudioDevice, nullptr) << "the core's sound is shut down";
  EXPECT_EQ(gAuTestFakeDeleted, 1);
  EXPECT_EQ(m_audio->device(), nullptr);
}

TEST_F(AudioManagerTest, InitFailsWithTheSoundStartsStatusOrWithoutADevice) {
  gAuTestFakeOpenResult = vxErrFailed;
  EXPECT_EQ(m_audio->init(), vxErrFailed);
  EXPECT_EQ(m_audio->setupVoices(4), vxErrFailed) << "no device";
  // 77 is a marker: playEffect writes the voice number only when it plays something, so the value
  // must survive.
  Int32 out = 77;
  m_audio->playEffect(4000, 8, 0, 256, 1, 0, &out);
  EXPECT_EQ(out, 77);
  EXPECT_EQ(m_audio->setVoiceVolume(4, 100), vxErrNotSupported);
}

TEST_F(AudioManagerTest, VoiceSetUpsExcludeEachOther) {
  ASSERT_EQ(m_audio->init(), vxErrNone);
  EXPECT_EQ(m_audio->setupVoices(4), vxErrNone);
  // Four effect voices and four music voices.
  EXPECT_EQ(mixer()->voicesInUse(), 8);
  EXPECT_EQ(gAuTestFakeDevice->sfxChannelCount(), 4);
  EXPECT_EQ(m_audio->setupDefaultVoices(), vxErrFailed);
  // setupDefaultVoices reports vxErrFailed whether or not it did anything, so the voice count is
  // what shows that this call was refused.
  EXPECT_EQ(mixer()->voicesInUse(), 8) << "unchanged";

  // A second manager on the same device can still set up the default voices, so the guard against
  // a second set-up belongs to the manager and not to the device.
  CVXFAudioManager other(m_app);
  ASSERT_EQ(other.init(), vxErrNone);
  EXPECT_EQ(other.setupDefaultVoices(), vxErrFailed) << "fails in every case";
  EXPECT_EQ(mixer()->voicesInUse(), 6);
  EXPECT_EQ(other.setupVoices(4), vxErrFailed);
  EXPECT_EQ(mixer()->voicesInUse(), 6) << "unchanged";
}

TEST_F(AudioManagerTest, EffectsPlayWithPanPitchVolumeAndLoopAsTheMixerSeesThem) {
  start();
  // A step is 16.16 fixed point, so 65536 advances exactly one sample per output frame.
  const UInt32 naturalStep = 65536;  // 22050 Hz played at 22050 Hz
  // Note 0 stands for period 1712, halved to 856 on the voice. Three semitones up divide by about
  // 1.189, so 1712 becomes 1440 and is halved to 720; twelve down double 856 to 1712.
  const struct {
    UInt8 pan;
    Int16 note;
    Int16 volume;
    UInt8 loop;
    UInt16 pan_seen;
    Int32 period_seen;  // 0: the natural rate
    UInt16 volume_seen;
  } cases[] = {
      {3, 0, 256, 0, 3, 0, 256},
      {200, -1, 128, 1, 8, 1814 >> 1, 128},  // a pan past 15 plays centred; note -1 an octave down
      {15, 3, 64, 0, 15, 1440 >> 1, 64},
      {16, -12, -50, 0, 8, 1712, 0},         // a negative volume is silence
  };
  for (const auto& c : cases) {
    Int32 out = -5;
    // Each effect lands on voice 0, although nothing stops the one before it, so the checks can
    // read the same voice in every round.
    m_audio->playEffect(4001, c.pan, c.note, c.volume, 7, c.loop, &out);
    EXPECT_EQ(out, 0) << "note " << c.note;
    const AuMixerVoice& v = voice(0);
    EXPECT_TRUE(v.isPlaying()) << "note " << c.note;
    EXPECT_EQ(v.start(), pcmOf(4001));
    EXPECT_EQ(v.pan(), c.pan_seen) << "note " << c.note;
    EXPECT_EQ(v.volume(), c.volume_seen) << "note " << c.note;
    // A looping effect repeats from its first sample; a null loop pointer means it plays once.
    EXPECT_EQ(v.loop(), c.loop ? v.start() : nullptr) << "note " << c.note;
    if (c.period_seen == 0) {
      EXPECT_EQ(v.step(), naturalStep);
    } else {
      EXPECT_EQ(v.period(), c.period_seen) << "note " << c.note;
      // Periods above the natural 1712 (856 once halved) play lower.
      if (c.period_seen > 856) {
        // A longer period means a lower pitch, so the voice moves through the sample more slowly
        // than one sample per frame.
        EXPECT_LT(v.step(), naturalStep) << "note " << c.note;
      } else {
        EXPECT_GT(v.step(), naturalStep) << "note " << c.note;
      }
    }
  }
  // The record holds the request as the device received it. This is the last case, note -12, with
  // the priority 7 passed above.
  const auto& play = gAuTestFakeDevice->m_plays.back();
  EXPECT_EQ(play.pitch, 1712);
  EXPECT_EQ(play.priority, 7);

  // The effect volume scales every new effect.
  m_audio->setEffectsVolume(128);
  EXPECT_EQ(gAuTestFakeDevice->m_sfxVolumes.back(), 128);
  m_audio->playEffect(4000, 8, 0, 256, 1, 0, nullptr);
  EXPECT_EQ(voice(0).volume(), 128);
  m_audio->playEffect(4000, 8, 0, 100, 1, 0, nullptr);
  // 100 * 128 / 256 = 50.
  EXPECT_EQ(voice(0).volume(), 50);
}

// Each reason for dropping an effect is set up alone and undone before the next, so one cannot
// hide another. requestQuit comes last because it is not undone.
TEST_F(AudioManagerTest, EffectsAreDroppedWhenTheyCannotOrMustNotPlay) {
  start();
  const size_t before = gAuTestFakeDevice->m_plays.size();
  Int32 out = 77;
  // 3999 lies below the table, 4003 is inside it but has no sample, and 4128 lies past its end.
  for (UInt16 id : {3999, 4003, 4128}) m_audio->playEffect(id, 8, 0, 256, 1, 0, &out);
  gVXSavedPrefs.loudness = 1;  // silent mode
  m_audio->playEffect(4000, 8, 0, 256, 1, 0, &out);
  m_audio->playEffectOnVoice(4000, 4, 8, 0, 256, 1, 0);
  gVXSavedPrefs.loudness = 3;
  m_app->m_restartPending = 1;
  m_audio->playEffect(4000, 8, 0, 256, 1, 0, &out);
  m_app->m_restartPending = 0;
  m_app->requestQuit();  // suspended
  m_audio->playEffect(4000, 8, 0, 256, 1, 0, &out);
  EXPECT_EQ(out, 77) << "the out-voice is left alone";
  EXPECT_EQ(gAuTestFakeDevice->m_plays.size(), before);
  for (Int32 i = 0; i < 8; ++i) EXPECT_FALSE(voice(i).isPlaying()) << "voice " << i;
}

TEST_F(AudioManagerTest, MusicOnAVoiceReplacesOnlyThatVoice) {
  start();
  m_audio->playEffect(4000, 8, 0, 256, 1, 0, nullptr);
  m_audio->playEffectOnVoice(4001, 5, 8, 0, 256, 1, 1);
  m_audio->playEffectOnVoice(4001, 4, 8, 0, 256, 1, 1);
  ASSERT_TRUE(voice(4).isPlaying());
  // Plays on a voice that is already busy: the new sample takes over voice 4, with its own pan and
  // loop, while voices 0 and 5 go on.
  m_audio->playEffectOnVoice(4002, 4, 2, 0, 256, 1, 1);
  EXPECT_EQ(voice(4).start(), pcmOf(4002));
  EXPECT_EQ(voice(4).loop(), voice(4).start());
  EXPECT_EQ(voice(4).pan(), 2);
  EXPECT_TRUE(voice(0).isPlaying()) << "the effect voice keeps playing";
  EXPECT_EQ(voice(5).start(), pcmOf(4001)) << "the other music voice keeps playing";
  EXPECT_TRUE(voice(5).isPlaying());
  const auto& play = gAuTestFakeDevice->m_plays.back();
  EXPECT_EQ(play.pitch, 0xFFFF);
  EXPECT_EQ(play.voice, 4);

  m_audio->stopAllSounds(0);
  for (Int32 i = 0; i < 8; ++i) EXPECT_FALSE(voice(i).isPlaying()) << "voice " << i;
}

TEST_F(AudioManagerTest, VoiceVolumesFollowTheEffectOrTheMusicVolume) {
  start();
  m_audio->setMusicVolume(200);
  m_audio->setEffectsMuted(1);
  EXPECT_EQ(gAuTestFakeDevice->m_sfxVolumes.back(), 0);
  m_audio->playEffectOnVoice(4001, 4, 8, 0, 256, 1, 1);
  EXPECT_EQ(voice(4).volume(), 0) << "a music sample starts scaled by the muted effect volume";
  EXPECT_EQ(m_audio->setVoiceVolume(4, 256), vxErrNone);
  // The first level comes from the effect volume even on a music voice, so setVoiceVolume has to
  // follow to bring in the music volume: 256 * 200 / 256 = 200, and below 128 * 200 / 256 = 100.
  EXPECT_EQ(voice(4).volume(), 200);
  EXPECT_EQ(m_audio->setVoiceVolume(4, 128), vxErrNone);
  EXPECT_EQ(voice(4).volume(), 100);

  m_audio->setEffectsMuted(0);
  m_audio->setEffectsVolume(128);
  m_audio->playEffect(4000, 8, 0, 256, 1, 0, nullptr);  // voice 0
  m_audio->playEffectOnVoice(4000, 3, 8, 0, 256, 1, 0);
  EXPECT_EQ(m_audio->setVoiceVolume(3, 100), vxErrNone);
  // Voice 3 is below the four-voice limit, so it is scaled by the effect volume: 100 * 128 / 256 =
  // 50.
  EXPECT_EQ(voice(3).volume(), 50) << "an effect voice uses the effect volume";

  m_audio->setMusicMuted(1);
  EXPECT_EQ(m_audio->setVoiceVolume(4, 256), vxErrNone);
  // Muting changes the result of the scaling, not the stored volume, which still reads 200 below.
  EXPECT_EQ(voice(4).volume(), 0) << "muted music";
  EXPECT_EQ(m_audio->getMusicVolume(), 200);
  EXPECT_EQ(m_audio->isMusicMuted(), 1);
  EXPECT_EQ(m_audio->setVoiceVolume(-1, 256), vxErrNotSupported);
  EXPECT_EQ(gVXSavedPrefs.trackerVolume0, 200) << "the volumes are the core preferences";
  EXPECT_EQ(gVXSavedPrefs.trackerMuted0, 1);
  EXPECT_EQ(gVXSavedPrefs.trackerVolume1, 128);
}

TEST_F(AudioManagerTest, VoiceControlsReachOnlyVoicesInUse) {
  start();
  m_audio->playEffectOnVoice(4001, 4, 8, 0, 256, 1, 0);
  EXPECT_EQ(m_audio->setVoicePan(4, 12), vxErrNone);
  EXPECT_EQ(voice(4).pan(), 12);
  EXPECT_EQ(m_audio->setVoiceLoop(4, 0), vxErrNone);
  // Offset 0 puts the loop point at the sample's start, so the whole sample repeats.
  EXPECT_EQ(voice(4).loop(), voice(4).start());
  EXPECT_EQ(m_audio->stopVoice(4), vxErrNone);
  EXPECT_FALSE(voice(4).isPlaying());
  EXPECT_EQ(m_audio->getVoice(4), &mixer()->voice(4));
  EXPECT_EQ(m_audio->getVoice(8), nullptr) << "past the voices in use";
  EXPECT_EQ(m_audio->setVoicePan(9, 3), vxErrNone) << "a voice not in use is left alone";
  // Voice 9 exists in the mixer but lies past the eight in use. The call reports success all the
  // same, so only the unchanged pan shows that it was ignored.
  EXPECT_EQ(voice(9).pan(), 0);
  // The delta is a note's period less 1712. The period halves with each octave, from 1712 * 16 =
  // 27392 in octave 0 to 1712 in octave 4, where the delta is 0. Notes run from 0 to 11.
  EXPECT_EQ(CVXFAudioManager::notePeriodDelta(0, 0), 1712 * 16 - 1712);
  EXPECT_EQ(CVXFAudioManager::notePeriodDelta(4, 0), 0);
  EXPECT_EQ(CVXFAudioManager::notePeriodDelta(4, 12), 0) << "no note past the table";
}

TEST_F(AudioManagerTest, TheRealDeviceOpensThroughTheCoreAndPlaysOnItsMixer) {
  AuAudioDevice::setFactory(nullptr);  // the SDL device, on SDL's dummy driver
  ASSERT_EQ(m_audio->init(), vxErrNone);
  AuMultichannelAudioDevice* device = dynamic_cast<AuMultichannelAudioDevice*>(gVXAudioDevice);
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(m_audio->setupVoices(4), vxErrNone);
  EXPECT_EQ(device->getMixer()->voicesInUse(), 8);
  EXPECT_EQ(device->sfxChannelCount(), 4);
  // Looped, because the audio thread is already consuming the 0.1 s sample and a one-shot could
  // end before the check.
  m_audio->playEffectOnVoice(4001, 4, 3, 0, 256, 1, 1);
  // The audio thread changes the voices, so the values are copied under the lock and checked after
  // it is released.
  device->lock();
  const bool playing = device->getMixer()->voice(4).isPlaying();
  const UInt16 pan = device->getMixer()->voice(4).pan();
  device->unlock();
  EXPECT_TRUE(playing);
  EXPECT_EQ(pan, 3);
  EXPECT_EQ(m_audio->shutdown(), vxErrNone);
  EXPECT_EQ(gVXAudioDevice, nullptr);
}

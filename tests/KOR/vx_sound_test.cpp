/*
 * Checks the sound interface from loading to playback, mostly against a fake device that records
 * the calls it gets. Tests put encoded sounds into a resource source; vxSoundInit() then opens the
 * device and, unless preloading is off, fills gVXSoundTable, from which later plays take their
 * sample. Device, table, preferences and resource manager are all globals, so the fixture sets
 * them up before each test and shuts sound down before it deletes the manager. The last test
 * repeats the cycle on the real device.
 */
#include "KOR/vx_sound.h"

#include <gtest/gtest.h>

#include "KOR/vx_app_config.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_sample.h"
#include "audio/au_mixer.h"
#include "audio/au_sample_data.h"
#include "support/audio_fake_device.h"
#include "support/audio_fixtures.h"
#include "support/vx_test_resource_source.h"

namespace {

const UInt32 kWave = vxFourCC("WAVE"), kPcm = vxFourCC("vPCM"), kOgg = vxFourCC("OGGV");

// Every sample has the same level, so reading a single one is enough to tell which wave was
// loaded. The sound lasts 2000 / 22050 s, about 0.09 s.
std::vector<UInt8> shortWave(Int16 level) {
  return auTestWave(1, 22050, 16, auTestPcm16(std::vector<Int16>(2000, level)));
}

class VXSoundTest : public testing::Test {
 protected:
  void SetUp() override {
    auTestResetFakeDevice();
    AuAudioDevice::setFactory(auTestFakeDeviceFactory);
    vxResetAppConfig();
    gVXSavedPrefs = VXSavedPrefs{};
    m_savedManager = gVXResourceManager;
    gVXResourceManager = new VXResourceManager();
    m_source = new VXTestResourceSource();
    gVXResourceManager->addSource(m_source);
  }
  void TearDown() override {
    // Shutdown comes first, while the manager that supplied the sounds still exists; the live
    // count is read after it, when all sounds should have been returned. It also runs after tests
    // that have already shut down, so a repeated call must work.
    vxSoundShutdown();
    EXPECT_EQ(m_source->m_live, 0) << "every sound resource is given back";
    delete gVXResourceManager;
    gVXResourceManager = m_savedManager;
    auTestResetFakeDevice();
  }
  // Gives null before start-up and after shutdown, when there is no table. The id is not
  // range-checked, so pass only 4000 to 4127, which map to slots 0 to 127.
  VXSample* entry(UInt16 id) {
    return gVXSoundTable ? gVXSoundTable[id - vxSoundFirstId] : nullptr;
  }

  VXResourceManager* m_savedManager = nullptr;
  VXTestResourceSource* m_source = nullptr;
};

}  // namespace

TEST_F(VXSoundTest, FirstRunSetsBothVolumesToUnityAndLaterRunsApplyTheStoredOnes) {
  ASSERT_EQ(vxSoundInit(), 0);
  ASSERT_NE(gAuTestFakeDevice, nullptr);
  EXPECT_TRUE(gAuTestFakeDevice->m_opened);
  EXPECT_EQ(gVXSavedPrefs.trackerVolumeSet, 1);
  EXPECT_EQ(gVXSavedPrefs.trackerVolume0, 256);
  EXPECT_EQ(gVXSavedPrefs.trackerVolume1, 256);
  EXPECT_EQ(gAuTestFakeDevice->m_sfxVolumes, std::vector<UInt16>{256});
  EXPECT_EQ(gAuTestFakeDevice->m_enables, std::vector<bool>{true});
  // vxSoundInit() succeeded with the same empty source, so having no sounds does not stop the
  // device from starting.
  EXPECT_EQ(vxSoundLoadAll(), vxErrNotSupported) << "no sound resource at all";
  vxSoundShutdown();
  EXPECT_EQ(gVXAudioDevice, nullptr);
  EXPECT_EQ(gVXSoundTable, nullptr);

  // trackerVolumeSet is already 1 from the first run, so this start must keep 90 for effects and
  // 40 for music instead of setting 256 again.
  gVXSavedPrefs.trackerVolume1 = 90;
  gVXSavedPrefs.trackerVolume0 = 40;
  gVXSavedPrefs.trackerMuted1 = 1;  // the interface applies the volume; mutes are the framework's
  ASSERT_EQ(vxSoundInit(), 0);
  EXPECT_EQ(gAuTestFakeDevice->m_sfxVolumes, std::vector<UInt16>{90});
  EXPECT_EQ(gVXSavedPrefs.trackerVolume0, 40);
}

TEST_F(VXSoundTest, LoadsEachIdFromTheFirstTypePresent) {
  const std::vector<UInt8> adpcm(300, 0x21);
  std::vector<UInt8> cutWave = shortWave(100);
  // A RIFF header and fmt chunk take at least 36 bytes, so 30 bytes end before any sample data.
  cutWave.resize(30);
  std::vector<UInt8> garbledOgg(400);
  // The bytes begin 0, 29, 58, so they lack the "OggS" mark that opens an Ogg page.
  for (size_t i = 0; i < garbledOgg.size(); ++i) garbledOgg[i] = UInt8(i * 29);
  const std::string dir = auTestTempDir("vx_sound_load");
  const std::vector<UInt8> ogg = auTestOgg(auTestSine(22050, 300, 0.1, 8000), 1, 22050, dir);
  ASSERT_FALSE(ogg.empty());

  m_source->put(kWave, 4000, shortWave(100));
  m_source->put(kOgg, 4000, ogg);  // the WAVE of the same id wins
  m_source->put(kPcm, 4001, adpcm);
  m_source->put(kOgg, 4002, ogg);
  m_source->put(kWave, 4003, cutWave);
  m_source->put(kOgg, 4004, garbledOgg);
  m_source->put(kPcm, 4005, std::vector<UInt8>());
  // 4127 is the last id in the table; the valid waves at 4128 and 3999 lie just past either end.
  m_source->put(kWave, 4127, shortWave(5));
  m_source->put(kWave, 4128, shortWave(5));  // outside the table
  m_source->put(kWave, 3999, shortWave(5));
  ASSERT_EQ(vxSoundInit(), 0);

  struct Case {
    UInt16 id;
    UInt32 format;  // auFormatNone: not loaded
  } cases[] = {{4000, auFormatPcm},  {4001, auFormatAdpcm}, {4002, auFormatOgg},
               {4003, auFormatNone}, {4004, auFormatNone},  {4005, auFormatNone},
               {4006, auFormatNone}, {4127, auFormatPcm}};
  // The formats show that loading keeps ADPCM and Ogg data encoded, and PCM for 4000 shows that
  // its WAVE was chosen over its Ogg. A damaged or empty resource leaves its slot null.
  for (const Case& c : cases) {
    VXSample* s = entry(c.id);
    if (c.format == auFormatNone) {
      EXPECT_EQ(s, nullptr) << "sound " << c.id;
      continue;
    }
    ASSERT_NE(s, nullptr) << "sound " << c.id;
    EXPECT_EQ(s->m_data->format(), c.format) << "sound " << c.id;
  }

  // Bad resources never reach a voice; good ones do.
  Int32 voice = -1;
  // Four of these ids have an empty slot. The last two have good resources but no slot, and must
  // fail in the same way.
  for (UInt16 id : {4003, 4004, 4005, 4006, 4128, 3999}) {
    EXPECT_EQ(vxSoundPlay(id, 5, &voice, 0), vxErrFailed) << "sound " << id;
  }
  EXPECT_TRUE(gAuTestFakeDevice->m_plays.empty());
  EXPECT_EQ(vxSoundPlay(4001, 5, &voice, 0), 0);
  ASSERT_EQ(gAuTestFakeDevice->m_plays.size(), 1u);
  EXPECT_EQ(gAuTestFakeDevice->m_plays[0].pitch, 1712);
  EXPECT_TRUE(gAuTestFakeDevice->getMixer()->voice(0).isPlaying());
}

TEST_F(VXSoundTest, WithoutPreloadTheTableStaysEmptyAndPlaysAreDropped) {
  m_source->put(kWave, 4000, shortWave(100));
  // Has to be set before vxSoundInit(), which does the preloading. The table is still allocated,
  // with every slot null.
  gVXAppConfig.m_noSoundPreload = 1;
  ASSERT_EQ(vxSoundInit(), 0);
  ASSERT_NE(gVXSoundTable, nullptr);
  for (Int32 i = 0; i < vxSoundSlots; ++i) EXPECT_EQ(gVXSoundTable[i], nullptr);
  Int32 voice = 3;
  EXPECT_EQ(vxSoundPlay(4000, 1, &voice, 0), vxErrFailed);
  // 4000 lies below 0x2000 (8192), so the flag gives 12192 and clearing it gives 4000 back.
  const VXSoundEvent event = {4000 | 0x2000, 3};
  // An event for a sound that is not loaded is dropped and still returns 0, whereas vxSoundPlay()
  // reports vxErrFailed for the same sound.
  EXPECT_EQ(vxSoundPlayEvent(&event), 0);
  EXPECT_TRUE(gAuTestFakeDevice->m_plays.empty());

  // One id loads on demand; the event form clears bit 0x2000.
  EXPECT_EQ(vxSoundLoad(3000), vxErrNotFound);
  // 4001 has a slot but no resource, which is a different error from an id outside the table such
  // as 3000.
  EXPECT_EQ(vxSoundLoad(4001), vxErrFailed);
  EXPECT_EQ(vxSoundLoad(4000), 0);
  EXPECT_EQ(vxSoundPlayEvent(&event), 0);
  EXPECT_EQ(gAuTestFakeDevice->m_plays.size(), 1u);
}

TEST_F(VXSoundTest, ReloadSilencesVoicesBeforeTheOldSoundsGo) {
  m_source->put(kWave, 4000, shortWave(100));
  ASSERT_EQ(vxSoundInit(), 0);
  Int32 voice = -1;
  ASSERT_EQ(vxSoundPlay(4000, 1, &voice, 0), 0);
  AuMixer* mixer = gAuTestFakeDevice->getMixer();
  ASSERT_TRUE(mixer->voice(0).isPlaying());

  // A playing voice reads the sample's data, so the voices have to stop before the samples are
  // freed.
  vxSoundUnloadAll();
  EXPECT_FALSE(mixer->voice(0).isPlaying());
  EXPECT_EQ(gAuTestFakeDevice->m_stopAlls, 1);
  EXPECT_EQ(entry(4000), nullptr);
  EXPECT_EQ(m_source->m_live, 0);

  // The new language's sounds replace the old ones.
  m_source->put(kWave, 4000, shortWave(-100));
  m_source->put(kPcm, 4010, std::vector<UInt8>(10, 0x11));
  EXPECT_EQ(vxSoundLoadAll(), 0);
  ASSERT_NE(entry(4000), nullptr);
  ASSERT_NE(entry(4010), nullptr);
  // Joins two little-endian bytes: -100 is stored as 0x9C, 0xFF, which gives 0xFF9C and, as an
  // Int16, -100 again. The old wave would give 100.
  EXPECT_EQ(Int16(entry(4000)->m_data->pcm()[0] | entry(4000)->m_data->pcm()[1] << 8), -100);

  vxSoundUnload(4010);
  EXPECT_EQ(entry(4010), nullptr);
  EXPECT_NE(entry(4000), nullptr);
}

TEST_F(VXSoundTest, VolumesMutesAndSilentMode) {
  ASSERT_EQ(vxSoundInit(), 0);
  EXPECT_EQ(vxSoundSetVolume(120), 0);
  EXPECT_EQ(gVXSavedPrefs.trackerVolume1, 120);
  EXPECT_EQ(gAuTestFakeDevice->m_sfxVolumes.back(), 120);
  EXPECT_EQ(vxSoundGetVolume(), 120);
  vxSoundSetLoudness(1);
  EXPECT_EQ(vxSoundGetLoudness(), 1);
  EXPECT_EQ(vxSoundGetVolume(), 0) << "silent mode reads as 0";
  EXPECT_EQ(gVXSavedPrefs.trackerVolume1, 120) << "while the stored volume is kept";
  vxSoundSetLoudness(3);
  EXPECT_EQ(vxSoundGetVolume(), 120);

  vxMusicSetVolume(70);
  EXPECT_EQ(vxMusicGetVolume(), 70);
  vxMusicSetMute(1);
  EXPECT_EQ(vxMusicGetMute(), 1);
  // Muting changes only what the normal getter reports; the raw getter still returns the stored
  // 70, so unmuting can bring it back.
  EXPECT_EQ(vxMusicGetVolume(), 0);
  EXPECT_EQ(vxMusicGetRawVolume(), 70);
}

TEST_F(VXSoundTest, EnablingFollowsTheDeviceAndFailuresGiveMinusOne) {
  EXPECT_EQ(vxSoundSetEnabled(true), vxErrFailed) << "no device yet";
  ASSERT_EQ(vxSoundInit(), 0);
  EXPECT_EQ(vxSoundSetEnabled(false), 0);
  EXPECT_EQ(vxSoundSetEnabled(true), 0);
  // The first entry comes from vxSoundInit() itself, the other two from the calls above.
  EXPECT_EQ(gAuTestFakeDevice->m_enables, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(vxSoundQuery(4), 10);
  EXPECT_TRUE(vxSoundQueryDevice(1));
  EXPECT_NE(vxSoundGetVoice(7), nullptr);
  EXPECT_EQ(vxSoundGetVoice(8), nullptr) << "8 voices are in use";
  EXPECT_EQ(vxSoundGetVoice(-1), nullptr);
  vxSoundShutdown();
  EXPECT_EQ(gAuTestFakeDeleted, 1);
  EXPECT_EQ(vxSoundSetEnabled(true), vxErrFailed);
  // Stopping without a device counts as success, unlike enabling, which fails.
  EXPECT_EQ(vxSoundStopAll(), 0);
  EXPECT_FALSE(vxSoundQueryDevice(1));

  // When creation fails there is no device to delete, so the deletion count stays at 1. A device
  // that is created but fails to open raises it to 2.
  gAuTestFakeCreateFails = true;
  EXPECT_EQ(vxSoundInit(), vxErrFailed);
  gAuTestFakeCreateFails = false;
  gAuTestFakeOpenResult = vxErrFailed;
  EXPECT_EQ(vxSoundInit(), vxErrFailed);
  EXPECT_EQ(gVXAudioDevice, nullptr);
  EXPECT_EQ(gAuTestFakeDeleted, 2) << "a device that did not open is deleted";
}

TEST_F(VXSoundTest, RealDeviceOpensAgainAfterShutdown) {
  // A null factory selects the real device; SetUp installs the fake again for the next test.
  AuAudioDevice::setFactory(nullptr);
  m_source->put(kPcm, 4002, std::vector<UInt8>(2000, 0x17));
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(vxSoundInit(), 0) << "run " << run;
    Int32 voice = -1;
    EXPECT_EQ(vxSoundPlay(4002, 9, &voice, 0), 0);
    EXPECT_EQ(voice, 0);
    // Loading leaves this sound as ADPCM, so PCM here means the play replaced the sample's data.
    // The second run loads the resource afresh and converts it again.
    EXPECT_EQ(entry(4002)->m_data->format(), auFormatPcm) << "ADPCM is converted on first play";
    EXPECT_EQ(vxSoundSetEnabled(false), 0);
    EXPECT_EQ(vxSoundShutdown(), 0);
  }
}

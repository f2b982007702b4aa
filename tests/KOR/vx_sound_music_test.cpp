#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "KOR/vx_core_prefs.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_sound.h"
#include "KOR/vx_time.h"
#include "audio/au_impulse_tracker_song.h"
#include "audio/au_mixer.h"
#include "audio/au_multichannel_audio_device.h"
#include "audio/au_scream_tracker_song.h"
#include "audio/au_song_player.h"
#include "support/audio_fake_device.h"
#include "support/audio_fixtures.h"
#include "support/module_fixtures.h"
#include "support/vx_test_resource_source.h"

namespace {

const UInt32 kWave = vxFourCC("WAVE");
constexpr UInt8 kS3mC4 = 0x40;
constexpr UInt8 kItC5 = 60;
constexpr Int32 kSongVoice = 4;
// 22050 Hz at tempo 125 and speed 6: 441 frames a tick, 2646 a row.
constexpr Int32 kRowFrames = 2646;

// A two-channel Scream Tracker song: a looped square wave (+-80 around 128)
// at sample volume 40, one note on channel 0 in row 0, nothing after it.
AuTestS3m s3mModule() {
  AuTestS3m m;
  AuTestModuleSample s;
  s.data = auTestSquare8(4000, 40, 80, true);
  s.loop = true;
  s.volume = 40;
  m.samples.push_back(s);
  m.patterns.resize(1);
  m.patterns[0].events = {{0, 0, kS3mC4, 1}};
  return m;
}

// The same in Impulse Tracker form: signed +-50 at full sample volume.
AuTestIt itModule() {
  AuTestIt m;
  AuTestModuleSample s;
  s.data = auTestSquare8(4000, 40, 50, false);
  s.loop = true;
  m.samples.push_back(s);
  m.patterns.resize(1);
  m.patterns[0].events = {{0, 0, kItC5, 1}};
  return m;
}

template <class Song>
Song* songFrom(const std::vector<UInt8>& bytes) {
  Song* song = new Song();
  EXPECT_EQ(song->loadMemory(bytes.data(), UInt32(bytes.size())), 0);
  return song;
}

Int32 peak(const std::vector<Int16>& v) {
  Int32 p = 0;
  for (Int16 s : v) p = std::max(p, std::abs(Int32(s)));
  return p;
}

// What the listener gets from a square wave of amplitude on one voice at
// volume, with 6 voices in use (mixer master factor 768 / 6 = 128).
Int32 expectedPeak(Int32 amplitude, Int32 volume) { return (amplitude * volume * 128) >> 6; }

class VXSoundMusicTest : public testing::Test {
 protected:
  void SetUp() override {
    auTestResetFakeDevice();
    AuAudioDevice::setFactory(auTestFakeDeviceFactory);
    gVXSavedPrefs = VXSavedPrefs{};
    m_savedManager = gVXResourceManager;
    gVXResourceManager = new VXResourceManager();
    m_source = new VXTestResourceSource();
    gVXResourceManager->addSource(m_source);
    // A long effect, so that it is still sounding rows later.
    m_source->put(kWave, 4000,
                  auTestWave(1, 22050, 16, auTestPcm16(std::vector<Int16>(30000, 4000))));
  }
  void TearDown() override {
    vxSoundShutdown();
    EXPECT_EQ(gVXSongPlayer, nullptr);
    for (AuSong* s : m_songs) delete s;
    delete gVXResourceManager;
    gVXResourceManager = m_savedManager;
    auTestResetFakeDevice();
  }
  // Songs live until after the shutdown, as their owners keep them.
  template <class Song>
  Song* keep(Song* song) {
    m_songs.push_back(song);
    return song;
  }
  AuScreamTrackerSong* s3m(const AuTestS3m& m = s3mModule()) {
    return keep(songFrom<AuScreamTrackerSong>(auTestS3mBytes(m)));
  }
  AuImpulseTrackerSong* it(const AuTestIt& m = itModule()) {
    return keep(songFrom<AuImpulseTrackerSong>(auTestItBytes(m)));
  }
  AuMixer* mixer() { return gAuTestFakeDevice->getMixer(); }
  std::vector<Int16> render(Int32 frames) {
    std::vector<Int16> out(size_t(frames), 0);
    mixer()->render(out.data(), frames);
    return out;
  }
  std::vector<Int32> playingVoices() {
    std::vector<Int32> v;
    for (Int32 i = 0; i < AuMixer::kVoiceCount; ++i) {
      if (mixer()->voice(i).isPlaying()) v.push_back(i);
    }
    return v;
  }

  VXResourceManager* m_savedManager = nullptr;
  VXTestResourceSource* m_source = nullptr;
  std::vector<AuSong*> m_songs;
};

}  // namespace

TEST_F(VXSoundMusicTest, FirstNoteSoundsOnVoiceFourAtTheStoredMusicVolume) {
  struct Case {
    const char* name;
    UInt16 volume;
    UInt8 muted;
    Int32 voiceVolume;  // sample volume 40 at the music volume
  } cases[] = {
      {"unity", 256, 0, 40},
      {"half", 128, 0, 20},
      {"muted", 128, 1, 0},
  };
  for (const Case& c : cases) {
    gVXSavedPrefs = VXSavedPrefs{};
    gVXSavedPrefs.trackerVolumeSet = 1;
    gVXSavedPrefs.trackerVolume1 = 256;
    gVXSavedPrefs.trackerVolume0 = c.volume;
    gVXSavedPrefs.trackerMuted0 = c.muted;
    ASSERT_EQ(vxSoundInit(), 0) << c.name;
    EXPECT_FALSE(vxMusicHasSong()) << c.name;
    ASSERT_EQ(vxMusicPlay(s3m()), 0) << c.name;
    EXPECT_TRUE(vxMusicHasSong()) << c.name;
    EXPECT_TRUE(vxMusicIsSongLoaded()) << c.name;
    ASSERT_NE(vxMusicGetPlayer(), nullptr) << c.name;
    EXPECT_EQ(vxMusicGetPlayer()->volume(), c.muted ? 0 : c.volume) << c.name;
    EXPECT_EQ(gAuTestFakeDevice->sfxChannelCount(), 4) << "effects keep voices 0 to 3";
    EXPECT_EQ(mixer()->voicesInUse(), 6) << "4 effect voices and the song's 2 channels";

    // The first mixed frame runs row 0: its note is heard at once.
    const std::vector<Int16> heard = render(400);
    EXPECT_EQ(playingVoices(), std::vector<Int32>{kSongVoice}) << c.name;
    EXPECT_EQ(mixer()->voice(kSongVoice).volume(), c.voiceVolume) << c.name;
    EXPECT_EQ(peak(heard), expectedPeak(80, c.voiceVolume)) << c.name;
    EXPECT_EQ(vxSoundShutdown(), 0);
    EXPECT_EQ(gVXSongPlayer, nullptr) << c.name;
  }
}

TEST_F(VXSoundMusicTest, MusicVolumeAndMuteChangeThePlayingSong) {
  ASSERT_EQ(vxSoundInit(), 0);
  ASSERT_EQ(vxMusicPlay(s3m()), 0);
  EXPECT_EQ(peak(render(400)), expectedPeak(80, 40));

  struct Step {
    const char* name;
    bool mute;  // else a volume change
    UInt16 value;
    Int32 voiceVolume;
  } steps[] = {
      {"volume 64", false, 64, 10},
      {"muted", true, 1, 0},
      {"a volume change while muted stays silent", false, 192, 0},
      {"unmuted at the volume set meanwhile", true, 0, 30},
      {"volume 0", false, 0, 0},
      {"unity", false, 256, 40},
  };
  for (const Step& s : steps) {
    if (s.mute) {
      vxMusicSetMute(UInt8(s.value));
    } else {
      vxMusicSetVolume(s.value);
    }
    // Heard at once and still so rows later: the note keeps the volume.
    EXPECT_EQ(peak(render(400)), expectedPeak(80, s.voiceVolume)) << s.name;
    render(2 * kRowFrames);
    EXPECT_EQ(peak(render(400)), expectedPeak(80, s.voiceVolume)) << s.name;
    EXPECT_EQ(mixer()->voice(kSongVoice).volume(), s.voiceVolume) << s.name;
  }
  EXPECT_EQ(gVXSavedPrefs.trackerVolume0, 256);
  EXPECT_EQ(gVXSavedPrefs.trackerMuted0, 0);
  EXPECT_EQ(gAuTestFakeDevice->m_sfxVolumes.back(), 256) << "effects keep their own volume";
}

TEST_F(VXSoundMusicTest, EffectsPlayBesideTheSongAndOutliveItsStop) {
  ASSERT_EQ(vxSoundInit(), 0);
  ASSERT_EQ(vxMusicPlay(s3m()), 0);
  render(10);
  Int32 voice = -1;
  ASSERT_EQ(vxSoundPlay(4000, 5, &voice, 0), 0);
  ASSERT_EQ(voice, 0);
  // Rows come and go; the song only ever touches its own voices.
  render(2 * kRowFrames);
  EXPECT_EQ(playingVoices(), (std::vector<Int32>{0, kSongVoice}));

  // Stopping: nothing of the song is heard again, row after row. A song
  // change silences every voice, so the effect goes with it.
  EXPECT_EQ(vxMusicPlay(nullptr), 0);
  EXPECT_FALSE(vxMusicHasSong());
  EXPECT_NE(vxMusicGetPlayer(), nullptr) << "the player is kept for the next song";
  EXPECT_EQ(peak(render(4 * kRowFrames)), 0);
  EXPECT_TRUE(playingVoices().empty());

  // Effects still get their voices, and sound alone.
  ASSERT_EQ(vxSoundPlay(4000, 5, &voice, 0), 0);
  EXPECT_EQ(gAuTestFakeDevice->sfxChannelCount(), 4);
  const std::vector<Int16> alone = render(400);
  EXPECT_GT(peak(alone), 0);
  EXPECT_EQ(playingVoices(), std::vector<Int32>{0});
  render(3 * kRowFrames);
  EXPECT_EQ(playingVoices(), std::vector<Int32>{0});

  // Stopping with no song, or with nothing ever started, is harmless.
  EXPECT_EQ(vxMusicPlay(nullptr), 0);
  vxSoundShutdown();
  EXPECT_EQ(vxMusicPlay(nullptr), 0);
  EXPECT_EQ(gVXSongPlayer, nullptr);
}

TEST_F(VXSoundMusicTest, ASongOfTheOtherFormatGetsItsOwnPlayer) {
  ASSERT_EQ(vxSoundInit(), 0);
  vxMusicSetVolume(128);
  ASSERT_EQ(vxMusicPlay(s3m()), 0);
  EXPECT_EQ(peak(render(400)), expectedPeak(80, 20));

  AuImpulseTrackerSong* second = it();
  ASSERT_EQ(vxMusicPlay(second), 0);
  ASSERT_NE(vxMusicGetPlayer(), nullptr);
  EXPECT_EQ(vxMusicGetPlayer()->song(), second);
  EXPECT_EQ(vxMusicGetPlayer()->volume(), 128);
  const std::vector<Int16> heard = render(400);
  EXPECT_EQ(playingVoices(), std::vector<Int32>{kSongVoice});
  EXPECT_EQ(mixer()->voice(kSongVoice).volume(), 32) << "full sample volume at half music volume";
  EXPECT_EQ(peak(heard), expectedPeak(50, 32));

  // And back again.
  ASSERT_EQ(vxMusicPlay(s3m()), 0);
  EXPECT_EQ(peak(render(400)), expectedPeak(80, 20));
}

TEST_F(VXSoundMusicTest, ChannelsOfAWideSongNeverReachTheEffectVoices) {
  // 32 channels, the notes on the last four: with the song above the four
  // effect voices only 28 of its channels fit.
  AuTestS3m m = s3mModule();
  m.channelSettings.assign(32, 0);
  for (UInt8 ch = 28; ch < 32; ++ch) m.patterns[0].events.push_back({0, ch, kS3mC4, 1});
  ASSERT_EQ(vxSoundInit(), 0);
  ASSERT_EQ(vxMusicPlay(s3m(m)), 0);
  EXPECT_EQ(vxMusicGetPlayer()->channelCount(), 28);
  render(400);
  EXPECT_EQ(playingVoices(), std::vector<Int32>{kSongVoice}) << "channel 0 only";
}

TEST_F(VXSoundMusicTest, BadModuleDataGivesAStatusAndPlaysNothing) {
  const std::vector<UInt8> good = auTestS3mBytes(s3mModule());
  std::vector<UInt8> garbage(600);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = UInt8(i * 37 + 11);
  struct Case {
    const char* name;
    std::vector<UInt8> bytes;
  } cases[] = {
      {"empty", {}},
      {"cut inside the header", std::vector<UInt8>(good.begin(), good.begin() + 40)},
      {"cut 1000 bytes short", std::vector<UInt8>(good.begin(), good.end() - 1000)},
      {"garbage", garbage},
  };
  ASSERT_EQ(vxSoundInit(), 0);
  for (const Case& c : cases) {
    AuScreamTrackerSong* song = keep(new AuScreamTrackerSong());
    EXPECT_LT(song->loadMemory(c.bytes.data(), UInt32(c.bytes.size())), 0) << c.name;
    EXPECT_EQ(vxMusicPlay(song), 0) << c.name;
    EXPECT_FALSE(vxMusicIsSongLoaded()) << c.name;
    EXPECT_EQ(peak(render(3 * kRowFrames)), 0) << c.name;
    EXPECT_TRUE(playingVoices().empty()) << c.name;
  }

  // The same from files: one missing, one holding garbage.
  const std::string dir = auTestTempDir("vx_sound_music_bad");
  const std::string bad = dir + "/bad.it";
  ASSERT_TRUE(auTestWriteFile(bad, garbage));
  for (const std::string& path : {dir + "/missing.s3m", bad}) {
    AuImpulseTrackerSong* song = keep(new AuImpulseTrackerSong());
    EXPECT_LT(song->load(path.c_str()), 0) << path;
    EXPECT_EQ(vxMusicPlay(song), 0) << path;
    EXPECT_FALSE(vxMusicIsSongLoaded()) << path;
    EXPECT_EQ(peak(render(3 * kRowFrames)), 0) << path;
  }

  // A good song after them plays.
  ASSERT_EQ(vxMusicPlay(s3m()), 0);
  EXPECT_TRUE(vxMusicIsSongLoaded());
  EXPECT_EQ(peak(render(400)), expectedPeak(80, 40));
}

TEST_F(VXSoundMusicTest, CreatingAPlayerPlaysNothingAndReportsNotSupported) {
  gVXSavedPrefs.trackerVolumeSet = 1;
  gVXSavedPrefs.trackerVolume0 = 200;
  gVXSavedPrefs.trackerMuted0 = 1;
  ASSERT_EQ(vxSoundInit(), 0);
  EXPECT_EQ(vxMusicCreatePlayer(nullptr), vxErrNotSupported);
  EXPECT_EQ(vxMusicGetPlayer(), nullptr);

  AuScreamTrackerSong* song = s3m();
  EXPECT_EQ(vxMusicCreatePlayer(song), vxErrNotSupported);
  AuSongPlayer* player = vxMusicGetPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->volume(), 0) << "muted";
  EXPECT_FALSE(vxMusicHasSong());
  EXPECT_FALSE(vxMusicIsSongLoaded());
  EXPECT_EQ(peak(render(2 * kRowFrames)), 0);

  EXPECT_EQ(vxMusicCreatePlayer(it()), vxErrNotSupported);
  EXPECT_EQ(vxMusicGetPlayer(), player) << "an existing player is kept";
  vxMusicSetMute(0);
  EXPECT_EQ(player->volume(), 200);

  // The player made here is the one the song then plays on.
  ASSERT_EQ(vxMusicPlay(song), 0);
  EXPECT_EQ(vxMusicGetPlayer(), player);
  EXPECT_EQ(mixer()->voice(kSongVoice).volume(), 0);
  render(1);
  EXPECT_EQ(mixer()->voice(kSongVoice).volume(), (200 * 40) / 256);
}

TEST_F(VXSoundMusicTest, WithoutADeviceNothingPlaysAndShutdownStillFreesThePlayer) {
  EXPECT_EQ(vxMusicPlay(s3m()), vxErrNotSupported);
  ASSERT_NE(vxMusicGetPlayer(), nullptr);
  EXPECT_EQ(vxMusicGetPlayer()->mixer(), nullptr);
  EXPECT_TRUE(vxMusicHasSong());
  EXPECT_EQ(vxSoundShutdown(), 0);
  EXPECT_EQ(vxMusicGetPlayer(), nullptr);
}

// The real device mixes on SDL's audio thread: the song ticks there, and
// shutting down while it plays must leave nothing behind that still runs.
TEST_F(VXSoundMusicTest, ShutdownWhileASongPlaysOnTheAudioThreadIsClean) {
  AuAudioDevice::setFactory(nullptr);
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(vxSoundInit(), 0) << "run " << run;
    AuScreamTrackerSong* song = new AuScreamTrackerSong();
    const std::vector<UInt8> bytes = auTestS3mBytes(s3mModule());
    ASSERT_EQ(song->loadMemory(bytes.data(), UInt32(bytes.size())), 0);
    ASSERT_EQ(vxMusicPlay(song), 0);

    AuMultichannelAudioDevice* device = dynamic_cast<AuMultichannelAudioDevice*>(gVXAudioDevice);
    ASSERT_NE(device, nullptr);
    bool started = false;
    for (int i = 0; i < 300 && !started; ++i) {
      device->lock();
      started = device->getMixer()->voice(kSongVoice).isPlaying();
      device->unlock();
      if (!started) vxSleep(1);
    }
    EXPECT_TRUE(started) << "the audio thread ran the song's first row";
    vxMusicSetVolume(100);  // a change while the audio thread plays
    vxSleep(5);

    EXPECT_EQ(vxSoundShutdown(), 0);
    EXPECT_EQ(gVXAudioDevice, nullptr);
    EXPECT_EQ(gVXSongPlayer, nullptr);
    delete song;  // nothing may read it any more
  }
}

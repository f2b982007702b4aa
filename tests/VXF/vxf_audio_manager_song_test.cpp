/*
 * Runs the audio manager's music path from module bytes to mixer voices, mostly on a fake device
 * that moves only when rendered by hand. threeTracks builds a song whose patterns differ in pitch,
 * makeSong has the manager create an empty song and load the bytes, setMusicTrack starts a player,
 * and render drives the mixer, whose song voice then shows which pattern is playing. The fixture
 * replaces process-wide state (resource manager, preferences, device factory), and the mixer can
 * be used only after init has opened the device. The last test runs the same path on the SDL
 * device and its audio thread.
 */
#include "VXF/vxf_audio_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "KOR/vx_core_prefs.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_sound.h"
#include "VXF/vxf_application.h"
#include "audio/au_mixer.h"
#include "audio/au_multichannel_audio_device.h"
#include "audio/au_scream_tracker_song.h"
#include "audio/au_song.h"
#include "audio/au_song_player.h"
#include "support/audio_fake_device.h"
#include "support/module_fixtures.h"
#include "support/vx_test_resource_source.h"

namespace {

// Song channel 0 plays on the first voice above the four effect voices.
constexpr Int32 kSongVoice = 4;
// A tracker tick lasts 2.5 / tempo seconds: 2.5 / 125 = 0.02 s, and 0.02 * 22050 = 441 frames.
constexpr Int32 kFramesPerTick = 441;  // tempo 125 at 22050 Hz

// Each format's note bytes for C, D and E, and the periods they play at, so
// that the song voice's period names the pattern that is playing.
constexpr UInt8 kS3mNotes[3] = {0x40, 0x42, 0x44};
// IT counts semitones from zero, so C in octave 5 is 5 * 12 = 60. S3M packs the octave in the high
// nibble and the semitone in the low one, so 0x42 is two semitones above 0x40.
constexpr UInt8 kItNotes[3] = {60, 62, 64};
// A lower period is a higher pitch. Two semitones divide the period by about 1.122, so 856 leads
// to about 762 and then to about 678.
constexpr Int32 kPeriods[3] = {856, 762, 678};

enum class Format { s3m, it };

const char* nameOf(Format f) { return f == Format::s3m ? "S3M" : "IT"; }

// The loop keeps the voice sounding through a whole pattern, so the isPlaying and peak checks do
// not depend on the sample's length. The S3M builder is given the unsigned form and the IT builder
// the signed one.
AuTestModuleSample loopedSquare(bool unsignedForm) {
  AuTestModuleSample s;
  s.data = auTestSquare8(4000, 40, 80, unsignedForm);
  s.loop = true;
  return s;
}

// Three order entries, each its own pattern that plays channel 0 at its own
// pitch on row 0 and runs all 64 rows.
std::vector<UInt8> threeTracks(Format f, UInt8 speed = 1) {
  if (f == Format::s3m) {
    AuTestS3m m;
    m.speed = speed;
    m.orders = {0, 1, 2};
    m.samples = {loopedSquare(true)};
    m.patterns.resize(3);
    for (Int32 i = 0; i < 3; ++i) m.patterns[i].events.push_back({0, 0, kS3mNotes[i], 1});
    return auTestS3mBytes(m);
  }
  AuTestIt m;
  m.speed = speed;
  // The closing 255 is IT's end-of-song marker. It makes entry 3 exist without naming a pattern,
  // while the S3M list above simply has no entry 3.
  m.orders = {0, 1, 2, 255};
  m.samples = {loopedSquare(false)};
  m.patterns.resize(3);
  for (Int32 i = 0; i < 3; ++i) m.patterns[i].events.push_back({0, 0, kItNotes[i], 1});
  return auTestItBytes(m);
}

// Widening to Int32 first lets -32768 give 32768, which an Int16 cannot hold. An empty or silent
// buffer gives 0.
Int32 peak(const std::vector<Int16>& v) {
  Int32 p = 0;
  for (Int16 s : v) p = std::max(p, std::abs(Int32(s)));
  return p;
}

// Holds one manager per test and puts back the resource manager that was there before. Tests must
// call start() before they touch the mixer, and must not touch it after shutdown().
class AudioManagerSongTest : public testing::Test {
 protected:
  void SetUp() override {
    auTestResetFakeDevice();
    // The factory has to be in place before init, because init is what opens the device.
    AuAudioDevice::setFactory(auTestFakeDeviceFactory);
    gVXSavedPrefs = VXSavedPrefs{};
    gVXSavedPrefs.trackerVolumeSet = 1;
    // 256 is unity: a level is scaled by volume / 256. trackerVolume0 is the music volume and
    // trackerVolume1 the effect volume.
    gVXSavedPrefs.trackerVolume0 = 256;
    gVXSavedPrefs.trackerVolume1 = 256;
    m_savedManager = gVXResourceManager;
    gVXResourceManager = new VXResourceManager();
    gVXResourceManager->addSource(new VXTestResourceSource());
    m_app = new CVXFApplication();
    m_audio = new CVXFAudioManager(m_app);
  }
  // The manager goes before the application it was built with, and the core's sound before the
  // resource manager. Some tests have already shut the manager down, so shutdown() must accept a
  // second call.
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
  // An ASSERT in a helper leaves only the helper. If init fails, the failure is recorded but the
  // calling test carries on.
  void start() {
    ASSERT_EQ(m_audio->init(), vxErrNone);
    ASSERT_EQ(m_audio->setupVoices(4), vxErrNone);
  }
  // Makes the manager's song of format f and loads bytes into it.
  VXStatus makeSong(Format f, const std::vector<UInt8>& bytes) {
    const VXStatus created =
        f == Format::s3m ? m_audio->createScreamTrackerSong() : m_audio->createImpulseTrackerSong();
    EXPECT_EQ(created, vxErrNotSupported) << "both creates report -18";
    EXPECT_NE(m_audio->song(), nullptr);
    // The create status is the same error code even when a song was made, so the pointer decides.
    // EXPECT_NE does not return, hence this guard before the dereference below.
    if (!m_audio->song()) return vxErrNoMemory;
    EXPECT_FALSE(m_audio->song()->loaded()) << "a new song is empty";
    return m_audio->song()->loadMemory(bytes.data(), UInt32(bytes.size()));
  }
  AuMixer* mixer() { return gAuTestFakeDevice->getMixer(); }
  const AuMixerVoice& songVoice() { return mixer()->voice(kSongVoice); }
  // Time passes only here: the mixer runs the song's ticks while it produces frames, so a track
  // change shows on the voice after at least one frame has been rendered.
  std::vector<Int16> render(Int32 frames) {
    std::vector<Int16> out(size_t(frames), 0);
    mixer()->render(out.data(), frames);
    return out;
  }
  // Plays n rows of a speed-1 song (one tick each).
  void renderRows(Int32 n) { render(n * kFramesPerTick); }

  VXResourceManager* m_savedManager = nullptr;
  CVXFApplication* m_app = nullptr;
  CVXFAudioManager* m_audio = nullptr;
};

}  // namespace

// One manager serves all the cases, so each makeSong also drops the player of the case before.
// That is why songPlayer() is null again at the top of every round.
TEST_F(AudioManagerSongTest, ASongStartsFromTheChosenTrackOnTheVoicesAboveTheEffects) {
  start();
  struct Case {
    Format format;
    Int16 track;
    Int32 order, tone;
  } cases[] = {
      {Format::s3m, 0, 0, 0}, {Format::s3m, 1, 1, 1}, {Format::s3m, 2, 2, 2},
      {Format::s3m, 3, 0, 0},  // past the order list: entry 0
      {Format::it, 0, 0, 0},  {Format::it, 2, 2, 2},
      {Format::it, 3, 0, 0},  // the end marker: entry 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << nameOf(c.format) << " track " << c.track);
    ASSERT_EQ(makeSong(c.format, threeTracks(c.format)), vxErrNone);
    EXPECT_EQ(m_audio->songPlayer(), nullptr) << "no player until the song starts";
    EXPECT_EQ(m_audio->setMusicTrack(c.track), vxErrNone);
    // The manager keeps the number it was asked for, even when that is 3 and the player falls back
    // to order entry 0.
    EXPECT_EQ(m_audio->track(), c.track);
    ASSERT_NE(m_audio->songPlayer(), nullptr);
    EXPECT_EQ(m_audio->songPlayer()->song(), m_audio->song());
    // The song start sets the voice count anew: four effect voices plus the song's two channels
    // make 6.
    EXPECT_EQ(mixer()->voicesInUse(), 4 + 2) << "the effect voices and two song channels";
    EXPECT_EQ(gAuTestFakeDevice->sfxChannelCount(), 4);

    // One frame is enough to run the first tick, which puts row 0's note on the voice.
    render(1);
    EXPECT_TRUE(songVoice().isPlaying());
    EXPECT_EQ(songVoice().period(), kPeriods[c.tone]);
    EXPECT_EQ(m_audio->songPlayer()->order(), c.order);
    for (Int32 v = 0; v < kSongVoice; ++v) EXPECT_FALSE(mixer()->voice(v).isPlaying()) << v;
  }
}

TEST_F(AudioManagerSongTest, PlayingGoesOnFromTheChosenTrackToTheNext) {
  start();
  ASSERT_EQ(makeSong(Format::s3m, threeTracks(Format::s3m)), vxErrNone);
  ASSERT_EQ(m_audio->setMusicTrack(1), vxErrNone);
  render(1);
  EXPECT_EQ(songVoice().period(), kPeriods[1]);
  // This makes 1 + 63 * 441 = 27784 frames, still inside the 64 * 441 = 28224 frames of the
  // pattern. One more row reaches frame 28225, the first frame of the next order entry.
  renderRows(63);
  EXPECT_EQ(songVoice().period(), kPeriods[1]) << "still the track's own pattern";
  renderRows(1);
  EXPECT_EQ(m_audio->songPlayer()->order(), 2);
  EXPECT_EQ(songVoice().period(), kPeriods[2]);
  // After the last entry the song wraps to entry 0, not to the track it was started from.
  renderRows(64);
  EXPECT_EQ(m_audio->songPlayer()->order(), 0) << "the song repeats from its start";
  EXPECT_EQ(songVoice().period(), kPeriods[0]);
}

// The steps build on each other: "same" and "another" refer to the track left by the step before,
// so their order matters. setMusicTrack restarts even on the current track, as the forced call
// with force 1 does.
TEST_F(AudioManagerSongTest, TrackChangesRestartUnlessUnforcedToTheCurrentTrack) {
  start();
  ASSERT_EQ(makeSong(Format::s3m, threeTracks(Format::s3m)), vxErrNone);
  ASSERT_EQ(m_audio->setMusicTrack(1), vxErrNone);
  render(1);
  renderRows(10);
  // 1 + 10 * 441 frames have been rendered, so the eleventh tick has just begun, which at speed 1
  // is row 10.
  ASSERT_EQ(m_audio->songPlayer()->row(), 10);

  struct Step {
    const char* name;
    bool plain;  // setMusicTrack instead of the forced form
    Int16 track;
    UInt8 force;
    bool restarts;
    Int32 order, tone;
  } steps[] = {
      {"unforced, same track", false, 1, 0, false, 1, 1},
      {"forced, same track", false, 1, 1, true, 1, 1},
      {"unforced, another track", false, 2, 0, true, 2, 2},
      {"plain, same track", true, 2, 0, true, 2, 2},
      {"forced, another track", false, 0, 1, true, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const VXStatus status =
        s.plain ? m_audio->setMusicTrack(s.track) : m_audio->setMusicTrackForced(s.track, s.force);
    EXPECT_EQ(status, vxErrNone);
    EXPECT_EQ(m_audio->track(), s.track);
    render(1);
    // The value 10 suits the first step, the one that does not restart: its single extra frame
    // leaves the song on the row it had reached.
    EXPECT_EQ(m_audio->songPlayer()->row(), s.restarts ? 0 : 10);
    EXPECT_EQ(m_audio->songPlayer()->order(), s.order);
    EXPECT_TRUE(songVoice().isPlaying());
    EXPECT_EQ(songVoice().period(), kPeriods[s.tone]);
    // Moves the song off row 0 so that a restart in the next step can be seen.
    renderRows(10);
  }
}

TEST_F(AudioManagerSongTest, ANegativeTrackStopsTheMusic) {
  start();
  ASSERT_EQ(makeSong(Format::it, threeTracks(Format::it)), vxErrNone);
  ASSERT_EQ(m_audio->setMusicTrack(0), vxErrNone);
  render(1);
  ASSERT_TRUE(songVoice().isPlaying());

  EXPECT_EQ(m_audio->setMusicTrackForced(-1, 0), vxErrNone);
  EXPECT_EQ(m_audio->track(), -1);
  // The player object stays and only lets go of its song, so a later track can use it again.
  EXPECT_EQ(m_audio->songPlayer()->song(), nullptr);
  EXPECT_FALSE(songVoice().isPlaying());
  EXPECT_EQ(peak(render(4 * kFramesPerTick)), 0);
  EXPECT_EQ(m_audio->song()->loaded(), true) << "the song is kept for the next track";

  // Unforced to the track it already has changes nothing; a track plays again.
  EXPECT_EQ(m_audio->setMusicTrackForced(-1, 0), vxErrNone);
  // The current track is -1, so 2 counts as a change and starts without force.
  EXPECT_EQ(m_audio->setMusicTrackForced(2, 0), vxErrNone);
  render(1);
  EXPECT_EQ(songVoice().period(), kPeriods[2]);
}

TEST_F(AudioManagerSongTest, MusicVolumeAndMuteSetTheSongVoicesLevel) {
  start();
  ASSERT_EQ(makeSong(Format::s3m, threeTracks(Format::s3m)), vxErrNone);
  ASSERT_EQ(m_audio->setMusicTrack(0), vxErrNone);
  render(1);
  ASSERT_EQ(songVoice().volume(), 64) << "sample volume 64 at global volume 64, unity player";
  const Int32 fullPeak = peak(render(kFramesPerTick));
  ASSERT_GT(fullPeak, 0);

  // The steps are cumulative. Half volume stays stored while the music is muted, so unmuting gives
  // 64 * 128 / 256 = 32 again. silenceAll zeroes what is applied but not what is stored, which is
  // why applyVolumes can bring back 32 and 100.
  struct Step {
    const char* name;
    void (*change)(CVXFAudioManager*);
    UInt16 voiceVolume;
    UInt16 sfxVolume;
  } steps[] = {
      {"half music volume", [](CVXFAudioManager* a) { a->setMusicVolume(128); }, 32, 256},
      {"music muted", [](CVXFAudioManager* a) { a->setMusicMuted(1); }, 0, 256},
      {"effect volume leaves the song alone", [](CVXFAudioManager* a) { a->setEffectsVolume(100); },
       0, 100},
      {"music unmuted", [](CVXFAudioManager* a) { a->setMusicMuted(0); }, 32, 100},
      {"everything silenced", [](CVXFAudioManager* a) { a->silenceAll(); }, 0, 0},
      {"volumes applied again", [](CVXFAudioManager* a) { a->applyVolumes(); }, 32, 100},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change(m_audio);
    // Checked before rendering: a volume change reaches the sounding voice at once and does not
    // wait for the next tick.
    EXPECT_EQ(songVoice().volume(), s.voiceVolume);
    EXPECT_EQ(gAuTestFakeDevice->getSfxVolume(), s.sfxVolume);
    const Int32 level = peak(render(kFramesPerTick));
    if (s.voiceVolume == 0) {
      EXPECT_EQ(level, 0);
    } else {
      // Doubling the level doubles its rounding error too, so a tolerance of 4 allows the peak
      // itself to be off by 2.
      EXPECT_NEAR(2 * level, fullPeak, 4) << "half the level";
    }
  }
  EXPECT_EQ(m_audio->getMusicVolume(), 128);
  EXPECT_EQ(m_audio->isMusicMuted(), 0);

  // The next row's notes keep the level, and init hands the stored volume on.
  renderRows(64);
  // Seven rows were played before these 64, so the second pattern has started and its own note was
  // scaled by the player's volume.
  EXPECT_EQ(songVoice().volume(), 32);
  gVXSavedPrefs.trackerVolume0 = 64;
  ASSERT_EQ(m_audio->init(), vxErrNone);
  // A second init leaves the song playing and applies the stored volume: 64 * 64 / 256 = 16.
  EXPECT_EQ(songVoice().volume(), 16);
}

TEST_F(AudioManagerSongTest, ANewPlayerStartsAtTheAppliedMusicVolume) {
  gVXSavedPrefs.trackerVolume0 = 128;
  start();
  ASSERT_EQ(makeSong(Format::it, threeTracks(Format::it)), vxErrNone);
  ASSERT_EQ(m_audio->setMusicTrack(0), vxErrNone);
  EXPECT_EQ(m_audio->songPlayer()->volume(), 128);
  render(1);
  const UInt16 half = songVoice().volume();
  ASSERT_GT(half, 0);

  // Set directly in the preferences, without applyVolumes, so the new player must pick up the mute
  // when it is created.
  gVXSavedPrefs.trackerMuted0 = 1;
  ASSERT_EQ(makeSong(Format::it, threeTracks(Format::it)), vxErrNone);
  ASSERT_EQ(m_audio->setMusicTrack(0), vxErrNone);
  EXPECT_EQ(m_audio->songPlayer()->volume(), 0);
  render(1);
  // Muted music still runs: the voice plays at level 0, so unmuting can bring it back in place.
  EXPECT_TRUE(songVoice().isPlaying());
  EXPECT_EQ(songVoice().volume(), 0);
}

TEST_F(AudioManagerSongTest, ShutdownWithASongPlayingReleasesItAndTheDevice) {
  start();
  ASSERT_EQ(makeSong(Format::s3m, threeTracks(Format::s3m)), vxErrNone);
  ASSERT_EQ(m_audio->setMusicTrack(1), vxErrNone);
  renderRows(3);
  ASSERT_TRUE(songVoice().isPlaying());

  EXPECT_EQ(m_audio->shutdown(), vxErrNone);
  EXPECT_EQ(m_audio->song(), nullptr);
  EXPECT_EQ(m_audio->songPlayer(), nullptr);
  EXPECT_EQ(m_audio->device(), nullptr);
  EXPECT_EQ(gVXAudioDevice, nullptr);
  // The fake device and its mixer are gone from here on, so the checks below use only the manager.
  EXPECT_EQ(gAuTestFakeDeleted, 1);

  // Afterwards a track change only stores the track.
  EXPECT_EQ(m_audio->setMusicTrack(2), vxErrNone);
  EXPECT_EQ(m_audio->track(), 2);
  EXPECT_EQ(m_audio->songPlayer(), nullptr);
}

TEST_F(AudioManagerSongTest, ACreateReplacesTheSongAndItsPlayer) {
  start();
  ASSERT_EQ(makeSong(Format::s3m, threeTracks(Format::s3m)), vxErrNone);
  ASSERT_EQ(m_audio->setMusicTrack(0), vxErrNone);
  render(1);
  ASSERT_TRUE(songVoice().isPlaying());

  EXPECT_EQ(m_audio->createImpulseTrackerSong(), vxErrNotSupported);
  EXPECT_EQ(m_audio->songPlayer(), nullptr);
  ASSERT_NE(m_audio->song(), nullptr);
  EXPECT_FALSE(m_audio->song()->loaded());
  // A callback left on the mixer would call into a player that no longer exists at the next tick.
  EXPECT_EQ(mixer()->tickCallback(), nullptr) << "the old player is off the mixer";
  EXPECT_EQ(peak(render(4 * kFramesPerTick)), 0);
}

TEST_F(AudioManagerSongTest, BadModuleDataGivesAStatusAndPlaysNothing) {
  start();
  std::vector<UInt8> cutS3m = threeTracks(Format::s3m);
  // An S3M header takes 0x60 bytes, so 0x50 ends inside it.
  cutS3m.resize(0x50);
  std::vector<UInt8> cutIt = threeTracks(Format::it);
  cutIt.resize(0xC0 + 2);  // the header and half the order list
  std::vector<UInt8> tooManySamples = threeTracks(Format::it);
  // Offset 0x24 holds the low byte of IT's sample count, so the header now claims 101 samples
  // although the data has one.
  tooManySamples[0x24] = 101;
  std::vector<UInt8> wrongFormat = threeTracks(Format::it);
  struct Case {
    const char* name;
    Format format;
    const std::vector<UInt8>* bytes;
  } cases[] = {
      {"S3M cut inside its header", Format::s3m, &cutS3m},
      {"IT cut inside its order list", Format::it, &cutIt},
      {"IT with more samples than a song holds", Format::it, &tooManySamples},
      {"IT bytes read as S3M", Format::s3m, &wrongFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The statuses may differ from case to case; what matters is that each is negative.
    EXPECT_LT(makeSong(c.format, *c.bytes), 0);
    EXPECT_FALSE(m_audio->song()->loaded());
    // Starting a track on a song that failed to load is no error. It succeeds and stays silent.
    EXPECT_EQ(m_audio->setMusicTrack(0), vxErrNone);
    EXPECT_EQ(peak(render(4 * kFramesPerTick)), 0);
    EXPECT_FALSE(songVoice().isPlaying());
  }
  ASSERT_EQ(m_audio->createScreamTrackerSong(), vxErrNotSupported);
  EXPECT_EQ(m_audio->song()->load("/nonexistent/dir/song.s3m"), vxErrFailed);
}

// The song is a local of the test body and is destroyed before TearDown runs, so the body itself
// has to shut the manager down while the song still exists.
TEST_F(AudioManagerSongTest, StartSongPlaysACallersSongWithoutTakingItOver) {
  // Before init there is no device to attach to.
  AuScreamTrackerSong own;
  const std::vector<UInt8> bytes = threeTracks(Format::s3m);
  ASSERT_EQ(own.loadMemory(bytes.data(), UInt32(bytes.size())), vxErrNone);
  EXPECT_EQ(m_audio->startSong(&own), vxErrNotSupported);
  start();

  EXPECT_EQ(m_audio->startSong(&own), vxErrNone);
  EXPECT_EQ(m_audio->song(), nullptr) << "the manager's own song is untouched";
  ASSERT_NE(m_audio->songPlayer(), nullptr);
  EXPECT_EQ(m_audio->songPlayer()->firstVoice(), kSongVoice);
  render(1);
  EXPECT_EQ(songVoice().period(), kPeriods[0]);
  // Shutdown deletes the player but leaves the caller's song to the caller.
  EXPECT_EQ(m_audio->shutdown(), vxErrNone);
  EXPECT_TRUE(own.loaded());

  // With neither a player nor a song there is nothing to start or stop.
  CVXFAudioManager other(m_app);
  EXPECT_EQ(other.startSong(nullptr), vxErrNone);
  EXPECT_EQ(other.songPlayer(), nullptr);
}

// The SDL device under the dummy driver: the song's tick runs on SDL's audio
// thread while the main thread changes tracks and volumes and shuts down.
TEST_F(AudioManagerSongTest, ASongOnTheAudioThreadChangesTrackAndShutsDownCleanly) {
  // Undoes the factory that SetUp installed, so init opens the SDL device. The mixer() and
  // render() helpers rely on the fake and cannot be used in this test.
  auTestResetFakeDevice();
  ASSERT_EQ(m_audio->init(), vxErrNone);
  ASSERT_EQ(m_audio->setupVoices(4), vxErrNone);
  AuMultichannelAudioDevice* device = dynamic_cast<AuMultichannelAudioDevice*>(m_audio->device());
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(makeSong(Format::s3m, threeTracks(Format::s3m)), vxErrNone);

  // The audio thread writes the player's position under the device mutex.
  auto position = [&](Int32* order, Int32* row) {
    // Order and row are read under one lock so that they belong to the same tick.
    device->lock();
    *order = m_audio->songPlayer()->order();
    *row = m_audio->songPlayer()->row();
    device->unlock();
  };
  // The order entry once the song has played past row `wanted`; -1 when it
  // does not get there within three seconds.
  auto orderAtRow = [&](Int32 wanted) {
    Int32 order = -1, row = -1;
    for (int i = 0; i < 300; ++i) {
      position(&order, &row);
      // Tested with >= because polling can miss a row: a row lasts 20 ms here, and a sleep of 10
      // ms may run longer. The pattern lasts 64 * 20 ms = 1.28 s, which leaves ample time to see
      // its order entry.
      if (row >= wanted) return order;
      usleep(10000);
    }
    return Int32(-1);
  };

  ASSERT_EQ(m_audio->setMusicTrack(1), vxErrNone);
  EXPECT_EQ(orderAtRow(3), 1);
  m_audio->setMusicVolume(100);
  m_audio->setMusicMuted(1);
  ASSERT_EQ(m_audio->setMusicTrackForced(2, 0), vxErrNone);
  // The position advances while the music is muted, so the new track can be recognised without any
  // sound.
  EXPECT_EQ(orderAtRow(3), 2);
  m_audio->setMusicMuted(0);
  // position() must not be called after this, since it uses the device and the player, and both go
  // here.
  EXPECT_EQ(m_audio->shutdown(), vxErrNone);
  EXPECT_EQ(gVXAudioDevice, nullptr);
  EXPECT_EQ(m_audio->songPlayer(), nullptr);
}

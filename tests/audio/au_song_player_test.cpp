/*
 * Plays small modules built in memory through the song player and checks where it stands in the
 * song and what its voices sound. Some tests render through a rig, others call the tick callback
 * by hand or attach the player to a fake device. Position is read as order, pattern, row and tick,
 * sound as a voice's period. Because the mixer calls the player back for its ticks, attaching,
 * detaching and the player's mutex are tested along with the music.
 */
#include "audio/au_song_player.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <memory>
#include <thread>

#include "audio/au_mixer.h"
#include "audio/au_scream_tracker_player.h"
#include "audio/au_scream_tracker_song.h"
#include "support/audio_fake_device.h"
#include "support/module_fixtures.h"

namespace {

// Note bytes of three different pitches, so a voice's period names the row
// that played it.
constexpr UInt8 kC4 = 0x40, kD4 = 0x42, kE4 = 0x44;
// A higher note has a shorter period. All three differ, so one equality check tells which note a
// voice played last.
constexpr Int32 kPeriodC4 = 856, kPeriodD4 = 762, kPeriodE4 = 678;

// The caller owns the returned song. A failed load is recorded but does not end the test, so the
// song comes back even then. The module bytes are a local that is gone after the return.
AuScreamTrackerSong* loadS3m(const AuTestS3m& m) {
  AuScreamTrackerSong* song = new AuScreamTrackerSong();
  const std::vector<UInt8> bytes = auTestS3mBytes(m);
  EXPECT_EQ(song->loadMemory(bytes.data(), UInt32(bytes.size())), 0);
  return song;
}

// The sample loops, so a started voice goes on for as long as a test renders and isPlaying()
// cannot turn false just because the sample ran out. Events refer to it as sample 1.
AuTestS3m oneSampleModule() {
  AuTestS3m m;
  m.samples.push_back({auTestSquare8(2000, 20, 80, true)});
  m.samples.back().loop = true;
  return m;
}

// Gives tests the player mutex, to hold it as the main thread would.
class ProbePlayer : public AuScreamTrackerPlayer {
 public:
  using AuSongPlayer::m_mutex;
  using AuSongPlayer::m_tickSamples;
};

// The query's argument is ignored, so attaching is refused whatever is asked for.
class NoVoiceControlDevice : public AuTestFakeDevice {
 public:
  bool supportsVoiceControl(Int32) override { return false; }
};

}  // namespace

// The expected frames fit 22050 / (tempo * 2 / 5) in whole numbers: tempo 125 gives 50 ticks a
// second and 441 frames. Tempo 20 is raised to 32, whose 12.8 ticks are cut to 12, hence 1837
// frames and not 1722.
TEST(AuSongPlayer, FramesPerTickFollowTheTempo) {
  struct Case {
    UInt8 tempo;
    Int32 playedTempo, frames;
  } cases[] = {{125, 125, 441}, {150, 150, 367}, {20, 32, 1837}, {255, 255, 216}};
  for (const Case& c : cases) {
    AuTestS3m m = oneSampleModule();
    m.tempo = c.tempo;
    m.speed = 3;
    m.patterns.resize(1);
    // Row 0 is left empty so that the first sound marks a row boundary.
    m.patterns[0].events.push_back({1, 0, kC4, 1});
    AuTestSongRig rig(loadS3m(m));
    EXPECT_EQ(rig.player->tempo(), c.playedTempo);
    EXPECT_EQ(rig.player->samplesPerTick(), c.frames);
    // Row 1 begins exactly speed * frames-per-tick frames in.
    rig.render(3 * c.frames);
    // At tempo 125 the voice is idle after 3 * 441 = 1323 frames and starts with the next one, so
    // a tick that is a single frame early or late fails here.
    EXPECT_FALSE(rig.mixer->voice(0).isPlaying()) << int(c.tempo);
    const std::vector<Int16> first = rig.render(1);
    EXPECT_TRUE(rig.mixer->voice(0).isPlaying()) << int(c.tempo);
    EXPECT_NE(first[0], 0) << int(c.tempo);
  }
}

TEST(AuSongPlayer, OrderListSkipsMarkersAndWrapsAtItsEnd) {
  // Each pattern breaks after its first row, so every row starts an order.
  AuTestS3m m = oneSampleModule();
  m.speed = 1;
  // 254 is stepped over and 255 ends the list, so the orders played are 0, 2, 0, 2. Pattern 2 lies
  // behind the 255 with its own pitch: reading past the end would show up as period 678.
  m.orders = {0, 254, 1, 255, 2};
  m.patterns.resize(3);
  m.patterns[0].events.push_back({0, 0, kC4, 1, -1, 3, 0});
  m.patterns[1].events.push_back({0, 0, kD4, 1, -1, 3, 0});
  m.patterns[2].events.push_back({0, 0, kE4, 1, -1, 3, 0});
  AuTestSongRig rig(loadS3m(m));

  struct Step {
    Int32 order, pattern, period;
  } expected[] = {{0, 0, kPeriodC4}, {2, 1, kPeriodD4}, {0, 0, kPeriodC4}, {2, 1, kPeriodD4}};
  for (Int32 i = 0; i < 4; ++i) {
    rig.renderTo(i, 0);
    EXPECT_EQ(rig.player->order(), expected[i].order) << "row " << i;
    EXPECT_EQ(rig.player->pattern(), expected[i].pattern) << "row " << i;
    EXPECT_EQ(rig.player->row(), 0) << "row " << i;
    EXPECT_EQ(rig.mixer->voice(0).period(), expected[i].period) << "row " << i;
  }
}

// A pattern has 64 rows, so two orders fill rows 0 to 127 as renderTo counts them. Row 127 is
// order 1, row 63; row 128 must be order 0, row 0 again.
TEST(AuSongPlayer, SongRepeatsFromOrderZeroAfterItsLastRow) {
  AuTestS3m m = oneSampleModule();
  m.speed = 1;
  m.orders = {0, 1};
  m.patterns.resize(2);
  m.patterns[0].events.push_back({0, 0, kC4, 1});
  m.patterns[1].events.push_back({63, 0, kD4, 1});
  AuTestSongRig rig(loadS3m(m));
  rig.renderTo(127, 0);
  EXPECT_EQ(rig.player->order(), 1);
  EXPECT_EQ(rig.player->row(), 63);
  EXPECT_EQ(rig.mixer->voice(0).period(), kPeriodD4);
  rig.renderTo(128, 0);
  EXPECT_EQ(rig.player->order(), 0);
  EXPECT_EQ(rig.player->row(), 0);
  EXPECT_EQ(rig.mixer->voice(0).period(), kPeriodC4);
}

TEST(AuSongPlayer, JumpAndBreakGoToTheirOrderAndRow) {
  // Commands count from A as 1, so 2 is B and 3 is C. The last row is 63, so a break to row 70
  // finds nothing in order 1 and carries on at order 2, row 0.
  struct Case {
    const char* name;
    UInt8 command, parameter;
    Int32 order, row, period;
  } cases[] = {
      {"B02 jumps to order 2, row 0", 2, 2, 2, 0, kPeriodE4},
      {"C05 breaks to row 5 of the next order", 3, 5, 1, 5, kPeriodD4},
      {"C70 past the last row goes on to the order after", 3, 70, 2, 0, kPeriodE4},
  };
  for (const Case& c : cases) {
    AuTestS3m m = oneSampleModule();
    // Two ticks a row give row 0 a tick 1, on which C still sounds: the jump waits until its row
    // has been played out.
    m.speed = 2;
    m.orders = {0, 1, 2};
    m.patterns.resize(3);
    m.patterns[0].events.push_back({0, 0, kC4, 1, -1, c.command, c.parameter});
    // Rows before the break target are read past, never played.
    m.patterns[1].events.push_back({2, 0, kE4, 1});
    m.patterns[1].events.push_back({5, 0, kD4, 1});
    m.patterns[2].events.push_back({0, 0, kE4, 1});
    AuTestSongRig rig(loadS3m(m));
    rig.renderTo(0, 1);
    EXPECT_EQ(rig.mixer->voice(0).period(), kPeriodC4) << c.name;
    rig.renderTo(1, 0);
    EXPECT_EQ(rig.player->order(), c.order) << c.name;
    EXPECT_EQ(rig.player->row(), c.row) << c.name;
    EXPECT_EQ(rig.mixer->voice(0).period(), c.period) << c.name;
  }
}

// The callback's last argument is the frames passed since the call before, and its result is the
// frames to wait until the next. With 441 a tick and 200 passed, 241 remain.
TEST(AuSongPlayer, TickBacksOffWhileTheMainThreadHoldsThePlayer) {
  AuTestS3m m = oneSampleModule();
  m.patterns.resize(1);
  // Declared before the mixer and the player, so it is destroyed after both.
  std::unique_ptr<AuScreamTrackerSong> song(loadS3m(m));
  AuMixer mixer;
  mixer.setOutputRate(22050);
  ProbePlayer player;
  EXPECT_EQ(AuSongPlayer::tickCallback(&mixer, &player, 0), AuSongPlayer::kIdleFrames);
  player.setMixer(&mixer);
  player.setSong(song.get());

  EXPECT_EQ(AuSongPlayer::tickCallback(&mixer, &player, 0), 441);  // row 0, tick 0
  EXPECT_EQ(AuSongPlayer::tickCallback(&mixer, &player, 200), 241);
  // This same thread holds the mutex, so the callback has to give up at once and ask for a retry
  // instead of waiting.
  player.m_mutex.lock();
  EXPECT_EQ(AuSongPlayer::tickCallback(&mixer, &player, 241), AuSongPlayer::kRetryFrames);
  player.m_mutex.unlock();
  // The frames of the refused call were not counted; the retry's are.
  EXPECT_EQ(player.m_tickSamples, 200);
  EXPECT_EQ(player.tick(), 0);
  // 200 + 1000 frames are more than two ticks of 441, yet the song moves on by one tick and a full
  // 441 is asked for: lost time is not made up in a burst.
  EXPECT_EQ(AuSongPlayer::tickCallback(&mixer, &player, 1000), 441);
  EXPECT_EQ(player.tick(), 1);

  player.setSong(nullptr);
  EXPECT_EQ(AuSongPlayer::tickCallback(&mixer, &player, 441), AuSongPlayer::kIdleFrames);
  song->unload();
  player.setSong(song.get());
  EXPECT_EQ(AuSongPlayer::tickCallback(&mixer, &player, 441), AuSongPlayer::kIdleFrames);
}

TEST(AuSongPlayer, AttachNeedsVoiceControlAndKeepsTheEffectVoices) {
  AuTestS3m m = oneSampleModule();
  m.channelSettings = {0, 8, 1};
  m.patterns.resize(1);
  m.patterns[0].events.push_back({0, 2, kC4, 1});
  std::unique_ptr<AuScreamTrackerSong> song(loadS3m(m));

  NoVoiceControlDevice refusing;
  refusing.open();
  std::unique_ptr<AuSongPlayer> player(song->createPlayer());
  EXPECT_EQ(player->attach(&refusing), vxErrNotSupported);
  EXPECT_EQ(player->attach(nullptr), vxErrNotSupported);
  // A refused attach must leave no tick behind in the device's mixer.
  EXPECT_EQ(refusing.getMixer()->tickCallback(), nullptr);

  AuTestFakeDevice device;
  device.open();
  // Voices 0 to 3 stay with the effects. The three song channels take voices 4 to 6, so 7 are in
  // use and the note on channel 2 sounds on voice 6.
  player->setFirstVoice(4);
  player->setSong(song.get());
  ASSERT_EQ(player->attach(&device), 0);
  EXPECT_EQ(device.sfxChannelCount(), 4);
  EXPECT_EQ(device.getMixer()->voicesInUse(), 7);
  EXPECT_EQ(device.getMixer()->tickContext(), player.get());

  std::vector<Int16> out(2);
  device.lock();
  device.getMixer()->render(out.data(), 2);
  device.unlock();
  EXPECT_TRUE(device.getMixer()->voice(6).isPlaying());
  EXPECT_EQ(device.getMixer()->voice(6).period(), kPeriodC4);
  for (Int32 v = 0; v < 6; ++v) EXPECT_FALSE(device.getMixer()->voice(v).isPlaying()) << v;

  // A player that goes takes its tick with it.
  player.reset();
  EXPECT_EQ(device.getMixer()->tickCallback(), nullptr);
}

// With the first voice at 4, 32 - 4 = 28 channels fit. Channel 31 would need voice 35; wrapped at
// 32 that would be voice 3, an effect voice.
TEST(AuSongPlayer, SongChannelsStopAtTheLastMixerVoice) {
  AuTestS3m m = oneSampleModule();
  m.channelSettings.assign(32, 0);
  m.patterns.resize(1);
  m.patterns[0].events.push_back({0, 31, kC4, 1});
  AuTestSongRig rig(loadS3m(m), 4);
  EXPECT_EQ(rig.player->channelCount(), 28);
  EXPECT_EQ(rig.mixer->voicesInUse(), 32);
  rig.render(1);
  // Channel 31 has no voice; nothing wraps onto the effect voices.
  for (Int32 v = 0; v < 32; ++v) EXPECT_FALSE(rig.mixer->voice(v).isPlaying()) << v;
}

// The device goes first and the player's mixer pointer must be cleared with it, or the calls after
// the block would reach a destroyed mixer.
TEST(AuSongPlayer, PlayerOutlivingItsDeviceTouchesNeither) {
  AuTestS3m m = oneSampleModule();
  m.patterns.resize(1);
  std::unique_ptr<AuScreamTrackerSong> song(loadS3m(m));
  std::unique_ptr<AuSongPlayer> player(song->createPlayer());
  {
    AuTestFakeDevice device;
    device.open();
    player->setSong(song.get());
    ASSERT_EQ(player->attach(&device), 0);
  }
  EXPECT_EQ(player->mixer(), nullptr);
  player->setVolume(100);
  player->reset();
  player->setSong(nullptr);
}

TEST(AuSongPlayer, ResetAndSongChangeSilenceAndRestart) {
  AuTestS3m m = oneSampleModule();
  m.speed = 1;
  m.orders = {0, 1};
  m.patterns.resize(2);
  m.patterns[0].events.push_back({0, 0, kC4, 1});
  m.patterns[1].events.push_back({0, 0, kD4, 1});
  AuTestSongRig rig(loadS3m(m));
  // Row 70 lies six rows past the 64 of order 0, hence order 1, row 6.
  rig.renderTo(70, 0);
  EXPECT_EQ(rig.player->order(), 1);
  EXPECT_EQ(rig.player->row(), 6);

  rig.player->reset();
  EXPECT_EQ(rig.player->order(), 0);
  EXPECT_EQ(rig.player->row(), 0);
  EXPECT_FALSE(rig.mixer->voice(0).isPlaying());
  // The next frame runs the tick at once: row 0 plays again.
  rig.render(1);
  EXPECT_EQ(rig.mixer->voice(0).period(), kPeriodC4);
  EXPECT_TRUE(rig.mixer->voice(0).isPlaying());

  rig.player->setSong(nullptr);
  EXPECT_EQ(rig.player->channelCount(), 0);
  EXPECT_EQ(rig.mixer->voicesInUse(), 0);
  EXPECT_FALSE(rig.mixer->voice(0).isPlaying());
  const std::vector<Int16> out = rig.render(2000);
  for (Int16 s : out) ASSERT_EQ(s, 0);
}

TEST(AuSongPlayer, MainThreadChangesWhileTheAudioThreadMixes) {
  AuTestS3m m = oneSampleModule();
  // One tick a row at the highest tempo makes ticks, and so chances to collide with the main
  // thread, as frequent as possible.
  m.speed = 1;
  m.tempo = 255;
  m.patterns.resize(1);
  for (UInt16 r = 0; r < 64; ++r) m.patterns[0].events.push_back({r, 0, kC4, 1, -1, 4, 0x01});
  std::unique_ptr<AuScreamTrackerSong> song(loadS3m(m));
  AuTestFakeDevice device;
  device.open();
  std::unique_ptr<AuSongPlayer> player(song->createPlayer());
  player->setFirstVoice(4);
  ASSERT_EQ(player->attach(&device), 0);

  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::vector<Int16> out(1024);
    while (!stop) {
      device.lock();
      device.getMixer()->render(out.data(), 1024);
      device.unlock();
    }
  });
  for (Int32 i = 0; i < 300; ++i) {
    // Every third pass takes the song away. The last pass, 299, leaves it set and the volume at
    // 128 + 43 = 171, so the final render can be heard.
    player->setSong(i % 3 ? song.get() : nullptr);
    player->reset();
    player->setVolume(128 + i % 128);
  }
  stop = true;
  audio.join();

  // After the hammering the player is still whole: given the song once more
  // it plays its first note on the first song voice.
  player->setSong(song.get());
  player->reset();
  std::vector<Int16> out(2048);
  // No device lock is needed here, since the audio thread has been joined.
  device.getMixer()->render(out.data(), Int32(out.size()));
  Int32 peak = 0;
  for (Int16 v : out) peak = std::max(peak, Int32(v < 0 ? -v : v));
  EXPECT_GT(peak, 0) << "the song no longer plays after changes raced the mix";
}

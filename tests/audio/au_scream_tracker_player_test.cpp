/*
 * Plays small generated S3M modules through a real player and mixer and checks channel state,
 * voice state and rendered output at exact row and tick positions. A test describes its pattern
 * cells with moduleWith(), turns them into a song with loadS3m(), and gives that to an
 * AuTestSongRig, whose renderTo(row, tick) drives the player. Values read afterwards are those in
 * force once that tick has been processed, so the calls to renderTo() have to go forward in time.
 * Channel values are the player's own; voice values also include global volume, player volume and
 * vibrato.
 */
#include "audio/au_scream_tracker_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "audio/au_mixer.h"
#include "audio/au_scream_tracker_song.h"
#include "support/module_fixtures.h"

namespace {

// The high nibble is the octave and the low nibble the semitone: 0x42 is two semitones above this
// note, 0x50 one octave above.
constexpr UInt8 kC4 = 0x40;

// Effect letters are stored as numbers counted from 1, so D is 4 and V is 22.
enum : UInt8 { A = 1, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V };

// The song comes back even when loading fails; the failure is only recorded. The byte vector is
// gone on return, so the callers rely on the song holding no pointer into it.
AuScreamTrackerSong* loadS3m(const AuTestS3m& m) {
  AuScreamTrackerSong* song = new AuScreamTrackerSong();
  const std::vector<UInt8> bytes = auTestS3mBytes(m);
  EXPECT_EQ(song->loadMemory(bytes.data(), UInt32(bytes.size())), 0);
  return song;
}

// One looping square-wave sample (+-80 around 128) at volume 40 and one
// pattern holding the given cells; two channels, so the mixer's master
// factor is 768 / 2 = 384.
AuTestS3m moduleWith(std::vector<AuTestModuleEvent> events, UInt8 speed = 6) {
  AuTestS3m m;
  AuTestModuleSample s;
  s.data = auTestSquare8(4000, 40, 80, true);
  s.loop = true;
  s.volume = 40;
  m.samples.push_back(s);
  m.speed = speed;
  m.patterns.resize(1);
  m.patterns[0].events = std::move(events);
  return m;
}

// Samples are widened before abs() so that -32768 does not overflow. An empty vector gives 0.
Int32 peak(const std::vector<Int16>& v) {
  Int32 p = 0;
  for (Int16 s : v) p = std::max(p, std::abs(Int32(s)));
  return p;
}

// Voice 0's period and volume at each tick of row 0.
struct Trace {
  std::vector<Int32> periods, volumes;
};
// ticks must not exceed the module's speed, because row 0 has only that many ticks.
Trace traceRow0(AuTestSongRig& rig, Int32 ticks) {
  Trace t;
  for (Int32 k = 0; k < ticks; ++k) {
    rig.renderTo(0, k);
    t.periods.push_back(rig.mixer->voice(0).period());
    t.volumes.push_back(rig.mixer->voice(0).volume());
  }
  return t;
}

}  // namespace

// A volume of -1 in a cell means that no volume byte is written, so the sample's own 40 applies.
// The rendered peak for volume 40 is 80 * 40 * 384 / 64 = 19200; for volume 100 the sum is 48000
// and clips to 32767.
TEST(AuScreamTrackerPlayer, NoteStartsWithItsPeriodVolumeAndLevel) {
  struct Case {
    const char* name;
    UInt8 note;
    Int16 volume;
    UInt8 globalVolume;
    Int32 period, voiceVolume;
  } cases[] = {
      {"C-4 at the sample's volume", 0x40, -1, 64, 856, 40},
      {"D-4 plays setNote(5, 2)", 0x42, -1, 64, 762, 40},
      {"C-5 an octave up", 0x50, -1, 64, 428, 40},
      {"volume byte 100 is taken as it stands", 0x40, 100, 64, 856, 100},
      {"volume byte 20", 0x40, 20, 64, 856, 20},
      {"half global volume", 0x40, -1, 32, 856, 20},
  };
  for (const Case& c : cases) {
    AuTestS3m m = moduleWith({{1, 0, c.note, 1, c.volume}});
    m.globalVolume = c.globalVolume;
    AuTestSongRig rig(loadS3m(m));
    // Silent through row 0; the note sounds from the first frame of row 1.
    std::vector<Int16> before = rig.renderTo(1, 0);
    // renderTo() also returns the first frame of the target tick. That one frame must already
    // sound, and is removed before the rest is checked for silence.
    EXPECT_NE(before.back(), 0) << c.name;
    before.pop_back();
    EXPECT_EQ(peak(before), 0) << c.name;
    AuMixerVoice& v = rig.mixer->voice(0);
    EXPECT_EQ(v.period(), c.period) << c.name;
    EXPECT_EQ(v.volume(), c.voiceVolume) << c.name;
    // The channel keeps the volume before global scaling: at global volume 32 it still holds 40
    // while the voice plays at 40 * 32 / 64 = 20.
    EXPECT_EQ(rig.player->channel(0).volume, c.volume < 0 ? 40 : c.volume) << c.name;
    // What the listener gets: 80 * volume, scaled by 384 / 64.
    const std::vector<Int16> after = rig.render(200);
    EXPECT_EQ(peak(after), std::min(32767, (80 * c.voiceVolume * 384) >> 6)) << c.name;
  }
}

TEST(AuScreamTrackerPlayer, VolumeSlidesPerTickAndOnTheFirstTickWhenFast) {
  // With one nibble 0 the other gives the amount per tick, high for up and low for down. An F
  // beside a nonzero nibble makes the slide fine: it acts once, on tick 0, as DF2 takes 40 to 38
  // and leaves it there. D0F has a zero high nibble, so it is an ordinary slide by 15: 40, 25, 10,
  // then held at 0.
  struct Case {
    const char* name;
    UInt8 param;
    UInt16 createdWith;
    std::vector<Int32> volumes;  // voice volume at ticks 0..5
  } cases[] = {
      {"D04 slides down on later ticks", 0x04, 0x1320, {40, 36, 32, 28, 24, 20}},
      {"D30 slides up, stopping at 64", 0x30, 0x1320, {40, 43, 46, 49, 52, 55}},
      {"D0F slides down to 0", 0x0F, 0x1320, {40, 25, 10, 0, 0, 0}},
      {"fast slides act on tick 0 too", 0x04, 0x1300, {36, 32, 28, 24, 20, 16}},
      {"DF2 is a fine slide of the first tick", 0xF2, 0x1320, {38, 38, 38, 38, 38, 38}},
      {"D2F a fine slide up", 0x2F, 0x1320, {42, 42, 42, 42, 42, 42}},
      {"both nibbles set slides nothing", 0x24, 0x1320, {40, 40, 40, 40, 40, 40}},
  };
  for (const Case& c : cases) {
    AuTestS3m m = moduleWith({{0, 0, kC4, 1, -1, D, c.param}});
    m.createdWith = c.createdWith;
    AuTestSongRig rig(loadS3m(m));
    EXPECT_EQ(traceRow0(rig, 6).volumes, c.volumes) << c.name;
  }

  // D00 takes the remembered slide; the level heard falls with it.
  AuTestS3m m = moduleWith({{0, 0, kC4, 1, -1, D, 0x08}, {1, 0, 0, 0, -1, D, 0x00}});
  AuTestSongRig rig(loadS3m(m));
  const std::vector<Int16> loud = rig.renderTo(0, 1);
  rig.renderTo(1, 1);
  EXPECT_EQ(rig.mixer->voice(0).volume(), 40 - 5 * 8 + 0);
  const std::vector<Int16> tail = rig.render(200);
  EXPECT_GT(peak(loud), peak(tail));
}

TEST(AuScreamTrackerPlayer, PortamentosSlideWithinTheirBounds) {
  // The parameter counts in units of 4 period steps, so 0x10 moves 64 and 0x40 moves 256. Sliding
  // up lowers the period. In the E down case 30 ticks of 892 would add 26760 to the starting
  // period, so the upper bound of 27392 has to stop it.
  struct Case {
    const char* name;
    UInt8 note, command, param, speed;
    Int32 finalPeriod;
  } cases[] = {
      {"F10 slides up by 64 a tick", 0x40, F, 0x10, 6, 856 - 5 * 64},
      {"E10 slides down by 64 a tick", 0x40, E, 0x10, 6, 856 + 5 * 64},
      {"E40 slides too", 0x40, E, 0x40, 6, 856 + 5 * 256},
      {"F up stops at 56", 0x70, F, 0x30, 6, 56},
      {"E down stops at 27392", 0x01, E, 0xDF, 31, 27392},
      {"EF4 is a fine slide, not played", 0x40, E, 0xF4, 6, 856},
  };
  for (const Case& c : cases) {
    AuTestSongRig rig(loadS3m(moduleWith({{0, 0, c.note, 1, -1, c.command, c.param}}, c.speed)));
    // Tick speed - 1 is the row's last. Tick 0 does not slide, which leaves five slides at speed
    // 6.
    rig.renderTo(0, c.speed - 1);
    EXPECT_EQ(rig.player->channel(0).period, c.finalPeriod) << c.name;
    EXPECT_EQ(rig.mixer->voice(0).period(), c.finalPeriod) << c.name;
  }
}

TEST(AuScreamTrackerPlayer, TonePortamentoMovesTowardTheNoteWithoutRetriggering) {
  AuTestSongRig rig(loadS3m(
      moduleWith({{0, 0, kC4, 1}, {1, 0, 0x50, 0, -1, G, 0x20}, {2, 0, 0, 0, -1, G, 0}}, 4)));
  Trace t;
  rig.renderTo(0, 3);
  const UInt8* startedAt = rig.mixer->voice(0).current();
  for (Int32 k = 0; k < 4; ++k) {
    rig.renderTo(1, k);
    t.periods.push_back(rig.mixer->voice(0).period());
  }
  // Speed 4 * 0x20 = 128 a tick toward 428, never past it.
  EXPECT_EQ(t.periods, (std::vector<Int32>{856, 728, 600, 472}));
  // A parameter of 0 reuses the last one. Row 1 ended at 472, and another full step of 128 would
  // reach 344, so the slide stops on 428.
  rig.renderTo(2, 1);
  EXPECT_EQ(rig.mixer->voice(0).period(), 428);
  EXPECT_GT(rig.mixer->voice(0).current(), startedAt);

  // Semitone codes 12..15 name no note and leave the target alone.
  AuTestSongRig odd(loadS3m(
      moduleWith({{0, 0, kC4, 1}, {1, 0, 0x5C, 0, -1, G, 0x20}, {2, 0, 0, 0, -1, G, 0}}, 4)));
  // Two rows of G pass without movement, because a target of 0 means there is nothing to slide
  // toward.
  odd.renderTo(2, 3);
  EXPECT_EQ(odd.player->channel(0).portamentoTarget, 0);
  EXPECT_EQ(odd.mixer->voice(0).period(), 856);
}

TEST(AuScreamTrackerPlayer, VibratoSwingsTheVoiceAroundTheChannelPeriod) {
  // 0x44 gives both a position step of 4 and a depth of 4 * 4 = 16. Tick 0 leaves the vibrato
  // alone and tick 1 uses position 0, hence two values of 856 at the start. The other eleven ticks
  // advance the position by 44.
  AuTestSongRig rig(loadS3m(moduleWith({{0, 0, kC4, 1, -1, H, 0x44}}, 12)));
  const Trace t = traceRow0(rig, 12);
  // Position 0, 4, 8 ... of the sine at depth 16: up to (255 * 16) >> 7 = 31.
  EXPECT_EQ(t.periods, (std::vector<Int32>{856, 856, 868, 878, 885, 887, 885, 878, 868, 856, 844,
                                           834}));
  // Vibrato is added only on the way to the voice. The channel's period stays put, which lets the
  // voice return to 856 on the next row without vibrato.
  EXPECT_EQ(rig.player->channel(0).period, 856);
  EXPECT_EQ(rig.player->channel(0).vibratoPosition, -20);  // 44 wrapped at 32
  rig.renderTo(1, 0);
  EXPECT_EQ(rig.mixer->voice(0).period(), 856);
}

TEST(AuScreamTrackerPlayer, RowEffectsOnSpeedTempoVolumePanOffsetAndCut) {
  AuTestS3m m = moduleWith({
      {0, 0, 0, 0, -1, A, 3},
      {0, 1, 0, 0, -1, T, 150},
      {1, 0, 0, 0, -1, V, 32},
      {1, 1, 0, 0, -1, S, 0x8F},
      {2, 0, kC4, 1},
      {2, 1, kC4, 1, -1, O, 2},
      {3, 0, 0, 0, -1, S, 0xC2},
      {3, 1, 0xFE},
  });
  // Both channels start on the left, so the pan of 15 read later can only come from the S8F cell.
  m.channelSettings = {0, 0};
  AuTestSongRig rig(loadS3m(m));
  rig.render(1);
  EXPECT_EQ(rig.player->speed(), 3);
  EXPECT_EQ(rig.player->tempo(), 150);
  // A tick lasts 22050 * 2.5 / tempo frames: at 150 that is 367.5, cut to 367.
  EXPECT_EQ(rig.player->samplesPerTick(), 367);

  rig.renderTo(2, 0);
  const AuMixerVoice& v0 = rig.mixer->voice(0);
  const AuMixerVoice& v1 = rig.mixer->voice(1);
  // The global volume was set on row 1, before any note; the notes of row 2 pick it up when they
  // start.
  EXPECT_EQ(static_cast<AuScreamTrackerPlayer*>(rig.player)->globalVolume(), 32);
  EXPECT_EQ(v0.volume(), 20);  // 40 at half global volume
  EXPECT_EQ(v0.pan(), 0);
  EXPECT_EQ(v1.pan(), 15);
  EXPECT_EQ(v1.current() - v1.start(), 512);  // O02: 2 * 256 bytes in
  EXPECT_EQ(v0.current(), v0.start());

  // SC2 cuts on tick 2; note 254 silences at once.
  rig.renderTo(3, 0);
  EXPECT_FALSE(v1.isPlaying());
  rig.renderTo(3, 1);
  // The cut has to wait: the voice is still at 20 on tick 1. At speed 3, tick 2 is the last of the
  // row, so the cut still falls inside it.
  EXPECT_EQ(v0.volume(), 20);
  rig.renderTo(3, 2);
  EXPECT_EQ(v0.volume(), 0);
  EXPECT_EQ(rig.player->channel(0).volume, 0);
}

TEST(AuScreamTrackerPlayer, PackedRowsAndShortPatterns) {
  AuTestS3m m = moduleWith({});
  m.channelSettings = {0, 0, 0, 0};
  m.orders = {0, 1};
  m.patterns.resize(2);
  // Channel 3: note and instrument, volume, command; then one empty row and
  // the pattern ends after two rows.
  m.patterns[0].raw = {0xE3, 0x42, 1, 20, D, 0x03, 0, 0};
  AuTestSongRig rig(loadS3m(m));
  rig.render(1);
  const AuRowCell& cell = static_cast<AuScreamTrackerPlayer*>(rig.player)->rowCell(3);
  EXPECT_EQ(cell.note, 0x42);
  EXPECT_EQ(cell.instrument, 1);
  // The cell holds the volume byte plus one, so 20 is stored as 21 while the voice plays at 20.
  EXPECT_EQ(cell.volume, 21);
  EXPECT_EQ(cell.command, D);
  EXPECT_EQ(cell.parameter, 3);
  EXPECT_EQ(rig.mixer->voice(3).period(), 762);
  EXPECT_EQ(rig.mixer->voice(3).volume(), 20);

  // Still 64 rows before the next order.
  rig.renderTo(63, 0);
  EXPECT_EQ(rig.player->order(), 0);
  EXPECT_EQ(rig.player->row(), 63);
  // Rows are counted on from the start of the song, so row 64 is the first one of the second
  // order.
  rig.renderTo(64, 0);
  EXPECT_EQ(rig.player->order(), 1);
}

TEST(AuScreamTrackerPlayer, PlayerVolumeScalesEveryChannel) {
  AuTestS3m m = moduleWith({{0, 0, kC4, 1}, {0, 1, kC4, 1, 64}});
  m.channelSettings = {0, 0};
  AuTestSongRig rig(loadS3m(m));
  rig.render(1);
  // 256 is full player volume, so 128 halves both: 40 to 20 and 64 to 32. The voices change at
  // once, with no tick in between.
  rig.player->setVolume(128);
  EXPECT_EQ(rig.mixer->voice(0).volume(), 20);
  EXPECT_EQ(rig.mixer->voice(1).volume(), 32);
  rig.player->setVolume(0);
  const std::vector<Int16> out = rig.render(100);
  EXPECT_EQ(peak(out), 0);

  // The player volume goes with the global volume in force, not the song's
  // initial one.
  AuTestSongRig changed(loadS3m(moduleWith({{0, 0, kC4, 1, -1, V, 16}})));
  changed.render(1);
  // V16 on the same row does not lower the voice that starts there. setVolume() then recomputes it
  // from the global volume now in force: 40 * 16 / 64 = 10.
  EXPECT_EQ(changed.mixer->voice(0).volume(), 40);
  changed.player->setVolume(256);
  EXPECT_EQ(changed.mixer->voice(0).volume(), 10);
}

TEST(AuScreamTrackerPlayer, OrderListsWithoutAPatternPlaySilence) {
  AuTestS3m m = moduleWith({{0, 0, kC4, 1}});
  // 254 is a marker to skip and 255 ends the list, so the 0 behind them is never reached and no
  // pattern becomes current.
  m.orders = {254, 255, 0};
  AuTestSongRig rig(loadS3m(m));
  const std::vector<Int16> out = rig.render(22050);
  EXPECT_EQ(peak(out), 0);
  EXPECT_EQ(rig.player->pattern(), -1);
}

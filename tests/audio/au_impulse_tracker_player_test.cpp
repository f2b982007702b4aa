/*
 * Plays small modules built in memory and compares what reaches the mixer with worked-out numbers.
 * A module description is turned into bytes, loaded as a song and handed to a rig that renders on
 * to a given row and tick; the checks then read periods, volumes and positions from the mixer
 * voices, or channel state from the player. Rows are visited in ascending order, and later checks
 * build on what earlier rows left behind. An event lists row, channel, note, instrument, volume
 * column, command and parameter, with -1 for no volume.
 */
#include "audio/au_impulse_tracker_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "audio/au_impulse_tracker_song.h"
#include "audio/au_mixer.h"
#include "support/module_fixtures.h"

namespace {

constexpr UInt8 kC5 = 60;  // middle C: setNote(5, 0), period 856

// The letters count from 1, so D is 4 and T is 20, the numbers a pattern cell carries.
enum : UInt8 { A = 1, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T };

// The byte buffer is gone when this returns, so the song must live on its own copy. A failed load
// is reported with EXPECT, since ASSERT cannot be used in a function that returns a value, and the
// caller goes on with the song that failed to load.
AuImpulseTrackerSong* loadIt(const AuTestIt& m) {
  AuImpulseTrackerSong* song = new AuImpulseTrackerSong();
  const std::vector<UInt8> bytes = auTestItBytes(m);
  EXPECT_EQ(song->loadMemory(bytes.data(), UInt32(bytes.size())), 0);
  return song;
}

// A looped sample keeps a note sounding until the player stops it, however many rows a test
// renders. The swing of 50 goes into the peak worked out for the first note test.
AuTestModuleSample squareSample(UInt8 volume = 64) {
  AuTestModuleSample s;
  s.data = auTestSquare8(4000, 40, 50, false);
  s.loop = true;
  s.volume = volume;
  return s;
}

// Sample 1 has default volume 64 and sample 2 has 30, so the voice volume tells which of them was
// picked. One row lasts six ticks unless a test asks for another speed.
AuTestIt moduleWith(std::vector<AuTestModuleEvent> events, UInt8 speed = 6) {
  AuTestIt m;
  m.samples = {squareSample(), squareSample(30)};
  m.speed = speed;
  m.patterns.resize(1);
  m.patterns[0].events = std::move(events);
  return m;
}

// The cast is unchecked: it holds as long as the rig was built from an Impulse Tracker song.
AuImpulseTrackerPlayer* itPlayer(AuTestSongRig& rig) {
  return static_cast<AuImpulseTrackerPlayer*>(rig.player);
}

struct Trace {
  std::vector<Int32> periods, volumes;
};
// Reads the voice after each tick from 0 upward, so entry k of both lists belongs to tick k. The
// voice is a mixer voice, which need not have the number of the pattern channel.
Trace traceRow(AuTestSongRig& rig, Int32 row, Int32 ticks, Int32 voice = 0) {
  Trace t;
  for (Int32 k = 0; k < ticks; ++k) {
    rig.renderTo(row, k);
    t.periods.push_back(rig.mixer->voice(voice).period());
    t.volumes.push_back(rig.mixer->voice(voice).volume());
  }
  return t;
}

// Widening before abs keeps -32768 from overflowing; an empty buffer gives 0.
Int32 peak(const std::vector<Int16>& v) {
  Int32 p = 0;
  for (Int16 s : v) p = std::max(p, std::abs(Int32(s)));
  return p;
}

}  // namespace

// Entry n is 8192 * (2^((n + 1) / 96) - 1), rounded, where 8192 stands for one whole period. A
// slide by parameter x uses entry x - 1: parameter 1 takes 59, and parameter 0x60 takes entry 95
// and moves a full octave.
TEST(AuImpulseTrackerPlayer, SlideTableIsTheLinearFrequencyTable) {
  const UInt16* t = AuImpulseTrackerPlayer::slideTable();
  EXPECT_EQ(t[0], 59);
  EXPECT_EQ(t[1], 119);
  EXPECT_EQ(t[2], 179);
  EXPECT_EQ(t[95], 8192);  // one octave: twice the period
  EXPECT_EQ(t[254], 43450);
}

TEST(AuImpulseTrackerPlayer, NoteStartsOnItsRowWithPeriodAndFinalVolume) {
  struct Case {
    const char* name;
    UInt8 note, instrument;
    Int16 volume;
    UInt8 globalVolume;
    // The voice volume already includes the global volume: 64 * 64 / 128 = 32. It also fixes the
    // loudest output, for example 50 * 64 * 384 >> 6 = 19200 at full volume.
    Int32 period, voiceVolume;
  } cases[] = {
      {"C-5 at full volume", kC5, 1, -1, 128, 856, 64},
      {"C-6 an octave up", kC5 + 12, 1, -1, 128, 428, 64},
      {"D-5", kC5 + 2, 1, -1, 128, 762, 64},
      {"sample 2's default volume", kC5, 2, -1, 128, 856, 30},
      {"volume column 32", kC5, 1, 32, 128, 856, 32},
      {"volume column 65 does nothing", kC5, 1, 65, 128, 856, 64},
      {"global volume 64 halves", kC5, 1, -1, 64, 856, 32},
      {"sample 3 does not exist: nothing plays", kC5, 3, -1, 128, 0, 0},
  };
  for (const Case& c : cases) {
    AuTestIt m = moduleWith({{2, 0, c.note, c.instrument, c.volume}});
    m.globalVolume = c.globalVolume;
    AuTestSongRig rig(loadIt(m));
    // The last frame rendered already belongs to row 2, where the note sounds, so it is dropped
    // before the silence check.
    std::vector<Int16> before = rig.renderTo(2, 0);
    before.pop_back();
    EXPECT_EQ(peak(before), 0) << c.name;
    EXPECT_EQ(rig.mixer->voice(0).period(), c.period) << c.name;
    EXPECT_EQ(rig.mixer->voice(0).volume(), c.voiceVolume) << c.name;
    // Two channels: master factor 384; signed 8-bit +-50 at the voice volume.
    EXPECT_EQ(peak(rig.render(200)), (50 * c.voiceVolume * 384) >> 6) << c.name;
  }
}

// The slide works on the volume in half units and rounds up for the voice. D01 from 64 goes 128,
// 127, 126, heard as 64 and then 63; D0F from 10 goes 20, 5, 0, heard as 3 and then 0.
TEST(AuImpulseTrackerPlayer, VolumeSlidesInHalfStepsOnEveryTick) {
  struct Case {
    const char* name;
    UInt8 param;
    Int16 start;
    std::vector<Int32> volumes;
  } cases[] = {
      {"D01 down", 0x01, 64, {64, 63, 63, 62, 62, 61}},
      {"D10 up", 0x10, 32, {33, 33, 34, 34, 35, 35}},
      {"D04 down", 0x04, 20, {18, 16, 14, 12, 10, 8}},
      {"DF4 fine down: first tick only", 0xF4, 20, {18, 18, 18, 18, 18, 18}},
      {"D4F fine up: first tick only", 0x4F, 20, {22, 22, 22, 22, 22, 22}},
      {"D0F down to 0", 0x0F, 10, {3, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    AuTestSongRig rig(loadIt(moduleWith({{0, 0, kC5, 1, c.start, D, c.param}})));
    EXPECT_EQ(traceRow(rig, 0, 6).volumes, c.volumes) << c.name;
  }
}

// E and F leave the row's first tick alone, while G moves on it as well. G08 therefore starts row
// 1 at 856 * 8192 / 8679 = 807. Results are cut to whole periods at each tick, so the error adds
// up and the lists must be followed step by step.
TEST(AuImpulseTrackerPlayer, LinearPortamentosAndTonePortamento) {
  struct Case {
    const char* name;
    std::vector<AuTestModuleEvent> events;
    std::vector<Int32> periods;  // row 1, ticks 0..5
  } cases[] = {
      {"F01 up: period * 8192 / 8251",
       {{0, 0, kC5, 1}, {1, 0, 0, 0, -1, F, 0x01}},
       {856, 849, 842, 835, 829, 823}},
      {"E01 down: period + period * 59 / 8192",
       {{0, 0, kC5, 1}, {1, 0, 0, 0, -1, E, 0x01}},
       {856, 862, 868, 874, 880, 886}},
      {"E00 takes the remembered speed",
       {{0, 0, kC5, 1, -1, E, 0x01}, {1, 0, 0, 0, -1, E, 0x00}},
       {886, 892, 898, 904, 910, 916}},
      {"G toward C-6 stops on it",
       {{0, 0, kC5, 1}, {1, 0, kC5 + 12, 0, -1, G, 0x60}},
       {428, 428, 428, 428, 428, 428}},
      {"G08 toward C-6",
       {{0, 0, kC5, 1}, {1, 0, kC5 + 12, 0, -1, G, 0x08}},
       {807, 761, 718, 677, 639, 603}},
      {"volume column 193: portamento of speed 0 does not move",
       {{0, 0, kC5, 1}, {1, 0, kC5 + 12, 0, 193}},
       {856, 856, 856, 856, 856, 856}},
      {"volume column 197: portamento of parameter 8",
       {{0, 0, kC5, 1}, {1, 0, kC5 + 12, 0, 197}},
       {807, 761, 718, 677, 639, 603}},
  };
  for (const Case& c : cases) {
    AuTestSongRig rig(loadIt(moduleWith(c.events)));
    // Tick 5 is the last of row 0, so the E01 there has already made its five steps from 856 to
    // 886 before row 1 begins.
    rig.renderTo(0, 5);
    // A restarted note would set this pointer back to the start of the sample. The comparison
    // below needs both readings in the same pass through the looped data.
    const UInt8* playing = rig.mixer->voice(0).current();
    EXPECT_EQ(traceRow(rig, 1, 6).periods, c.periods) << c.name;
    // A portamento never restarts the note.
    EXPECT_GT(rig.mixer->voice(0).current(), playing) << c.name;
  }
}

TEST(AuImpulseTrackerPlayer, VibratoIsHeardAndNoteCutSilences) {
  AuTestIt m = moduleWith({{0, 0, kC5, 1, -1, H, 0x4F}, {1, 0, 0, 0, -1, S, 0xC3}});
  AuTestSongRig rig(loadIt(m));
  // The depth nibble is quartered (15 -> 3, depth 12) and the vibrato moves
  // on the first tick too.
  EXPECT_EQ(traceRow(rig, 0, 6).periods, (std::vector<Int32>{856, 865, 872, 878, 879, 878}));
  // Vibrato bends the voice's period and leaves the channel's own at 856, which is why row 1,
  // without vibrato, opens at 856 again.
  EXPECT_EQ(rig.player->channel(0).period, 856);
  const Trace cut = traceRow(rig, 1, 6);
  EXPECT_EQ(cut.periods[0], 856);
  // The 3 in SC3 is the tick of the cut, so ticks 0 to 2 still sound.
  EXPECT_EQ(cut.volumes, (std::vector<Int32>{64, 64, 64, 0, 0, 0}));

  // With old effects the vibrato is as the shared one: set on the row, moved later.
  m.flags = 0x10;
  AuTestSongRig old(loadIt(m));
  EXPECT_EQ(traceRow(old, 0, 4).periods, (std::vector<Int32>{856, 856, 901, 940}));
}

TEST(AuImpulseTrackerPlayer, RowEffectsOnSpeedTempoAndOffset) {
  AuTestIt m = moduleWith({{0, 0, 0, 0, -1, A, 3}, {0, 1, 0, 0, -1, T, 150},
                           {1, 1, kC5, 1, -1, O, 3}, {2, 0, 0xFE}, {2, 1, 0xFF}});
  m.samples[0].data = auTestSquare8(4000, 40, 50, false);
  AuTestSongRig rig(loadIt(m));
  rig.render(1);
  EXPECT_EQ(rig.player->speed(), 3);
  EXPECT_EQ(rig.player->tempo(), 150);
  // At 22050 frames a second a tick lasts 22050 * 2.5 / 150 = 367.5 frames, cut to 367.
  EXPECT_EQ(rig.player->samplesPerTick(), 367);
  rig.renderTo(1, 0);
  const AuMixerVoice& v1 = rig.mixer->voice(1);
  // The offset parameter counts blocks of 256: 3 * 256 = 768.
  EXPECT_EQ(v1.current() - v1.start(), 768);
  rig.renderTo(2, 0);
  // Note off keeps sounding without an instrument; a cut ends the note.
  EXPECT_TRUE(v1.isPlaying());
  EXPECT_TRUE(rig.player->channel(1).released);
  EXPECT_FALSE(rig.player->channel(1).ended);
  EXPECT_FALSE(rig.mixer->voice(0).isPlaying());
  EXPECT_TRUE(rig.player->channel(0).ended);
}

TEST(AuImpulseTrackerPlayer, PackedRowsRepeatRememberedValues) {
  AuTestIt m = moduleWith({});
  // Row 0: channel 1 with mask 0x8F: note, instrument, volume, command and
  // parameter read (bit 7 repeats the command just read). Row 1: new mask
  // 0xF0 repeats all five. Row 2: a bare channel byte reuses mask 0xF0.
  m.patterns[0].raw = {0x81, 0x8F, kC5, 1, 40, D, 0x02, 0,
                       0x81, 0xF0, 0,
                       0x01, 0,
                       0};
  AuTestSongRig rig(loadIt(m));
  // Rows packed in eight, three and two bytes must unpack to the same cell. A zero byte ends a
  // row.
  for (Int32 row = 0; row < 3; ++row) {
    rig.renderTo(row, 0);
    const AuRowCell& c = itPlayer(rig)->rowCell(0);
    EXPECT_EQ(c.note, kC5) << "row " << row;
    EXPECT_EQ(c.instrument, 1) << "row " << row;
    // The cell holds the volume byte plus one: 40 is read back as 41.
    EXPECT_EQ(c.volume, 41) << "row " << row;
    EXPECT_EQ(c.command, D) << "row " << row;
    EXPECT_EQ(c.parameter, 2) << "row " << row;
  }
  // Row 3 is a lone zero byte, and remembered values must not leak into it.
  rig.renderTo(3, 0);
  EXPECT_EQ(itPlayer(rig)->rowCell(0).note, 0);
}

TEST(AuImpulseTrackerPlayer, PatternRowCountsAndBreaks) {
  AuTestIt m = moduleWith({});
  m.speed = 1;
  m.orders = {0, 1, 255};
  m.patterns.resize(2);
  m.patterns[0].rows = 32;
  m.patterns[0].events = {{31, 0, kC5, 1}};
  m.patterns[1].rows = 40;
  // Row 35 exists in this 40-row pattern but not in the 32 rows of pattern 0, where the break
  // lands. The note on row 3 is there to be skipped.
  m.patterns[1].events = {{0, 0, kC5 + 12, 1, -1, C, 35}, {3, 0, kC5 + 2, 1}};
  AuTestSongRig rig(loadIt(m));
  rig.renderTo(31, 0);
  EXPECT_EQ(rig.player->order(), 0);
  EXPECT_EQ(rig.mixer->voice(0).period(), 856);
  // The rig counts rows played since the start, not rows of a pattern: 32 is row 0 of order 1.
  rig.renderTo(32, 0);
  EXPECT_EQ(rig.player->order(), 1);
  EXPECT_EQ(itPlayer(rig)->rowCountOfPattern(), 40);
  EXPECT_EQ(rig.mixer->voice(0).period(), 428);
  // The break leads past the order list's end back to order 0, whose
  // pattern has no row 35: it starts from the top.
  rig.renderTo(33, 0);
  EXPECT_EQ(rig.player->order(), 0);
  EXPECT_EQ(rig.player->row(), 0);
}

TEST(AuImpulseTrackerPlayer, InstrumentsPickSamplesAndChannels) {
  AuTestIt m;
  m.samples = {squareSample(), squareSample(30)};
  AuTestItInstrument ins;
  ins.keyboard.assign(120, 1);
  ins.keyboard[kC5 + 12] = 2;
  m.instruments.assign(5, ins);
  m.channelPans = {32, 32, 0};
  m.speed = 1;
  m.patterns.resize(1);
  m.patterns[0].events = {
      {0, 0, kC5, 5},           // instrument 5 of 5 plays
      {0, 1, kC5 + 12, 1},      // keyboard: sample 2
      {1, 1, kC5, 6},           // instrument 6 does not exist: ignored
      {2, 0, 0xFE},             // cut: channel 0 ends
      {3, 2, kC5, 1},           // a first note takes the first ended channel
  };
  AuTestSongRig rig(loadIt(m));
  AuImpulseTrackerPlayer* p = itPlayer(rig);
  rig.render(1);
  // The map leads from a pattern channel to the player channel that holds its note, or to -1 if it
  // has none. Mixer voices go by the player channel.
  EXPECT_EQ(p->voiceMap(0), 0);
  EXPECT_EQ(p->voiceMap(1), 1);
  EXPECT_EQ(p->channel(0).instrument, 5);
  EXPECT_EQ(p->channel(0).sample, 1);
  EXPECT_EQ(p->channel(1).sample, 2);
  EXPECT_EQ(rig.mixer->voice(1).volume(), 30);
  EXPECT_EQ(rig.mixer->voice(1).period(), 428);

  rig.renderTo(1, 0);
  EXPECT_EQ(p->voiceMap(1), 1);
  EXPECT_EQ(p->channel(1).instrument, 1);
  // This note's key maps to sample 1, but with the instrument ignored there is no new lookup:
  // sample 2 stays while the period follows the note.
  EXPECT_EQ(p->channel(1).sample, 2);
  EXPECT_EQ(rig.mixer->voice(1).period(), 856);
  EXPECT_EQ(p->voiceMap(2), -1);

  rig.renderTo(2, 0);
  EXPECT_TRUE(p->channel(0).ended);
  EXPECT_FALSE(rig.mixer->voice(0).isPlaying());
  rig.renderTo(3, 0);
  // Pattern channel 2 now owns player channel 0, so pattern channel 0 must lose it, or two pattern
  // channels would drive one voice.
  EXPECT_EQ(p->voiceMap(2), 0);
  EXPECT_EQ(p->voiceMap(0), -1);
  EXPECT_TRUE(rig.mixer->voice(0).isPlaying());
}

TEST(AuImpulseTrackerPlayer, VolumeEnvelopeShapesTheNoteAndSustains) {
  AuTestIt m;
  m.samples = {squareSample()};
  AuTestItInstrument plain;
  plain.envFlags = 1;
  // Nodes are value and tick, with straight lines between: 32 lost over 4 ticks is 8 a tick, and
  // 64 leaves the volume unchanged.
  plain.envNodes = {{64, 0}, {32, 4}, {0, 8}};
  AuTestItInstrument sustained = plain;
  // Bit 0 switches the envelope on and bit 2 its sustain loop. A loop from node 1 to node 1 holds
  // that node's 32.
  sustained.envFlags = 5;
  sustained.sustainBegin = 1;
  sustained.sustainEnd = 1;
  m.instruments = {plain, sustained};
  // Ten ticks a row let the eight-tick envelope run out within its row.
  m.speed = 10;
  m.patterns.resize(1);
  m.patterns[0].events = {{0, 0, kC5, 1}, {1, 0, kC5, 2}, {2, 0, 0xFF}};
  AuTestSongRig rig(loadIt(m));

  const Trace decay = traceRow(rig, 0, 10);
  EXPECT_EQ(decay.volumes, (std::vector<Int32>{64, 56, 48, 40, 32, 24, 16, 8, 0, 0}));
  EXPECT_TRUE(rig.player->channel(0).ended);

  const Trace held = traceRow(rig, 1, 10);
  EXPECT_EQ(held.volumes, (std::vector<Int32>{64, 56, 48, 40, 32, 32, 32, 32, 32, 32}));
  EXPECT_FALSE(rig.player->channel(0).ended);
  // Key off leaves the sustain loop and the envelope runs out.
  const Trace released = traceRow(rig, 2, 6);
  // The release takes effect on the row's first tick: 32 - 8 = 24.
  EXPECT_EQ(released.volumes, (std::vector<Int32>{24, 16, 8, 0, 0, 0}));
  EXPECT_TRUE(rig.player->channel(0).ended);
}

TEST(AuImpulseTrackerPlayer, NewNotesRestartTheEnvelopeAndOddNotesFindNoSample) {
  AuTestIt m;
  m.samples = {squareSample(), squareSample()};
  AuTestItInstrument ins;
  ins.envFlags = 1;
  ins.envNodes = {{64, 0}, {0, 2}};
  AuTestItInstrument second = ins;
  second.sample = 2;
  m.instruments = {ins, second};
  m.speed = 4;
  m.patterns.resize(1);
  // Row 1 has no instrument byte: its note must not stay at the dead end
  // of row 0's envelope. Row 2's note lies past the keyboard's 120 notes.
  m.patterns[0].events = {{0, 0, kC5, 1}, {1, 0, kC5}, {2, 1, 200, 2}};
  AuTestSongRig rig(loadIt(m));
  EXPECT_EQ(traceRow(rig, 0, 4).volumes, (std::vector<Int32>{64, 32, 0, 0}));
  EXPECT_EQ(traceRow(rig, 1, 4).volumes, (std::vector<Int32>{64, 32, 0, 0}));
  rig.renderTo(2, 0);
  const Int8 ch = itPlayer(rig)->voiceMap(1);
  ASSERT_GE(ch, 0);
  // The ended channel 0 is taken over; it keeps its sample.
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(rig.player->channel(ch).instrument, 2);
  // Instrument 2 names sample 2, so finding 1 here shows that the sample is left over from row 0.
  EXPECT_EQ(rig.player->channel(ch).sample, 1);
}

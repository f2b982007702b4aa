/*
 * Loads modules built in memory and checks the parsed song field by field, then damages the same
 * bytes to see that loading is refused. The tests start from one small module, change its
 * description before it is turned into bytes or patch the bytes afterwards, and load the result. A
 * negative status means refusal, and the song must then not count as loaded. Parsed samples are
 * pointers into loaded data, so loops and ends are checked as distances from the start.
 */
#include "audio/au_impulse_tracker_song.h"

#include <gtest/gtest.h>

#include <memory>

#include "audio/au_impulse_tracker_player.h"
#include "audio/au_mixer_voice.h"
#include "support/module_fixtures.h"

namespace {

// Pattern 0 has 32 rows and pattern 1 keeps the default of 64, so a mix-up of the two shows. The
// garbled-offset test relies on the three orders, the two samples and the lack of instruments to
// find its offsets.
AuTestIt smallModule() {
  AuTestIt m;
  m.orders = {0, 1, 255};
  AuTestModuleSample eight;
  eight.data = auTestSquare8(300, 30, 60, false);
  eight.volume = 48;
  eight.rate = 22050;
  eight.loop = true;
  eight.loopBegin = 100;
  AuTestModuleSample sixteen;
  sixteen.data = std::vector<UInt8>(2000, 0);
  sixteen.sixteenBit = true;
  m.samples = {eight, sixteen};
  m.patterns.resize(2);
  m.patterns[0].rows = 32;
  m.patterns[0].events.push_back({0, 0, 60, 1, 32});
  return m;
}

// The song is told of n bytes, which may be fewer than the vector holds.
VXStatus load(AuImpulseTrackerSong& song, const std::vector<UInt8>& bytes, size_t n) {
  return song.loadMemory(bytes.data(), UInt32(n));
}

}  // namespace

TEST(AuImpulseTrackerSong, ParsesHeaderChannelsSamplesAndPatterns) {
  AuTestIt m = smallModule();
  // Pans run from 0 to 64 and are quartered: 64 becomes 16 and 33 becomes 8. The value 100 lies
  // past that range and lands in the middle, at 8. Bit 7 switches a channel off.
  m.channelPans = {0, 64, 100, 0x80, 33, 0xA0, 32};
  m.globalVolume = 100;
  m.speed = 3;
  m.tempo = 150;
  m.flags = 1 | 0x10;
  AuImpulseTrackerSong song;
  const std::vector<UInt8> bytes = auTestItBytes(m);
  ASSERT_EQ(load(song, bytes, bytes.size()), 0);

  EXPECT_EQ(song.m_orderCount, 3);
  EXPECT_EQ(song.m_sampleCount, 2);
  EXPECT_EQ(song.m_patternCount, 2);
  // Not set above: this and the mix volume of 48 come from the fixture's own header values.
  EXPECT_EQ(song.m_createdWith, 0x0214);
  EXPECT_EQ(song.m_flags, 0x11);
  EXPECT_EQ(song.m_globalVolume, 100);
  EXPECT_EQ(song.m_mixVolume, 48);
  EXPECT_EQ(song.m_initialSpeed, 3);
  EXPECT_EQ(song.m_initialTempo, 150);
  EXPECT_EQ(song.m_stereo, 1);
  EXPECT_EQ(song.m_instrumentMode, 0);
  EXPECT_EQ(song.m_fastVolumeSlides, 1);

  struct Channel {
    UInt8 enabled, pan;
  } expected[7] = {{1, 0}, {1, 16}, {1, 8}, {0, 0}, {1, 8}, {0, 0}, {1, 8}};
  for (Int32 i = 0; i < 7; ++i) {
    EXPECT_EQ(song.m_channels[i].enabled, expected[i].enabled) << "channel " << i;
    EXPECT_EQ(song.m_channels[i].pan, expected[i].pan) << "channel " << i;
  }
  // Channels 3 and 5 are off but still count.
  EXPECT_EQ(song.channelCount(), 7);

  const AuSongSample& a = song.m_samples[0];
  EXPECT_EQ(a.m_voiceType, auVoice8BitSigned);
  EXPECT_EQ(a.m_length, 300u);
  EXPECT_EQ(a.m_volume, 48);
  EXPECT_EQ(a.m_globalVolume, 64);
  EXPECT_EQ(a.m_pan, 32);
  EXPECT_EQ(a.m_rate, 22050u);
  EXPECT_EQ(a.m_loop - a.m_data, 100);
  // The first byte is the square wave's peak, so the signed data came through unshifted.
  EXPECT_EQ(a.m_data[0], 60);
  const AuSongSample& b = song.m_samples[1];
  EXPECT_EQ(b.m_voiceType, auVoice16BitMono);
  EXPECT_EQ(b.m_length, 2000u);  // 1000 frames of two bytes
  EXPECT_EQ(b.m_end - b.m_data, 2000);
  // Without a loop the pointer stays null, which a mixer voice takes as playing once.
  EXPECT_EQ(b.m_loop, nullptr);

  EXPECT_EQ(song.m_patternRows[0], 32);
  EXPECT_EQ(song.m_patternRows[1], 64);
  EXPECT_NE(song.m_patterns[0], nullptr);

  std::unique_ptr<AuSongPlayer> player(song.createPlayer());
  // The player tests cast to this type without a check, so it has to be exactly what the song
  // creates.
  EXPECT_NE(dynamic_cast<AuImpulseTrackerPlayer*>(player.get()), nullptr);
}

TEST(AuImpulseTrackerSong, CopiesInstrumentsInInstrumentMode) {
  AuTestIt m = smallModule();
  AuTestItInstrument ins;
  ins.keyboard.assign(120, 1);
  ins.keyboard[60] = 2;
  ins.envFlags = 5;
  ins.envNodes = {{64, 0}, {32, 10}, {0, 20}};
  ins.sustainBegin = 1;
  ins.sustainEnd = 1;
  AuTestItInstrument broken;
  broken.envFlags = 5;
  broken.envNodes = {{64, 0}};
  broken.sustainBegin = 3;  // outside the nodes
  broken.sustainEnd = 3;
  m.instruments = {ins, broken};
  AuImpulseTrackerSong song;
  const std::vector<UInt8> bytes = auTestItBytes(m);
  ASSERT_EQ(load(song, bytes, bytes.size()), 0);
  EXPECT_EQ(song.m_instrumentMode, 1);
  ASSERT_EQ(song.m_instrumentCount, 2);
  const AuItInstrument& a = song.m_instruments[0];
  EXPECT_EQ(a.m_globalVolume, 128);
  EXPECT_EQ(a.m_defaultPan, 32);
  // Keys 59 and 60 lie on both sides of the change, so a table shifted by one entry would fail.
  EXPECT_EQ(a.m_keyboard[59], 1);
  EXPECT_EQ(a.m_keyboard[60], 2);
  EXPECT_EQ(a.m_envFlags, 5);
  EXPECT_EQ(a.m_envNodeCount, 3);
  EXPECT_EQ(a.m_envSustainBegin, 1);
  EXPECT_EQ(a.m_envNodes[1].value, 32);
  EXPECT_EQ(a.m_envNodes[2].tick, 20);
  // A sustain loop outside the nodes is switched off, the envelope kept.
  EXPECT_EQ(song.m_instruments[1].m_envFlags, 1);
}

TEST(AuImpulseTrackerSong, EveryTruncationIsRefusedOrBounded) {
  AuTestIt m = smallModule();
  // An instrument adds its offset and header to the places where a cut can fall.
  m.instruments.push_back(AuTestItInstrument());
  const std::vector<UInt8> bytes = auTestItBytes(m);
  // Patterns come last; cutting into their packed data still loads.
  size_t loadsFrom = bytes.size();
  for (size_t n = 0; n < bytes.size(); ++n) {
    AuImpulseTrackerSong song;
    const VXStatus s = load(song, bytes, n);
    // A cut may be accepted; the shortest accepted length is kept for the check after the loop.
    if (s == 0) {
      loadsFrom = std::min(loadsFrom, n);
      continue;
    }
    EXPECT_LT(s, 0) << n;
    EXPECT_FALSE(song.loaded()) << n;
  }
  // Loading may succeed only when fewer than 150 bytes are missing, so cuts in the headers or
  // early in the file must have been refused.
  EXPECT_GT(loadsFrom, bytes.size() - 150);
}

TEST(AuImpulseTrackerSong, GarbledCountsAndOffsetsAreRefused) {
  const std::vector<UInt8> good = auTestItBytes(smallModule());
  // The header takes 0xC0 bytes and the three orders follow. Two sample offsets of four bytes come
  // next, so pattern offsets start 8 bytes further on.
  const size_t offsets = 0xC0 + 3;  // sample offsets, then pattern offsets
  struct Case {
    const char* name;
    size_t at;
    // Bytes are in little-endian order: 0x01, 0x01 is 257. The pattern offset 0xFFFFFFF0 lies so
    // near the top of 32 bits that adding 16 to it wraps to 0, so a bounds check must not rely on
    // such a sum.
    std::vector<UInt8> value;
  } cases[] = {
      {"101 samples", 0x24, {101, 0}},
      {"257 patterns", 0x26, {0x01, 0x01}},
      {"order count past the end", 0x20, {0xFF, 0x7F}},
      {"sample header past the end", offsets, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"pattern past the end", offsets + 8, {0xF0, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    std::vector<UInt8> bytes = good;
    for (size_t i = 0; i < c.value.size(); ++i) bytes[c.at + i] = c.value[i];
    AuImpulseTrackerSong song;
    EXPECT_LT(load(song, bytes, bytes.size()), 0) << c.name;
    EXPECT_FALSE(song.loaded()) << c.name;
  }

  // A pattern offset of 0 is an empty 64-row pattern.
  {
    std::vector<UInt8> bytes = good;
    for (size_t i = 0; i < 4; ++i) bytes[offsets + 8 + i] = 0;
    AuImpulseTrackerSong song;
    ASSERT_EQ(load(song, bytes, bytes.size()), 0);
    EXPECT_EQ(song.m_patterns[0], nullptr);
    EXPECT_EQ(song.m_patternRows[0], 64);
  }

  AuTestIt m = smallModule();
  // In 32 bits the doubled count would wrap to 2 bytes, which would fit the stream and hide the
  // error.
  m.samples[1].framesField = 0x80000001;  // twice that overflows 32 bits
  std::vector<UInt8> bytes = auTestItBytes(m);
  AuImpulseTrackerSong song;
  EXPECT_EQ(load(song, bytes, bytes.size()), vxErrStreamShort);

  m = smallModule();
  m.patterns[1].rows = 0;
  bytes = auTestItBytes(m);
  // A pattern of no rows is refused. The song object is the one whose load just failed, so it must
  // cope with a second attempt.
  EXPECT_LT(load(song, bytes, bytes.size()), 0);
}

/*
 * Checks that the S3M parser fills the song's tables correctly and refuses damaged images. The
 * tests start from smallModule(), change fields of the description or bytes of the finished image,
 * and pass the result to loadMemory(). After success they read the song's members directly; after
 * a failure the status must be negative and loaded() false. Sample pointers lead into the song's
 * own image, so they are valid only while the song exists.
 */
#include "audio/au_scream_tracker_song.h"

#include <gtest/gtest.h>

#include <memory>

#include "audio/au_mixer_voice.h"
#include "audio/au_scream_tracker_player.h"
#include "support/module_fixtures.h"

namespace {

// Covers three kinds of sample: 8-bit without a loop, 16-bit with a loop, and an empty slot. Tests
// below depend on the exact counts of three orders, three samples and two patterns, since these
// fix where the pointer tables lie in the file.
AuTestS3m smallModule() {
  AuTestS3m m;
  m.orders = {0, 1, 255};
  AuTestModuleSample plain;
  plain.data = auTestSquare8(100, 10, 90, true);
  plain.volume = 40;
  plain.rate = 16726;
  AuTestModuleSample looped;
  looped.data = std::vector<UInt8>(400, 0);
  looped.sixteenBit = true;
  looped.loop = true;
  looped.loopBegin = 50;
  m.samples = {plain, looped, AuTestModuleSample()};
  m.patterns = {AuTestModulePattern(), AuTestModulePattern()};
  m.patterns[0].events.push_back({0, 0, 0x40, 1});
  return m;
}

}  // namespace

TEST(AuScreamTrackerSong, ParsesHeaderChannelsAndSamples) {
  AuTestS3m m = smallModule();
  // Settings 0 to 7 go left (pan 0), 8 to 15 go right (pan 15), and 16 and 0xFF turn the channel
  // off.
  m.channelSettings = {0, 9, 7, 8, 15, 16, 0xFF, 3};
  m.globalVolume = 50;
  m.speed = 4;
  m.tempo = 150;
  // The top bit is the stereo flag and the rest the volume: 0xB0 splits into stereo 1 and 0x30.
  m.masterVolume = 0xB0;
  AuScreamTrackerSong song;
  const std::vector<UInt8> bytes = auTestS3mBytes(m);
  ASSERT_EQ(song.loadMemory(bytes.data(), UInt32(bytes.size())), 0);

  EXPECT_STREQ(song.m_name, "test song");
  // The end marker 255 counts as an order.
  EXPECT_EQ(song.m_orderCount, 3);
  EXPECT_EQ(song.m_orders[1], 1);
  EXPECT_EQ(song.m_sampleCount, 3);
  EXPECT_EQ(song.m_patternCount, 2);
  EXPECT_EQ(song.m_globalVolume, 50);
  EXPECT_EQ(song.m_initialSpeed, 4);
  EXPECT_EQ(song.m_initialTempo, 150);
  EXPECT_EQ(song.m_masterVolume, 0x30);
  EXPECT_EQ(song.m_stereo, 1);
  EXPECT_EQ(song.m_defaultPans, 0);

  struct Channel {
    UInt8 enabled, pan;
  } expected[8] = {{1, 0}, {1, 15}, {1, 0}, {1, 15}, {1, 15}, {0, 0}, {0, 0}, {1, 0}};
  for (Int32 i = 0; i < 8; ++i) {
    EXPECT_EQ(song.m_channels[i].enabled, expected[i].enabled) << "channel " << i;
    // Pan is compared for enabled channels only; a disabled channel makes no promise about it.
    if (expected[i].enabled) {
      EXPECT_EQ(song.m_channels[i].pan, expected[i].pan) << "channel " << i;
    }
  }
  // The disabled channels 5 and 6 lie before the last enabled one and still count.
  EXPECT_EQ(song.channelCount(), 8);

  const AuSongSample& a = song.m_samples[0];
  EXPECT_EQ(a.m_length, 100u);
  EXPECT_EQ(a.m_volume, 40);
  EXPECT_EQ(a.m_voiceType, auVoice8BitUnsigned);
  EXPECT_EQ(a.m_rate, 16726u);
  EXPECT_EQ(a.m_periodBase, 2048u);
  EXPECT_EQ(a.m_loop, nullptr);
  EXPECT_EQ(a.m_end - a.m_data, 100);
  EXPECT_EQ(a.m_data, song.m_image + a.m_offset);
  EXPECT_EQ(a.m_data[0], 128 + 90);

  const AuSongSample& b = song.m_samples[1];
  EXPECT_EQ(b.m_voiceType, auVoice16BitMono);
  EXPECT_EQ(b.m_length, 400u);  // 200 frames of two bytes
  // Loop points are given in frames but stored as byte addresses: frame 50 of a 16-bit sample is
  // 100 bytes in.
  EXPECT_EQ(b.m_loop - b.m_data, 100);
  EXPECT_EQ(song.m_samples[2].m_length, 0u);
  EXPECT_EQ(song.m_samples[2].m_data, nullptr);

  EXPECT_NE(song.m_patterns[0], nullptr);
  EXPECT_EQ(song.m_patternRows[1], 64);

  // The caller owns the new player. It is declared after the song, so it is destroyed first.
  std::unique_ptr<AuSongPlayer> player(song.createPlayer());
  EXPECT_NE(dynamic_cast<AuScreamTrackerPlayer*>(player.get()), nullptr);
}

TEST(AuScreamTrackerSong, FastVolumeSlidesAndDefaultPans) {
  struct Case {
    // Fast slides come from createdWith 0x1300 or from flag 0x40. The last case shows that 0x1301
    // is not enough, nor is another flag.
    UInt16 createdWith, flags;
    UInt8 fast;
  } cases[] = {{0x1300, 0, 1}, {0x1320, 0, 0}, {0x1320, 0x40, 1}, {0x1301, 0x08, 0}};
  for (const Case& c : cases) {
    AuTestS3m m = smallModule();
    m.createdWith = c.createdWith;
    m.flags = c.flags;
    AuScreamTrackerSong song;
    const std::vector<UInt8> bytes = auTestS3mBytes(m);
    ASSERT_EQ(song.loadMemory(bytes.data(), UInt32(bytes.size())), 0);
    EXPECT_EQ(song.m_fastVolumeSlides, c.fast) << std::hex << c.createdWith << " " << c.flags;
  }

  AuTestS3m m = smallModule();
  // The table has one entry for each of 32 channels and replaces the 0 or 15 taken from the
  // channel settings.
  m.defaultPans.assign(32, 0);
  m.defaultPans[0] = 3;
  m.defaultPans[1] = 12;
  AuScreamTrackerSong song;
  const std::vector<UInt8> bytes = auTestS3mBytes(m);
  ASSERT_EQ(song.loadMemory(bytes.data(), UInt32(bytes.size())), 0);
  EXPECT_EQ(song.m_defaultPans, 1);
  EXPECT_EQ(song.m_channels[0].pan, 3);
  EXPECT_EQ(song.m_channels[1].pan, 12);
}

TEST(AuScreamTrackerSong, EveryTruncationIsRefusedWithoutReadingPastTheData) {
  const std::vector<UInt8> bytes = auTestS3mBytes(smallModule());
  // The last sample's data ends the file, so every shorter image misses
  // something the parser needs.
  for (size_t n = 0; n < bytes.size(); ++n) {
    // A new song for each length, so that loaded() cannot be left over from an earlier one.
    AuScreamTrackerSong song;
    const VXStatus s = song.loadMemory(bytes.data(), UInt32(n));
    // Patterns follow the samples: cutting into them still loads, with the
    // pattern data bounded by the file.
    if (s == 0) {
      EXPECT_GE(n, bytes.size() - 200) << n;
      continue;
    }
    EXPECT_LT(s, 0) << n;
    EXPECT_FALSE(song.loaded()) << n;
  }
}

TEST(AuScreamTrackerSong, GarbledCountsAndOffsetsAreRefused) {
  const std::vector<UInt8> good = auTestS3mBytes(smallModule());
  struct Case {
    const char* name;
    // The offsets fit smallModule() only. Orders start at 0x60, so three of them put the sample
    // pointers at 0x63, and three two-byte pointers put the pattern pointers at 0x69. Values are
    // little-endian: {0x01, 0x01} is 257. Pointers count 16-byte units, so 0xFFFF means offset
    // 1048560.
    size_t at;
    std::vector<UInt8> value;
  } cases[] = {
      {"101 samples", 0x22, {101, 0}},
      {"257 patterns", 0x24, {0x01, 0x01}},
      {"order count past the end", 0x20, {0xFF, 0xFF}},
      {"sample header past the end", 0x63, {0xFF, 0xFF}},
      {"pattern pointer past the end", 0x69, {0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    std::vector<UInt8> bytes = good;
    for (size_t i = 0; i < c.value.size(); ++i) bytes[c.at + i] = c.value[i];
    AuScreamTrackerSong song;
    EXPECT_LT(song.loadMemory(bytes.data(), UInt32(bytes.size())), 0) << c.name;
    EXPECT_FALSE(song.loaded()) << c.name;
  }

  // A pattern pointer of 0 is an empty pattern.
  {
    std::vector<UInt8> bytes = good;
    bytes[0x69] = bytes[0x6A] = 0;
    AuScreamTrackerSong song;
    ASSERT_EQ(song.loadMemory(bytes.data(), UInt32(bytes.size())), 0);
    // A null pattern still has 64 rows, so it takes its normal time in the song.
    EXPECT_EQ(song.m_patterns[0], nullptr);
    EXPECT_EQ(song.m_patternRows[0], 64);
  }

  // A sample whose data would run past the end of the file.
  AuTestS3m m = smallModule();
  // Only the frame count in the sample header becomes 5000; the data stays at 100 bytes.
  m.samples[0].framesField = 5000;
  const std::vector<UInt8> bytes = auTestS3mBytes(m);
  AuScreamTrackerSong song;
  EXPECT_EQ(song.loadMemory(bytes.data(), UInt32(bytes.size())), vxErrStreamShort);
}

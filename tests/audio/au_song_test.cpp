/*
 * Checks how a song sample turns its rate into a period base, and how a song is loaded from a
 * file, replaced and unloaded. The load tests write real files into a temporary folder and look at
 * the status, the loaded flag and the image that is kept.
 */
#include "audio/au_song.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "audio/au_scream_tracker_song.h"
#include "support/audio_fixtures.h"
#include "support/module_fixtures.h"

// The base is (reference * 4096 + rate / 2) / rate, with a reference of 8363 Hz unless finetune
// shifts it. Finetune 8 is the negative half of a four-bit value: 7895 * 4096 / 8363 rounds to
// 3867, while m_rate keeps the rate as given.
TEST(AuSongSample, PeriodBaseFollowsTheMiddleCRate) {
  struct Case {
    UInt32 length, rate;
    Int32 finetune;
    UInt32 expected;
  } cases[] = {
      {100, 8363, 0, 4096},   // the mixer's unity base
      {100, 16726, 0, 2048},  // twice the rate, half the base
      {100, 22050, 0, 1554},  // (34254848 + 11025) / 22050
      {100, 8000, 0, 4282},   // rounded, where the device truncates to 4281
      {100, 8363, 8, 3867},   // finetune -8: 7895 Hz reference
      {100, 0, 0, 0},         // no rate: no pitch control
      {0, 8363, 0, 0},        // empty sample
  };
  for (const Case& c : cases) {
    AuSongSample s;
    // Set before setRate(), which gives an empty sample a base of 0.
    s.m_length = c.length;
    s.setRate(c.rate, c.finetune);
    EXPECT_EQ(s.m_rate, c.rate);
    EXPECT_EQ(s.m_periodBase, c.expected) << "rate " << c.rate << " finetune " << c.finetune;
  }
}

TEST(AuSong, LoadReadsTheWholeFileOrFailsWithMinusOne) {
  const std::string dir = auTestTempDir("au_song_load");
  AuTestS3m m;
  m.samples.push_back({auTestSquare8(64, 16, 100, true)});
  m.patterns.push_back({});
  const std::vector<UInt8> bytes = auTestS3mBytes(m);
  const std::string path = dir + "/song.s3m";
  ASSERT_TRUE(auTestWriteFile(path, bytes));
  FILE* empty = std::fopen((dir + "/empty.s3m").c_str(), "wb");
  ASSERT_NE(empty, nullptr);
  std::fclose(empty);

  AuScreamTrackerSong song;
  EXPECT_EQ(song.load((dir + "/missing.s3m").c_str()), -1);
  EXPECT_FALSE(song.loaded());
  EXPECT_EQ(song.load(nullptr), -1);

  ASSERT_EQ(song.load(path.c_str()), 0);
  EXPECT_TRUE(song.loaded());
  EXPECT_EQ(song.imageSize(), bytes.size());
  EXPECT_STREQ(song.m_name, "test song");

  // An empty file is read, but is no module.
  EXPECT_LT(song.load((dir + "/empty.s3m").c_str()), 0);
  // The song loaded before is gone too: a failed load does not fall back to it.
  EXPECT_FALSE(song.loaded());

  ASSERT_EQ(song.load(path.c_str()), 0);
  EXPECT_EQ(song.unload(), 0);
  EXPECT_FALSE(song.loaded());
  EXPECT_EQ(song.m_image, nullptr);
}

TEST(AuSong, FileTooLargeToHoldIsReportedOnStandardOutput) {
  const std::string dir = auTestTempDir("au_song_huge");
  const std::string path = dir + "/huge.s3m";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // A sparse file past what the module reader can address.
  const long long size = 5LL << 30;
  ASSERT_EQ(truncate(path.c_str(), size), 0);

  AuScreamTrackerSong song;
  testing::internal::CaptureStdout();
  const VXStatus status = song.load(path.c_str());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, -1);
  EXPECT_EQ(out, "Failed to allocate " + std::to_string(size) + " bytes\n");
  EXPECT_FALSE(song.loaded());
  unlink(path.c_str());
}

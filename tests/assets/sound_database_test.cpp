// Checks over the game's built sound database, bin/app/QzmtSounds.pdb: every
// sound the game plays is there, reads with the game's own parser, and has
// the length, level and loop the game needs.
#include <gtest/gtest.h>
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "KOR/vx_resource_database_linux.h"
#include "audio/au_mixer.h"
#include "audio/au_sample_data.h"

namespace {

const UInt32 kRate = 22050;
// With 8 voices the mixer plays one voice at 1.5 times its level, so a sound
// above two thirds of full scale clips; 60% leaves a margin.
const double kHighestPeak = 0.6 * 32767;
// With 12 voices in use the mixer adds the voices unscaled.
const UInt16 kUnityVoices = 12;

struct Music {
  UInt16 id;
  bool loop;
};
const Music kMusic[] = {{4000, true}, {4001, true},  {4002, true},
                        {4003, true}, {4004, false}, {4005, false}};

// Every effect the game plays; 4020-4022 are never played.
std::vector<UInt16> effectIds() {
  std::vector<UInt16> ids;
  for (UInt16 id = 4010; id <= 4053; ++id) {
    if (id < 4020 || id > 4022) ids.push_back(id);
  }
  return ids;
}

class SoundDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = std::string(VX_TEST_BIN_DIR) + "/app/QzmtSounds.pdb";
    ASSERT_EQ(m_db.openFile(path.c_str(), true), vxErrNone) << path;
  }
  // The stored bytes of a resource, empty when it is missing.
  std::vector<UInt8> bytes(UInt32 type, UInt16 id) {
    const UInt8* p = m_db.getResource(type, id);
    if (!p) return {};
    return std::vector<UInt8>(p, p + m_db.dataSize(type, id));
  }

  CVXResourceDatabaseLinux m_db;
};

std::vector<Int16> pcm16(const AuSampleData& s) {
  std::vector<Int16> out(s.pcmBytes() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = Int16(UInt16(s.pcm()[2 * i] | (s.pcm()[2 * i + 1] << 8)));
  }
  return out;
}

// Samples in a stream, by the decoder the game uses; -1 when it does not open.
long streamSamples(std::vector<UInt8>& ogg) {
  FILE* f = fmemopen(ogg.data(), ogg.size(), "rb");
  OggVorbis_File vf;
  if (!f || ov_open(f, &vf, nullptr, 0) != 0) return -1;
  const long n = long(ov_pcm_total(&vf, -1));
  ov_clear(&vf);  // closes f
  return n;
}

// Plays a stream on a voice of the game's mixer, as the game plays music.
std::vector<Int16> play(AuMixer& mixer, std::vector<UInt8>& ogg, bool loop, size_t frames) {
  AuMixerVoice& v = mixer.voice(4);
  v.setSample(ogg.data(), ogg.data() + ogg.size(), nullptr, 0, auVoiceOgg);
  v.setVolume(256);
  if (loop) v.setLoop(0);
  v.restart(kRate);
  std::vector<Int16> out(frames);
  mixer.render(out.data(), Int32(frames));
  return out;
}

int peakOf(const std::vector<Int16>& s) {
  int p = 0;
  for (Int16 v : s) p = std::max(p, std::abs(int(v)));
  return p;
}

}  // namespace

TEST_F(SoundDatabase, EveryEffectIsAShortCleanWaveTheGameReads) {
  for (UInt16 id : effectIds()) {
    SCOPED_TRACE("effect " + std::to_string(id));
    std::vector<UInt8> wave = bytes(vxFourCC("WAVE"), id);
    ASSERT_FALSE(wave.empty()) << "missing";
    AuSampleData s;
    ASSERT_EQ(s.set(wave.data(), UInt32(wave.size()), auFormatPcm), vxErrNone);
    EXPECT_EQ(s.rate(), kRate);
    EXPECT_EQ(s.bits(), 16);
    EXPECT_EQ(s.stereo(), 0);
    const std::vector<Int16> pcm = pcm16(s);
    ASSERT_GT(pcm.size(), 200u);
    EXPECT_LT(pcm.size(), 2 * kRate) << "longer than 2 s";
    const int peak = peakOf(pcm);
    EXPECT_LE(peak, kHighestPeak);
    EXPECT_GE(peak, 0.1 * 32767) << "next to silent";
    // No click: the ends lie at rest, and no offset is left.
    EXPECT_LE(std::abs(pcm.front()), 64);
    EXPECT_LE(std::abs(pcm.back()), 64);
    double sum = 0;
    for (Int16 v : pcm) sum += v;
    EXPECT_LT(std::fabs(sum / double(pcm.size())), 0.01 * peak);
  }
}

TEST_F(SoundDatabase, MusicIsMonoVorbisAndLoopsJoinWithoutAClick) {
  for (const Music& m : kMusic) {
    SCOPED_TRACE("music " + std::to_string(m.id));
    EXPECT_TRUE(bytes(vxFourCC("WAVE"), m.id).empty()) << "a WAVE would be found before the music";
    std::vector<UInt8> ogg = bytes(vxFourCC("OGGV"), m.id);
    ASSERT_FALSE(ogg.empty()) << "missing";
    AuSampleData s;
    ASSERT_EQ(s.set(ogg.data(), UInt32(ogg.size()), auFormatOgg), vxErrNone);
    const long samples = streamSamples(ogg);
    ASSERT_GT(samples, 4096);
    AuMixer mixer;
    mixer.setOutputRate(UInt16(kRate));
    mixer.init(kUnityVoices);
    const std::vector<Int16> pcm = play(mixer, ogg, false, size_t(samples));
    AuMixerVoice& v = mixer.voice(4);
    ASSERT_TRUE(v.hasOggStream());
    EXPECT_EQ(v.type(), auVoiceOgg) << "the game's mono output plays only mono streams";
    EXPECT_EQ(v.step(), 65536u) << "not at the mixer's rate";
    const double seconds = double(pcm.size()) / kRate;
    if (m.loop) {
      EXPECT_GE(seconds, 28);
      EXPECT_LE(seconds, 60);
    } else {
      EXPECT_GE(seconds, 2);
      EXPECT_LE(seconds, 8);
    }
    EXPECT_LE(peakOf(pcm), kHighestPeak);
    if (!m.loop) continue;

    // Played looped across the loop point: the step from the last sample to
    // the first is no larger than the music's typical step around it (a
    // loop that restarts from silence, or into another level, jumps by many
    // times that).
    const std::vector<Int16> out = play(mixer, ogg, true, pcm.size() + 2048);
    const size_t joint = pcm.size();
    ASSERT_EQ(out[joint], pcm[0]) << "the loop restarts at its first sample";
    ASSERT_EQ(out[joint - 1], pcm.back());
    double typical = 0;
    for (size_t i = joint - 256; i < joint + 256; ++i) {
      if (i != joint) typical += std::abs(out[i] - out[i - 1]);
    }
    typical /= 511;
    EXPECT_LE(std::abs(out[joint] - out[joint - 1]), 3 * typical) << "click at the loop point";
  }
}

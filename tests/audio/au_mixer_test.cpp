/*
 * Feeds the mixer tiny samples whose output can be worked out by hand and compares the rendered
 * frames exactly. A test points a voice at data, sets volume and loop, starts it with a rate,
 * period or note, and renders; the voice's pointer and step then decide which source frame each
 * output frame takes. Further tests cover panning, the tick callback and Ogg streams, the last
 * against a separate decoder. The data must outlive the rendering, since the voice reads from the
 * caller's buffer.
 */
#include "audio/au_mixer.h"

#include <gtest/gtest.h>
#include <tremor/ivorbisfile.h>

#include <cstdio>

#include "support/audio_fixtures.h"

namespace {

// With 12 voices in use the master factor is 768 / 12 = 64, and (acc * 64) >> 6
// is acc itself: the output then shows the voices' sum unscaled.
constexpr UInt16 kUnityVoices = 12;

// At the default output rate of 22050, restart(22050) plays one source frame per output frame.
struct MixerFixture {
  MixerFixture(UInt16 voices, UInt16 rate = 22050) {
    mixer.setOutputRate(rate);
    mixer.init(voices);
  }
  std::vector<Int16> render(Int32 frames) {
    // The filler 12345 shows up in a comparison if render leaves a frame unwritten. Stereo output
    // takes two values a frame.
    std::vector<Int16> out(size_t(frames) * (mixer.stereo() ? 2 : 1), 12345);
    mixer.render(out.data(), frames);
    return out;
  }
  AuMixer mixer;
};

// Decodes a whole stream with Tremor's own file reader, as a reference.
std::vector<Int16> tremorDecode(const std::vector<UInt8>& ogg) {
  FILE* f = fmemopen(const_cast<UInt8*>(ogg.data()), ogg.size(), "rb");
  OggVorbis_File vf;
  std::vector<Int16> out;
  // A stream that cannot be opened gives an empty result, which the caller has to check for.
  if (ov_open(f, &vf, nullptr, 0) != 0) return out;
  char buffer[4096];
  int bitstream = 0;
  long n;
  // The count is in bytes, hence the division by two below. Zero marks the end of the stream, and
  // an error, being negative, ends the loop as well.
  while ((n = ov_read(&vf, buffer, sizeof buffer, &bitstream)) > 0) {
    const Int16* s = reinterpret_cast<const Int16*>(buffer);
    out.insert(out.end(), s, s + n / 2);
  }
  ov_clear(&vf);  // closes f
  return out;
}

}  // namespace

TEST(AuMixer, MonoMixScalesAndClipsExactly) {
  struct Case {
    const char* name;
    UInt8 type;
    std::vector<UInt8> data;
    // A 16-bit sample is multiplied by the volume and divided by 256; an 8-bit one is centred on 0
    // and just multiplied. The sum is then scaled by 768 / voices >> 6. So 1000 at volume 256 with
    // 8 voices gives 1000 * 96 >> 6 = 1500, and 200 at volume 128 with 4 voices gives 72 * 128 *
    // 192 >> 6 = 27648.
    UInt16 volume;
    UInt16 voices;
    // In the rounding case -3 * 100 / 256 is cut to -1 and tripled to -3; rounding down would give
    // -6.
    Int16 expected;
  } cases[] = {
      {"16-bit full scale clips", auVoice16BitMono, {0xFF, 0x7F}, 256, 8, 32767},
      {"16-bit full negative clips to -32767", auVoice16BitMono, {0x00, 0x80}, 256, 8, -32767},
      {"16-bit at 8 voices", auVoice16BitMono, {0xE8, 0x03}, 256, 8, 1500},
      {"16-bit division rounds toward zero", auVoice16BitMono, {0xFD, 0xFF}, 100, 4, -3},
      {"8-bit unsigned", auVoice8BitUnsigned, {200}, 128, 4, 27648},
      {"8-bit unsigned silence", auVoice8BitUnsigned, {128}, 256, 4, 0},
      {"8-bit signed", auVoice8BitSigned, {0xF0}, 256, 4, -12288},
      {"volume 0", auVoice16BitMono, {0xFF, 0x7F}, 0, 4, 0},
  };
  for (const Case& c : cases) {
    MixerFixture f(c.voices);
    AuMixerVoice& v = f.mixer.voice(0);
    // The third argument is the loop start. Looping to the beginning holds the single frame as a
    // steady level.
    v.setSample(c.data.data(), c.data.data() + c.data.size(), c.data.data(), 0, c.type);
    v.setVolume(c.volume);
    v.restart(22050);
    const std::vector<Int16> out = f.render(4);
    for (Int16 s : out) EXPECT_EQ(s, c.expected) << c.name;
  }
}

TEST(AuMixer, VoicesAddAndOnlyVoicesInUseSound) {
  const std::vector<UInt8> a = auTestPcm16({1000}), b = auTestPcm16({-300});
  MixerFixture f(kUnityVoices);
  for (Int32 i : {0, 5, 12}) {  // voice 12 lies outside the voices in use
    const std::vector<UInt8>& d = i == 5 ? b : a;
    AuMixerVoice& v = f.mixer.voice(i);
    v.setSample(d.data(), d.data() + d.size(), d.data(), 0, auVoice16BitMono);
    v.setVolume(256);
    v.restart(22050);
  }
  // 1000 - 300 = 700; if voice 12 were heard, the sum would be 1700.
  EXPECT_EQ(f.render(3), std::vector<Int16>(3, 700));
}

TEST(AuMixer, NaturalRateStepsThroughTheSource) {
  const std::vector<UInt8> data = auTestPcm16({10, 20, 30, 40});
  MixerFixture f(kUnityVoices);
  AuMixerVoice& v = f.mixer.voice(0);
  v.setSample(data.data(), data.data() + data.size(), nullptr, 0, auVoice16BitMono);
  v.setVolume(256);
  v.restart(11025);  // half the output rate: every source frame twice
  // The step is in 16.16 fixed point: 11025 / 22050 * 65536 = 32768.
  EXPECT_EQ(v.step(), 32768u);
  EXPECT_EQ(f.render(10), (std::vector<Int16>{10, 10, 20, 20, 30, 30, 40, 40, 0, 0}));
  EXPECT_FALSE(v.isPlaying());
  v.restart(44100);  // twice the output rate: every other frame
  EXPECT_EQ(f.render(3), (std::vector<Int16>{10, 30, 0}));
}

TEST(AuMixer, PcmStopsExactlyAtTheEndOrContinuesAtTheLoop) {
  // Unsigned bytes have their zero at 128, so at volume 1 these come out as 10 to 50.
  const std::vector<UInt8> data = {138, 148, 158, 168, 178};
  MixerFixture f(kUnityVoices);
  AuMixerVoice& v = f.mixer.voice(0);
  v.setSample(data.data(), data.data() + data.size(), nullptr, 0, auVoice8BitUnsigned);
  v.setVolume(1);
  v.restart(22050);
  EXPECT_EQ(f.render(4), (std::vector<Int16>{10, 20, 30, 40}));
  EXPECT_TRUE(v.isPlaying());
  EXPECT_EQ(f.render(1), std::vector<Int16>{50});
  EXPECT_FALSE(v.isPlaying()) << "the voice must fall silent when its pointer reaches the end";

  v.restart(22050);
  // The loop may be set on a voice that is already running. Frame 3 holds 40, so the output
  // alternates between 40 and 50 after the first pass.
  v.setLoop(3);
  EXPECT_EQ(f.render(10), (std::vector<Int16>{10, 20, 30, 40, 50, 40, 50, 40, 50, 40}));
  // 16-bit mono loop offsets count frames.
  const std::vector<UInt8> wide = auTestPcm16({1, 2, 3});
  v.setSample(wide.data(), wide.data() + wide.size(), nullptr, 0, auVoice16BitMono);
  v.setVolume(256);
  // Frame 1 is byte 2 here; the loop is set before restart this time and must survive it.
  v.setLoop(1);
  v.restart(22050);
  EXPECT_EQ(f.render(6), (std::vector<Int16>{1, 2, 3, 2, 3, 2}));
}

TEST(AuMixer, OutOfRangePositionsNeverReadPastTheData) {
  // An exact-size heap block: the sanitizer reports any read past it.
  std::vector<UInt8> data = auTestPcm16({7, 7, 7});
  data.push_back(0x7F);  // an odd trailing byte is no whole frame
  MixerFixture f(kUnityVoices);
  AuMixerVoice& v = f.mixer.voice(0);
  v.setSample(data.data(), data.data() + data.size(), nullptr, 0, auVoice16BitMono);
  v.setVolume(256);
  v.restart(22050);
  EXPECT_EQ(f.render(5), (std::vector<Int16>{7, 7, 7, 0, 0}));

  v.setLoop(50);  // past the end: the sample plays once
  v.restart(22050);
  EXPECT_EQ(f.render(5), (std::vector<Int16>{7, 7, 7, 0, 0}));
  v.setPosition(1000);
  EXPECT_FALSE(v.isPlaying());
  // Positions count bytes, unlike loop offsets: byte 4 is the third and last frame. Setting a
  // valid position also wakes the stopped voice.
  v.setPosition(4);
  EXPECT_EQ(f.render(2), (std::vector<Int16>{7, 0}));

  // A voice re-pointed at other data does not keep reading where it stood.
  const std::vector<UInt8> other = auTestPcm16({9});
  v.restart(22050);
  // The voice is running when its data is swapped, so its old pointer lies outside the new block.
  v.setSample(other.data(), other.data() + other.size(), nullptr, 0, auVoice16BitMono);
  EXPECT_FALSE(v.isPlaying());
  // An empty sample plays nothing at all.
  v.setSample(other.data(), other.data(), nullptr, 0, auVoice16BitMono);
  v.restart(22050);
  EXPECT_EQ(f.render(2), (std::vector<Int16>{0, 0}));
}

TEST(AuMixer, PeriodArithmetic) {
  struct Case {
    const char* name;
    UInt32 periodBase;
    int op;  // 0 setPeriod, 1 setPitch, 2 setNote
    // For setNote these are octave and semitone: (5, 0) is 856, and five octaves lower it is 856 *
    // 32 = 27392. setPeriod and setPitch take one value and halve it.
    Int32 a, b;
    Int32 period;
    UInt32 step;
  } cases[] = {
      // 22050 Hz sample: 1712 plays about 1 % slow.
      {"setPeriod 1712 at 22050 Hz", 1553, 0, 1712, 0, 856, 64877},
      {"setPitch halves too", 1553, 1, 856, 0, 428, 129756},
      {"setNote (0, 0) on an 8000 Hz sample", 4281, 2, 0, 0, 27392, 734},
      {"setNote (5, 0)", 4281, 2, 5, 0, 856, 23511},
      {"setNote (5, 11)", 4281, 2, 5, 11, 453, 44440},
  };
  for (const Case& c : cases) {
    MixerFixture f(4);
    const UInt8 data[4] = {};
    AuMixerVoice& v = f.mixer.voice(1);
    v.setSample(data, data + 4, nullptr, c.periodBase, auVoice8BitUnsigned);
    if (c.op == 0) v.setPeriod(c.a);
    if (c.op == 1) v.setPitch(c.a);
    if (c.op == 2) v.setNote(c.a, c.b);
    EXPECT_EQ(v.period(), c.period) << c.name;
    EXPECT_EQ(v.step(), c.step) << c.name;
    // setPitch and setNote start the voice, while setPeriod merely changes the speed.
    EXPECT_EQ(v.isPlaying(), c.op != 0) << c.name;
  }
  EXPECT_EQ(auPeriodBase(8000), 4281u);
  // A rate of 0 gives base 0 rather than a division by zero; the cases below show what a voice
  // does with it.
  EXPECT_EQ(auPeriodBase(0), 0u);

  // Without a period base setPeriod changes nothing and setPitch/setNote silence.
  MixerFixture f(4);
  const UInt8 data[4] = {};
  AuMixerVoice& v = f.mixer.voice(0);
  v.setSample(data, data + 4, nullptr, 0, auVoice8BitUnsigned);
  // A known step of 32768 lets the next check see that setPeriod left it alone.
  v.restart(11025);
  v.setPeriod(900);
  EXPECT_EQ(v.step(), 32768u);
  EXPECT_TRUE(v.isPlaying());
  v.setPitch(900);
  EXPECT_FALSE(v.isPlaying());
  v.restart(11025);
  v.setNote(3, 2);
  EXPECT_FALSE(v.isPlaying());
  // Halving the period doubles the rate.
  v.setSample(data, data + 4, nullptr, 4281, auVoice8BitUnsigned);
  v.setPeriod(1712);
  const UInt32 slow = v.step();
  v.setPeriod(856);
  // Steps are cut to whole numbers, so the ratio is close to 2 but need not be exact.
  EXPECT_NEAR(double(v.step()) / slow, 2.0, 0.01);
}

TEST(AuMixer, StereoSourcesAreSilentInMonoOutput) {
  const std::vector<UInt8> data = auTestPcm16({5000, 5000, 5000, 5000});
  MixerFixture f(kUnityVoices);
  AuMixerVoice& v = f.mixer.voice(0);
  v.setSample(data.data(), data.data() + data.size(), nullptr, 0, auVoice16BitStereo);
  v.setVolume(256);
  v.restart(22050);
  // The source is loud and the voice is running, so zeros mean that its frames were left out of
  // the mix.
  EXPECT_EQ(f.render(2), (std::vector<Int16>{0, 0}));
}

TEST(AuMixer, StereoOutputSplitsByPan) {
  const std::vector<UInt8> mono = auTestPcm16({1600});
  const std::vector<UInt8> pair = auTestPcm16({800, -400});
  struct Case {
    UInt8 type;
    const std::vector<UInt8>* data;
    // The first side gets pan / 16 of a mono source and the second (15 - pan) / 16. At pan 8 that
    // is 800 and 700, doubled to 1600 and 1400. The stereo pair at the same pan is doubled without
    // being weighted.
    Int32 pan;
    Int16 first, second;
  } cases[] = {
      // (acc * 64) >> 5 doubles: 1600 * 15 / 16 = 1500 -> 3000.
      {auVoice16BitMono, &mono, 15, 3000, 0},
      {auVoice16BitMono, &mono, 0, 0, 3000},
      {auVoice16BitMono, &mono, 8, 1600, 1400},
      {auVoice16BitMono, &mono, 99, 3000, 0},  // the pan is clamped to 15
      {auVoice16BitStereo, &pair, 8, 1600, -800},
  };
  for (const Case& c : cases) {
    MixerFixture f(kUnityVoices);
    f.mixer.setStereo(1);
    AuMixerVoice& v = f.mixer.voice(0);
    v.setSample(c.data->data(), c.data->data() + c.data->size(), c.data->data(), 0, c.type);
    v.setVolume(256);
    v.setPan(c.pan);
    v.restart(22050);
    const std::vector<Int16> out = f.render(300);  // more than one 128-frame pass
    for (size_t i = 0; i < out.size(); i += 2) {
      // ASSERT ends the test at the first wrong frame instead of reporting hundreds.
      ASSERT_EQ(out[i], c.first) << "type " << int(c.type) << " pan " << c.pan;
      ASSERT_EQ(out[i + 1], c.second) << "type " << int(c.type) << " pan " << c.pan;
    }
  }
}

TEST(AuMixer, TickCallbackFallsOnExactFrames) {
  struct Log {
    std::vector<Int32> since;
    std::vector<UInt32> at;
    UInt32 rendered = 0;
  } log;
  MixerFixture f(4);
  // The callback's result is the number of frames until the next call, and its last argument the
  // number since the previous one. A lambda without captures can serve as a plain function
  // pointer, so the log travels through the context.
  f.mixer.setTickCallback(
      [](AuMixer*, void* context, Int32 since) -> Int32 {
        static_cast<Log*>(context)->since.push_back(since);
        return 1000;
      },
      &log);
  for (int buffer = 0; buffer < 5; ++buffer) f.render(1024);
  // The 5120 frames hold calls at 0, 1000 and so on up to 5000, which makes six. The third falls
  // 976 frames into the second buffer, so the countdown must carry over from one render to the
  // next.
  EXPECT_EQ(log.since, (std::vector<Int32>{0, 1000, 1000, 1000, 1000, 1000}));
  f.mixer.setTickCallback(nullptr, nullptr);
  f.render(5000);
  EXPECT_EQ(log.since.size(), 6u);
}

TEST(AuMixer, OggVoiceMatchesTremorAndLoopsWithoutGap) {
  const std::string dir = auTestTempDir("au_mixer_ogg");
  const std::vector<UInt8> ogg = auTestOgg(auTestSine(22050, 330, 0.25, 12000), 1, 22050, dir);
  ASSERT_FALSE(ogg.empty()) << "oggenc failed";
  const std::vector<Int16> reference = tremorDecode(ogg);
  // An empty reference would make the comparisons below pass without testing anything.
  ASSERT_GT(reference.size(), 4000u);

  MixerFixture f(kUnityVoices);
  AuMixerVoice& v = f.mixer.voice(3);
  v.setSample(ogg.data(), ogg.data() + ogg.size(), nullptr, 0, auVoiceOgg);
  ASSERT_TRUE(v.hasOggStream());
  EXPECT_EQ(v.periodBase(), auPeriodBase(22050));
  EXPECT_FALSE(v.isPlaying()) << "an Ogg voice waits for restart";
  v.setVolume(256);
  v.restart(1);  // the stream's own rate wins
  EXPECT_EQ(v.step(), 65536u);
  // The 500 extra frames show that silence follows directly after the last decoded frame.
  std::vector<Int16> once = f.render(Int32(reference.size()) + 500);
  EXPECT_EQ(std::vector<Int16>(once.begin(), once.begin() + reference.size()), reference);
  EXPECT_EQ(std::vector<Int16>(once.begin() + reference.size(), once.end()),
            std::vector<Int16>(500, 0));
  EXPECT_FALSE(v.isPlaying());

  v.setLoop(0);
  v.restart(22050);
  // Two and a half passes cross the loop point twice, and a gap or a lost frame there would shift
  // the rest against the reference.
  const std::vector<Int16> looped = f.render(Int32(reference.size()) * 5 / 2);
  for (size_t i = 0; i < looped.size(); ++i) {
    ASSERT_EQ(looped[i], reference[i % reference.size()]) << "frame " << i;
  }
  EXPECT_TRUE(v.isPlaying());

  // Half speed through the period: every decoded frame about twice.
  v.setPeriod(3424);
  // Period 3424 is halved to 1712, twice the 856 that plays about 1 % slow, hence half of 65536
  // times 0.99.
  EXPECT_NEAR(double(v.step()), 65536 / 2 * 0.99, 400);
}

TEST(AuMixer, TwoChannelOggIsSilentInMonoOutput) {
  const std::string dir = auTestTempDir("au_mixer_ogg_stereo");
  std::vector<Int16> stereo;
  for (Int16 s : auTestSine(22050, 330, 0.2, 12000)) {
    stereo.push_back(s);
    stereo.push_back(s);
  }
  const std::vector<UInt8> ogg = auTestOgg(stereo, 2, 22050, dir);
  ASSERT_FALSE(ogg.empty()) << "oggenc failed";
  MixerFixture f(kUnityVoices);
  AuMixerVoice& v = f.mixer.voice(0);
  v.setSample(ogg.data(), ogg.data() + ogg.size(), nullptr, 0, auVoiceOgg);
  v.setVolume(256);
  v.restart(22050);
  // The type given was auVoiceOgg; the voice changes it once the stream turns out to have two
  // channels.
  EXPECT_EQ(v.type(), auVoiceOggStereo);
  EXPECT_EQ(f.render(2048), std::vector<Int16>(2048, 0));
}

TEST(AuMixer, BrokenOggLeavesTheVoiceSilent) {
  std::vector<UInt8> junk(3000);
  // A fixed pattern gives the same bytes on each run, and it starts with 7, not with an Ogg page
  // mark.
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = UInt8(i * 131 + 7);
  MixerFixture f(4);
  AuMixerVoice& v = f.mixer.voice(0);
  v.setSample(junk.data(), junk.data() + junk.size(), nullptr, 0, auVoiceOgg);
  EXPECT_FALSE(v.hasOggStream());
  v.setVolume(256);
  v.restart(22050);
  // Without a stream, restart must leave the voice stopped.
  EXPECT_FALSE(v.isPlaying());
  EXPECT_EQ(f.render(16), std::vector<Int16>(16, 0));
}

TEST(AuMixer, StopAllAndInitSilenceEveryVoice) {
  const std::vector<UInt8> data(64, 200);
  MixerFixture f(4);
  for (Int32 i = 0; i < AuMixer::kVoiceCount; ++i) {
    // Looping keeps the voices running until something stops them. Those beyond the four in use
    // are started too, since stopAll has to reach them.
    f.mixer.voice(i).setSample(data.data(), data.data() + data.size(), data.data(), 0,
                               auVoice8BitUnsigned);
    f.mixer.voice(i).restart(22050);
  }
  f.mixer.stopAll();
  for (Int32 i = 0; i < AuMixer::kVoiceCount; ++i) EXPECT_FALSE(f.mixer.voice(i).isPlaying());
  // Voice 31 is started again so that init has a running voice to silence. The null start below
  // shows that init also drops the sample.
  f.mixer.voice(31).restart(22050);
  f.mixer.init(8);
  EXPECT_FALSE(f.mixer.voice(31).isPlaying());
  EXPECT_EQ(f.mixer.voice(31).start(), nullptr);
  EXPECT_EQ(f.mixer.voicesInUse(), 8);
}

/*
 * Checks the SDL audio device from opening to captured output: voice allocation by priority,
 * volume and pitch setup, and the samples that reach SDL. Voices below sfxChannelCount() are
 * effect voices handed out by playSample(); the ones above are music voices addressed through
 * playSampleOnChannel(). Most tests never enable the device, so the callback does not run and a
 * started voice stays busy until something stops or replaces it. The capture test enables it with
 * SDL's disk driver and compares the file with an offline AuMixer render.
 */
#include "audio/au_sdl_audio_device.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "audio/au_sample_data.h"
#include "support/audio_fixtures.h"

namespace {

// A WAV sample long enough to keep a voice busy while the device is paused.
struct TestSample {
  explicit TestSample(const std::vector<Int16>& samples, UInt32 rate = 22050) {
    bytes = auTestWave(1, rate, 16, auTestPcm16(samples));
    data.set(bytes.data(), UInt32(bytes.size()), auFormatPcm);
  }
  // data keeps pointers into bytes, so both live in one object and bytes is declared first, to be
  // destroyed last. A copied TestSample would still point into the original's bytes.
  std::vector<UInt8> bytes;
  AuSampleData data;
};

std::unique_ptr<AuSDLAudioDevice> openDevice() {
  std::unique_ptr<AuSDLAudioDevice> d(new AuSDLAudioDevice());
  EXPECT_EQ(d->open(), 0);
  return d;
}

// Restores the dummy driver that every other test expects.
struct DriverGuard {
  // Runs on early returns too, so a failed ASSERT does not leave the disk driver set for later
  // tests.
  ~DriverGuard() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
  }
};

}  // namespace

TEST(AuSDLAudioDevice, OpenSetsUpFourEffectVoicesAt22050Mono) {
  AuAudioDevice* created = AuAudioDevice::create();
  ASSERT_NE(created, nullptr);
  AuSDLAudioDevice* d = dynamic_cast<AuSDLAudioDevice*>(created);
  ASSERT_NE(d, nullptr);
  // Before open() there is a single effect channel; open() raises it to four.
  EXPECT_EQ(d->sfxChannelCount(), 1);
  EXPECT_EQ(d->getSfxVolume(), 256);
  ASSERT_EQ(d->open(), 0);
  EXPECT_EQ(d->sfxChannelCount(), 4);
  EXPECT_EQ(d->getMixer()->voicesInUse(), 4);
  EXPECT_EQ(d->mixerOutputRate(), 22050);
  EXPECT_EQ(d->mixerStereo(), 0);
  EXPECT_EQ(d->querySound(-7), 10);
  EXPECT_TRUE(d->supportsVoiceControl(3));
  EXPECT_TRUE(d->supportsFeature(99));
  EXPECT_TRUE(d->capabilityQuery());
  // close() does not shut SDL's output: the status afterwards is paused, not stopped, and enable()
  // still works. Only deleting the device stops it.
  EXPECT_EQ(d->close(), 0);
  // Enabling starts and pauses SDL's output; a second enable changes nothing.
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
  EXPECT_EQ(d->enable(true), 0);
  EXPECT_TRUE(d->enabled());
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
  EXPECT_EQ(d->enable(true), 0);
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
  EXPECT_EQ(d->enable(false), 0);
  EXPECT_FALSE(d->enabled());
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
  delete created;
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED) << "deleting the device closes the output";
  // The output closed with the device, so a new device opens it again.
  AuAudioDevice* again = AuAudioDevice::create();
  EXPECT_EQ(again->open(), 0);
  EXPECT_EQ(again->enable(true), 0);
  delete again;
}

TEST(AuSDLAudioDevice, EffectVoicesAreStolenByPriority) {
  auto d = openDevice();
  TestSample s(std::vector<Int16>(4000, 100));
  struct Step {
    UInt16 priority;
    Int32 voice;
  };
  // Four voices busy at 29 (started at 30); a new 30 takes voice 0 each time.
  const Step steps[] = {{30, 0}, {30, 1}, {30, 2}, {30, 3}, {30, 0}, {30, 0}, {29, -1}, {31, 0}};
  for (const Step& step : steps) {
    // 77 is no possible result, so it shows whether the call wrote the voice. A refused sound
    // still returns 0.
    Int32 voice = 77;
    EXPECT_EQ(d->playSample(&s.data, 0xFFFF, step.priority, &voice, 0), 0);
    EXPECT_EQ(voice, step.voice) << "priority " << step.priority;
  }
  EXPECT_EQ(d->slot(0).priority, 30);
  EXPECT_EQ(d->slot(1).priority, 29);

  // A voice that finished is free again before any stealing.
  d->getMixer()->voice(2).stop();
  Int32 voice = -1;
  // Priority 1 is below the priorities in all other slots, so only the free voice can explain the
  // result.
  d->playSample(&s.data, 0xFFFF, 1, &voice, 0);
  EXPECT_EQ(voice, 2);
}

TEST(AuSDLAudioDevice, PriorityZeroWrapsAndIsNeverDisplaced) {
  auto d = openDevice();
  TestSample s(std::vector<Int16>(4000, 100));
  Int32 voice = -1;
  // 0 minus one wraps to 65535 in 16 bits. No priority is higher than that, so even a request at
  // 65535 is turned down.
  for (Int32 i = 0; i < 4; ++i) d->playSample(&s.data, 0xFFFF, 0, &voice, 0);
  for (Int32 i = 0; i < 4; ++i) EXPECT_EQ(d->slot(i).priority, 65535) << "voice " << i;
  d->playSample(&s.data, 0xFFFF, 65535, &voice, 0);
  EXPECT_EQ(voice, -1);
}

TEST(AuSDLAudioDevice, PlayRequestsThatStartNothing) {
  auto d = openDevice();
  Int32 voice = 5;
  EXPECT_EQ(d->playSample(nullptr, 0xFFFF, 10, &voice, 0), vxErrNotFound);
  EXPECT_EQ(voice, -1);

  TestSample s(std::vector<Int16>(100, 100));
  // With eight voices in use the valid indexes are 0 to 7, so -1 and 8 lie just outside. The call
  // returns 1 as usual but starts nothing.
  d->getMixer()->init(8);
  EXPECT_EQ(d->playSampleOnChannel(&s.data, 0xFFFF, 1, -1, 0), 1);
  EXPECT_EQ(d->playSampleOnChannel(&s.data, 0xFFFF, 1, 8, 0), 1);
  for (Int32 i = 0; i < AuMixer::kVoiceCount; ++i)
    EXPECT_FALSE(d->getMixer()->voice(i).isPlaying());

  // An empty descriptor (a sound that failed to load) silences its voice.
  EXPECT_EQ(d->playSampleOnChannel(&s.data, 0xFFFF, 1, 5, 0), 1);
  EXPECT_TRUE(d->getMixer()->voice(5).isPlaying());
  AuSampleData empty;
  EXPECT_EQ(d->playSampleOnChannel(&empty, 0xFFFF, 1, 5, 0), 1);
  EXPECT_FALSE(d->getMixer()->voice(5).isPlaying());
}

TEST(AuSDLAudioDevice, StartSetsVolumePanAndPitch) {
  auto d = openDevice();
  d->getMixer()->init(8);
  d->setSfxVolume(200);
  d->setMusicVolume(100);
  TestSample s(std::vector<Int16>(100, 100), 8000);
  Int32 voice = -1;
  d->playSample(&s.data, 1712, 5, &voice, 0);
  ASSERT_EQ(voice, 0);
  const AuMixerVoice& effect = d->getMixer()->voice(0);
  // With eight voices in use the scaling leaves 200 as it is.
  EXPECT_EQ(effect.volume(), 200);
  EXPECT_EQ(effect.pan(), 8);
  EXPECT_EQ(effect.periodBase(), 4281u);
  EXPECT_EQ(effect.period(), 856);
  EXPECT_TRUE(effect.isPlaying());

  d->playSampleOnChannel(&s.data, 0xFFFF, 5, 6, 0);
  const AuMixerVoice& music = d->getMixer()->voice(6);
  EXPECT_EQ(music.volume(), 100);
  // Pitch 0xFFFF plays at the sample's own rate. The step is 16.16 fixed point: 8000 / 22050 gives
  // 23777, about 0.36 of a source frame per output frame.
  EXPECT_EQ(music.step(), (8000u << 16) / 22050);
  EXPECT_TRUE(music.isPlaying());

  // Deferred start without a pitch leaves the voice for the caller.
  d->playSampleOnChannel(&s.data, 0xFFFF, 5, 7, 1);
  EXPECT_FALSE(d->getMixer()->voice(7).isPlaying());
}

TEST(AuSDLAudioDevice, VolumesScaleByTheVoicesInUse) {
  auto d = openDevice();
  // With music voices present the volume is scaled by voices in use over 8: six give 100 * 6 / 8 =
  // 75 and four give 50. When every voice in use is an effect voice there is no scaling, so 200
  // stays 200 with four.
  struct Case {
    UInt16 inUse, effects, volume;
    UInt16 effectVoice, musicVoice;
  } cases[] = {
      {4, 4, 200, 200, 0},  // no music voices
      {8, 4, 200, 200, 200},
      {6, 4, 100, 75, 75},
      {4, 1, 100, 50, 50},
  };
  for (const Case& c : cases) {
    d->getMixer()->init(c.inUse);
    d->setSfxChannelCount(c.effects);
    d->setSfxVolume(c.volume);
    d->setMusicVolume(c.volume);
    EXPECT_EQ(d->getMixer()->voice(0).volume(), c.effectVoice) << c.inUse << "/" << c.effects;
    // The last voice in use is a music voice only if there are more voices than effect channels.
    EXPECT_EQ(d->getMixer()->voice(c.inUse - 1).volume(),
              c.inUse > c.effects ? c.musicVoice : c.effectVoice)
        << c.inUse << "/" << c.effects;
  }
}

TEST(AuSDLAudioDevice, StopAllSilencesEveryVoiceAndAdpcmConvertsOnPlay) {
  auto d = openDevice();
  d->getMixer()->init(8);
  std::vector<UInt8> adpcm(500, 0x31);
  AuSampleData s;
  ASSERT_EQ(s.set(adpcm.data(), UInt32(adpcm.size()), auFormatAdpcm), 0);
  Int32 voice = -1;
  ASSERT_EQ(d->playSample(&s, 0xFFFF, 1, &voice, 0), 0);
  // Playing converts the caller's sample in place, so the second play below finds PCM already
  // there.
  EXPECT_EQ(s.format(), auFormatPcm);
  EXPECT_EQ(d->getMixer()->voice(voice).type(), auVoice8BitUnsigned);
  d->playSampleOnChannel(&s, 0xFFFF, 1, 6, 0);
  EXPECT_TRUE(d->getMixer()->voice(6).isPlaying());
  EXPECT_EQ(d->stopAll(1234), 0);
  for (Int32 i = 0; i < AuMixer::kVoiceCount; ++i)
    EXPECT_FALSE(d->getMixer()->voice(i).isPlaying());
  EXPECT_EQ(d->update(), 0);
}

TEST(AuSDLAudioDeviceDeathTest, UnopenableAudioEndsTheProcess) {
  // The statement runs in a child process, so the changed driver variable does not reach the other
  // tests.
  EXPECT_EXIT(
      {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        AuSDLAudioDevice d;
        d.open();
      },
      testing::ExitedWithCode(1), "^Unable to open audio: .+\n");
}

// The real callback under SDL's disk driver: what reaches the output file is
// exactly what the mixer makes of the sample.
TEST(AuSDLAudioDevice, CallbackOutputReachesTheDevice) {
  DriverGuard guard;
  const std::string dir = auTestTempDir("au_sdl_disk");
  const std::string capture = dir + "/capture.raw";
  std::remove(capture.c_str());
  // SDL reads these variables when audio is opened, so they must be set before open().
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);

  // A tone that starts away from 0, so that its first buffer is not silent.
  std::vector<Int16> tone = auTestSine(11025, 500, 0.3, 9000);
  for (Int16& s : tone) s = Int16(s + 3000);
  TestSample s(tone, 11025);
  {
    // The inner block destroys the device, which closes the capture file before it is read back.
    std::unique_ptr<AuSDLAudioDevice> d(new AuSDLAudioDevice());
    ASSERT_EQ(d->open(), 0);
    Int32 voice = -1;
    d->playSample(&s.data, 0xFFFF, 10, &voice, 0);
    ASSERT_EQ(voice, 0);
    d->enable(true);
    // Waits at most 400 * 10 ms = 4 s. The voice stops as soon as the mixer has used up the
    // sample, before that last buffer is written, hence the extra 50 ms.
    for (int i = 0; i < 400 && d->getMixer()->voice(0).isPlaying(); ++i) usleep(10000);
    usleep(50000);
    d->enable(false);
  }

  // The same mix, offline.
  AuMixer reference;
  // Rate, voice count, volume and sample rate must equal what the device uses, or the exact
  // comparison at the end fails.
  reference.setOutputRate(22050);
  reference.init(4);
  AuMixerVoice& v = reference.voice(0);
  v.setSample(s.data.pcm(), s.data.pcm() + s.data.pcmBytes(), nullptr, 0, auVoice16BitMono);
  v.setVolume(256);
  v.restart(11025);
  // Doubling the rate from 11025 to 22050 doubles the frames. For 3307 samples, 6614 / 1024 gives
  // 6 and two more make 8 buffers, enough to cover the 7 expected in the capture.
  const size_t frames = (tone.size() * 2 / 1024 + 2) * 1024;
  std::vector<Int16> expected(frames);
  reference.render(expected.data(), Int32(frames));

  std::vector<UInt8> raw;
  ASSERT_TRUE(auTestReadFile(capture, raw));
  // One buffer is 1024 mono frames of two bytes.
  const size_t bufferBytes = 2048;
  size_t first = 0, last = raw.size() / bufferBytes;
  // A paused device writes zeros around the tone. Trimming goes by whole buffers, which keeps the
  // tone aligned with the start of the offline render.
  auto silent = [&](size_t b) {
    for (size_t i = b * bufferBytes; i < (b + 1) * bufferBytes; ++i) {
      if (raw[i]) return false;
    }
    return true;
  };
  while (first < last && silent(first)) ++first;
  while (last > first && silent(last - 1)) --last;
  ASSERT_GT(last, first) << "nothing but silence was captured";
  std::vector<Int16> got((last - first) * 1024);
  for (size_t i = 0; i < got.size(); ++i) {
    const UInt8* p = &raw[first * bufferBytes + 2 * i];
    // The capture holds little-endian samples; joining the bytes by hand gives the same result on
    // any host.
    got[i] = Int16(UInt16(p[0] | (p[1] << 8)));
  }
  ASSERT_EQ(got.size(), (tone.size() * 2 + 1023) / 1024 * 1024);
  EXPECT_EQ(got, std::vector<Int16>(expected.begin(), expected.begin() + got.size()));
}

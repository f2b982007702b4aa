/*
 * Runs the real rescomp on generated sounds and checks both what its build verb stores and what
 * its play verb mixes. SoundDatabase writes the source files and a manifest, builds Sounds.pdb,
 * and leaves the result in built, which a test must check before it opens the database. Stored
 * resources are compared with the source bytes or decoded and measured, while played WAV files go
 * through wavSamples and then toneHz or an RMS level. A separate test feeds broken files to the
 * build and expects a message and no database.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "KOR/vx_resource_database_linux.h"
#include "audio/au_sample_data.h"
#include "support/audio_fixtures.h"

namespace {

struct RcRun {
  int status;
  std::string output;
};

// Returns the exit status with stdout and stderr in one string. The status stays -1 if the pipe
// cannot be opened or the program does not exit normally.
RcRun rescompRun(const std::string& args) {
  const std::string command = std::string(VX_TEST_BIN_DIR) + "/rescomp " + args + " 2>&1";
  RcRun result{-1, ""};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return result;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) result.output.append(buffer, n);
  const int rc = pclose(p);
  result.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return result;
}

bool writeText(const std::string& path, const std::string& text) {
  return auTestWriteFile(path, std::vector<UInt8>(text.begin(), text.end()));
}

// The 16-bit mono samples of a WAV file as the game's parser sees them.
std::vector<Int16> wavSamples(const std::string& path, UInt16* rate = nullptr) {
  std::vector<UInt8> bytes;
  if (!auTestReadFile(path, bytes)) return {};
  AuSampleData s;
  // An unreadable file, or one that is not 16-bit mono, gives an empty vector, so the size and
  // pitch checks of the callers fail on it.
  if (s.set(bytes.data(), UInt32(bytes.size()), auFormatPcm) < 0 || s.bits() != 16 || s.stereo()) {
    return {};
  }
  if (rate) *rate = s.rate();
  std::vector<Int16> out(s.pcmBytes() / 2);
  // WAV samples are little-endian, low byte first. Going through UInt16 and then Int16 restores
  // the sign: FF FF becomes -1.
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = Int16(UInt16(s.pcm()[2 * i] | (s.pcm()[2 * i + 1] << 8)));
  return out;
}

// The pitch of a steady tone, from its rising zero crossings.
double toneHz(const std::vector<Int16>& s, UInt32 rate) {
  int crossings = 0;
  size_t first = 0, last = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    // A rise from below zero to zero or above counts once per period, so a sample of exactly 0 is
    // not counted twice.
    if (s[i - 1] < 0 && s[i] >= 0) {
      if (!crossings) first = i;
      last = i;
      ++crossings;
    }
  }
  // n crossings span n - 1 periods. At 22050 Hz a 441 Hz tone crosses every 50 samples, so 11
  // crossings span 500 samples and give 10 * 22050 / 500 = 441. With fewer than two crossings
  // there is no period to measure and the result is 0.
  return crossings > 1 ? double(crossings - 1) * rate / double(last - first) : 0;
}

// Shared input of the element and play tests. The constructor can only use non-fatal checks, so
// the build result is kept in built for the test to assert. tone and ogg are kept as the reference
// for later comparisons.
struct SoundDatabase {
  explicit SoundDatabase(const std::string& name) {
    dir = auTestTempDir(name);
    tone = auTestSine(22050, 441, 0.5, 16000);
    EXPECT_TRUE(auTestWriteFile(dir + "/tone.wav", auTestWave(1, 22050, 16, auTestPcm16(tone))));
    std::vector<Int16> stereo;
    // Both channels get the same sample, so mixing them down to mono leaves the 500 Hz tone as it
    // was.
    for (Int16 s : auTestSine(16000, 500, 0.4, 12000)) {
      stereo.push_back(s);
      stereo.push_back(s);
    }
    EXPECT_TRUE(
        auTestWriteFile(dir + "/stereo.wav", auTestWave(2, 16000, 16, auTestPcm16(stereo))));
    ogg = auTestOgg(auTestSine(22050, 300, 0.4, 12000), 1, 22050, dir);
    EXPECT_FALSE(ogg.empty());
    EXPECT_TRUE(auTestWriteFile(dir + "/music.ogg", ogg));
    // tone.wav goes in twice, as plain WAV under 4000 and encoded under 4003, so the play test can
    // hear one tone through both paths.
    writeText(dir + "/sounds.xml",
              "<database name=\"S\" type=\"VRES\" creator=\"Qzmt\">\n"
              "  <wave id=\"4000\" file=\"tone.wav\"/>\n"
              "  <vpcm id=\"4001\" file=\"stereo.wav\"/>\n"
              "  <oggv id=\"4002\" file=\"music.ogg\"/>\n"
              "  <vpcm id=\"4003\" file=\"tone.wav\"/>\n"
              "</database>\n");
    built = rescompRun("build " + dir + "/sounds.xml " + dir + "/Sounds.pdb");
  }
  std::string dir;
  std::vector<Int16> tone;
  std::vector<UInt8> ogg;
  RcRun built;
};

}  // namespace

TEST(RescompSounds, ElementsStoreWavOggAndEncodedAdpcm) {
  SoundDatabase s("rescomp_sounds_elements");
  ASSERT_EQ(s.built.status, 0) << s.built.output;
  CVXResourceDatabaseLinux db;
  ASSERT_EQ(db.openFile((s.dir + "/Sounds.pdb").c_str(), true), vxErrNone);

  std::vector<UInt8> wav;
  // Wave and oggv resources must hold the source file unchanged, header included.
  ASSERT_TRUE(auTestReadFile(s.dir + "/tone.wav", wav));
  const UInt8* stored = db.getResource(vxFourCC("WAVE"), 4000);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::vector<UInt8>(stored, stored + db.dataSize(vxFourCC("WAVE"), 4000)), wav);
  stored = db.getResource(vxFourCC("OGGV"), 4002);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::vector<UInt8>(stored, stored + db.dataSize(vxFourCC("OGGV"), 4002)), s.ogg);

  // ADPCM of 0.4 s of 16000 Hz stereo: 3200 codes at 8000 Hz, two per byte,
  // decoding to the 500 Hz tone.
  const UInt32 bytes = db.dataSize(vxFourCC("vPCM"), 4001);
  EXPECT_EQ(bytes, 1600u);
  stored = db.getResource(vxFourCC("vPCM"), 4001);
  ASSERT_NE(stored, nullptr);
  AuSampleData adpcm;
  ASSERT_EQ(adpcm.set(stored, bytes, auFormatAdpcm), 0);
  ASSERT_EQ(adpcm.convertTo(auFormatPcm), 0);
  std::vector<Int16> decoded(adpcm.pcmBytes());
  // The decoded data is 8-bit unsigned with silence at 128. Subtracting 128 and scaling by 256
  // brings it to the 16-bit range of the reference: 0 becomes -32768 and 255 becomes 32512.
  for (size_t i = 0; i < decoded.size(); ++i) decoded[i] = Int16((adpcm.pcm()[i] - 128) * 256);
  EXPECT_NEAR(toneHz(decoded, 8000), 500, 5);
  const std::vector<Int16> reference = auTestSine(8000, 500, 0.4, 12000);
  // The first 40 samples, 5 ms at 8000 Hz, are left out of the comparison. The limit is a tenth of
  // the RMS level of a sine with amplitude 12000, about 849.
  EXPECT_LT(auTestRmsDifference(decoded.data() + 40, reference.data() + 40, reference.size() - 40),
            0.1 * 12000 / std::sqrt(2.0));
}

TEST(RescompSounds, BadSoundFilesStopTheBuild) {
  const std::string dir = auTestTempDir("rescomp_sounds_bad");
  std::vector<UInt8> cut = auTestWave(1, 8000, 16, auTestPcm16(std::vector<Int16>(100, 1)));
  // 30 bytes are fewer than the 44 of a plain PCM WAV header, so the file ends before any sample.
  cut.resize(30);
  auTestWriteFile(dir + "/cut.wav", cut);
  // The file begins with the O of the OggS page mark, but the rest of the mark is wrong.
  auTestWriteFile(dir + "/not.ogg", std::vector<UInt8>(500, 0x4F));
  auTestWriteFile(dir + "/wide.wav", auTestWave(1, 8000, 24, std::vector<UInt8>(30, 1)));
  auTestWriteFile(dir + "/stereo.wav", auTestWave(2, 8000, 16, std::vector<UInt8>(40, 1)));
  struct Case {
    const char* element;
    const char* message;
  } cases[] = {
      {"<wave id=\"1\" file=\"cut.wav\"/>", "cut.wav is not a WAV file"},
      {"<vpcm id=\"1\" file=\"cut.wav\"/>", "cut.wav is not a WAV file"},
      {"<oggv id=\"1\" file=\"not.ogg\"/>", "not.ogg is not an Ogg Vorbis stream"},
      {"<wave id=\"1\" file=\"wide.wav\"/>", "8- or 16-bit"},
      {"<wave id=\"1\" file=\"stereo.wav\"/>", "stereo.wav must be mono"},
      {"<wave id=\"1\" file=\"missing.wav\"/>", "cannot read missing.wav"},
      {"<oggv id=\"1\"/>", "needs a file attribute"},
  };
  for (const Case& c : cases) {
    writeText(dir + "/bad.xml",
              std::string("<database name=\"B\" type=\"VRES\" creator=\"Qzmt\">") + c.element +
                  "</database>");
    // Removing an earlier Bad.pdb makes the check below speak for this run alone: a failed build
    // must not leave a database behind.
    std::remove((dir + "/Bad.pdb").c_str());
    const RcRun r = rescompRun("build " + dir + "/bad.xml " + dir + "/Bad.pdb");
    EXPECT_EQ(r.status, 1) << c.element;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.element << ": " << r.output;
    FILE* f = std::fopen((dir + "/Bad.pdb").c_str(), "rb");
    EXPECT_EQ(f, nullptr) << c.element;
    if (f) std::fclose(f);
  }
}

TEST(RescompPlay, MixesTheSoundAsTheGameWould) {
  SoundDatabase s("rescomp_play");
  ASSERT_EQ(s.built.status, 0) << s.built.output;
  const std::string db = s.dir + "/Sounds.pdb";
  const std::string out = s.dir + "/out.wav";

  // At its natural rate through 8 voices in use: (s * 96) >> 6, 1.5 times the source.
  RcRun r = rescompRun("play " + db + " 4000 " + out);
  ASSERT_EQ(r.status, 0) << r.output;
  UInt16 rate = 0;
  std::vector<Int16> mixed = wavSamples(out, &rate);
  EXPECT_EQ(rate, 22050);
  // The mix may run on after the last source frame, but by fewer than 64 frames.
  ASSERT_GE(mixed.size(), s.tone.size());
  EXPECT_LT(mixed.size(), s.tone.size() + 64);
  for (size_t i = 0; i < s.tone.size(); ++i) {
    // The product needs 32 bits: 16000 * 96 is 1536000, which shifts down to 24000. The shift
    // rounds negative values downwards, so -1 becomes -2, and the comparison is exact.
    ASSERT_EQ(mixed[i], Int16((Int32(s.tone[i]) * 96) >> 6)) << "frame " << i;
  }

  // Pitch and length move in opposite directions. Note -12 plays at about half speed, 218 Hz for 1
  // s; note 7 at about 1.49 times, 656 Hz for 0.34 s. Volume 128 halves the level from 1.5 to 0.75
  // times the source.
  struct Case {
    const char* args;
    double hz;
    double seconds;
    double rms;  // of the played tone
  } cases[] = {
      {"--note 0", 441, 0.5, 16000 * 1.5 / std::sqrt(2.0)},
      {"--note -12", 441 * 0.4942, 1.0, 16000 * 1.5 / std::sqrt(2.0)},
      {"--note 7", 441 * 1712.0 / 1140 * 0.99, 0.34, 16000 * 1.5 / std::sqrt(2.0)},
      {"--volume 128 --pan 3", 441, 0.5, 16000 * 0.75 / std::sqrt(2.0)},
  };
  for (const Case& c : cases) {
    r = rescompRun("play " + db + " 4000 " + out + " " + c.args);
    ASSERT_EQ(r.status, 0) << c.args << ": " << r.output;
    mixed = wavSamples(out);
    EXPECT_NEAR(toneHz(mixed, 22050), c.hz, c.hz * 0.01) << c.args;
    EXPECT_NEAR(mixed.size() / 22050.0, c.seconds, 0.02) << c.args;
    // Measuring the first 95% of the expected length keeps the end of the sound, whose position is
    // allowed to vary a little, out of the level.
    EXPECT_NEAR(auTestRms(mixed.data(), size_t(c.seconds * 22050 * 0.95)), c.rms, c.rms * 0.02)
        << c.args;
  }

  // ADPCM plays at 8000 Hz; Ogg at its own rate; --seconds fixes the length.
  r = rescompRun("play " + db + " 4003 " + out + " --seconds 2");
  ASSERT_EQ(r.status, 0) << r.output;
  mixed = wavSamples(out);
  // Two seconds at the output rate of 22050 Hz. The tone fills the first 11025 frames, so the
  // pitch is taken from 11000 of them and the silence from frame 11100 on.
  EXPECT_EQ(mixed.size(), 44100u);
  EXPECT_NEAR(toneHz(std::vector<Int16>(mixed.begin(), mixed.begin() + 11000), 22050), 441, 5);
  EXPECT_EQ(auTestRms(mixed.data() + 11100, 30000), 0.0) << "silent after the sound ends";
  r = rescompRun("play " + db + " 4002 " + out);
  ASSERT_EQ(r.status, 0) << r.output;
  mixed = wavSamples(out);
  EXPECT_NEAR(toneHz(mixed, 22050), 300, 3);
  EXPECT_NEAR(mixed.size() / 22050.0, 0.4, 0.03);

  // Wrong requests.
  EXPECT_EQ(rescompRun("play " + db + " 4999 " + out).status, 1);
  // Note 12 is out of range although -12 is accepted above. Bad arguments give 2, while a missing
  // sound or database gives 1.
  EXPECT_EQ(rescompRun("play " + db + " 4000 " + out + " --note 12").status, 2);
  EXPECT_EQ(rescompRun("play " + db + " 4000 " + out + " --volume").status, 2);
  EXPECT_EQ(rescompRun("play " + s.dir + "/nothing.pdb 4000 " + out).status, 1);
}

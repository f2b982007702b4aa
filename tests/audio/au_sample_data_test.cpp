/*
 * Checks how AuSampleData takes in WAVE, ADPCM and Ogg buffers and what it reports about them. A
 * test hands a buffer with a format tag to set() and reads back status, format and the PCM view;
 * ADPCM samples go on through convertTo(), whose output is compared with a direct auDecodeAdpcm()
 * call. For WAVE and Ogg the view points into the caller's buffer, so that buffer has to outlive
 * the sample. A refused buffer must leave the format at none and the view null.
 */
#include "audio/au_sample_data.h"

#include <gtest/gtest.h>
#include <tremor/ivorbisfile.h>

#include "support/audio_fixtures.h"

namespace {

// The subtraction is done in size_t and wraps for small i; narrowing to Int16 brings the negative
// value back, so i = 0 gives -20000 and i = 100 gives -10300. Neighbours differ, so a view shifted
// by one sample shows up as a mismatch.
std::vector<Int16> ramp(size_t n) {
  std::vector<Int16> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = Int16(i * 97 - 20000);
  return out;
}

}  // namespace

TEST(AuSampleData, WaveLayoutsFindTheirDataChunk) {
  const std::vector<UInt8> pcm = auTestPcm16(ramp(101));
  struct Case {
    const char* name;
    std::vector<UInt8> file;
    UInt16 rate, bits;
    UInt8 stereo;
    std::vector<UInt8> pcm;
  } cases[] = {
      {"16-bit mono", auTestWave(1, 22050, 16, pcm), 22050, 16, 0, pcm},
      {"8-bit stereo", auTestWave(2, 11025, 8, {1, 2, 3, 4}), 11025, 8, 1, {1, 2, 3, 4}},
      {"fmt of 18 bytes then fact", auTestWave(1, 8000, 16, pcm, {{"fact", {1, 0, 0, 0}}}, 18),
       8000, 16, 0, pcm},
      {"odd chunk with its pad byte",
       auTestWave(1, 8000, 8, {9, 8}, {{"LIST", {1, 2, 3}}}),
       8000,
       8,
       0,
       {9, 8}},
      {"44100 Hz", auTestWave(1, 44100, 16, pcm), 44100, 16, 0, pcm},
      {"rate keeps its low 16 bits", auTestWave(1, 0x10000 + 300, 16, pcm), 300, 16, 0, pcm},
      {"data size past the end is cut",
       auTestWave(1, 8000, 8, {1, 2, 3}, {}, 16, 1000),
       8000,
       8,
       0,
       {1, 2, 3}},
  };
  for (const Case& c : cases) {
    AuSampleData s;
    ASSERT_EQ(s.set(c.file.data(), UInt32(c.file.size()), auFormatPcm), 0) << c.name;
    EXPECT_EQ(s.format(), auFormatPcm) << c.name;
    EXPECT_EQ(s.rate(), c.rate) << c.name;
    EXPECT_EQ(s.bits(), c.bits) << c.name;
    EXPECT_EQ(s.stereo(), c.stereo) << c.name;
    // The size has to match first: the expected address is counted back from the end of the file
    // by that many bytes, which works because the data chunk comes last in these files.
    ASSERT_EQ(s.pcmBytes(), c.pcm.size()) << c.name;
    // The PCM view points into the file, at the bytes that were written.
    EXPECT_EQ(s.pcm(), c.file.data() + c.file.size() - c.pcm.size()) << c.name;
    EXPECT_EQ(std::vector<UInt8>(s.pcm(), s.pcm() + s.pcmBytes()), c.pcm) << c.name;
  }
}

TEST(AuSampleData, BadWaveGivesStatusAndNoPcm) {
  const std::vector<UInt8> good = auTestWave(1, 8000, 8, {1, 2, 3, 4});
  std::vector<UInt8> noData = good;
  noData[36] = 'x';  // the data chunk's id
  std::vector<UInt8> hugeFmt = good;
  // Bytes 16 to 19 hold the size of the fmt chunk, after the 12-byte RIFF header and the chunk id.
  // Filling the low two makes it 65535 in a 48-byte file, so stepping over the chunk leads outside
  // the data.
  hugeFmt[16] = 0xFF;
  hugeFmt[17] = 0xFF;
  std::vector<UInt8> garbage(200);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = UInt8(i * 37 + 11);
  // Two of the cuts differ only in where they fall: 30 bytes end inside the fmt body (bytes 20 to
  // 35) and count as a short stream, while 36 bytes keep fmt whole and stop just before the data
  // id, so the search comes up empty.
  struct Case {
    const char* name;
    std::vector<UInt8> bytes;
    VXStatus status;
  } cases[] = {
      {"header cut short", std::vector<UInt8>(good.begin(), good.begin() + 30), vxErrStreamShort},
      {"no data chunk", noData, vxErrNotFound},
      {"fmt chunk runs past the end", hugeFmt, vxErrNotFound},
      {"garbage", garbage, vxErrNotFound},
      {"header only", std::vector<UInt8>(good.begin(), good.begin() + 36), vxErrNotFound},
  };
  for (const Case& c : cases) {
    AuSampleData s;
    // Copy into an exact-size heap block so that the sanitizer sees any read past it.
    std::vector<UInt8> exact(c.bytes);
    EXPECT_EQ(s.set(exact.data(), UInt32(exact.size()), auFormatPcm), c.status) << c.name;
    EXPECT_EQ(s.pcm(), nullptr) << c.name;
    EXPECT_EQ(s.pcmBytes(), 0u) << c.name;
    EXPECT_EQ(s.format(), auFormatNone) << c.name;
  }
  AuSampleData s;
  // A null pointer with a length gives vxErrFailed; a length of 0 gives vxErrStreamShort even
  // though the pointer is valid.
  EXPECT_EQ(s.set(nullptr, 10, auFormatPcm), vxErrFailed);
  EXPECT_EQ(s.format(), auFormatNone);
  EXPECT_EQ(s.set(good.data(), 0, auFormatAdpcm), vxErrStreamShort);
}

TEST(AuSampleData, AdpcmDecodesByTheSchemeArithmetic) {
  // Byte 0x00: two codes 0, each d = (0 + 63) >> 2 = 15 from step 127.
  // Byte 0x77: code 7 gives d = 238 (output still 128), step 304; the second
  // code 7 gives d = (304 * 7 + 152) >> 2 = 570, v = 808, output 131.
  // Byte 0x08/0x80: code 8 subtracts; -15 >> 8 = -1 gives 127.
  struct Case {
    UInt8 in;
    UInt8 out0, out1;
  } cases[] = {{0x00, 128, 128}, {0x77, 128, 131}, {0x08, 127, 128}, {0x88, 127, 127}};
  for (const Case& c : cases) {
    UInt8 out[2] = {0, 0};
    // The low nibble is decoded first: 0x08 gives 127 and then 128, so code 8 came before code 0.
    // Predictor and step start afresh on each call, or the 0x77 case would disturb the one after
    // it.
    auDecodeAdpcm(&c.in, 1, out);
    EXPECT_EQ(out[0], c.out0) << "byte " << int(c.in);
    EXPECT_EQ(out[1], c.out1) << "byte " << int(c.in);
  }
  // Codes 7 run the predictor into its upper clamp (255) and 15 into its
  // lower one (0); the step stops growing at 24576 without overflow.
  std::vector<UInt8> up(40, 0x77), down(80, 0xFF);
  std::vector<UInt8> outUp(80), outDown(160);
  auDecodeAdpcm(up.data(), UInt32(up.size()), outUp.data());
  auDecodeAdpcm(down.data(), UInt32(down.size()), outDown.data());
  EXPECT_EQ(outUp.back(), 255);
  EXPECT_EQ(outDown.back(), 0);
}

TEST(AuSampleData, EncoderIsTheDecodersInverse) {
  const std::vector<Int16> sine = auTestSine(8000, 440, 0.5, 12000);
  // Two codes share a byte, so an odd count rounds up. Decoding may then yield one sample more
  // than the sine has, which is why the copy below runs to sine.size().
  std::vector<UInt8> adpcm((sine.size() + 1) / 2);
  auEncodeAdpcm(sine.data(), UInt32(sine.size()), adpcm.data());
  std::vector<UInt8> decoded(adpcm.size() * 2);
  auDecodeAdpcm(adpcm.data(), UInt32(adpcm.size()), decoded.data());
  std::vector<Int16> back(sine.size());
  // Decoded samples are unsigned with 128 as zero. Scaling by 256 keeps them inside Int16: 255
  // becomes 32512 and 0 becomes -32768.
  for (size_t i = 0; i < sine.size(); ++i) back[i] = Int16((decoded[i] - 128) * 256);
  // Skip the first few codes while the step adapts to the signal.
  const size_t skip = 40;
  const double error =
      auTestRmsDifference(sine.data() + skip, back.data() + skip, sine.size() - skip);
  EXPECT_LT(error, 0.05 * auTestRms(sine.data(), sine.size()));
}

TEST(AuSampleData, ConvertAdpcmToPcm) {
  const UInt8 adpcm[] = {0x00, 0x77, 0x12, 0xF3};
  AuSampleData s;
  ASSERT_EQ(s.set(adpcm, sizeof adpcm, auFormatAdpcm), 0);
  EXPECT_EQ(s.format(), auFormatAdpcm);
  EXPECT_EQ(s.pcm(), nullptr);
  // The refused conversion must leave the sample as ADPCM, since the next call still converts it.
  EXPECT_EQ(s.convertTo(auFormatOgg), vxErrNotSupported);
  ASSERT_EQ(s.convertTo(auFormatPcm), 0);
  EXPECT_EQ(s.format(), auFormatPcm);
  // The four input bytes are all codes, with no header to name a rate or width, so these values
  // are set by the conversion itself.
  EXPECT_EQ(s.rate(), 8000);
  EXPECT_EQ(s.bits(), 8);
  EXPECT_EQ(s.stereo(), 0);
  ASSERT_EQ(s.pcmBytes(), 8u);
  UInt8 expected[8];
  auDecodeAdpcm(adpcm, sizeof adpcm, expected);
  EXPECT_EQ(std::vector<UInt8>(s.pcm(), s.pcm() + 8), std::vector<UInt8>(expected, expected + 8));
  // Comparing addresses rather than contents shows that the second call did not decode into a new
  // buffer.
  const UInt8* decoded = s.pcm();
  EXPECT_EQ(s.convertTo(auFormatPcm), 0);
  EXPECT_EQ(s.pcm(), decoded);  // an already converted sample is left as it is

  const std::vector<UInt8> wave = auTestWave(1, 8000, 8, {1, 2});
  AuSampleData w;
  ASSERT_EQ(w.set(wave.data(), UInt32(wave.size()), auFormatPcm), 0);
  EXPECT_EQ(w.convertTo(auFormatAdpcm), vxErrNotSupported);
}

TEST(AuSampleData, OggStreamIsKeptWholeAndBadStreamsRefused) {
  const std::string dir = auTestTempDir("au_sample_data_ogg");
  const std::vector<UInt8> ogg = auTestOgg(auTestSine(22050, 440, 0.3, 10000), 1, 22050, dir);
  ASSERT_FALSE(ogg.empty()) << "oggenc failed";
  AuSampleData s;
  ASSERT_EQ(s.set(ogg.data(), UInt32(ogg.size()), auFormatOgg), 0);
  EXPECT_EQ(s.format(), auFormatOgg);
  // For Ogg the PCM accessors expose the compressed stream itself, and the rate stays 0 because
  // set() does not report the one in the stream.
  EXPECT_EQ(s.pcm(), ogg.data());
  EXPECT_EQ(s.pcmBytes(), ogg.size());
  EXPECT_EQ(s.rate(), 0);

  std::vector<UInt8> garbled = ogg;
  // XOR with a nonzero value changes every byte it touches, including the page marker at the
  // start. The other bad stream, 40 bytes long, ends inside the first Ogg page.
  for (size_t i = 0; i < 200 && i < garbled.size(); ++i) garbled[i] ^= 0x5A;
  const std::vector<UInt8> cut(ogg.begin(), ogg.begin() + 40);
  for (const std::vector<UInt8>* bad : std::vector<const std::vector<UInt8>*>{&garbled, &cut}) {
    AuSampleData b;
    EXPECT_EQ(b.set(bad->data(), UInt32(bad->size()), auFormatOgg), vxErrNotSupported);
    EXPECT_EQ(b.pcm(), nullptr);
    EXPECT_EQ(b.format(), auFormatNone);
  }
}

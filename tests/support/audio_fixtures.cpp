/*
 * Builds sound data in memory and on disk for the audio tests. Samples are synthesized, packed to
 * bytes and wrapped as a WAV; for Ogg the WAV is saved and passed to the external oggenc program,
 * whose output is read back. Failures come back as false or an empty vector, so callers must check
 * for them.
 */
#include "audio_fixtures.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "KOR/vx_byte_writer.h"

// POSIX leaves it to the program to declare this; the encoder is started with the same
// environment.
extern char** environ;

namespace {

// Writes exactly four bytes without a terminator, so the id must have at least four characters.
void fourCC(VXByteWriter& w, const std::string& id) { w.bytes(id.data(), 4); }

}  // namespace

std::vector<UInt8> auTestWave(UInt16 channels, UInt32 rate, UInt16 bits,
                              const std::vector<UInt8>& pcm, const std::vector<AuTestChunk>& extra,
                              UInt32 fmtSize, long long dataSizeField) {
  VXByteWriter w;
  fourCC(w, "RIFF");
  // A placeholder: the size is known only once all chunks are written and is patched in at the
  // end.
  w.u32le(0);
  fourCC(w, "WAVE");
  fourCC(w, "fmt ");
  w.u32le(fmtSize);
  // Bytes for one sample of all channels: 16-bit stereo gives 2 * 16 / 8 = 4, and at 22050 Hz a
  // byte rate of 88200.
  const UInt16 blockAlign = UInt16(channels * bits / 8);
  w.u16le(1);
  w.u16le(channels);
  w.u32le(rate);
  w.u32le(rate * blockAlign);
  w.u16le(blockAlign);
  w.u16le(bits);
  // A size of 18 adds two zero bytes, which a WAV reader takes as an empty format extension.
  if (fmtSize > 16) w.zeros(fmtSize - 16);
  if (fmtSize & 1) w.u8(0);
  for (const AuTestChunk& c : extra) {
    fourCC(w, c.id);
    w.u32le(UInt32(c.data.size()));
    w.bytes(c.data.data(), UInt32(c.data.size()));
    // RIFF chunks start on even offsets; the pad byte is not counted in the chunk's size.
    if (c.data.size() & 1) w.u8(0);
  }
  fourCC(w, "data");
  // An override is written as given, even if it disagrees with pcm, so that tests can make a wrong
  // header.
  w.u32le(dataSizeField >= 0 ? UInt32(dataSizeField) : UInt32(pcm.size()));
  w.bytes(pcm.data(), UInt32(pcm.size()));
  std::vector<UInt8> out = w.take();
  // The RIFF size leaves out its own 8-byte header: 100 bytes of pcm after a plain 44-byte header
  // give 136.
  const UInt32 riffSize = UInt32(out.size() - 8);
  out[4] = UInt8(riffSize);
  out[5] = UInt8(riffSize >> 8);
  out[6] = UInt8(riffSize >> 16);
  out[7] = UInt8(riffSize >> 24);
  return out;
}

std::vector<UInt8> auTestPcm16(const std::vector<Int16>& samples) {
  VXByteWriter w;
  for (Int16 s : samples) w.u16le(UInt16(s));
  return w.take();
}

std::vector<UInt8> auTestPcm8(const std::vector<Int16>& samples) {
  std::vector<UInt8> out;
  // Keeps the high byte and moves zero to 128: -32768 becomes 0, 0 becomes 128 and 32767 becomes
  // 255.
  for (Int16 s : samples) out.push_back(UInt8((s >> 8) + 128));
  return out;
}

std::vector<Int16> auTestSine(UInt32 rate, double hz, double seconds, double amplitude) {
  const size_t n = size_t(rate * seconds);
  std::vector<Int16> out(n);
  for (size_t i = 0; i < n; ++i) {
    out[i] = Int16(std::lround(amplitude * std::sin(2 * M_PI * hz * double(i) / rate)));
  }
  return out;
}

std::string auTestTempDir(const std::string& name) {
  std::string dir = std::string(VX_TEST_TMP_DIR) + "/" + name;
  mkdir(VX_TEST_TMP_DIR, 0755);
  mkdir(dir.c_str(), 0755);
  return dir;
}

bool auTestWriteFile(const std::string& path, const std::vector<UInt8>& data) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // The file is closed even after a short write, and a failing close counts as failure because
  // buffered data may be lost there.
  return std::fclose(f) == 0 && ok;
}

bool auTestReadFile(const std::string& path, std::vector<UInt8>& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  UInt8 buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    out.insert(out.end(), buffer, buffer + n);
  std::fclose(f);
  return true;
}

std::vector<UInt8> auTestOgg(const std::vector<Int16>& interleaved, UInt16 channels, UInt32 rate,
                             const std::string& dir) {
  const std::string wav = dir + "/source.wav";
  const std::string ogg = dir + "/source.ogg";
  if (!auTestWriteFile(wav, auTestWave(channels, rate, 16, auTestPcm16(interleaved)))) return {};
  // Removes an earlier result, so that a failed encoding cannot pass off the old file as its own.
  std::remove(ogg.c_str());
  const char* argv[] = {"oggenc", "-Q", "-q", "6", "-o", ogg.c_str(), wav.c_str(), nullptr};
  pid_t pid;
  // posix_spawnp returns the error number itself rather than -1, so anything but 0 is a failure.
  if (posix_spawnp(&pid, "oggenc", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    return {};
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::vector<UInt8> out;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !auTestReadFile(ogg, out)) return {};
  return out;
}

double auTestRms(const Int16* samples, size_t count) {
  double sum = 0;
  for (size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
  // An empty signal counts as 0 instead of dividing by zero.
  return count ? std::sqrt(sum / count) : 0;
}

double auTestRmsDifference(const Int16* a, const Int16* b, size_t count) {
  double sum = 0;
  for (size_t i = 0; i < count; ++i) {
    const double d = double(a[i]) - b[i];
    sum += d * d;
  }
  return count ? std::sqrt(sum / count) : 0;
}

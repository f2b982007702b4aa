// Mixing speed as a multiple of real time on one core: the counter "realtime"
// is output seconds mixed per second of CPU time.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <tremor/ivorbisfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "KOR/vx_byte_writer.h"
#include "audio/au_mixer.h"

namespace {

// Synthesised sine waves feed two kinds of benchmark: an AuMixer filled with raw or Ogg voices,
// and Tremor decoding with no mixer around it. The Ogg data comes from writing a WAV into a
// temporary folder, running oggenc on it and keeping the result in a static buffer that the later
// benchmarks share. Each benchmark counts the mono frames it produced and passes that count to
// reportRealtime. The Ogg benchmarks skip themselves when no stream could be made.
constexpr Int32 kRate = 22050;
constexpr Int32 kBuffer = 1024;

std::vector<UInt8> sinePcm16(double hz, double seconds) {
  VXByteWriter w;
  const Int32 n = Int32(kRate * seconds);
  // The step through Int16 keeps the sign, so a negative sample is written as its two's complement
  // bit pattern.
  for (Int32 i = 0; i < n; ++i) w.u16le(UInt16(Int16(12000 * std::sin(2 * M_PI * hz * i / kRate))));
  return w.take();
}

void reportRealtime(benchmark::State& state, int64_t frames) {
  // kIsRate divides by elapsed time: 2205000 frames are 100 s of sound, so mixing them in 0.5 s
  // reports 200.
  state.counters["realtime"] =
      benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
}

// Renders one device buffer per iteration, as the audio callback does.
void renderBuffers(benchmark::State& state, AuMixer& mixer) {
  std::vector<Int16> out(kBuffer);
  int64_t frames = 0;
  for (auto _ : state) {
    mixer.render(out.data(), kBuffer);
    benchmark::DoNotOptimize(out.data());
    frames += kBuffer;
  }
  reportRealtime(state, frames);
}

// Voices of looping 16-bit samples at assorted pitches and pans.
void BM_Mix16Bit(benchmark::State& state) {
  const Int32 voices = Int32(state.range(0));
  // One second at 440 Hz holds whole cycles, so the wave's end meets its start without a jump.
  const std::vector<UInt8> pcm = sinePcm16(440, 1.0);
  AuMixer mixer;
  mixer.setOutputRate(kRate);
  mixer.init(UInt16(voices));
  for (Int32 i = 0; i < voices; ++i) {
    AuMixerVoice& v = mixer.voice(i);
    v.setSample(pcm.data(), pcm.data() + pcm.size(), pcm.data(), 1553, auVoice16BitMono);
    v.setVolume(200);
    v.setPan(i % 16);
    // Each voice gets a different value; with 32 voices the last is 1712 - 40 * 31 = 472, and from
    // the 44th voice on it would be negative.
    v.setPitch(1712 - 40 * i);
  }
  renderBuffers(state, mixer);
}
BENCHMARK(BM_Mix16Bit)->Arg(8)->Arg(32);

// An Ogg stream encoded once with oggenc for the Ogg benchmarks.
const std::vector<UInt8>& oggStream() {
  static std::vector<UInt8> ogg;
  // A failed attempt leaves the buffer empty, so the next caller tries again.
  if (!ogg.empty()) return ogg;
  char dir[] = "/tmp/mixer_bench_XXXXXX";
  if (!mkdtemp(dir)) return ogg;
  const std::string wav = std::string(dir) + "/s.wav", out = std::string(dir) + "/s.ogg";
  const std::vector<UInt8> pcm = sinePcm16(330, 5.0);
  VXByteWriter w;
  w.bytes("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes - 8 + 220500 bytes of samples
  // = 220536.
  w.u32le(UInt32(36 + pcm.size()));
  w.bytes("WAVEfmt ", 8);
  w.u32le(16);
  w.u16le(1);
  w.u16le(1);
  w.u32le(kRate);
  w.u32le(kRate * 2);
  w.u16le(2);
  w.u16le(16);
  w.bytes("data", 4);
  w.u32le(UInt32(pcm.size()));
  w.bytes(pcm.data(), UInt32(pcm.size()));
  FILE* f = std::fopen(wav.c_str(), "wb");
  if (!f) return ogg;
  std::fwrite(w.data().data(), 1, w.size(), f);
  // Closing flushes the buffered samples to disk before oggenc reads the file.
  std::fclose(f);
  const std::string command = "oggenc -Q -o " + out + " " + wav;
  if (std::system(command.c_str()) == 0) {
    f = std::fopen(out.c_str(), "rb");
    if (f) {
      UInt8 buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        ogg.insert(ogg.end(), buffer, buffer + n);
      std::fclose(f);
    }
  }
  std::remove(wav.c_str());
  std::remove(out.c_str());
  // rmdir removes only an empty folder, so both files go first.
  rmdir(dir);
  return ogg;
}

// Looping Ogg voices at their natural rate.
void BM_MixOgg(benchmark::State& state) {
  const Int32 voices = Int32(state.range(0));
  const std::vector<UInt8>& ogg = oggStream();
  if (ogg.empty()) {
    state.SkipWithError("oggenc failed");
    return;
  }
  AuMixer mixer;
  mixer.setOutputRate(kRate);
  mixer.init(UInt16(voices));
  for (Int32 i = 0; i < voices; ++i) {
    AuMixerVoice& v = mixer.voice(i);
    v.setSample(ogg.data(), ogg.data() + ogg.size(), ogg.data(), 0, auVoiceOgg);
    v.setVolume(200);
    v.restart(kRate);
  }
  renderBuffers(state, mixer);
}
BENCHMARK(BM_MixOgg)->Arg(1)->Arg(4);

// Tremor alone, decoding the same stream from memory 1024 bytes at a time.
struct MemoryStream {
  const std::vector<UInt8>* data;
  size_t pos;
};

void BM_TremorDecode(benchmark::State& state) {
  const std::vector<UInt8>& ogg = oggStream();
  if (ogg.empty()) {
    state.SkipWithError("oggenc failed");
    return;
  }
  ov_callbacks callbacks = {
      [](void* dest, size_t size, size_t count, void* source) -> size_t {
        MemoryStream* m = static_cast<MemoryStream*>(source);
        // Clamped to the bytes left, so at the end of the data this returns 0, which Tremor takes
        // as end of stream.
        size_t n = std::min(size * count, m->data->size() - m->pos);
        std::copy(m->data->begin() + m->pos, m->data->begin() + m->pos + n,
                  static_cast<UInt8*>(dest));
        m->pos += n;
        return n;
      },
      [](void* source, ogg_int64_t offset, int whence) -> int {
        MemoryStream* m = static_cast<MemoryStream*>(source);
        const ogg_int64_t base = whence == 0   ? 0
                                 : whence == 1 ? ogg_int64_t(m->pos)
                                               : ogg_int64_t(m->data->size());
        // The position just past the last byte is allowed, because Tremor seeks to the end to
        // learn the length.
        if (base + offset < 0 || base + offset > ogg_int64_t(m->data->size())) return -1;
        m->pos = size_t(base + offset);
        return 0;
      },
      [](void*) -> int { return 0; },
      [](void* source) -> long { return long(static_cast<MemoryStream*>(source)->pos); }};
  MemoryStream stream{&ogg, 0};
  OggVorbis_File vf;
  if (ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks) != 0) {
    state.SkipWithError("Tremor cannot open the stream");
    return;
  }
  char buffer[1024];
  int bitstream = 0;
  int64_t samples = 0;
  for (auto _ : state) {
    long n = ov_read(&vf, buffer, sizeof buffer, &bitstream);
    // Zero is the end of the stream and a negative value an error; both rewind, and that iteration
    // adds no samples.
    if (n <= 0) {
      ov_pcm_seek(&vf, 0);
      continue;
    }
    // ov_read returns bytes, and a mono 16-bit sample takes two.
    samples += n / 2;
  }
  ov_clear(&vf);
  reportRealtime(state, samples);
}
BENCHMARK(BM_TremorDecode);

}  // namespace

BENCHMARK_MAIN();

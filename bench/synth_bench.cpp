// Rendering speed of the synthesiser on the game's own music, as a multiple
// of real time on one core: the counter "realtime" is seconds of music made
// per second of CPU time. The build renders every song on each change, so
// this stays well above real time.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/synth/synth_effect.h"
#include "tools/synth/synth_song.h"

namespace {

constexpr double kRate = 22050;

std::string source(const char* relative) {
  std::ifstream in(std::string(VX_BENCH_SOURCE_DIR) + "/assets/sounds/" + relative);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_SongRender(benchmark::State& state) {
  const std::string text = source("music/4001_standard_game.song");
  SynthSong song(kRate);
  SynthError error;
  if (song.parse(text, error) != vxErrNone) {
    state.SkipWithError(error.message.c_str());
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    const std::vector<float> out = song.render();
    benchmark::DoNotOptimize(out.data());
    seconds += double(out.size()) / kRate;
  }
  state.counters["realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SongRender)->Unit(benchmark::kMillisecond);

void BM_EffectRender(benchmark::State& state) {
  const std::string text = source("effects/4052_trophy.sfx");
  SynthEffect effect(kRate);
  SynthError error;
  if (effect.parse(text, error) != vxErrNone) {
    state.SkipWithError(error.message.c_str());
    return;
  }
  for (auto _ : state) {
    const std::vector<float> out = effect.render();
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_EffectRender)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

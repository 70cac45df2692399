// The sound mix's cost per frame in each level while the autopilot plays it: after every engine frame,
// one frame's worth of sound (1/60 s at 48 kHz, stereo) is mixed from the playing sources through
// the game's own mixer, and that mix alone is timed. It runs on the main thread in the game, so it
// comes out of the same 16.7 ms a frame as everything else.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio.h"
#include "engine/platform/mixer.h"
#include "support/HeadlessGame.h"

namespace furrow::bench {
namespace {

void BM_MixPerFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  constexpr int kRate = 48000;
  FrameTimes mixes;
  size_t mostVoices = 0;
  bool ended = false;
  content::LevelResult result;
  platform::Mixer mixer(kRate);
  std::vector<float> buffer(2 * kRate / 60);
  auto mixOne = [&](Engine& e) {
    auto start = Clock::now();
    mixer.mix(e.audio().playing(), e.assets(), buffer);
    mixes.add(secondsSince(start));
    mostVoices = std::max(mostVoices, e.audio().playing().size());
  };
  for (auto _ : state) {
    TempDir data("mix" + std::to_string(level));
    auto engine = makeHeadlessEngine(data.path());
    FrameTimes frames;
    mixes = {};
    result = playLevel(*engine, level, frames, ended, mixOne);
    state.SetIterationTime(mixes.total() * 1e-6);
    if (!ended || !result.passed) break;
  }
  if (!ended || !result.passed) state.SkipWithError("the autopilot did not pass the level");
  state.counters["frames"] = static_cast<double>(mixes.us.size());
  state.counters["median_us"] = mixes.median();
  state.counters["p99_us"] = mixes.p99();
  state.counters["max_us"] = mixes.max();
  state.counters["most_voices"] = static_cast<double>(mostVoices);
}
BENCHMARK(BM_MixPerFrame)->DenseRange(1, 10)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace furrow::bench

BENCHMARK_MAIN();

// The game's own work per frame (everything but rendering) in each of the ten levels while the
// autopilot plays it: the gameplay scene loaded for the level, then every engine.frame() timed on its
// own until the results screen (three plays pooled). A phone at 60 frames a second has 16.7 ms a frame; the game's
// share should stay under 1 ms even at the 99th percentile so that rendering has the rest.
#include <benchmark/benchmark.h>

#include "engine/tween.h"
#include "support/HeadlessGame.h"

namespace furrow::bench {
namespace {

void BM_LevelFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  FrameTimes all, play;
  content::LevelResult result;
  bool ended = false;
  size_t mostCalls = 0, mostRoutines = 0, mostTweens = 0;  // pending at the end of any frame
  auto most = [&](Engine& e) {
    mostCalls = std::max(mostCalls, e.pendingCalls());
    mostRoutines = std::max(mostRoutines, e.pendingRoutines());
    mostTweens = std::max(mostTweens, e.tweens().running());
  };
  for (auto _ : state) {
    TempDir data("level" + std::to_string(level));
    auto engine = makeHeadlessEngine(data.path());
    play = {};
    result = playLevel(*engine, level, play, ended, most);
    state.SetIterationTime(play.total() * 1e-6);  // the frames only, not the set-up
    all.append(play);
    if (!ended || !result.passed) break;
  }
  if (!ended || !result.passed) state.SkipWithError("the autopilot did not pass the level");
  state.counters["frames"] = static_cast<double>(play.us.size());  // of one play
  state.counters["slowest_frame"] = static_cast<double>(play.slowest());
  state.counters["game_s"] = result.seconds;
  state.counters["median_us"] = all.median();
  state.counters["p99_us"] = all.p99();
  state.counters["max_us"] = all.max();
  state.counters["most_calls"] = static_cast<double>(mostCalls);
  state.counters["most_routines"] = static_cast<double>(mostRoutines);
  state.counters["most_tweens"] = static_cast<double>(mostTweens);
}
BENCHMARK(BM_LevelFrame)->DenseRange(1, 10)->Iterations(kPlays)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace furrow::bench

BENCHMARK_MAIN();

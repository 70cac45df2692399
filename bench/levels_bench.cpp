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
  PlayCosts costs;
  double frameSeconds = 0;
  std::vector<double> frameUs;  // every frame of the plays, in order (FrameTimes sorts its own)
  auto most = [&](Engine& e) {
    mostCalls = std::max(mostCalls, e.pendingCalls());
    mostRoutines = std::max(mostRoutines, e.pendingRoutines());
    mostTweens = std::max(mostTweens, e.tweens().running());
  };
  for (auto _ : state) {
    TempDir data("level" + std::to_string(level));
    auto engine = makeHeadlessEngine(data.path(), true, false);
    play = {};
    result = playLevel(*engine, level, play, ended, most, 400, &costs);
    state.SetIterationTime(play.total() * 1e-6);  // the frames only, not the set-up
    frameSeconds += play.total() * 1e-6;
    frameUs.insert(frameUs.end(), play.us.begin(), play.us.end());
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
  // The autopilot's work against the game's (target: below 1), as sums over every frame of the plays.
  state.counters["pilot_per_frame"] = frameSeconds > 0 ? costs.pilotSeconds / frameSeconds : 0;
  // The game's frame against the physics steps inside it (target: at most 2): sums over the frames
  // up to the 99th percentile, so that the level's set-up frame and the frames that write progress
  // (rows of their own) do not swamp the steady play.
  double p99 = all.p99(), frameSum = 0, physicsSum = 0;
  for (size_t i = 0; i < frameUs.size() && i < costs.physicsUs.size(); ++i)
    if (frameUs[i] <= p99) frameSum += frameUs[i], physicsSum += costs.physicsUs[i];
  state.counters["frame_per_physics"] = physicsSum > 0 ? frameSum / physicsSum : 0;
  state.counters["most_calls"] = static_cast<double>(mostCalls);
  state.counters["most_routines"] = static_cast<double>(mostRoutines);
  state.counters["most_tweens"] = static_cast<double>(mostTweens);
}
BENCHMARK(BM_LevelFrame)->DenseRange(1, 10)->Iterations(kPlays)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace furrow::bench

BENCHMARK_MAIN();

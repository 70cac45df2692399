// Start-up and loading: the furrow program from its start to the main menu's first frame (past the
// start-up scene's two-second splash, which is waiting, not work), the same inside one process step
// by step (engine, generated assets, scene load, first frame), the gameplay scene from its file to
// its first frame in each level, and one durable progress write (Prefs::setInt: temporary file,
// fsync, rename, fsync of the folder).
#include <benchmark/benchmark.h>

#include <ctime>

#include "engine/prefs.h"
#include "game/Game.h"
#include "game/state/Progress.h"
#include "support/Process.h"

namespace furrow::bench {
namespace {

// The whole program: process start, one main-menu frame (--max-seconds below one frame), exit.
void BM_ProgramStartToMainMenuFrame(benchmark::State& state) {
  TempDir data("startup-process");
  double peak = 0;
  for (auto _ : state) {
    ProcessRun run = runProcess(
        {FURROW_PROGRAM, "--headless", "--scene", "MainMenu", "--max-seconds", "0.01", "--data-dir", data.path()});
    if (run.exitStatus != 0) {
      state.SkipWithError(run.error.empty() ? "furrow did not exit with 0" : run.error.c_str());
      break;
    }
    state.SetIterationTime(run.wallSeconds);
    peak = run.peakMiB;
  }
  state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_ProgramStartToMainMenuFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Inside the process: the same steps as the program's main, each timed (types are registered once
// per process, in the first iteration).
void BM_StartUpToMainMenuFrame(benchmark::State& state) {
  TempDir data("startup");
  double engineS = 0, assetsS = 0, loadS = 0, frameS = 0, teardownS = 0;
  std::unique_ptr<Engine> engine;
  for (auto _ : state) {
    auto t0 = Clock::now();
    engine = makeHeadlessEngine(data.path(), false, false);
    auto t1 = Clock::now();
    content::makeAssets(*engine);
    auto t2 = Clock::now();
    bool loaded = engine->loadSceneNow(game::scenes::MainMenu);
    auto t3 = Clock::now();
    engine->frame(engine->headlessFrameTime());
    auto t4 = Clock::now();
    if (!loaded) {
      state.SkipWithError("the main menu did not load");
      break;
    }
    auto s = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    engineS += s(t1 - t0), assetsS += s(t2 - t1), loadS += s(t3 - t2), frameS += s(t4 - t3);
    state.SetIterationTime(s(t4 - t0));
    auto t5 = Clock::now();
    engine.reset();
    teardownS += s(Clock::now() - t5);
  }
  auto n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = engineS / n * 1e3;
  state.counters["assets_ms"] = assetsS / n * 1e3;
  state.counters["load_ms"] = loadS / n * 1e3;
  state.counters["frame_ms"] = frameS / n * 1e3;
  state.counters["teardown_ms"] = teardownS / n * 1e3;  // not in the time: what the program's exit adds
}
BENCHMARK(BM_StartUpToMainMenuFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The gameplay scene for one level: reading and building the file, awake, then the first frame
// (start of every component, the level's set-up). Between loads an empty scene is swapped in so that
// unloading the previous gameplay scene is not counted.
void BM_LoadGameplayToFirstFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  TempDir data("load" + std::to_string(level));
  auto engine = makeHeadlessEngine(data.path(), true, false);
  double firstFrameS = 0, laterLoadsS = 0, firstLoadS = 0, laterLoadsCpuS = 0;
  auto threadSeconds = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  int loads = 0;
  for (auto _ : state) {
    std::string error;
    if (!engine->loadSceneFromText(R"({ "objects": [] })", "Empty", error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    game::chooseLevel(*engine, level);
    auto t0 = Clock::now();
    double cpu0 = threadSeconds();
    bool loaded = engine->loadSceneNow(game::scenes::Gameplay);
    double cpu = threadSeconds() - cpu0;
    auto t1 = Clock::now();
    engine->frame(engine->headlessFrameTime());
    auto t2 = Clock::now();
    if (!loaded) {
      state.SkipWithError("the gameplay scene did not load");
      break;
    }
    firstFrameS += std::chrono::duration<double>(t2 - t1).count();
    if (loads > 0) laterLoadsCpuS += cpu;
    (loads++ == 0 ? firstLoadS : laterLoadsS) += std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  state.counters["objects"] = static_cast<double>(engine->scene().objectCount());
  state.counters["first_frame_ms"] = firstFrameS / static_cast<double>(state.iterations()) * 1e3;
  // The load alone (file, build, awake): the process's first, which reads the file, and the mean of
  // the later ones, built from what the first read (target: at most 2 ms). A process that has loaded
  // the scene before (an earlier case) reads it no more, so run one case on its own for the first.
  state.counters["first_load_ms"] = firstLoadS * 1e3;
  state.counters["later_load_ms"] = loads > 1 ? laterLoadsS / (loads - 1) * 1e3 : 0;
  // The same by the thread's processor time, which a busy machine does not stretch.
  state.counters["later_load_cpu_ms"] = loads > 1 ? laterLoadsCpuS / (loads - 1) * 1e3 : 0;
}
BENCHMARK(BM_LoadGameplayToFirstFrame)
    ->DenseRange(1, 10)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One progress write on the disk of the temporary folder, with the keys a finished run leaves.
void BM_ProgressWriteDurable(benchmark::State& state) {
  TempDir data("prefs");
  Log log;
  log.setEcho(false);
  Prefs prefs(log);
  prefs.open(data.path());
  for (const char* key :
       {"Earning", "LevelSuccess", "OneStars", "ThreeStars", "TimesUp", "ToatlEarning", "TwoStars", "UnlockedLevels"})
    prefs.setInt(key, 1);
  int value = 0;
  for (auto _ : state) prefs.setInt(game::keys::UnlockedLevels, ++value);
  if (prefs.getInt(game::keys::UnlockedLevels) != value) state.SkipWithError("the write did not take");
}
BENCHMARK(BM_ProgressWriteDurable)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace furrow::bench

BENCHMARK_MAIN();

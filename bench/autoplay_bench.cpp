// The full ten-level autoplay, as `furrow --headless --autoplay` plays it:
// - in this process, timing the run loop (autopilot and engine frames): game seconds played against
//   wall seconds taken;
// - as the furrow program itself, from spawn to exit: wall seconds and peak resident memory;
// - two whole runs one after the other in one engine, watching everything the engine keeps between
//   frames (delayed calls, routines, tweens, playing sounds, the log's recent lines, objects and
//   components besides wheel marks, the heap) for anything that grows from run to run;
// - each level's gameplay scene left to itself for five game minutes once the autopilot has closed
//   the objective panel and set off, watching the same.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/audio.h"
#include "engine/marks.h"
#include "engine/tween.h"
#include "game/Game.h"
#include "support/Process.h"

namespace furrow::bench {
namespace {

// What the engine holds between frames; everything here should stay bounded in a long run.
struct Holdings {
  double objects = 0;  // scene objects other than wheel marks
  double components = 0;
  double calls = 0, routines = 0, tweens = 0, sounds = 0, logLines = 0;
  double heapMiB = 0;  // in use, wheel marks included

  static Holdings of(Engine& e) {
    Holdings h;
    size_t marks = e.scene().findComponents<MarkQuad>().size();
    h.objects = static_cast<double>(e.scene().objectCount() - marks);
    h.components = static_cast<double>(e.scene().componentCount() - marks);
    h.calls = static_cast<double>(e.pendingCalls());
    h.routines = static_cast<double>(e.pendingRoutines());
    h.tweens = static_cast<double>(e.tweens().running());
    h.sounds = static_cast<double>(e.audio().playing().size());
    h.logLines = static_cast<double>(e.log().recent().size());
    h.heapMiB = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
    return h;
  }
  void keepMax(const Holdings& o) {
    for (auto [mine, theirs] : pairs(o)) *mine = std::max(*mine, theirs);
  }
  std::vector<std::pair<double*, double>> pairs(const Holdings& o) {
    return {{&objects, o.objects}, {&components, o.components}, {&calls, o.calls},       {&routines, o.routines},
            {&tweens, o.tweens},   {&sounds, o.sounds},         {&logLines, o.logLines}, {&heapMiB, o.heapMiB}};
  }
  std::string describe() const {
    std::ostringstream s;
    s << "objects " << objects << ", components " << components << ", calls " << calls << ", routines " << routines
      << ", tweens " << tweens << ", sounds " << sounds << ", log lines " << logLines << ", heap " << heapMiB << " MiB";
    return s.str();
  }
};

struct FullRun {
  long frames = 0;
  double wallSeconds = 0;
  std::vector<content::LevelResult> results;
  Holdings most;  // the most of each holding at any frame
  bool finished = false;
};

// Plays the whole game from the start-up scene, as the furrow program does; `onFrame` sees the
// engine after every frame.
template <class OnFrame>
FullRun playFullRun(Engine& engine, OnFrame onFrame) {
  FullRun run;
  content::Autopilot pilot(engine);
  pilot.onResult = [&](const content::LevelResult& r) { run.results.push_back(r); };
  pilot.playFullRun();
  const float dt = engine.headlessFrameTime();
  const long maxFrames = 60L * 60 * 30;  // half an hour of game time: a run that long is stuck
  auto start = Clock::now();
  while (run.frames < maxFrames) {
    pilot.beforeFrame();
    if (pilot.finished()) break;
    engine.frame(dt);
    ++run.frames;
    onFrame(engine);
  }
  run.wallSeconds = secondsSince(start);
  run.finished = pilot.finished();
  return run;
}

int levelsPassed(const FullRun& run) {
  int n = 0;
  for (auto& r : run.results) n += r.passed ? 1 : 0;
  return n;
}

// The in-process run's game seconds and level lines, for the program run to compare with.
double gSecondsPlayed = 0;
std::vector<content::LevelResult> gResults;

void BM_FullAutoplayInProcess(benchmark::State& state) {
  FullRun run;
  for (auto _ : state) {
    TempDir data("autoplay");
    auto engine = makeHeadlessEngine(data.path(), true, false);
    if (!engine->loadSceneNow(engine->buildList().entries().front().names.front())) {
      state.SkipWithError("the start-up scene did not load");
      return;
    }
    run = playFullRun(*engine, [](Engine&) {});
    state.SetIterationTime(run.wallSeconds);
  }
  if (!run.finished || levelsPassed(run) != 10) state.SkipWithError("the autopilot did not pass all ten levels");
  double game = static_cast<double>(run.frames) / 60.0;
  gSecondsPlayed = game;
  gResults = run.results;
  state.counters["game_s"] = game;
  state.counters["wall_s"] = run.wallSeconds;
  state.counters["realtime_x"] = game / run.wallSeconds;
  state.counters["levels_passed"] = levelsPassed(run);
}
BENCHMARK(BM_FullAutoplayInProcess)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The level lines of the program's output ("level 3: passed in 40.2 s, ..."): number and seconds.
std::vector<std::pair<int, double>> levelLines(const std::string& path) {
  std::vector<std::pair<int, double>> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    int level = 0;
    double seconds = 0;
    char verdict[16] = {};
    if (std::sscanf(line.c_str(), "level %d: %15s in %lf s", &level, verdict, &seconds) == 3)
      out.emplace_back(level, seconds);
  }
  return out;
}

void BM_FullAutoplayProgram(benchmark::State& state) {
  ProcessRun run;
  TempDir data("autoplay-program");
  const std::string output = data.path() + "/output.txt";
  for (auto _ : state) {
    std::filesystem::remove(data.path() + "/progress");
    run = runProcess({FURROW_PROGRAM, "--headless", "--autoplay", "--data-dir", data.path()}, output);
    state.SetIterationTime(run.wallSeconds);
  }
  if (run.exitStatus != 0) {
    state.SkipWithError(run.error.empty() ? "furrow --headless --autoplay did not exit with 0" : run.error.c_str());
    return;
  }
  // The headless game is deterministic, so the program played the same run as the in-process one;
  // its game seconds are taken from there once the level lines agree.
  auto lines = levelLines(output);
  bool same = lines.size() == gResults.size() && gSecondsPlayed > 0;
  for (size_t i = 0; same && i < lines.size(); ++i)
    same = lines[i].first == gResults[i].level && std::fabs(lines[i].second - gResults[i].seconds) < 0.051;
  if (!same) state.SkipWithError("the program's level lines differ from the in-process run (run both cases)");
  state.counters["wall_s"] = run.wallSeconds;
  state.counters["cpu_s"] = run.cpuSeconds;
  state.counters["realtime_x"] = same ? gSecondsPlayed / run.wallSeconds : 0;
  state.counters["peak_MiB"] = run.peakMiB;
}
BENCHMARK(BM_FullAutoplayProgram)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The peer racing game's one-kart headless race, as its package installs it; empty if it is not
// installed (it is not one of the project's dependencies: install it by hand to compare).
std::string peerProgram() {
  for (const char* path : {"/usr/games/supertuxkart", "/usr/bin/supertuxkart"})
    if (::access(path, X_OK) == 0) return path;
  return "";
}
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The furrow program's full autoplay and the peer's one-kart race of 160 game seconds, run in turn
// (five of each, alternating, so that both meet the same load of the machine); each as game seconds
// over wall seconds, spawn to exit, the median of the five. Both write their files under the
// temporary directory: furrow its progress (31 durable writes, each flushed to disk), the peer its
// configuration under a scratch HOME.
void BM_AutoplayBesideThePeer(benchmark::State& state) {
  const std::string peer = peerProgram();
  if (peer.empty()) {
    state.SkipWithError("the peer racing game is not installed (apt-get install supertuxkart to compare)");
    for (auto _ : state) {
    }
    return;
  }
  if (gSecondsPlayed <= 0) {
    state.SkipWithError("needs FullAutoplayInProcess first, for the game seconds (run both cases)");
    for (auto _ : state) {
    }
    return;
  }
  constexpr double kPeerSeconds = 160;
  TempDir data("beside-peer");
  std::vector<double> ours, theirs, oursCpu, theirsCpu;
  double oursPeak = 0, theirsPeak = 0;
  for (auto _ : state) {
    for (int round = 0; round < 5; ++round) {
      std::filesystem::remove_all(data.path() + "/furrow");
      ProcessRun a = runProcess({FURROW_PROGRAM, "--headless", "--autoplay", "--data-dir", data.path() + "/furrow"});
      std::filesystem::remove_all(data.path() + "/home");
      std::filesystem::create_directories(data.path() + "/home");
      std::vector<std::string> env = {"HOME=" + data.path() + "/home", "PATH=/usr/bin:/bin"};
      ProcessRun b =
          runProcess({peer, "--no-graphics", "--profile-time=" + std::to_string(static_cast<int>(kPeerSeconds)),
                      "--track=lighthouse", "--numkarts=1"},
                     "/dev/null", &env, true);
      if (a.exitStatus != 0 || b.exitStatus != 0) {
        state.SkipWithError(a.exitStatus != 0 ? "furrow did not exit with 0" : "the peer did not exit with 0");
        return;
      }
      ours.push_back(a.wallSeconds), theirs.push_back(b.wallSeconds);
      oursCpu.push_back(a.cpuSeconds), theirsCpu.push_back(b.cpuSeconds);
      oursPeak = std::max(oursPeak, a.peakMiB), theirsPeak = std::max(theirsPeak, b.peakMiB);
    }
    state.SetIterationTime(median(ours));
  }
  double oursX = gSecondsPlayed / median(ours), theirsX = kPeerSeconds / median(theirs);
  state.counters["furrow_x"] = oursX;
  state.counters["peer_x"] = theirsX;
  state.counters["ratio_to_peer"] = oursX / theirsX;  // target: at least 2.5
  // The same by processor time, which leaves out the waits for the disk.
  state.counters["furrow_cpu_x"] = gSecondsPlayed / median(oursCpu);
  state.counters["peer_cpu_x"] = kPeerSeconds / median(theirsCpu);
  state.counters["furrow_peak_MiB"] = oursPeak;
  state.counters["peer_peak_MiB"] = theirsPeak;
}
BENCHMARK(BM_AutoplayBesideThePeer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Two whole runs in one engine: the second must end holding no more than the first. The holdings
// are compared at the end of each run (the last results screen), and the most at any frame is kept.
void BM_TwoRunsHoldNoMore(benchmark::State& state) {
  Holdings firstEnd, secondEnd, most;
  for (auto _ : state) {
    TempDir data("two-runs");
    auto engine = makeHeadlessEngine(data.path(), true, false);
    Holdings* end = &firstEnd;
    for (int lap = 0; lap < 2; ++lap) {
      game::chooseLevel(*engine, 1);
      if (!engine->loadSceneNow(game::scenes::MainMenu)) {
        state.SkipWithError("the main menu did not load");
        return;
      }
      FullRun run = playFullRun(*engine, [&](Engine& e) { most.keepMax(Holdings::of(e)); });
      if (!run.finished || levelsPassed(run) != 10) {
        state.SkipWithError("a run did not pass all ten levels");
        return;
      }
      *end = Holdings::of(*engine);
      end = &secondEnd;
    }
  }
  std::printf("TwoRunsHoldNoMore: end of run 1: %s\n", firstEnd.describe().c_str());
  std::printf("TwoRunsHoldNoMore: end of run 2: %s\n", secondEnd.describe().c_str());
  std::printf("TwoRunsHoldNoMore: most at any frame: %s\n", most.describe().c_str());
  state.counters["heap_growth_KiB"] = (secondEnd.heapMiB - firstEnd.heapMiB) * 1024;
  state.counters["log_growth"] = secondEnd.logLines - firstEnd.logLines;
  state.counters["max_calls"] = most.calls;
  state.counters["max_routines"] = most.routines;
  state.counters["max_tweens"] = most.tweens;
}
BENCHMARK(BM_TwoRunsHoldNoMore)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each level's gameplay scene with nobody playing, for five game minutes: what it holds after the
// first minute against after the fifth. Wheel marks are not counted (the few seconds of driving may
// leave some), but the heap is.
void BM_IdleLevelHoldsSteady(benchmark::State& state) {
  double worstGrowth = 0;
  for (auto _ : state) {
    for (int level = 1; level <= 10; ++level) {
      TempDir data("idle" + std::to_string(level));
      auto engine = makeHeadlessEngine(data.path(), true, false);
      game::chooseLevel(*engine, level);
      if (!engine->loadSceneNow(game::scenes::Gameplay)) {
        state.SkipWithError("the gameplay scene did not load");
        return;
      }
      // The autopilot closes the objective panel and sets off; then nobody plays.
      content::Autopilot pilot(*engine);
      pilot.playCurrent(5);
      auto run = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
          pilot.beforeFrame();
          engine->frame(engine->headlessFrameTime());
        }
      };
      run(60 * 60);
      Holdings atOne = Holdings::of(*engine);
      double gameAtOne = engine->time().time;
      run(4 * 60 * 60);
      Holdings atFive = Holdings::of(*engine);
      double gameAtFive = engine->time().time;
      std::printf("IdleLevelHoldsSteady: level %d, after 1 min ('%s', %.0f game s): %s\n", level,
                  engine->scene().name().c_str(), gameAtOne, atOne.describe().c_str());
      std::printf("IdleLevelHoldsSteady: level %d, after 5 min ('%s', %.0f game s): %s\n", level,
                  engine->scene().name().c_str(), gameAtFive, atFive.describe().c_str());
      for (auto [five, one] : atFive.pairs(atOne))
        if (five != &atFive.heapMiB && five != &atFive.logLines) worstGrowth = std::max(worstGrowth, *five - one);
    }
  }
  state.counters["worst_count_growth"] = worstGrowth;
}
BENCHMARK(BM_IdleLevelHoldsSteady)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace furrow::bench

BENCHMARK_MAIN();

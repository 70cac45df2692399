// The full ten-level autoplay, as `furrow --headless --autoplay` plays it:
// - in this process, timing the run loop (autopilot and engine frames): game seconds played against
//   wall seconds taken; and the physics limit: the same run's physics steps alone (the game's own
//   world: its terrain, the levels' bodies and triggers, the vehicles and wheels as the levels
//   drive them), game seconds against the seconds the steps took, and how near the whole run comes
//   to that speed;
// - as the furrow program itself, from spawn to exit: wall seconds and peak resident memory, and
//   the peak at 30, 60, 120 and 240 frames a second;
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
  double physicsSeconds = 0;
  for (auto _ : state) {
    TempDir data("autoplay");
    auto engine = makeHeadlessEngine(data.path(), true, false);
    if (!engine->loadSceneNow(engine->buildList().entries().front().names.front())) {
      state.SkipWithError("the start-up scene did not load");
      return;
    }
    TimedPhysics* physics = timedPhysics(*engine);
    double physicsBefore = physics ? physics->seconds : 0;  // the start-up scene's load steps none
    run = playFullRun(*engine, [](Engine&) {});
    physicsSeconds = physics ? physics->seconds - physicsBefore : 0;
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
  // The physics limit: the game can go no faster than its physics steps alone.
  state.counters["physics_s"] = physicsSeconds;
  state.counters["physics_only_x"] = physicsSeconds > 0 ? game / physicsSeconds : 0;
  state.counters["share_of_physics_limit"] = physicsSeconds / run.wallSeconds;  // target: at least 0.75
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

// The program's full autoplay at a display's rates: the wheel marks are laid by game time, so the
// peak memory is that of 60 frames a second at each (target: at most 30 MiB at 240).
void BM_FullAutoplayPeakAtFrameRate(benchmark::State& state) {
  const int fps = static_cast<int>(state.range(0));
  ProcessRun run;
  TempDir data("autoplay-fps");
  for (auto _ : state) {
    std::filesystem::remove(data.path() + "/progress");
    run = runProcess(
        {FURROW_PROGRAM, "--headless", "--autoplay", "--fps", std::to_string(fps), "--data-dir", data.path()});
    state.SetIterationTime(run.wallSeconds);
  }
  if (run.exitStatus != 0) state.SkipWithError("furrow --headless --autoplay --fps did not exit with 0");
  state.counters["cpu_s"] = run.cpuSeconds;
  state.counters["peak_MiB"] = run.peakMiB;
}
BENCHMARK(BM_FullAutoplayPeakAtFrameRate)
    ->Arg(30)
    ->Arg(60)
    ->Arg(120)
    ->Arg(240)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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

// Both games raced as programs, spawn to exit, in turn (five rounds, each running every length of
// both one after the other, so that all meet the same load of the machine), by wall and by
// processor time, the median of the five:
// - at the same length: the full autoplay against the peer's one-kart race as long as it;
// - by steady rate: the slope between a short and the full length of each (furrow's autoplay cut
//   short by --max-seconds, the peer's race of the same two lengths), which leaves out start-up;
// - the peer's 160-second race against the whole autoplay, the figure this bench once gave, mostly
//   the peer's start-up.
// Both write their files under the temporary directory: furrow its progress (31 durable writes,
// each flushed to disk), the peer its configuration under a scratch HOME.
struct RaceTimes {
  std::vector<double> wall, cpu;
  double peak = 0;
  void add(const ProcessRun& r) {
    wall.push_back(r.wallSeconds), cpu.push_back(r.cpuSeconds);
    peak = std::max(peak, r.peakMiB);
  }
};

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
  const int full = static_cast<int>(std::lround(gSecondsPlayed));
  const int shortLength = full / 4;
  constexpr int kOldPeerSeconds = 160;
  TempDir data("beside-peer");
  RaceTimes ours, oursShort, theirs, theirsShort, theirsOld;
  auto furrow = [&](int maxSeconds) {
    std::filesystem::remove_all(data.path() + "/furrow");
    std::vector<std::string> argv = {FURROW_PROGRAM, "--headless", "--autoplay", "--data-dir", data.path() + "/furrow"};
    if (maxSeconds > 0) argv.insert(argv.end(), {"--max-seconds", std::to_string(maxSeconds)});
    return runProcess(argv);
  };
  auto race = [&](int seconds) {
    std::filesystem::remove_all(data.path() + "/home");
    std::filesystem::create_directories(data.path() + "/home");
    std::vector<std::string> env = {"HOME=" + data.path() + "/home", "PATH=/usr/bin:/bin"};
    return runProcess(
        {peer, "--no-graphics", "--profile-time=" + std::to_string(seconds), "--track=lighthouse", "--numkarts=1"},
        "/dev/null", &env, true);
  };
  for (auto _ : state) {
    for (int round = 0; round < 5; ++round) {
      ProcessRun runs[5] = {furrow(0), race(full), furrow(shortLength), race(shortLength), race(kOldPeerSeconds)};
      for (const ProcessRun& r : runs)
        if (r.exitStatus != 0) {
          state.SkipWithError(&r == &runs[0] || &r == &runs[2] ? "furrow did not exit with 0"
                                                               : "the peer did not exit with 0");
          return;
        }
      ours.add(runs[0]), theirs.add(runs[1]), oursShort.add(runs[2]), theirsShort.add(runs[3]);
      theirsOld.add(runs[4]);
    }
    state.SetIterationTime(median(ours.wall));
  }
  // Game seconds per second: furrow's full run is gSecondsPlayed long, the peer's `full`.
  const double game = gSecondsPlayed, peerGame = full;
  auto steadyOf = [&](double length, const std::vector<double>& whole, const std::vector<double>& part) {
    double extra = median(whole) - median(part);
    return extra > 0 ? (length - shortLength) / extra : 0;
  };
  state.counters["furrow_x"] = game / median(ours.wall);
  state.counters["peer_x"] = peerGame / median(theirs.wall);
  state.counters["same_length_ratio"] = (game / median(ours.wall)) / (peerGame / median(theirs.wall));  // target 3
  state.counters["same_length_cpu_ratio"] = (game / median(ours.cpu)) / (peerGame / median(theirs.cpu));
  const double oursSteady = steadyOf(game, ours.wall, oursShort.wall);
  const double peerSteady = steadyOf(peerGame, theirs.wall, theirsShort.wall);
  const double oursSteadyCpu = steadyOf(game, ours.cpu, oursShort.cpu);
  const double peerSteadyCpu = steadyOf(peerGame, theirs.cpu, theirsShort.cpu);
  state.counters["furrow_steady_x"] = oursSteady;
  state.counters["peer_steady_x"] = peerSteady;
  state.counters["steady_ratio"] = peerSteady > 0 ? oursSteady / peerSteady : 0;  // target 2.5
  state.counters["steady_cpu_ratio"] = peerSteadyCpu > 0 ? oursSteadyCpu / peerSteadyCpu : 0;
  state.counters["whole_run_to_peer_160s_ratio"] =
      (game / median(ours.wall)) / (kOldPeerSeconds / median(theirsOld.wall));
  state.counters["furrow_peak_MiB"] = ours.peak;
  state.counters["peer_peak_MiB"] = theirs.peak;
  std::printf(
      "AutoplayBesideThePeer: lengths %d s and %d s (furrow's run %.2f s); medians of 5, wall / processor s:\n"
      "  furrow full %.3f / %.3f, short %.3f / %.3f; peer full %.3f / %.3f, short %.3f / %.3f, 160 s %.3f / %.3f\n",
      full, shortLength, game, median(ours.wall), median(ours.cpu), median(oursShort.wall), median(oursShort.cpu),
      median(theirs.wall), median(theirs.cpu), median(theirsShort.wall), median(theirsShort.cpu),
      median(theirsOld.wall), median(theirsOld.cpu));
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

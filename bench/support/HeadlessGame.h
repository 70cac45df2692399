// What the benchmarks of the whole game share: the game set up as `furrow --headless` sets it up
// (every type registered, run-wide state restored, physics, the generated assets, the shipped build
// list), a data folder of its own, and the order statistics of per-frame timings.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/autopilot/Autopilot.h"
#include "content/controls/Actions.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/physics/bullet_physics.h"
#include "engine/physics/physics.h"
#include "game/Game.h"
#include "game/state/Progress.h"

namespace furrow::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A fresh, empty folder under the temporary directory, removed again with the object.
class TempDir {
 public:
  explicit TempDir(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("furrow-bench-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The physics system with the time of its steps added up, so that the game's frame can be set
// against it (it is the same system: code that asks for the Bullet one still finds it).
class TimedPhysics final : public BulletPhysics {
 public:
  using BulletPhysics::BulletPhysics;
  void step(Scene& scene, float dt) override {
    auto start = Clock::now();
    BulletPhysics::step(scene, dt);
    seconds += secondsSince(start);
  }
  double seconds = 0;
};
inline TimedPhysics* timedPhysics(Engine& engine) { return dynamic_cast<TimedPhysics*>(engine.physics()); }

// The engine as the furrow program makes it for a headless run; `withAssets` false leaves the
// generated assets to the caller (the start-up benchmark times them on their own). `drawn` false
// is the program's headless run exactly (nothing draws its assets, so they keep only what the game
// reads); a benchmark that renders the engine's scenes keeps it true.
inline std::unique_ptr<Engine> makeHeadlessEngine(const std::string& dataDir, bool withAssets = true,
                                                  bool drawn = true) {
  content::registerAllTypes();
  EngineConfig config;
  config.scenesDir = FURROW_SCENES_DIR;
  config.fontFile = FURROW_FONT_FILE;
  config.dataDir = dataDir;
  config.headless = true;
  auto engine = std::make_unique<Engine>(config);
  engine->log().setEchoLevel(LogLevel::Warning);
  engine->setPhysics(std::make_unique<TimedPhysics>(*engine));
  engine->assets().setDrawn(drawn);
  if (withAssets)
    content::prepareEngine(*engine);
  else
    content::useActionTable(*engine);
  return engine;
}

// The per-frame benchmarks play each level this many times and pool the frame times, so that a
// stray slow frame of a busy machine moves the 99th percentile less.
constexpr int kPlays = 3;

// Per-frame timings in microseconds and their order statistics.
struct FrameTimes {
  std::vector<double> us;
  void add(double seconds) { us.push_back(seconds * 1e6); }
  void append(const FrameTimes& o) { us.insert(us.end(), o.us.begin(), o.us.end()); }
  // The q-quantile (0..1) by the nearest-rank method; 0 when empty.
  double quantile(double q) {
    if (us.empty()) return 0;
    std::sort(us.begin(), us.end());
    auto rank = static_cast<size_t>(q * static_cast<double>(us.size()) + 0.999999);
    return us[std::clamp<size_t>(rank, 1, us.size()) - 1];
  }
  double median() { return quantile(0.5); }
  double p99() { return quantile(0.99); }
  double max() { return quantile(1.0); }
  double total() const {
    double sum = 0;
    for (double t : us) sum += t;
    return sum;
  }
  // The frame number (from 0) of the slowest frame; call before any quantile, which sorts.
  size_t slowest() const {
    return us.empty() ? 0 : static_cast<size_t>(std::max_element(us.begin(), us.end()) - us.begin());
  }
};

// Where a level's time went besides the frames: the autopilot's work before each frame, and the
// physics steps inside the frames.
struct PlayCosts {
  double pilotSeconds = 0;
  std::vector<double> physicsUs;  // per frame, in the order of the frame times
};

// Plays one level with the autopilot, from the gameplay scene's load to the level's end, and times
// each engine.frame() (the autopilot's own work before each frame is not counted in it, but in
// `costs`); `afterFrame(engine)` runs after each frame, outside the timing. Returns the level's
// result; `ended` is false if the level was still running after `maxSeconds` of game time.
template <class AfterFrame>
content::LevelResult playLevel(Engine& engine, int level, FrameTimes& times, bool& ended, AfterFrame afterFrame,
                               double maxSeconds = 400, PlayCosts* costs = nullptr) {
  game::chooseLevel(engine, level);
  ended = false;
  if (!engine.loadSceneNow(game::scenes::Gameplay)) return {};
  content::Autopilot pilot(engine);
  content::LevelResult result;
  pilot.onResult = [&](const content::LevelResult& r) {
    result = r;
    ended = true;
  };
  pilot.playCurrent(-1);
  const float dt = engine.headlessFrameTime();
  const auto maxFrames = static_cast<long>(maxSeconds * engine.config().fps);
  TimedPhysics* physics = timedPhysics(engine);
  for (long f = 0; f < maxFrames && !ended; ++f) {
    auto pilotStart = Clock::now();
    pilot.beforeFrame();
    if (costs) costs->pilotSeconds += secondsSince(pilotStart);
    double physicsBefore = physics ? physics->seconds : 0;
    auto start = Clock::now();
    engine.frame(dt);
    times.add(secondsSince(start));
    if (costs && physics) costs->physicsUs.push_back((physics->seconds - physicsBefore) * 1e6);
    afterFrame(engine);
  }
  return result;
}

}  // namespace furrow::bench

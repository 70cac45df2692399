// Wheel trails: the cost of a marked frame while a trail grows to 36,000 marks (ten minutes of
// marking at 60 frames per second), the memory each mark takes, the cost of an ordinary frame with
// such a trail in the scene, gathering the trail into draw batches, and a field level played by the
// autopilot with a 36,000-mark trail already on the ground against the same level without one.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <map>
#include <memory>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/marks.h"
#include "engine/prefs.h"
#include "engine/types.h"
#include "engine/ui.h"
#include "game/Game.h"
#include "game/effects/SkidSound.h"
#include "game/state/Progress.h"
#include "support/HeadlessGame.h"

namespace {

using namespace furrow;

constexpr int kMarks = 36000;

// A wheel that slips along a straight line, one contact per frame.
struct SlidingWheel : game::SkidSound {
  float z = 0;
  WheelHit groundHit() override {
    WheelHit h;
    h.point = {0, 0, z};
    h.sidewaysSlip = 0.5f;
    return h;
  }
  void update() override {
    z += 0.1f;
    SkidSound::update();
  }
};

struct World {
  std::unique_ptr<Engine> engine;
  SlidingWheel* wheel = nullptr;
  World() {
    registerEngineTypes();
    game::registerTypes();
    engine = std::make_unique<Engine>(EngineConfig{});
    engine->log().setEcho(false);
    std::string error;
    if (!engine->loadSceneFromText(R"({ "objects": [] })", "Bench", error)) throw std::runtime_error(error);
    wheel = &engine->scene().createObject("Wheel").addComponent<SlidingWheel>();
    wheel->skidMaterial = "skid";
    wheel->skidding = 1;
  }
  void frame() { engine->frame(1.0f / 60); }
};

size_t heapInUse() { return mallinfo2().uordblks; }

void BM_MarkedFrameWhileTheTrailGrowsTo36000(benchmark::State& state) {
  double bytesPerMark = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    world->frame();
    size_t before = heapInUse();
    size_t objectsBefore = world->engine->scene().objectCount();
    state.ResumeTiming();
    for (int i = 0; i < kMarks; ++i) world->frame();
    state.PauseTiming();
    size_t marks = world->engine->scene().objectCount() - objectsBefore;
    if (marks != static_cast<size_t>(kMarks)) state.SkipWithError("wrong number of marks");
    bytesPerMark = static_cast<double>(heapInUse() - before) / static_cast<double>(marks);
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kMarks);
  state.counters["bytes_per_mark"] = bytesPerMark;
}
BENCHMARK(BM_MarkedFrameWhileTheTrailGrowsTo36000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FrameWithA36000MarkTrail(benchmark::State& state) {
  World world;
  for (int i = 0; i < kMarks; ++i) world.frame();
  world.wheel->skidding = 0;  // the trail stays; no new marks
  for (auto _ : state) world.frame();
}
BENCHMARK(BM_FrameWithA36000MarkTrail)->Unit(benchmark::kMicrosecond);

void BM_BatchA36000MarkTrail(benchmark::State& state) {
  World world;
  for (int i = 0; i < kMarks; ++i) world.frame();
  for (auto _ : state) {
    auto batches = buildMarkBatches(world.engine->scene());
    benchmark::DoNotOptimize(batches.data());
  }
  state.SetItemsProcessed(state.iterations() * kMarks);
}
BENCHMARK(BM_BatchA36000MarkTrail)->Unit(benchmark::kMillisecond);

// The player's input of every frame, as the game reads it: vehicle, axes, the jump button and the
// pointer events. Recorded while the autopilot plays, it replays the same level without the
// autopilot, whose own scans of the scene (it looks for objects every frame) would otherwise walk
// the long trail before each frame and leave the game's frame to run on cold caches.
struct InputTape {
  struct Frame {
    VehicleInput vehicle;
    float horizontal = 0, vertical = 0;
    bool jump = false;
    std::vector<PointerEvent> pointers;
  };
  std::vector<Frame> frames;

  void record(Input& in) {
    Frame f{in.vehicle(), in.axis("Horizontal"), in.axis("Vertical"), in.button("Jump"), in.takePointers()};
    for (const PointerEvent& e : f.pointers) in.pushPointer(e);
    frames.push_back(std::move(f));
  }
  void play(Input& in, size_t frame) const {
    const Frame& f = frames[frame];
    in.setVehicle(InputSource::Script, f.vehicle);
    in.setAxis(InputSource::Script, "Horizontal", f.horizontal);
    in.setAxis(InputSource::Script, "Vertical", f.vertical);
    in.setButton(InputSource::Script, "Jump", f.jump);
    for (const PointerEvent& e : f.pointers) in.pushPointer(e);
  }
};

// The levels whose field work leaves marks: the cultivator (2), the seed drill (4), the red
// cultivator (6).
constexpr int kFieldLevels[] = {2, 4, 6};
constexpr int kTapLevel = 4;

// Lays `count` marks as the wheels lay them (one object with a MarkQuad each, in the wheels'
// material), in rows across the field.
void layMarks(Scene& scene, int count) {
  auto wheels = scene.findComponents<game::SkidSound>();
  const std::string material = wheels.empty() ? "skid" : wheels.front()->skidMaterial;
  for (int i = 0; i < count; ++i) {
    float x = static_cast<float>(i % 200) * 0.3f, z = static_cast<float>(i / 200) * 0.3f;
    auto& quad = scene.createObject(game::SkidSound::kMarkName).addComponent<MarkQuad>();
    quad.corners = {Vec3(x + 0.3f, 0.01f, z), Vec3(x, 0.01f, z), Vec3(x, 0.01f, z + 0.3f),
                    Vec3(x + 0.3f, 0.01f, z + 0.3f)};
    quad.setMaterial(material);
  }
}

// The autopilot's play of a level, recorded once per process.
const InputTape& levelTape(int level) {
  static std::map<int, InputTape> tapes;
  if (auto it = tapes.find(level); it != tapes.end()) return it->second;
  InputTape& tape = tapes[level];
  tape = [level] {
    InputTape t;
    bench::TempDir data("marks-tape");
    auto engine = bench::makeHeadlessEngine(data.path(), true, false);
    game::chooseLevel(*engine, level);
    if (!engine->loadSceneNow(game::scenes::Gameplay)) return t;
    content::Autopilot pilot(*engine);
    bool ended = false;
    pilot.onResult = [&](const content::LevelResult&) { ended = true; };
    pilot.playCurrent(-1);
    for (int f = 0; f < 60 * 400 && !ended; ++f) {
      pilot.beforeFrame();
      t.record(engine->input());
      engine->frame(engine->headlessFrameTime());
    }
    if (!ended) t.frames.clear();
    return t;
  }();
  return tape;
}

// Each level's frame times without marks, for the runs with the trail to compare with.
std::map<int, std::pair<double, double>> gMedianAndP99WithoutMarks;

// A field level replayed from its tape to the results screen (three plays pooled), every engine
// frame timed, with range(1) marks laid beforehand. The figure is the frame cost with the long
// trail against the same level, played the same way, without it.
void BM_FieldLevelFrame(benchmark::State& state) {
  const auto level = static_cast<int>(state.range(0));
  const auto preMarks = static_cast<int>(state.range(1));
  const InputTape& tape = levelTape(level);
  if (tape.frames.empty()) {
    state.SkipWithError("the autopilot did not finish the level");
    return;
  }
  bench::FrameTimes all, play;
  bool passed = false;
  for (auto _ : state) {
    play = {};
    bench::TempDir data("marks-level" + std::to_string(preMarks));
    auto engine = bench::makeHeadlessEngine(data.path(), true, false);
    game::chooseLevel(*engine, level);
    if (!engine->loadSceneNow(game::scenes::Gameplay)) break;
    layMarks(engine->scene(), preMarks);
    for (size_t f = 0; f < tape.frames.size(); ++f) {
      tape.play(engine->input(), f);
      auto start = bench::Clock::now();
      engine->frame(engine->headlessFrameTime());
      play.add(bench::secondsSince(start));
    }
    passed = engine->scene().name() == game::scenes::GameOver && engine->prefs().getInt(game::keys::LevelSuccess) == 1;
    state.SetIterationTime(play.total() * 1e-6);
    all.append(play);
    if (!passed) break;
  }
  if (!passed) state.SkipWithError("the replayed level did not end passed (is the game still deterministic?)");
  state.counters["frames"] = static_cast<double>(play.us.size());  // of one play
  state.counters["slowest_frame"] = static_cast<double>(play.slowest());
  const double median = all.median(), p99 = all.p99();
  state.counters["median_us"] = median;
  state.counters["p99_us"] = p99;
  state.counters["max_us"] = all.max();
  if (preMarks == 0) {
    gMedianAndP99WithoutMarks[level] = {median, p99};
  } else if (auto it = gMedianAndP99WithoutMarks.find(level); it != gMedianAndP99WithoutMarks.end()) {
    state.counters["median_vs_none"] = median / it->second.first;
    state.counters["p99_vs_none"] = p99 / it->second.second;
  }
}
// Runs without marks come first (the last argument varies slowest), so each run with the trail has
// its level's figures to compare with.
BENCHMARK(BM_FieldLevelFrame)
    ->ArgsProduct({{std::begin(kFieldLevels), std::end(kFieldLevels)}, {0, kMarks}})
    ->ArgNames({"level", "marks"})
    ->Iterations(bench::kPlays)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What a tap on the screen costs the UI with and without the trail: the hit test that a pointer
// down and again its pointer up run (the topmost image under the finger), over the gameplay scene's
// HUD at the middle of the screen.
void BM_TapHitTest(benchmark::State& state) {
  bench::TempDir data("marks-tap");
  auto engine = bench::makeHeadlessEngine(data.path(), true, false);
  game::chooseLevel(*engine, kTapLevel);
  if (!engine->loadSceneNow(game::scenes::Gameplay)) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  engine->frame(engine->headlessFrameTime());
  layMarks(engine->scene(), static_cast<int>(state.range(0)));
  const Vec2 middle = engine->ui().screen() * 0.5f;
  for (auto _ : state) benchmark::DoNotOptimize(engine->ui().hitTest(engine->scene(), middle));
}
BENCHMARK(BM_TapHitTest)->Arg(0)->Arg(kMarks)->Unit(benchmark::kMicrosecond);

}  // namespace

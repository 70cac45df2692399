// Wheel trails: the cost of a marked frame while a trail grows to 36,000 marks (ten minutes of
// marking at 60 frames per second), the memory each mark takes, the cost of an ordinary frame with
// such a trail in the scene, and gathering the trail into draw batches.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "engine/engine.h"
#include "engine/marks.h"
#include "engine/types.h"
#include "game/Game.h"
#include "game/effects/SkidSound.h"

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

}  // namespace

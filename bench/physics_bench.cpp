// A 160 s drive of the tractor rig among 300 static bodies, through whole engine frames at the
// headless rate (60 frames, 50 physics steps a second). The figure that matters is the real-time factor: simulated
// seconds per wall second on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/physics/PhysicsWorld.h"  // tests/engine/physics

namespace furrow::test {
namespace {

constexpr float kDriveSeconds = 160;
constexpr int kFps = 60;

std::string obstacles() {
  // 20 x 15 posts, 14 m apart, in the lanes the tractor weaves through.
  std::vector<std::string> out;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 15; ++j) {
      float x = -133 + 14.0f * static_cast<float>(i), z = -98 + 14.0f * static_cast<float>(j) + 7;
      out.push_back(R"({"name": "Post", "position": [)" + std::to_string(x) + ", 1, " + std::to_string(z) +
                    R"(], "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]})");
    }
  std::string s;
  for (size_t k = 0; k < out.size(); ++k) s += (k ? "," : "") + out[k];
  return s;
}

// Throttle open, circling with a weave among the posts; after running into one it backs off for two
// seconds.
struct Driver {
  float stuck = 0, reversing = 0;
  VehicleInput input(float t, float dt, float kmh) {
    if (reversing > 0) {
      reversing -= dt;
      return {-1, 0, -0.8f};
    }
    stuck = kmh < 2 && t > 2 ? stuck + dt : 0;
    if (stuck > 0.5f) {
      stuck = 0;
      reversing = 2;
    }
    return {1, 0, 0.45f + 0.25f * std::sin(t * 0.4f)};
  }
};

void BM_TractorDrive(benchmark::State& state) {
  const std::string world = scene({ground(400), vehicle("Tractor", 30, 0, -5), obstacles()});
  double simulated = 0;
  double travelled = 0;
  for (auto _ : state) {
    PhysicsWorld w;
    w.load(world);
    auto& tractor = w.component<VehicleController>("Tractor");
    Driver driver;
    const int frames = static_cast<int>(kDriveSeconds * kFps);
    const float dt = 1.0f / kFps;
    for (int f = 0; f < frames; ++f) {
      float kmh = tractor.currentSpeed();
      travelled += kmh / 3.6 * dt;
      w.engine.input().setVehicle(InputSource::Script, driver.input(static_cast<float>(f) * dt, dt, kmh));
      w.engine.frame(dt);
    }
    simulated += kDriveSeconds;
  }
  state.counters["realtime_factor"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["metres_per_drive"] = travelled / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TractorDrive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace furrow::test

BENCHMARK_MAIN();

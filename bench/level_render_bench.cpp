// Whole windowed frames of the shipped game on the software GL driver (Mesa llvmpipe through SDL's
// offscreen video driver) at 1280x720: each level played by the autopilot, at low quality (blob
// shadows) and high (the 2048 shadow map and the renderer's edge smoothing, as the game runs it; and
// high on a window with 4x multisampling, where the renderer leaves its own smoothing out), each
// frame the engine's frame with its render, finished on the GPU. The first second of
// play is not timed (the static batches and shadow casters are built then). Arguments: level,
// quality, samples. Counters: the median and 95th-percentile frame in milliseconds, the frames a
// second the median gives, the process's processor time per frame (the driver's threads included),
// the main thread's own processor time per frame (the driver's vertex stage and binning run there,
// so it bounds the frame however many drawing threads there are), the median time until the frame
// was handed over (before the final wait), the draw calls of the last frame and the samples per
// pixel the window got.
#include <benchmark/benchmark.h>

#include <ctime>

#include "engine/platform/gl_renderer.h"
#include "engine/platform/window.h"
#include "engine/settings.h"
#include "support/HeadlessGame.h"

namespace furrow::bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kWarmUpSeconds = 1, kTimedSeconds = 3;

void LevelFrameAt720p(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const auto quality = static_cast<GraphicsQuality>(state.range(1));
  const int samples = static_cast<int>(state.range(2));
  TempDir dir("render-level");
  auto engine = makeHeadlessEngine(dir.path());
  platform::preferOffscreenVideo();
  platform::Window window;
  platform::WindowConfig wc;
  wc.width = kWidth, wc.height = kHeight, wc.hidden = true;
  // The game opens its window without multisampling (the third argument: 4 shows what the
  // driver's multisampling would cost instead of the renderer's edge pass).
  wc.multisample = samples;
  std::string error;
  if (!window.open(wc, error)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  platform::GlRenderer renderer(*engine);
  if (!renderer.init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  renderer.setViewport(Vec2(kWidth, kHeight));
  renderer.setQuality(quality);
  engine->ui().setScreen(Vec2(kWidth, kHeight));
  engine->setRenderer(&renderer);

  FrameTimes times, submit;
  // The whole process's processor time over the timed frames: the driver's drawing threads
  // included, and less stretched than wall time when other work shares the machine.
  auto processSeconds = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  auto threadSeconds = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  double cpu = 0, mainCpu = 0;
  for (auto _ : state) {
    game::StaticVariables::LevelCounter = level;
    if (!engine->loadSceneNow(game::scenes::Gameplay)) {
      state.SkipWithError("cannot load the gameplay scene");
      break;
    }
    content::Autopilot pilot(*engine);
    bool ended = false;
    pilot.onResult = [&](const content::LevelResult&) { ended = true; };
    pilot.playCurrent(-1);
    const float dt = engine->headlessFrameTime();
    const long warm = static_cast<long>(kWarmUpSeconds / dt), timed = static_cast<long>(kTimedSeconds / dt);
    for (long f = 0; f < warm + timed && !ended; ++f) {
      pilot.beforeFrame();
      auto start = Clock::now();
      double cpuStart = processSeconds(), mainStart = threadSeconds();
      engine->frame(dt);
      double sub = secondsSince(start);
      glFinish();
      if (f >= warm) {
        submit.add(sub);
        times.add(secondsSince(start));
        cpu += processSeconds() - cpuStart;
        mainCpu += threadSeconds() - mainStart;
      }
    }
  }
  engine->setRenderer(nullptr);
  double median = times.median() / 1000;
  state.counters["median_ms"] = median;
  state.counters["submit_ms"] = submit.median() / 1000;
  state.counters["p95_ms"] = times.quantile(0.95) / 1000;
  state.counters["fps"] = median > 0 ? 1000 / median : 0;
  state.counters["cpu_ms"] = times.us.empty() ? 0 : cpu * 1000 / static_cast<double>(times.us.size());
  state.counters["main_cpu_ms"] = times.us.empty() ? 0 : mainCpu * 1000 / static_cast<double>(times.us.size());
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["frames"] = static_cast<double>(times.us.size());
  GLint got = 0;
  glGetIntegerv(GL_SAMPLES, &got);
  state.counters["samples"] = got;
}

void levelsAndQualities(benchmark::internal::Benchmark* b) {
  for (int level = 1; level <= 10; ++level) {
    b->Args({level, static_cast<int>(GraphicsQuality::Low), 0});
    b->Args({level, static_cast<int>(GraphicsQuality::High), 4});
    b->Args({level, static_cast<int>(GraphicsQuality::High), 0});
  }
}
BENCHMARK(LevelFrameAt720p)->Apply(levelsAndQualities)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace furrow::bench

// Whole windowed frames of the shipped game on the software GL driver (Mesa llvmpipe through SDL's
// offscreen video driver) at 1280x720: each level played by the autopilot, at low quality (blob
// shadows) and high (the 2048 shadow map and the renderer's edge smoothing, as the game runs it; and
// high on a window with 4x multisampling, where the renderer leaves its own smoothing out), each
// frame the engine's frame with its render, finished on the GPU. The first second of
// play is not timed (the static batches and shadow casters are built then). Arguments: level,
// quality, samples, and how the passes are timed (0: the processor's time in each pass's calls, the
// frame as the game draws it; 1: each pass finished on the GPU before the next, so that each pass's
// figure is its whole cost, and the frame is longer by what the passes no longer overlap).
// Counters: the median and 95th-percentile frame in milliseconds, the frames a second the median
// gives, the process's processor time per frame (the driver's threads included), the main thread's
// own processor time per frame (the driver's vertex stage and binning run there, so it bounds the
// frame however many drawing threads there are), the median time until the frame was handed over
// (before the final wait), the draw calls of the last frame, the samples per pixel the window got,
// and each pass's mean milliseconds a frame (shadow_ms, opaque_ms, sky_ms, marks_ms,
// transparent_ms, particles_ms, edges_ms, ui_ms). With FURROW_BENCH_PICTURES set to a folder, the
// picture after the last timed frame of each case is written there (level-N-QUALITY-SAMPLES.png), to
// set the pictures of two builds side by side.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "engine/marks.h"
#include "engine/physics/physics.h"
#include "engine/platform/gl_renderer.h"
#include "engine/platform/window.h"
#include "engine/render_components.h"
#include "engine/settings.h"
#include "game/Game.h"
#include "game/effects/SkidSound.h"
#include "game/objectives/Farming.h"
#include "support/HeadlessGame.h"

namespace furrow::bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kWarmUpSeconds = 1, kTimedSeconds = 3;

// A hidden 1280x720 window on the offscreen driver and a renderer for `engine` at `quality`, with
// `samples` of the driver's multisampling (the game opens its window with none). Not attached to
// the engine. False, with the benchmark skipped and why, if either cannot be made.
struct Screen {
  platform::Window window;
  std::unique_ptr<platform::GlRenderer> renderer;

  bool open(benchmark::State& state, Engine& engine, GraphicsQuality quality, int samples = 0) {
    platform::preferOffscreenVideo();
    platform::WindowConfig wc;
    wc.width = kWidth, wc.height = kHeight, wc.hidden = true;
    wc.multisample = samples;
    std::string error;
    if (!window.open(wc, error)) {
      state.SkipWithError(("no window: " + error).c_str());
      return false;
    }
    renderer = std::make_unique<platform::GlRenderer>(engine);
    if (!renderer->init(error)) {
      state.SkipWithError(error.c_str());
      return false;
    }
    renderer->setViewport(Vec2(kWidth, kHeight));
    renderer->setQuality(quality);
    engine.ui().setScreen(Vec2(kWidth, kHeight));
    return true;
  }
};

void LevelFrameAt720p(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const auto quality = static_cast<GraphicsQuality>(state.range(1));
  const int samples = static_cast<int>(state.range(2));
  const bool finished = state.range(3) != 0;
  TempDir dir("render-level");
  auto engine = makeHeadlessEngine(dir.path());
  // The third argument, 4, shows what the driver's multisampling would cost instead of the
  // renderer's edge pass.
  Screen screen;
  if (!screen.open(state, *engine, quality, samples)) return;
  platform::GlRenderer& renderer = *screen.renderer;
  engine->setRenderer(&renderer);
  renderer.setPassTiming(finished ? platform::GlRenderer::PassTiming::Finished
                                  : platform::GlRenderer::PassTiming::Calls);

  FrameTimes times, submit;
  std::array<double, platform::kPassCount> passSeconds{};
  // The whole process's processor time over the timed frames: the driver's drawing threads
  // included, and less stretched than wall time on a loaded machine.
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
    game::chooseLevel(*engine, level);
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
        for (size_t p = 0; p < passSeconds.size(); ++p) passSeconds[p] += renderer.stats().passSeconds[p];
      }
    }
  }
  if (const char* folder = std::getenv("FURROW_BENCH_PICTURES")) {
    const std::string path = std::string(folder) + "/level-" + std::to_string(level) + "-" +
                             std::to_string(static_cast<int>(quality)) + "-" + std::to_string(samples) +
                             (finished ? "-finished" : "") + ".png";
    std::string png;
    if (!renderer.capture(1, png) || !(std::ofstream(path, std::ios::binary) << png))
      state.SkipWithError(("cannot write " + path).c_str());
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
  for (size_t p = 0; p < passSeconds.size(); ++p)
    state.counters[std::string(platform::passName(static_cast<platform::PassId>(p))) + "_ms"] =
        times.us.empty() ? 0 : passSeconds[p] * 1000 / static_cast<double>(times.us.size());
}

void levelsAndQualities(benchmark::internal::Benchmark* b) {
  constexpr int low = static_cast<int>(GraphicsQuality::Low), high = static_cast<int>(GraphicsQuality::High);
  for (int level = 1; level <= 10; ++level) {
    b->Args({level, low, 0, 0});
    b->Args({level, high, 4, 0});
    b->Args({level, high, 0, 0});
  }
  for (int level = 1; level <= 10; ++level) {
    b->Args({level, low, 0, 1});
    b->Args({level, high, 0, 1});
  }
}
BENCHMARK(LevelFrameAt720p)->Apply(levelsAndQualities)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a worked field's trail adds to the game's own frame: a field level (the cultivator, the seed
// drill, the red cultivator) played by the autopilot until its wheels have marked the field for four
// seconds (the tractor well into it), then held still (time stopped, the picture the same every
// frame) while the frame is timed with and without `marks` more marks laid over the whole field as
// the wheels lay them (four tyre tracks a run, the runs side by side across it), in turn, at
// 1280x720 at high and low quality (the third argument), with the marks painted into the field's
// soil as the game does (fourth argument 1) or drawn one by one over it (0). Counters: the median
// frame of each, their ratio (at most 1.10 is the aim), the frames a second with the trail, the
// marks, the quads of those not painted into the soil, and the meshes that take marks.
void TrailInLevelAt720p(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0)), extra = static_cast<int>(state.range(1));
  const auto quality = static_cast<GraphicsQuality>(state.range(2));
  const bool painted = state.range(3) != 0;
  TempDir dir("render-trail");
  auto engine = makeHeadlessEngine(dir.path());
  Screen screen;
  if (!screen.open(state, *engine, quality)) return;
  platform::GlRenderer& renderer = *screen.renderer;

  game::chooseLevel(*engine, level);
  if (!engine->loadSceneNow(game::scenes::Gameplay)) {
    state.SkipWithError("cannot load the gameplay scene");
    return;
  }
  Scene& scene = engine->scene();
  // Played without pictures until the wheels mark the field, and a second more.
  content::Autopilot pilot(*engine);
  pilot.playCurrent(-1);
  const float dt = engine->headlessFrameTime();
  auto marksNow = [&] { return scene.findComponents<MarkQuad>().size(); };
  long after = -1;
  for (long f = 0; f < static_cast<long>(120 / dt) && after != 0; ++f) {
    pilot.beforeFrame();
    engine->frame(dt);
    if (after < 0 && marksNow() > 0) after = static_cast<long>(4 / dt);
    if (after > 0) --after;
  }
  if (after != 0) {
    state.SkipWithError("the wheels never marked the field");
    return;
  }
  // The field's extent on the ground, from its trigger box, and the height the wheels mark at.
  const game::Farming* field = nullptr;
  for (const game::Farming* f : scene.findComponents<game::Farming>())
    if (f->isActiveAndEnabled()) field = f;
  const BoxCollider* box = field ? field->gameObject().getComponent<BoxCollider>() : nullptr;
  const MarkQuad* first = scene.findComponents<MarkQuad>().front();
  if (!box) {
    state.SkipWithError("no field box");
    return;
  }
  const Mat4& toWorld = field->gameObject().transform().localToWorld();
  Vec3 lo(1e9f), hi(-1e9f);
  for (int k = 0; k < 8; ++k) {
    Vec3 corner = box->center + box->size * Vec3(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f);
    Vec3 w = Vec3(toWorld * Vec4(corner, 1));
    lo = glm::min(lo, w), hi = glm::max(hi, w);
  }
  const float y = first->corners[0].y;
  const std::string material = first->material();
  std::vector<GameObject*> laid;
  auto lay = [&] {
    // Runs along z, 2.4 m apart across x; each run four tracks, 0.5 m a mark.
    const int perRun = std::max(1, static_cast<int>((hi.z - lo.z) / 0.5f));
    const int runs = std::max(1, static_cast<int>((hi.x - lo.x) / 2.4f));
    for (int i = 0; i < extra; ++i) {
      int wheel = i % 4, step = i / 4, run = (step / perRun) % runs, along = step % perRun;
      float lane = lo.x + 1.2f + static_cast<float>(run) * 2.4f + (wheel % 2 ? 0.9f : -0.9f) +
                   static_cast<float>(wheel / 2) * 0.05f;
      float z0 = lo.z + static_cast<float>(along) * 0.5f, z1 = z0 + 0.5f;
      GameObject& o = scene.createObject(game::SkidSound::kMarkName);
      auto& q = o.addComponent<MarkQuad>();
      q.corners = {Vec3(lane + 0.15f, y, z0), Vec3(lane - 0.15f, y, z0), Vec3(lane - 0.15f, y, z1),
                   Vec3(lane + 0.15f, y, z1)};
      q.setMaterial(material);
      laid.push_back(&o);
    }
  };
  auto clear = [&] {
    for (GameObject* o : laid) scene.destroy(*o);
    laid.clear();
  };

  if (!painted)  // the marks drawn one by one over the soil, as before the soil took them
    scene.eachComponent<MeshRenderer>([](MeshRenderer& r) { r.takesMarks = false; });
  engine->setRenderer(&renderer);
  engine->time().timeScale = 0;  // the same picture every frame
  FrameTimes times[2];
  auto timeFrames = [&](FrameTimes& into) {
    for (int i = 0; i < 3; ++i) engine->frame(dt), glFinish();  // the trail sent, the batches built
    for (int i = 0; i < 10; ++i) {
      auto start = Clock::now();
      engine->frame(dt);
      glFinish();
      into.add(secondsSince(start));
    }
  };
  for (auto _ : state) {
    timeFrames(times[0]);
    lay();
    timeFrames(times[1]);
    clear();
  }
  engine->setRenderer(nullptr);
  double plain = times[0].median() / 1000, trail = times[1].median() / 1000;
  state.counters["plain_ms"] = plain;
  state.counters["trail_ms"] = trail;
  state.counters["ratio"] = plain > 0 ? trail / plain : 0;
  state.counters["trail_fps"] = trail > 0 ? 1000 / trail : 0;
  state.counters["marks"] = static_cast<double>(renderer.stats().marks);
  state.counters["mark_quads"] = static_cast<double>(renderer.stats().markQuads);  // those not painted
  state.counters["mark_canvases"] = renderer.stats().markCanvases;
  state.counters["field_m2"] = static_cast<double>((hi.x - lo.x) * (hi.z - lo.z));
}
void fieldLevelsAndQualities(benchmark::internal::Benchmark* b) {
  for (int level : {2, 4, 6})
    for (GraphicsQuality q : {GraphicsQuality::High, GraphicsQuality::Low})
      for (int painted : {1, 0}) b->Args({level, 36000, static_cast<int>(q), painted});
}
BENCHMARK(TrailInLevelAt720p)
    ->Apply(fieldLevelsAndQualities)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace furrow::bench

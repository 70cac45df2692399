// The renderer on the software GL driver (Mesa llvmpipe through SDL's offscreen video driver) at
// 1280x720: the time of a whole frame (the engine's frame with its render, finished on the GPU)
// with and without a trail of 36,000 wheel marks, and the draw calls of each. "Time" is wall time;
// "CPU" is the whole process's, the driver's drawing threads included (steadier on a busy machine).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/marks.h"
#include "engine/platform/gl_renderer.h"
#include "engine/platform/window.h"
#include "engine/render_components.h"
#include "engine/types.h"
#include "engine/ui.h"

namespace furrow {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

Mesh box(Vec3 size, Color c) {
  Mesh m;
  Vec3 h = size * 0.5f;
  for (Vec3 n : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0), v = glm::cross(n, u);
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (Vec2 k : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)})
      m.vertices.push_back(Vertex{(n + u * k.x + v * k.y) * h, n, c});
    for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) m.indices.push_back(base + i);
  }
  return m;
}

// A field seen from behind a tractor: ground, a tractor with four wheels, 200 static trees, a HUD
// of six buttons, and `marks` wheel marks laid as four tyre tracks driven up and down the field.
// With `soil`, the field has its own soil under the marks that takes them (painted into it), as a
// field of the game does; without, the marks are drawn one by one over the ground.
struct World {
  Engine engine{EngineConfig{.fontFile = FURROW_FONT_FILE}};
  platform::Window window;
  std::unique_ptr<platform::GlRenderer> renderer;

  bool winding = false;

  World(int marks, bool windingTrail, int width = kWidth, int height = kHeight, bool soil = true)
      : winding(windingTrail) {
    registerEngineTypes();
    engine.log().setEcho(false);
    platform::preferOffscreenVideo();
    std::string error;
    platform::WindowConfig wc;
    wc.width = width, wc.height = height, wc.hidden = true;
    if (!window.open(wc, error)) return;
    renderer = std::make_unique<platform::GlRenderer>(engine);
    if (!renderer->init(error)) {
      renderer.reset();
      return;
    }
    renderer->setViewport(Vec2(width, height));
    engine.ui().setScreen(Vec2(width, height));
    engine.setRenderer(renderer.get());

    Assets& a = engine.assets();
    Mesh ground = box(Vec3(400, 0.2f, 400), Color{});
    a.addMesh("ground", ground);
    a.addMesh("body", box(Vec3(1.8f, 1.2f, 3.2f), Color{}));
    a.addMesh("wheel", box(Vec3(0.4f, 1.2f, 1.2f), Color{0.15f, 0.15f, 0.15f, 1}));
    a.addMesh("tree", box(Vec3(1.5f, 5, 1.5f), Color{0.2f, 0.5f, 0.15f, 1}));
    a.addMaterial("grass", Material{Color{1, 1, 1, 1}, textures::kGround, false, false});
    a.addMaterial("paint", Material{Color{0.8f, 0.1f, 0.1f, 1}, "", false, false});
    a.addMaterial("plain", Material{});
    a.addMaterial("mark", Material{Color{0.35f, 0.25f, 0.15f, 0.85f}, textures::kMark, true, false});

    std::string json = R"({ "objects": [
      { "name": "Main Camera", "position": [0, 5, -12], "rotation": [18, 0, 0], "components": [ { "type": "Camera" } ] },
      { "name": "Ground", "position": [0, -0.1, 0], "components": [ { "type": "MeshRenderer", "mesh": "ground", "material": "grass", "isStatic": true } ] },
      { "name": "Tractor", "position": [0, 1, -4], "components": [ { "type": "MeshRenderer", "mesh": "body", "material": "paint", "castShadow": true } ],
        "children": [
          { "name": "W1", "position": [1, -0.4, 1], "components": [ { "type": "MeshRenderer", "mesh": "wheel", "material": "plain" } ] },
          { "name": "W2", "position": [-1, -0.4, 1], "components": [ { "type": "MeshRenderer", "mesh": "wheel", "material": "plain" } ] },
          { "name": "W3", "position": [1, -0.4, -1], "components": [ { "type": "MeshRenderer", "mesh": "wheel", "material": "plain" } ] },
          { "name": "W4", "position": [-1, -0.4, -1], "components": [ { "type": "MeshRenderer", "mesh": "wheel", "material": "plain" } ] } ] },
      { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [)";
    for (int i = 0; i < 6; ++i)
      json +=
          std::string(i ? "," : "") +
          R"({ "name": "B", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [)" +
          std::to_string(120 + i * 170) +
          R"(, 80], "sizeDelta": [150, 90] }, { "type": "Image", "color": [0.2, 0.4, 0.9, 0.9] }, { "type": "Button" } ],
                "children": [ { "name": "T", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }, { "type": "Text", "text": "Button", "fontSize": 30, "color": [1, 1, 1, 1] } ] } ] })";
    json += "] } ] }";
    std::string loadError;
    if (!engine.loadSceneFromText(json, "Bench", loadError)) {
      renderer.reset();
      return;
    }
    Scene& s = engine.scene();
    for (int i = 0; i < 200; ++i) {
      GameObject& t = s.createObject("Tree");
      float angle = static_cast<float>(i) * 0.7f;
      t.transform().setPosition(Vec3(std::cos(angle) * (40 + i % 7 * 8), 2.5f, std::sin(angle) * (40 + i % 5 * 9)));
      auto& r = t.addComponent<MeshRenderer>();
      r.mesh = "tree", r.material = "plain", r.isStatic = true, r.castShadow = true;
    }
    if (soil) {
      a.addMesh("soil", box(Vec3(64, 0.02f, 64), Color{0.55f, 0.4f, 0.25f, 1}));
      GameObject& field = s.createObject("Soil");
      field.transform().setPosition(Vec3(0, 0, 28));
      auto& r = field.addComponent<MeshRenderer>();
      r.mesh = "soil", r.material = "grass", r.takesMarks = true;
    }
    for (int i = 0; i < marks; ++i) addMark(i);
  }

  // Four tyre tracks, 0.5 m per mark, driven in 60 m runs up and down a 60 m wide field; each mark
  // starts where its wheel's last one ended, as the game lays them. Straight runs make rows of marks
  // in line; winding runs (weaving 0.4 m either side every 25 m) make every mark turn a little.
  void addMark(int i) {
    int wheel = i % 4, step = i / 4;
    int run = step / 120, along = step % 120;
    auto [nearLeft, nearRight] = edgeAt(wheel, run, static_cast<float>(along) * 0.5f);
    auto [farLeft, farRight] = edgeAt(wheel, run, static_cast<float>(along + 1) * 0.5f);
    auto& q = engine.scene().createObject("Mark is here").addComponent<MarkQuad>();
    q.corners = {nearRight, nearLeft, farLeft, farRight};
    q.setMaterial("mark");
  }

  // The left and right ends of a wheel's mark edge `s` metres into a run.
  std::pair<Vec3, Vec3> edgeAt(int wheel, int run, float s) const {
    bool back = run % 2 == 1;
    float lane =
        -30 + static_cast<float>(run % 25) * 2.4f + (wheel % 2 ? 0.9f : -0.9f) + static_cast<float>(wheel / 2) * 0.05f;
    float k = 2 * kPi / 25;
    float weave = winding ? 0.4f : 0.0f;
    float z = back ? 58 - s : s - 2;
    Vec3 centre(lane + weave * std::sin(z * k), 0, z);
    Vec3 heading = glm::normalize(Vec3(weave * k * std::cos(z * k), 0, 1) * (back ? -1.0f : 1.0f));
    Vec3 right(heading.z * 0.15f, 0, -heading.x * 0.15f);
    return {centre - right, centre + right};
  }

  void frame() {
    engine.frame(1.0f / 60);
    glFinish();  // the software driver draws when asked to finish; count that time
  }
};

void report(benchmark::State& state, World& w) {
  state.counters["draw_calls"] = w.renderer->stats().drawCalls;
  state.counters["marks"] = static_cast<double>(w.renderer->stats().marks);
  state.counters["mark_quads"] = static_cast<double>(w.renderer->stats().markQuads);
  state.counters["mark_coarse_quads"] = static_cast<double>(w.renderer->stats().markCoarseQuads);
  state.counters["mark_quads_drawn"] = w.renderer->stats().markQuadsDrawn;
  state.counters["mark_canvases"] = w.renderer->stats().markCanvases;
}

void FrameAt720p(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)), state.range(1) != 0);
  if (!w.renderer) {
    state.SkipWithError("no OpenGL ES 3.0 context");
    return;
  }
  w.frame();  // the first frame sends the trail and builds the static batches
  for (auto _ : state) w.frame();
  report(state, w);
}
// Arguments: marks, and whether the trail winds.
BENCHMARK(FrameAt720p)
    ->Args({0, 0})
    ->Args({36000, 0})
    ->Args({36000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The same at 2400x1080 (a wide phone), with none or 72,000 marks of winding trail: the frame must
// stay within 16.7 ms (60 frames a second) with the long trail.
void FrameAt1080p(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)), state.range(1) != 0, 2400, 1080);
  if (!w.renderer) {
    state.SkipWithError("no OpenGL ES 3.0 context");
    return;
  }
  w.frame();
  for (auto _ : state) w.frame();
  report(state, w);
}
BENCHMARK(FrameAt1080p)
    ->Args({0, 0})
    ->Args({72000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// What a trail adds to a frame, against the same world without it measured in the same run: two
// worlds (each its own window and context), ten frames of one then ten of the other, in turn.
// Reports the median frame of each (wall time, and the main thread's processor time, which leaves
// out the driver's drawing threads), their ratio (target: at most 1.10) and the frames a second the
// world with the trail holds (target: 60).
void TrailCost(benchmark::State& state, int width, int height) {
  const bool soil = state.range(2) != 0;
  World plain(0, false, width, height, soil),
      trail(static_cast<int>(state.range(0)), state.range(1) != 0, width, height, soil);
  if (!plain.renderer || !trail.renderer) {
    state.SkipWithError("no OpenGL ES 3.0 context");
    return;
  }
  auto threadSeconds = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  std::vector<double> wall[2], main[2];
  World* worlds[2] = {&plain, &trail};
  for (World* w : worlds) {
    w->window.makeCurrent();
    w->frame();  // the first frame sends the trail and builds the static batches
  }
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      worlds[k]->window.makeCurrent();
      for (int i = 0; i < 10; ++i) {
        auto start = std::chrono::steady_clock::now();
        double cpu = threadSeconds();
        worlds[k]->frame();
        main[k].push_back((threadSeconds() - cpu) * 1e3);
        wall[k].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
    }
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  double plainMs = median(wall[0]), trailMs = median(wall[1]);
  state.counters["plain_ms"] = plainMs;
  state.counters["trail_ms"] = trailMs;
  state.counters["ratio"] = plainMs > 0 ? trailMs / plainMs : 0;
  state.counters["trail_fps"] = trailMs > 0 ? 1000 / trailMs : 0;
  state.counters["plain_main_ms"] = median(main[0]);
  state.counters["trail_main_ms"] = median(main[1]);
  report(state, trail);
}
void TrailCostAt720p(benchmark::State& state) { TrailCost(state, kWidth, kHeight); }
void TrailCostAt1080p(benchmark::State& state) { TrailCost(state, 2400, 1080); }
// Arguments: marks, winding, a soil that takes the marks (1) or the marks drawn over the ground (0).
BENCHMARK(TrailCostAt720p)
    ->Args({36000, 0, 1})
    ->Args({36000, 1, 1})
    ->Args({36000, 0, 0})
    ->Args({36000, 1, 0})
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TrailCostAt1080p)->Args({72000, 1, 1})->Args({72000, 1, 0})->Iterations(15)->Unit(benchmark::kMillisecond);

// A winding trail growing by one mark per wheel and frame, as while working a field.
void FrameAt720pWhileTheTrailGrows(benchmark::State& state) {
  World w(36000, true);
  if (!w.renderer) {
    state.SkipWithError("no OpenGL ES 3.0 context");
    return;
  }
  w.frame();
  int next = 36000;
  for (auto _ : state) {
    for (int k = 0; k < 4; ++k) w.addMark(next++);
    w.frame();
  }
  report(state, w);
  state.counters["marks_sent_per_frame"] = static_cast<double>(w.renderer->stats().marksWritten);
}
BENCHMARK(FrameAt720pWhileTheTrailGrows)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The first frame with a 36,000-mark trail: every mark read and sent once.
void FirstFrameWithA36000MarkTrail(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<World>(36000, true);
    state.ResumeTiming();
    if (!w->renderer) {
      state.SkipWithError("no OpenGL ES 3.0 context");
      return;
    }
    w->frame();
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(FirstFrameWithA36000MarkTrail)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace furrow

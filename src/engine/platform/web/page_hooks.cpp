#include "engine/platform/web/page_hooks.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/platform/ad_overlay.h"
#include "engine/platform/sdl_input.h"
#include "engine/prefs.h"
#include "engine/ui.h"

// The page measures env(safe-area-inset-*) (pre.js, Module.safeArea): left, top, right, bottom.
EM_JS(void, readPageSafeArea, (float* out), {
  var a = Module['safeArea'] ? Module['safeArea']() : [ 0, 0, 0, 0 ];
  for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = +a[i] || 0;
});

namespace furrow::platform {

namespace {
Engine* exposed = nullptr;
const AdOverlay* exposedOverlay = nullptr;
std::string answer;
// What the page said of its storage before there was an engine to tell.
std::string storageProblem;
std::function<void()> contextLost, contextRestored;

// The window loop's clock.
double secondsNow() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// A rectangle in screen pixels (origin bottom left) as [left, top, width, height] from the top left.
nlohmann::json fromTop(const Rect& r, Vec2 screen) { return {r.min.x, screen.y - r.max.y, r.size().x, r.size().y}; }

const char* describe(GameObject* o) {
  nlohmann::json j;
  j["found"] = o != nullptr;
  if (o) {
    j["active"] = o->activeInHierarchy();
    Vec3 p = o->transform().position();
    j["position"] = {p.x, p.y, p.z};
    Vec3 r = o->transform().eulerAngles();
    j["rotation"] = {r.x, r.y, r.z};
    if (auto* rt = o->getComponent<RectTransform>()) {
      Vec2 screen = exposed->ui().screen();
      j["rect"] = fromTop(rt->screenRect(screen), screen);
    }
    if (auto* text = o->getComponent<Text>()) j["text"] = text->text;
  }
  answer = j.dump();
  return answer.c_str();
}

// The screen's safe rectangle and every control a finger can press now, by path.
const char* describeControls() {
  nlohmann::json j;
  if (exposed) {
    Vec2 screen = exposed->ui().screen();
    j["safe"] = fromTop(exposed->ui().safeArea().inside(screen), screen);
    j["controls"] = nlohmann::json::array();
    Scene& scene = exposed->scene();
    for (Button* b : scene.findComponents<Button>())
      if (exposed->ui().reachable(scene, b))
        j["controls"].push_back({{"name", b->gameObject().path()},
                                 {"rect", fromTop(b->getComponent<RectTransform>()->screenRect(screen), screen)}});
  }
  answer = j.dump();
  return answer.c_str();
}

const char* describeAd() {
  nlohmann::json j;
  j["showing"] = exposedOverlay && exposedOverlay->showing();
  // The screen size comes from the engine, so without one the answer holds only "showing".
  if (exposedOverlay && exposed) {
    Vec2 screen = exposed->ui().screen();
    j["closable"] = exposedOverlay->closable(secondsNow());
    j["close"] = fromTop(exposedOverlay->closeButton(screen), screen);
  }
  answer = j.dump();
  return answer.c_str();
}
}  // namespace

Insets pageSafeArea() {
  float a[4] = {0, 0, 0, 0};
  readPageSafeArea(a);
  return Insets{a[0], a[1], a[2], a[3]};
}

void exposeToPage(Engine* engine, const AdOverlay* overlay) {
  exposed = engine;
  exposedOverlay = overlay;
  if (exposed && !storageProblem.empty()) exposed->prefs().setStorageProblem(storageProblem);
}

void onPageContext(std::function<void()> lost, std::function<void()> restored) {
  contextLost = std::move(lost);
  contextRestored = std::move(restored);
}

}  // namespace furrow::platform

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* furrow_page_scene() {
  using furrow::platform::exposed;
  furrow::platform::answer = exposed ? exposed->scene().name() : "";
  return furrow::platform::answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* furrow_page_object(const char* nameOrPath) {
  using furrow::platform::exposed;
  return furrow::platform::describe(exposed && nameOrPath ? exposed->scene().find(nameOrPath) : nullptr);
}

EMSCRIPTEN_KEEPALIVE const char* furrow_page_tagged(const char* tag) {
  using furrow::platform::exposed;
  return furrow::platform::describe(exposed && tag ? exposed->scene().findWithTag(tag) : nullptr);
}

EMSCRIPTEN_KEEPALIVE void furrow_page_storage_problem(const char* reason) {
  using furrow::platform::exposed;
  furrow::platform::storageProblem = reason ? reason : "";
  if (exposed) exposed->prefs().setStorageProblem(furrow::platform::storageProblem);
}

EMSCRIPTEN_KEEPALIVE const char* furrow_page_ad() { return furrow::platform::describeAd(); }

// The device's tilt from the page's orientation events: gravity in the device's axes (m/s², as an
// accelerometer reads it) and whether the screen is turned the other way round. The first reading
// says the device can steer by tilting.
EMSCRIPTEN_KEEPALIVE void furrow_page_tilt(float x, float y, float z, int flipped) {
  using furrow::platform::exposed;
  if (!exposed) return;
  exposed->input().tiltSensor = true;
  const float accel[3] = {x, y, z};
  furrow::platform::SdlInput::feedTilt(*exposed, accel, flipped != 0);
}

// What the page knows of the device before any reading: it can be tilted (a browser that shows the
// orientation only once the player allows it, asked at the tilt switch's touch), and it has a touch
// screen and no mouse (then the game shows touch hints only).
EMSCRIPTEN_KEEPALIVE void furrow_page_device(int canTilt, int touchOnly) {
  using furrow::platform::exposed;
  if (!exposed) return;
  if (canTilt) exposed->input().tiltSensor = true;
  exposed->input().touchOnly = touchOnly != 0;
}

EMSCRIPTEN_KEEPALIVE const char* furrow_page_controls() { return furrow::platform::describeControls(); }

// Frames the engine has run and the game's unscaled seconds, which stand still while the page is
// hidden; and the game's own (scaled) seconds, which also stand still while it is paused.
EMSCRIPTEN_KEEPALIVE const char* furrow_page_clock() {
  using furrow::platform::exposed;
  nlohmann::json j;
  j["frames"] = exposed ? exposed->time().frameCount : 0;
  j["seconds"] = exposed ? exposed->time().unscaledTime : 0.0;
  j["gameSeconds"] = exposed ? exposed->time().time : 0.0;
  furrow::platform::answer = j.dump();
  return furrow::platform::answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void furrow_page_context_lost() {
  if (furrow::platform::contextLost) furrow::platform::contextLost();
}

EMSCRIPTEN_KEEPALIVE void furrow_page_context_restored() {
  if (furrow::platform::contextRestored) furrow::platform::contextRestored();
}
}

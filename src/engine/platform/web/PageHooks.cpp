/*
 * Answers a web page's questions about the running scene through exported C functions.
 * exposeToPage stores the engine, and each query reads it and writes its result into one shared
 * string. The returned pointer leads into that string, so it holds only until the next query.
 */
#include "engine/platform/web/PageHooks.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/engine.h"
#include "engine/ui.h"

namespace furrow::platform {

namespace {
Engine* exposed = nullptr;
std::string answer;

const char* describe(GameObject* o) {
  nlohmann::json j;
  j["found"] = o != nullptr;
  if (o) {
    j["active"] = o->activeInHierarchy();
    Vec3 p = o->transform().position();
    j["position"] = {p.x, p.y, p.z};
    if (auto* rt = o->getComponent<RectTransform>()) {
      Vec2 screen = exposed->ui().screen();
      Rect r = rt->screenRect(screen);
      // The rectangle's y grows upward: on a screen 720 high, a top edge at y 700 is reported as
      // 20.
      j["rect"] = {r.min.x, screen.y - r.max.y, r.size().x, r.size().y};
    }
  }
  answer = j.dump();
  return answer.c_str();
}
}  // namespace

void exposeToPage(Engine* engine) { exposed = engine; }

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
}

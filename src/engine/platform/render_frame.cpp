/*
 * Gathers the drawable components of a scene and derives the view that a picture is drawn from.
 * collect() refills lists of plain pointers that own nothing, so they hold only as long as the
 * components do. viewCamera() chooses from those lists, and View::through() turns a camera into
 * the matrices, fog range and planes by which sees() and seesBox() cull.
 */
#include "engine/platform/render_frame.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene.h"

namespace furrow::platform {

const char* passName(PassId pass) {
  // The names are indexed by the value of PassId, so both must keep the same order.
  static constexpr std::array<const char*, kPassCount> kNames = {"shadow",      "opaque",    "sky",   "marks",
                                                                 "transparent", "particles", "edges", "ui"};
  return kNames[static_cast<size_t>(pass)];
}

int shadowMapSize(GraphicsQuality q) {
  switch (q) {
    case GraphicsQuality::Low: return 0;
    case GraphicsQuality::Medium: return 1024;
    case GraphicsQuality::High: return 2048;
  }
  return 0;
}

void FrameScene::collect(Scene& scene) {
  moving.clear();
  statics.clear();
  cameras.clear();
  canvases.clear();
  emitters.clear();
  scene.eachComponent<MeshRenderer>([&](MeshRenderer& r) {
    if (r.isActiveAndEnabled() && !r.mesh.empty()) (r.isStatic ? statics : moving).push_back(&r);
  });
  scene.eachComponent<Camera>([&](Camera& cam) {
    if (cam.isActiveAndEnabled()) cameras.push_back(&cam);
  });
  scene.eachComponent<Canvas>([&](Canvas& canvas) {
    if (!canvas.isActiveAndEnabled()) return;
    bool nested = false;
    // Climbs until it meets an enabled canvas. A disabled one does not count, so a canvas below it
    // can still be outermost.
    for (GameObject* p = canvas.gameObject().parent(); p && !nested; p = p->parent())
      if (auto* outer = p->getComponent<Canvas>(); outer && outer->enabled()) nested = true;
    if (!nested) canvases.push_back(&canvas);
  });
  scene.eachComponent<ParticleEmitter>([&](ParticleEmitter& e) {
    if (e.isActiveAndEnabled()) emitters.push_back(&e);
  });
  // Stable, so canvases with an equal sortOrder keep the order in which the scene listed them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

Camera* FrameScene::viewCamera() const {
  for (Camera* c : cameras)
    if (c->main) return c;
  return cameras.empty() ? nullptr : cameras.front();
}

View View::through(const Camera& camera, Vec2 size, const Lighting& lighting) {
  View v;
  const Transform& t = camera.transform();
  v.eye = t.position();
  float nearClip = std::max(camera.nearClip, 0.01f);
  // Far stays at least twice near, so the projection never gets an empty or reversed depth range.
  float farClip = std::max(camera.farClip, nearClip * 2);
  // Camera space has x right, y up and z forward; GL's eye space looks down -z.
  Mat4 view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::transpose(glm::mat4_cast(t.rotation())) *
              glm::translate(Mat4(1), -v.eye);
  // A picture without height gets aspect 1 instead of a division by zero.
  float aspect = size.y > 0 ? size.x / size.y : 1;
  const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
  Mat4 proj = glm::perspective(fov, aspect, nearClip, farClip);
  v.view = view;
  v.viewProj = proj * view;
  v.inverseViewProj = glm::inverse(v.viewProj);
  v.horizon = camera.clearColor;
  v.camera = &camera;
  v.focusBody = camera.focusBody.get();
  // For a picture 1080 pixels high and a 60 degree field of view this is about 935.
  v.focalPixels = size.y / (2 * std::tan(fov / 2));
  v.fogEnd = std::min(lighting.fogEnd, farClip);
  // Fog keeps at least half its range to thicken in: with fog from 90 to 480 and a far plane at
  // 100, it runs from 50 to 100.
  v.fogStart = std::min(lighting.fogStart, v.fogEnd * 0.5f);
  // glm stores columns, so after the transpose m[i] is row i of viewProj.
  Mat4 m = glm::transpose(v.viewProj);
  for (int i = 0; i < 3; ++i) {
    // A point is in view where -w <= x, y, z <= w in clip space. Each bound becomes one plane,
    // positive on the inner side: row 3 plus row i for the lower, minus for the upper.
    v.planes[static_cast<size_t>(i) * 2] = m[3] + m[i];
    v.planes[static_cast<size_t>(i) * 2 + 1] = m[3] - m[i];
  }
  // With unit normals a plane gives a distance in metres, which sees() compares with a radius.
  for (Vec4& p : v.planes) p /= glm::length(Vec3(p));
  return v;
}

}  // namespace furrow::platform

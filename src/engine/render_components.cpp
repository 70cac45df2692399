/*
 * Ties the render components' fields to the names they are described under, and does the camera's
 * geometry. One part picks the viewing camera from a scene and projects world points to pixels
 * through its transform. The other tests whether a box blocks the sight lines to the focus,
 * handing each shortened line to a segment-box test.
 */
#include "engine/render_components.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"

namespace furrow {

void MeshRenderer::describe(Type<MeshRenderer>& t) {
  t.asset("mesh", &MeshRenderer::mesh, AssetKind::Mesh)
      .asset("material", &MeshRenderer::material, AssetKind::Material)
      .field("castShadow", &MeshRenderer::castShadow)
      .field("isStatic", &MeshRenderer::isStatic)
      .field("mainTextureOffset", &MeshRenderer::mainTextureOffset)
      .field("takesMarks", &MeshRenderer::takesMarks)
      .passive();
}

void Camera::describe(Type<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("near", &Camera::nearClip)
      .field("far", &Camera::farClip)
      .field("clearColor", &Camera::clearColor)
      .field("sky", &Camera::sky)
      .field("main", &Camera::main)
      .passive();
}

Vec3 Camera::worldToScreen(Vec3 world, Vec2 screen) const {
  const Transform& t = transform();
  const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());  // x right, y up, z forward
  // Pixels per unit of sideways offset at depth 1: 90 degrees on a 1000-pixel-high screen gives
  // 500, so a point 1 right and 2 ahead lands 250 right of centre. The clamp keeps the tangent
  // above zero and finite.
  const float focal = screen.y / (2 * std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad / 2));
  // Keeps the division finite on the camera's own plane; the returned z stays unadjusted.
  const float depth = std::abs(local.z) < 1e-4f ? 1e-4f : local.z;
  return Vec3(screen.x / 2 + focal * local.x / depth, screen.y / 2 + focal * local.y / depth, local.z);
}

Camera* Camera::viewOf(Scene& scene) {
  Camera* first = nullptr;
  Camera* marked = nullptr;
  scene.eachComponent<Camera>([&](Camera& c) {
    if (!c.isActiveAndEnabled()) return;
    if (!first) first = &c;
    if (c.main && !marked) marked = &c;
  });
  return marked ? marked : first;
}

namespace {
// Slab test of the segment a..b against the box lo..hi.
bool crosses(Vec3 a, Vec3 b, Vec3 lo, Vec3 hi) {
  float t0 = 0, t1 = 1;
  const Vec3 d = b - a;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this slab: dividing would blow up, so the start alone decides.
    if (std::fabs(d[i]) < 1e-6f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    float ta = (lo[i] - a[i]) / d[i], tb = (hi[i] - a[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    // Narrows the stretch inside all slabs so far: x from 0 to 10 against 4..6 leaves 0.4..0.6.
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}
}  // namespace

bool Camera::hidesFocus(Vec3 eye, Vec3 lo, Vec3 hi) const {
  if (!hasFocus) return false;
  const Vec3 to = focus - eye;
  Vec3 right = glm::cross(to, Vec3(0, 1, 0));
  // The cross product vanishes when looking straight up or down.
  right = glm::length(right) > 1e-6f ? glm::normalize(right) : Vec3(1, 0, 0);
  const float r = std::max(focusRadius, 0.0f);
  // The focus stays first, since a zero radius tests only that entry.
  const Vec3 ends[] = {focus, focus + right * r, focus - right * r, focus - Vec3(0, r, 0), focus + Vec3(0, r, 0)};
  const int count = r > 0 ? 5 : 1;
  for (int k = 0; k < count; ++k) {
    const Vec3 line = ends[k] - eye;
    const float length = glm::length(line);
    // Also keeps the scale below positive: a 10 m line is tested over its first 7.5 m.
    if (length <= kFocusClearance) continue;
    if (crosses(eye, eye + line * ((length - kFocusClearance) / length), lo, hi)) return true;
  }
  return false;
}

void ParticleEmitter::describe(Type<ParticleEmitter>& t) {
  t.field("kind", &ParticleEmitter::kind)
      .field("perMetre", &ParticleEmitter::perMetre)
      .field("perSecond", &ParticleEmitter::perSecond)
      .field("spread", &ParticleEmitter::spread)
      .passive();
}

void registerRenderTypes() {
  registry().add<MeshRenderer>("MeshRenderer");
  registry().add<Camera>("Camera");
  registry().add<ParticleEmitter>("ParticleEmitter");
}

}  // namespace furrow

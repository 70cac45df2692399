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
  const float focal = screen.y / (2 * std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad / 2));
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

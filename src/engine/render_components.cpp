/*
 * Describes the renderer's component types to the registry, so that scene files can create them by
 * name and set the listed members. All three are marked passive and get no per-frame hooks.
 */
#include "engine/render_components.h"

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

// `hasFocus`, `focus` and `focusBody` are not listed, so a scene file cannot set them.
void Camera::describe(Type<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("near", &Camera::nearClip)
      .field("far", &Camera::farClip)
      .field("clearColor", &Camera::clearColor)
      .field("sky", &Camera::sky)
      .field("main", &Camera::main)
      .passive();
}

void ParticleEmitter::describe(Type<ParticleEmitter>& t) {
  t.field("kind", &ParticleEmitter::kind)
      .field("perMetre", &ParticleEmitter::perMetre)
      .field("perSecond", &ParticleEmitter::perSecond)
      .field("spread", &ParticleEmitter::spread)
      .passive();
}

// Call once, before loading scenes that use these names; a second call would trip the
// duplicate-name assertion in `Registry::insert`.
void registerRenderTypes() {
  registry().add<MeshRenderer>("MeshRenderer");
  registry().add<Camera>("Camera");
  registry().add<ParticleEmitter>("ParticleEmitter");
}

}  // namespace furrow

#include "engine/platform/shadow_pass.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Shaders.h"
#include "engine/platform/render_context.h"
#include "engine/platform/static_scenery.h"

namespace furrow::platform {

namespace {
constexpr float kShadowLift = 0.015f;  // above the lowest point of the caster
constexpr Color kShadowTint{0, 0, 0, 0.55f};
constexpr float kSmallestCaster = 1.25f;  // metres across its bounds: smaller moving meshes cast no shadow
// Moving meshes up to this size across (a crop, a person) cast only within kSmallCasterReach
// metres of the eye: further away their shadow is a speck of a few pixels.
constexpr float kSmallCaster = 2.5f, kSmallCasterReach = 35;
constexpr float kShadowDepth = 260;  // the light's depth range: casters up to this far towards the sun
}  // namespace

bool ShadowPass::makeGl(RenderContext& ctx, std::string& error) {
  program_ = buildProgram(shaders::kShadowVert, shaders::kShadowFrag, {"aPosition", "", "", "", "aModel"}, error);
  if (!program_) return false;
  viewProjAt_ = glGetUniformLocation(program_.get(), "uViewProj");
  blobVao_ = GlVertexArray::make();
  blobBuffer_.reserve(64 * sizeof(MarkVertex) * 4);
  glBindVertexArray(blobVao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_.id());
  markLayout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ctx.quadIndices());
  glBindVertexArray(0);
  return true;
}

void ShadowPass::dropGl() {
  program_.reset();
  map_.reset();
  framebuffer_.reset();
  size_ = 0;
  casters_.clear();
  instances_.drop();
  blobBuffer_.drop();
  blobVao_.reset();
}

bool ShadowPass::ensureMap(RenderContext& ctx, int size) {
  if (size_ == size) return static_cast<bool>(map_);
  size_ = size;
  map_ = makeTarget(GL_DEPTH_COMPONENT24, size, size, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  framebuffer_ = GlFramebuffer::make();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map_.get(), 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    ctx.warnOnce("RENDER: cannot make a " + std::to_string(size) + "x" + std::to_string(size) +
                 " shadow map; blob shadows are drawn instead");
    map_.reset();
    framebuffer_.reset();
  }
  return ok;
}

void ShadowPass::rebuildCasters(RenderContext& ctx) {
  const Assets& assets = ctx.assets();
  casters_.clear();
  std::vector<ScenePiece> pieces;
  for (MeshRenderer* r : ctx.scene.statics) {
    const Mesh* mesh = r->castShadow ? assets.mesh(r->mesh) : nullptr;
    if (mesh && !ctx.materialFor(r->material).transparent) pieces.push_back(pieceOf(*r, versionOf(assets, *mesh, -1)));
  }
  glBindVertexArray(0);
  std::vector<Vec3> positions;
  std::vector<uint32_t> indices;
  chunk(pieces, 0, pieces.size(), kChunkVertices, [&](size_t first, size_t last) {
    positions.clear();
    indices.clear();
    for (size_t i = first; i < last; ++i) {
      const Mat4& m = pieces[i].renderer->transform().localToWorld();
      auto base = static_cast<uint32_t>(positions.size());
      for (const Vertex& v : pieces[i].mesh->vertices) positions.emplace_back(m * Vec4(v.position, 1));
      appendTriangles(*pieces[i].mesh, base, indices);
    }
    if (indices.empty()) return;
    CasterBatch b;
    std::tie(b.centre, b.radius) = sphereOf(pieces, first, last);
    uploadIndexed(b.vao, b.vbo, b.ibo, positions, indices, positionLayout);
    b.indices = static_cast<GLsizei>(indices.size());
    casters_.push_back(std::move(b));
  });
}

std::pair<Vec3, float> ShadowPass::fit(const RenderContext& ctx, const View& v, int size) {
  // The part of the view to shadow: from the eye out to the shadow distance (along the view), held
  // in a sphere so that turning the camera does not change the map's scale.
  float reach = std::min(ctx.lighting.shadowDistance, v.fogEnd);
  auto unproject = [&](float x, float y, float z) {
    Vec4 p = v.inverseViewProj * Vec4(x, y, z, 1);
    return Vec3(p) / p.w;
  };
  Vec3 farCentre = unproject(0, 0, 1);
  Vec3 forward = glm::normalize(farCentre - v.eye);
  std::array<Vec3, 8> slice;
  size_t n = 0;
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f}) {
      slice[n++] = unproject(x, y, -1);
      Vec3 d = glm::normalize(unproject(x, y, 1) - v.eye);
      slice[n++] = v.eye + d * (reach / std::max(glm::dot(d, forward), 0.05f));
    }
  Vec3 centre(0);
  for (const Vec3& p : slice) centre += p / 8.0f;
  float radius = 1;
  for (const Vec3& p : slice) radius = std::max(radius, glm::distance(p, centre));
  radius = std::ceil(radius);
  // Looking down from the sun at the sphere; snapped to whole texels so that moving the camera does
  // not make the shadow edges crawl.
  Vec3 sun = glm::normalize(ctx.lighting.towardSun);
  Vec3 up = std::fabs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 lightView = glm::lookAt(centre + sun * (kShadowDepth - radius), centre, up);
  Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, kShadowDepth);
  Vec4 origin = proj * lightView * Vec4(0, 0, 0, 1) * (static_cast<float>(size) / 2);
  proj[3][0] += (std::round(origin.x) - origin.x) * 2 / static_cast<float>(size);
  proj[3][1] += (std::round(origin.y) - origin.y) * 2 / static_cast<float>(size);
  viewProj_ = proj * lightView;
  return {centre, radius};
}

bool ShadowPass::drawMap(RenderContext& ctx, const View& v) {
  int size = shadowMapSize(ctx.quality);
  if (size == 0 || !ensureMap(ctx, size)) return false;
  auto [centre, radius] = fit(ctx, v, size);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);  // not read while it is drawn
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glViewport(0, 0, size, size);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2, 4);  // the slope-scaled part of the bias; the shader adds a little more
  glUseProgram(program_.get());
  glUniformMatrix4fv(viewProjAt_, 1, GL_FALSE, &viewProj_[0][0]);
  drawStaticCasters(ctx, radius);
  drawMovingCasters(ctx, v, centre, radius);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthFunc(GL_LEQUAL);
  glBindVertexArray(0);
  return true;
}

// The static casters whose stretch of the world falls across the map (at any depth towards the sun).
void ShadowPass::drawStaticCasters(RenderContext& ctx, float radius) {
  for (const CasterBatch& b : casters_) {
    Vec4 at = viewProj_ * Vec4(b.centre, 1);
    float reachNdc = b.radius / radius + 1;
    if (std::fabs(at.x) > reachNdc || std::fabs(at.y) > reachNdc) continue;
    glBindVertexArray(b.vao.get());
    glDrawElements(GL_TRIANGLES, b.indices, GL_UNSIGNED_INT, nullptr);
    ++ctx.stats.drawCalls;
  }
}

// The moving casters, every one of a mesh in one instanced draw.
void ShadowPass::drawMovingCasters(RenderContext& ctx, const View& v, Vec3 centre, float radius) {
  moving_.clear();
  for (MeshRenderer* r : ctx.scene.moving) {
    const Material& m = ctx.materialFor(r->material);
    if (m.transparent || m.unlit) continue;
    const MeshGpu* g = ctx.meshes.meshFor(r->mesh);
    if (!g) continue;
    const Mat4& world = r->transform().localToWorld();
    Vec3 lo = g->source->boundsMin, hi = g->source->boundsMax;
    Vec3 middle = Vec3(world * Vec4((lo + hi) * 0.5f, 1));
    float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    float across = glm::length(hi - lo) * scale;
    // Small things (a crop's stalks, a marker) would cost a draw call each for a speck of shadow.
    if (across < kSmallestCaster || glm::distance(middle, centre) > radius + across * 0.5f) continue;
    if (across < kSmallCaster && glm::distance(middle, v.eye) > kSmallCasterReach) continue;
    moving_.emplace_back(ctx.meshes.detailFor(g, -1), &world);
  }
  std::stable_sort(moving_.begin(), moving_.end(), [](auto& a, auto& b) { return a.first < b.first; });
  scratch_.clear();
  for (auto& [g, world] : moving_) scratch_.push_back(Instance{*world, glm::mat3(1)});
  if (!moving_.empty()) {
    glBindVertexArray(0);
    instances_.reserve(scratch_.size() * sizeof(Instance));
    instances_.write(0, scratch_.data(), scratch_.size() * sizeof(Instance));
  }
  for (size_t first = 0; first < moving_.size();) {
    size_t end = first + 1;
    while (end < moving_.size() && moving_[end].first == moving_[first].first) ++end;
    ctx.drawInstances(*moving_[first].first, instances_, first, end - first);
    ctx.stats.meshesDrawn -= static_cast<int>(end - first);  // counted as casters, not as meshes drawn
    ctx.stats.shadowCasters += static_cast<int>(end - first);
    first = end;
  }
}

// The caster and the renderers under it (a vehicle's wheels) make one shadow.
void ShadowPass::addBlob(const RenderContext& ctx, const View& v, MeshRenderer& caster) {
  const Mat4& world = caster.transform().localToWorld();
  Mat4 toLocal = glm::inverse(world);
  Vec3 lo(1e30f), hi(-1e30f);
  float bottom = 1e30f;
  std::vector<GameObject*> stack{&caster.gameObject()};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    for (auto* r : o->getComponents<MeshRenderer>()) {
      const Mesh* mesh = r->enabled() ? ctx.assets().mesh(r->mesh) : nullptr;
      if (!mesh) continue;
      const Mat4& m = r->transform().localToWorld();
      for (Vec3 p : corners(mesh->boundsMin, mesh->boundsMax)) {
        Vec3 w = Vec3(m * Vec4(p, 1));
        bottom = std::min(bottom, w.y);
        Vec3 l = Vec3(toLocal * Vec4(w, 1));
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
      }
    }
    for (auto& ch : o->children()) stack.push_back(ch.get());
  }
  if (bottom > 1e29f) return;
  Vec3 pad = (hi - lo) * 0.3f;
  lo -= pad, hi += pad;
  // The spot falls a little away from the sun, the more the taller the caster.
  const Vec3 towardSun = ctx.lighting.towardSun;
  float height = std::max(Vec3(world * Vec4(0, hi.y, 0, 1)).y - bottom, 0.0f);
  Vec3 away = Vec3(-towardSun.x, 0, -towardSun.z) / std::max(towardSun.y, 0.3f) * std::min(height * 0.3f, 1.5f);
  Vec3 local[4] = {Vec3(hi.x, lo.y, lo.z), Vec3(lo.x, lo.y, lo.z), Vec3(lo.x, lo.y, hi.z), Vec3(hi.x, lo.y, hi.z)};
  Vec3 centre(0);
  for (size_t k = 0; k < 4; ++k) {
    Vec3 w = Vec3(world * Vec4(local[k], 1)) + away;
    w.y = bottom + kShadowLift;
    centre += w * 0.25f;
    blobs_.push_back(MarkVertex{w, Vec3(0, 1, 0), MarkQuad::kUv[k]});
  }
  if (!v.sees(centre, glm::length(hi - lo))) blobs_.resize(blobs_.size() - 4);
}

void ShadowPass::drawBlobs(RenderContext& ctx, const View& v) {
  blobs_.clear();
  for (auto* list : {&ctx.scene.moving, &ctx.scene.statics})
    for (MeshRenderer* r : *list)
      if (r->castShadow) addBlob(ctx, v, *r);
  if (blobs_.empty()) return;
  size_t count = blobs_.size() / 4;
  ctx.ensureQuadIndices(count);
  glBindVertexArray(0);
  blobBuffer_.reserve(blobs_.size() * sizeof(MarkVertex));
  blobBuffer_.write(0, blobs_.data(), blobs_.size() * sizeof(MarkVertex));
  LitProgram* p = ctx.lit.use(false, false, LitPrograms::kOwn, false);
  if (!p) return;
  glUniform4f(p->tint, kShadowTint.r, kShadowTint.g, kShadowTint.b, kShadowTint.a);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, ctx.blob());
  glPolygonOffset(-1, -1);
  glBindVertexArray(blobVao_.get());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, nullptr);
  ++ctx.stats.drawCalls;
  ctx.stats.shadows = static_cast<int>(count);
}

}  // namespace furrow::platform

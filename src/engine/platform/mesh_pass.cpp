/*
 * Draws the world's moving meshes and static batches, culled to the view, and the sky. For the
 * moving meshes, gather picks those that belong to this pass, order puts them in drawing order,
 * and drawItems makes one instanced draw of each run of equal neighbours, so the three have to run
 * in that sequence over the shared items_. Static batches skip that list and are drawn one by one,
 * before or after it depending on the pass.
 */
#include "engine/platform/mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "engine/platform/Shaders.h"
#include "engine/platform/mark_canvases.h"
#include "engine/platform/render_context.h"

namespace furrow::platform {

namespace {
// Multiplies the material's own alpha: a material at 0.5 is drawn at 0.15.
constexpr float kSeeThroughAlpha = 0.3f;
// The box of a mesh's bounds placed in the world by `world`, on the world's axes.
std::pair<Vec3, Vec3> worldBox(const Mat4& world, Vec3 lo, Vec3 hi) {
  // The box starts inside out, so the first corner sets both ends.
  Vec3 wlo(1e30f), whi(-1e30f);
  for (int k = 0; k < 8; ++k) {
    // The bits of k pick the corner: k = 5 (binary 101) takes hi.x, lo.y and hi.z. All eight are
    // needed because a rotation can make a different corner the outermost on each axis.
    Vec3 c(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
    Vec3 w = Vec3(world * Vec4(c, 1));
    wlo = glm::min(wlo, w);
    whi = glm::max(whi, w);
  }
  return {wlo, whi};
}

// Climbs from the object through its parents, so the body itself and whatever hangs below it count
// as part of it. A null body gives false.
bool partOf(const GameObject& o, const GameObject* body) {
  for (const GameObject* p = &o; p && body; p = p->parent())
    if (p == body) return true;
  return false;
}
}  // namespace

void MeshPass::draw(RenderContext& ctx, const View& v) {
  gather(ctx, v);
  order();
  // Transparent static scenery first, as one item each.
  if (transparent_) drawStatic(ctx, v);
  drawItems(ctx);
  // The static scenery after the moving meshes near the camera (the vehicle), which hide part of it.
  if (!transparent_) drawStatic(ctx, v);
}

void MeshPass::gather(RenderContext& ctx, const View& v) {
  items_.clear();
  for (MeshRenderer* r : ctx.scene.moving) {
    const Material& m = ctx.materialFor(r->material);
    const MeshGpu* g = ctx.meshes.meshFor(r->mesh);
    if (!g) continue;
    const Mat4& world = r->transform().localToWorld();
    Vec3 lo = g->source->boundsMin, hi = g->source->boundsMax;
    // An opaque mesh in the way of the focus is drawn with the transparent ones, faded; not ground
    // that takes marks (a field's soil), which lies under what it carries, however the line of
    // sight to a point below the focus meets its box.
    const bool seeThrough =
        !m.transparent && !r->takesMarks && v.camera && v.camera->hasFocus && !partOf(r->gameObject(), v.focusBody) &&
        std::apply([&](Vec3 a, Vec3 b) { return v.camera->hidesFocus(v.eye, a, b); }, worldBox(world, lo, hi));
    // Both passes make this same test with opposite transparent_, so for one view a mesh lands in
    // just one of them.
    if ((m.transparent || seeThrough) != transparent_) continue;
    Vec3 centre = Vec3(world * Vec4((lo + hi) * 0.5f, 1));
    // The sphere is sized by the largest axis scale: scales of 1, 3 and 2 make the radius three
    // times that of the mesh's own box.
    float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    if (!v.sees(centre, glm::length(hi - lo) * 0.5f * scale + 0.01f)) {
      ++ctx.stats.meshesCulled;
      continue;
    }
    const float distance = glm::length(centre - v.eye);
    const MarkCanvas* painted = r->takesMarks ? canvases_.of(r) : nullptr;
    // A mesh with marks painted in is drawn in full, whatever its distance: its picture is of it.
    items_.push_back(Item{r, painted ? g : ctx.meshes.detailFor(g, distance), &m, distance, seeThrough, painted});
  }
}

void MeshPass::order() {
  if (transparent_) {
    // Blending needs distance order, so nothing is grouped here: equal meshes share a draw only
    // where they happen to be neighbours.
    std::stable_sort(items_.begin(), items_.end(), [](auto& a, auto& b) { return a.distance > b.distance; });
    return;
  }
  std::stable_sort(items_.begin(), items_.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
  // The items are already near to far, so a group's rank is set by its nearest member, and later
  // members find that rank in the map. Groups met as A, B, A, C give ranks 0, 1, 0, 2.
  std::map<std::pair<const MeshGpu*, const Material*>, size_t> group;
  rank_.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i)
    rank_[i] = group.try_emplace({items_[i].mesh, items_[i].material}, group.size()).first->second;
  byRank_.resize(items_.size());
  for (size_t i = 0; i < byRank_.size(); ++i) byRank_[i] = i;
  // Sorts positions rather than items. Being stable, it keeps near to far within a group: ranks 0,
  // 1, 0, 2 give the positions 0, 2, 1, 3.
  std::stable_sort(byRank_.begin(), byRank_.end(), [&](size_t a, size_t b) { return rank_[a] < rank_[b]; });
  sorted_.clear();
  for (size_t i : byRank_) sorted_.push_back(items_[i]);
  items_.swap(sorted_);
}

// Every run of items with one mesh and material is one instanced draw.
void MeshPass::drawItems(RenderContext& ctx) {
  // Instances are written in the order of items_, so an item's position is also its instance
  // number and a run can be drawn by its first index and length.
  scratch_.clear();
  for (const Item& item : items_) {
    const Mat4& world = item.renderer->transform().localToWorld();
    // Normals take the inverse transpose, which keeps them square to the surface when the scale is
    // uneven.
    scratch_.push_back(Instance{world, glm::transpose(glm::inverse(glm::mat3(world)))});
  }
  if (!scratch_.empty()) {
    glBindVertexArray(0);
    instances_.reserve(scratch_.size() * sizeof(Instance));
    instances_.write(0, scratch_.data(), scratch_.size() * sizeof(Instance));
  }
  for (size_t first = 0; first < items_.size();) {
    const Item& item = items_[first];
    size_t end = first + 1;
    const bool ownUv = static_cast<bool>(item.mesh->uvbo);
    const Vec2 uvOffset = item.renderer->mainTextureOffset;
    // Whatever useMaterial is given holds for the whole run, so a difference in it ends the run.
    // The texture offset counts only for meshes with their own coordinates: offsets 0, 0, 0.5 then
    // make draws of two and one.
    while (end < items_.size() && items_[end].mesh == item.mesh && items_[end].material == item.material &&
           items_[end].seeThrough == item.seeThrough && items_[end].painted == item.painted &&
           (!ownUv || items_[end].renderer->mainTextureOffset == uvOffset))
      ++end;
    // The fading is done on a copy, since other items may share the material.
    Material faded;
    if (item.seeThrough) {
      faded = *item.material;
      faded.color.a *= kSeeThroughAlpha;
    }
    const Material& m = item.seeThrough ? faded : *item.material;
    if (ctx.useMaterial(m, false, ownUv, uvOffset, item.painted))
      ctx.drawInstances(*item.mesh, instances_, first, end - first);
    // Moves on even when the material could not be used, which skips the whole run.
    first = end;
  }
}

void MeshPass::drawStatic(RenderContext& ctx, const View& v) {
  for (const StaticBatch& b : ctx.scenery.batches()) {
    const Material& m = ctx.materialFor(b.material);
    if (m.transparent != transparent_) continue;
    if (!v.sees(b.centre, b.radius)) {
      ++ctx.stats.staticCulled;
      continue;
    }
    if (!ctx.useMaterial(m, false)) continue;
    // Measured to the near side of the batch's sphere: a centre 100 away with radius 20 counts as
    // 80, so no part of the batch turns coarse too close to the eye.
    const bool coarse = b.coarseIndices > 0 && glm::distance(b.centre, v.eye) - b.radius >= b.coarseBeyond;
    glBindVertexArray(coarse ? b.coarseVao.get() : b.vao.get());
    glDrawElements(GL_TRIANGLES, coarse ? b.coarseIndices : b.indices, GL_UNSIGNED_INT, nullptr);
    ++ctx.stats.drawCalls;
    ++ctx.stats.staticBatches;
  }
}

// Has to succeed before draw, and again after dropGl. A uniform the shader does not use is found
// at -1, which GL ignores when it is set.
bool SkyPass::makeGl(std::string& error) {
  program_ = buildProgram(shaders::kSkyVert, shaders::kSkyFrag, {}, error);
  if (!program_) return false;
  auto at = [&](const char* name) { return glGetUniformLocation(program_.get(), name); };
  inverseAt_ = at("uInverseViewProj");
  eyeAt_ = at("uEye");
  horizonAt_ = at("uHorizon");
  zenithAt_ = at("uZenith");
  towardSunAt_ = at("uTowardSun");
  sunAt_ = at("uSun");
  vao_ = GlVertexArray::make();
  return true;
}

void SkyPass::dropGl() {
  program_.reset();
  vao_.reset();
}

void SkyPass::draw(RenderContext& ctx, const View& v) {
  const Lighting& l = ctx.lighting;
  // The sky leaves no depth behind, so it cannot hide what is drawn later; writing is turned on
  // again at the end.
  glDepthMask(GL_FALSE);
  glUseProgram(program_.get());
  glUniformMatrix4fv(inverseAt_, 1, GL_FALSE, &v.inverseViewProj[0][0]);
  glUniform3fv(eyeAt_, 1, &v.eye.x);
  glUniform3f(horizonAt_, v.horizon.r, v.horizon.g, v.horizon.b);
  glUniform3f(zenithAt_, l.zenith.r, l.zenith.g, l.zenith.b);
  glUniform3fv(towardSunAt_, 1, &l.towardSun.x);
  glUniform3f(sunAt_, l.sun.r, l.sun.g, l.sun.b);
  // The program was bound above without going through ctx.lit, so what that holds as current no
  // longer matches GL.
  ctx.lit.forgetCurrent();
  glBindVertexArray(vao_.get());
  // The vertex array has no attributes; the vertex shader has to place the three corners from the
  // vertex number alone.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++ctx.stats.drawCalls;
  glDepthMask(GL_TRUE);
}

}  // namespace furrow::platform

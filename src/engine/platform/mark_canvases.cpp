#include "engine/platform/mark_canvases.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/assets.h"
#include "engine/platform/render_context.h"
#include "engine/platform/vertex_layouts.h"

namespace furrow::platform {

namespace {
// How sharp the picture of the marks painted into a mesh is, and its largest side: a mark's edges
// fade over about 4 cm (the mark texture's own edge), so 3 cm texels keep it as it is.
constexpr float kPaintedTexelsPerMetre = 32;
constexpr int kLargestPainted = 2048;
// New marks are painted every kPaintEvery frames, or at once when this many wait.
constexpr unsigned kPaintEvery = 4;
constexpr size_t kPaintAtOnce = 512;
}  // namespace

void MarkCanvases::makeGl(RenderContext& ctx) {
  paintVao_ = GlVertexArray::make();
  paintBuffer_.reserve(256 * sizeof(MarkVertex) * 4);
  glBindVertexArray(paintVao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, paintBuffer_.id());
  markLayout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ctx.quadIndices());
  glBindVertexArray(0);
}

void MarkCanvases::dropGl() {
  canvases_.clear();
  paintBuffer_.drop();
  paintVao_.reset();
  trailRebuilds_ = ~uint64_t{0};
}

bool MarkCanvases::update(RenderContext& ctx) {
  std::vector<const MeshRenderer*>& takers = takers_;
  takers.clear();
  for (const MeshRenderer* r : ctx.scene.moving)
    if (r->takesMarks) takers.push_back(r);
  bool same = takers.size() == canvases_.size();
  for (size_t i = 0; same && i < takers.size(); ++i) {
    const MarkCanvas& c = canvases_[i];
    same = c.renderer == takers[i] && !c.alive.expired() && c.version == takers[i]->transform().version() &&
           c.mesh == takers[i]->mesh;
  }
  if (same) return false;
  canvases_.clear();
  canvases_.reserve(takers.size());
  for (const MeshRenderer* r : takers) layOut(ctx, canvases_.emplace_back(), *r);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Which marks are painted has changed: every picture is painted from nothing.
  trailRebuilds_ = ~uint64_t{0};
  return true;
}

void MarkCanvases::layOut(RenderContext& ctx, MarkCanvas& c, const MeshRenderer& r) {
  c.renderer = &r;
  c.alive = r.aliveToken();
  c.version = r.transform().version();
  c.mesh = r.mesh;
  const Mesh* mesh = ctx.assets().mesh(r.mesh);
  if (!mesh) return;
  const Vec3 lo = mesh->boundsMin, hi = mesh->boundsMax;
  const float dx = hi.x - lo.x, dz = hi.z - lo.z;
  if (dx <= 0 || dz <= 0) return;  // not a surface seen from above
  const Mat4& world = r.transform().localToWorld();
  // The mesh's x and z across its bounds become the picture's x and y, each from 0 to 1.
  Mat4 across(0.0f);
  across[0][0] = 1 / dx;
  across[2][1] = 1 / dz;
  across[3][0] = -lo.x / dx;
  across[3][1] = -lo.z / dz;
  across[3][3] = 1;
  c.fromWorld = across * glm::inverse(world);
  c.bottom = 1e30f, c.top = -1e30f;
  for (Vec3 p : corners(lo, hi)) {
    float y = Vec3(world * Vec4(p, 1)).y;
    c.bottom = std::min(c.bottom, y - 0.5f), c.top = std::max(c.top, y + 0.5f);
  }
  auto side = [](float metres) {
    return static_cast<GLsizei>(
        std::clamp(std::ceil(metres * kPaintedTexelsPerMetre), 16.0f, static_cast<float>(kLargestPainted)));
  };
  c.width = side(dx * glm::length(Vec3(world[0])));
  c.height = side(dz * glm::length(Vec3(world[2])));
  makePicture(ctx, c, r);
}

void MarkCanvases::makePicture(RenderContext& ctx, MarkCanvas& c, const MeshRenderer& r) {
  c.picture = makeTarget(GL_RGBA8, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE);
  glBindTexture(GL_TEXTURE_2D, 0);
  c.framebuffer = GlFramebuffer::make();
  glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.picture.get(), 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    ctx.warnOnce("RENDER: cannot paint wheel marks into '" + r.gameObject().path() + "' (" + std::to_string(c.width) +
                 "x" + std::to_string(c.height) + "); they are drawn over it");
    c.picture.reset();
    c.framebuffer.reset();
  }
}

const MarkCanvas* MarkCanvases::under(const MarkQuad& q) const {
  for (const MarkCanvas& c : canvases_) {
    if (!c.picture) continue;
    bool over = true;
    for (const Vec3& p : q.corners) {
      Vec4 at = c.fromWorld * Vec4(p, 1);
      over = over && at.x >= 0 && at.x <= 1 && at.y >= 0 && at.y <= 1 && p.y >= c.bottom && p.y <= c.top;
    }
    if (over) return &c;
  }
  return nullptr;
}

const MarkCanvas* MarkCanvases::of(const MeshRenderer* renderer) const {
  const MarkCanvas* found = nullptr;
  for (const MarkCanvas& c : canvases_)
    if (c.renderer == renderer && c.picture) found = &c;
  return found;
}

void MarkCanvases::startOver(MarkTrails& trails) {
  trailRebuilds_ = trails.rebuilds();
  std::vector<const MarkQuad*>& queue = trails.toPaint();
  queue.clear();
  glClearColor(1, 1, 1, 1);
  for (const MarkCanvas& c : canvases_) {
    if (!c.picture) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer.get());
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  for (const MarkTrails::Trail& t : trails.trails())
    for (const MarkQuad* q : t.marks)
      if (under(*q)) queue.push_back(q);
}

void MarkCanvases::paint(RenderContext& ctx, MarkTrails& trails) {
  std::vector<const MarkQuad*>& queue = trails.toPaint();
  // A trail was built anew (marks went away, or the canvases changed): every picture is painted
  // again from the marks there are.
  const bool whole = trails.rebuilds() != trailRebuilds_;
  if (whole) startOver(trails);
  // A picture to draw into costs a software driver a hand-over of its own (about a millisecond),
  // so the few marks of each frame wait for a few frames; they come in behind the implement.
  if (queue.empty() || (!whole && ++paintWait_ < kPaintEvery && queue.size() < kPaintAtOnce)) return;
  paintWait_ = 0;
  ctx.stats.marksPainted = queue.size();
  paintQueued(ctx, queue);
  queue.clear();
}

void MarkCanvases::paintQueued(RenderContext& ctx, std::vector<const MarkQuad*>& queue) {
  // Each picture keeps the darkest of what is painted on a texel: overlapping marks of a material
  // (wheels in each other's tracks, a field driven over again) show as one, as drawn ones do.
  const GLboolean blend = glIsEnabled(GL_BLEND), depth = glIsEnabled(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendEquation(GL_MIN);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  ctx.lit.forgetCurrent();  // whatever drew last (the interface, a capture) may have left its program in use
  // The marks of one canvas and material at a time, in the order they came.
  work_.clear();
  for (const MarkQuad* q : queue) work_.emplace_back(under(*q), q);
  std::stable_sort(work_.begin(), work_.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? std::less<const MarkCanvas*>{}(a.first, b.first)
                              : a.second->materialIndex() < b.second->materialIndex();
  });
  for (size_t first = 0; first < work_.size();) {
    const MarkCanvas* c = work_[first].first;
    const uint32_t material = work_[first].second->materialIndex();
    size_t end = first;
    vertices_.clear();
    for (; end < work_.size() && work_[end].first == c && work_[end].second->materialIndex() == material; ++end)
      for (size_t k = 0; k < 4; ++k)
        vertices_.push_back(MarkVertex{work_[end].second->corners[k], Vec3(0, 1, 0), MarkQuad::kUv[k]});
    if (c) paintRun(ctx, *c, material, end - first);
    first = end;
  }
  glBlendEquation(GL_FUNC_ADD);
  if (!blend) glDisable(GL_BLEND);
  if (depth) glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The `count` marks in vertices_, of one material, into one canvas.
void MarkCanvases::paintRun(RenderContext& ctx, const MarkCanvas& c, uint32_t material, size_t count) {
  LitProgram* p = ctx.useMaterial(ctx.materialFor(MarkQuad::materialName(material)), true);
  if (!p) return;
  // Seen straight down onto the picture, clear of any fog.
  Mat4 clip(1.0f);
  clip[0][0] = 2, clip[1][1] = 2, clip[3][0] = -1, clip[3][1] = -1;
  const Mat4 toPicture = clip * c.fromWorld;
  glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, &toPicture[0][0]);
  glUniform2f(p->fog, 1e30f, 2e30f);
  p->picture = 0;  // the next picture sets its own
  ctx.ensureQuadIndices(count);
  glBindVertexArray(0);
  paintBuffer_.reserve(vertices_.size() * sizeof(MarkVertex));
  paintBuffer_.write(0, vertices_.data(), vertices_.size() * sizeof(MarkVertex));
  glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer.get());
  glViewport(0, 0, c.width, c.height);
  glBindVertexArray(paintVao_.get());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, nullptr);
  ++ctx.stats.drawCalls;
}

}  // namespace furrow::platform

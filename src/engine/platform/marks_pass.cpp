#include "engine/platform/marks_pass.h"

#include <algorithm>

#include "engine/platform/render_context.h"
#include "engine/platform/vertex_layouts.h"

namespace furrow::platform {

MarksPass::MarksPass() { startTrails(); }

void MarksPass::startTrails() {
  trails_ = MarkTrails{};
  trails_.takes = [this](const MarkQuad& q) { return canvases_.under(q) != nullptr; };
}

void MarksPass::dropGl() {
  canvases_.dropGl();
  gpu_.clear();
  indexBuffer_.drop();
  startTrails();
}

void MarksPass::prepare(RenderContext& ctx, Scene& scene) {
  // Which marks are painted has changed: the trails are read from the scene again.
  if (canvases_.update(ctx)) startTrails();
  trails_.sync(scene);
  send();
  canvases_.paint(ctx, trails_);
}

// Sends what changed in the trails since the GPU got them.
void MarksPass::send() {
  glBindVertexArray(0);
  auto sendSet = [](MarkTrails::Quads& set, TrailGpu::Set& gpu) {
    if (!gpu.vbo) gpu.vbo = std::make_unique<GrowingBuffer>(GL_ARRAY_BUFFER);
    if (gpu.vbo->reserve(std::max<size_t>(set.vertices.size(), 4) * sizeof(MarkVertex))) set.dirty = 0;
    if (!gpu.vao) {
      gpu.vao = GlVertexArray::make();
      glBindVertexArray(gpu.vao.get());
      glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo->id());
      markLayout();
      glBindVertexArray(0);
    }
    if (set.dirty < set.quads())
      gpu.vbo->write(set.dirty * 4 * sizeof(MarkVertex), set.vertices.data() + set.dirty * 4,
                     (set.quads() - set.dirty) * 4 * sizeof(MarkVertex));
    set.dirty = set.quads();
  };
  auto& trails = trails_.trails();
  for (size_t i = 0; i < trails.size(); ++i) {
    if (i >= gpu_.size()) gpu_.emplace_back();
    for (size_t k = 0; k < MarkTrails::kSets; ++k) sendSet(trails[i].set(k), gpu_[i].sets[k]);
  }
}

// A block of marks in full fog leaves what it lies on as it is; a long trail is mostly far away,
// and on a software driver every triangle costs set-up work on the main thread however small it is.
void MarksPass::chooseQuads(const View& v) {
  constexpr size_t kSets = MarkTrails::kSets;
  auto& trails = trails_.trails();
  indices_.clear();
  draws_.clear();
  for (size_t i = 0; i < trails.size(); ++i) {
    const MarkTrails::Trail& t = trails[i];
    blockSets_.assign(t.blocks.size(), kSets);  // kSets: not drawn
    for (size_t b = 0; b < t.blocks.size(); ++b) {
      const MarkTrails::Block& block = t.blocks[b];
      float distance = glm::length(glm::max(glm::max(block.lo - v.eye, v.eye - block.hi), Vec3(0)));
      if (distance >= v.fogEnd || !v.seesBox(block.lo, block.hi)) continue;
      size_t set = kSets - 1;
      while (set > 0 && distance < MarkTrails::kReach[set] * v.focalPixels) --set;
      blockSets_[b] = static_cast<uint8_t>(set);
    }
    // One draw per set of quads, of the blocks drawn from it.
    for (size_t set = 0; set < kSets; ++set) {
      const size_t first = indices_.size();
      for (size_t b = 0; b < t.blocks.size(); ++b) {
        if (blockSets_[b] != set) continue;
        auto [from, to] = t.blockQuads(b, set);
        for (size_t q = from; q < to; ++q)
          for (uint32_t k : MarkQuad::kIndices) indices_.push_back(static_cast<uint32_t>(q * 4) + k);
      }
      if (indices_.size() > first) draws_.push_back({i, set, first, indices_.size() - first});
    }
  }
}

void MarksPass::draw(RenderContext& ctx, const View& v) {
  chooseQuads(v);
  if (draws_.empty()) return;
  glBindVertexArray(0);
  indexBuffer_.reserve(indices_.size() * sizeof(uint32_t));
  indexBuffer_.write(0, indices_.data(), indices_.size() * sizeof(uint32_t));

  glPolygonOffset(-1, -2);
  // The picture times the mark's colour; its alpha stays. Each pixel takes one mark, the first drawn
  // there: wheels run in each other's tracks and a worked field is driven over again and again, and
  // on a software driver every layer of marks costs as much as the ground under it. (Without a
  // stencil buffer the test passes and the layers darken each other.)
  glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NOTEQUAL, 1, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  auto& trails = trails_.trails();
  for (const Draw& part : draws_) {
    const std::string& name = MarkQuad::materialName(trails[part.trail].material);
    if (!ctx.useMaterial(ctx.materialFor(name), true)) continue;
    glBindVertexArray(gpu_[part.trail].sets[part.set].vao.get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.id());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(part.first * sizeof(uint32_t)));
    ++ctx.stats.drawCalls;
    ++ctx.stats.markBatches;
    ctx.stats.markQuadsDrawn += static_cast<int>(part.count / 6);
  }
  glDisable(GL_STENCIL_TEST);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace furrow::platform

// Static scenery (MeshRenderer::isStatic) merged into batches per material, each of one stretch of
// the world of at most about 16,000 vertices, so that the parts out of view (or out of the sun's
// shadow map) are not drawn; built again whenever a static renderer comes, goes, moves or changes.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/platform/gl.h"
#include "engine/render_components.h"

namespace furrow::platform {

struct StaticBatch {
  std::string material;
  Vec3 centre{0};  // of the sphere around it
  float radius = 0;
  GlVertexArray vao;
  GlBuffer vbo, ibo;
  GLsizei indices = 0;
  // The same stretch made of its meshes' coarse versions (none: no indices), drawn instead once
  // the whole sphere lies at least `coarseBeyond` from the eye.
  GlVertexArray coarseVao;
  GlBuffer coarseVbo, coarseIbo;
  GLsizei coarseIndices = 0;
  float coarseBeyond = 0;
};

// A mesh placed in the world, with its world bounds: what batches are cut from.
struct ScenePiece {
  const MeshRenderer* renderer;
  const Mesh* mesh;
  Vec3 lo, hi;
};
ScenePiece pieceOf(const MeshRenderer& r, const Mesh& mesh);

class StaticScenery {
 public:
  StaticScenery(const Assets& assets, std::function<void(const std::string&)> warn)
      : assets_(assets), warn_(std::move(warn)) {}

  // True if the static renderers are not those the batches were built from, as they were then.
  bool changed(const std::vector<MeshRenderer*>& statics) const;
  void rebuild(const std::vector<MeshRenderer*>& statics);
  // Small stretches (buildings, trees, fences) first, the wide ones (the land) last.
  const std::vector<StaticBatch>& batches() const { return batches_; }
  // Lets go of the batches; the next changed() is true.
  void drop() {
    batches_.clear();
    entries_.clear();
  }

 private:
  struct Entry {
    const MeshRenderer* renderer;
    std::weak_ptr<char> alive;
    unsigned version;
    const Mesh* mesh;
    const Material* material;
  };
  void addStretches(const std::string& material, std::vector<ScenePiece>& pieces);
  void addStretch(const std::string& material, const std::vector<ScenePiece>& pieces, size_t first, size_t last);
  // The world-space vertices and triangles of pieces[first, last), each as itself or coarse.
  void merge(const std::vector<ScenePiece>& pieces, size_t first, size_t last, bool coarse);

  const Assets& assets_;
  std::function<void(const std::string&)> warn_;
  std::vector<Entry> entries_;
  std::vector<StaticBatch> batches_;
  std::vector<Vertex> vertices_;  // of the stretch being merged
  std::vector<uint32_t> indices_;
};

// The sphere around a box (a hair wider, so that a flat box still has some).
std::pair<Vec3, float> sphereAround(Vec3 lo, Vec3 hi);
// The world bounds of pieces[first, last) as a sphere.
std::pair<Vec3, float> sphereOf(const std::vector<ScenePiece>& pieces, size_t first, size_t last);

// Cuts pieces[first, last) in two across its longer side on the ground, at the middle piece, until
// each part has at most `limit` vertices or one piece; `part` gets each part.
template <class Part>
void chunk(std::vector<ScenePiece>& pieces, size_t first, size_t last, size_t limit, const Part& part) {
  size_t vertices = 0;
  Vec3 lo(1e30f), hi(-1e30f);
  for (size_t i = first; i < last; ++i) {
    vertices += pieces[i].mesh->vertices.size();
    lo = glm::min(lo, (pieces[i].lo + pieces[i].hi) * 0.5f);
    hi = glm::max(hi, (pieces[i].lo + pieces[i].hi) * 0.5f);
  }
  if (vertices <= limit || last - first < 2) {
    part(first, last);
    return;
  }
  int axis = hi.x - lo.x >= hi.z - lo.z ? 0 : 2;
  size_t middle = first + (last - first) / 2;
  auto at = [&](size_t i) { return pieces.begin() + static_cast<std::ptrdiff_t>(i); };
  std::nth_element(at(first), at(middle), at(last), [axis](const ScenePiece& a, const ScenePiece& b) {
    return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis];
  });
  chunk(pieces, first, middle, limit, part);
  chunk(pieces, middle, last, limit, part);
}

// The most vertices of a stretch of merged scenery.
inline constexpr size_t kChunkVertices = 16384;

}  // namespace furrow::platform

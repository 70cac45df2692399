#include "engine/platform/static_scenery.h"

#include <cmath>
#include <limits>
#include <map>

#include "engine/platform/mesh_store.h"
#include "engine/platform/vertex_layouts.h"

namespace furrow::platform {

namespace {
// Scenery with coarse versions (trees, hedges) is cut finer, so that a batch is wholly far away
// (and drawn coarse) as soon as the eye has left its few trees behind.
constexpr size_t kCoarseChunkVertices = 4096;

// A batch wider than this (the land, one mesh kilometres across) is cut into squares of the ground
// twice this size, so that what is out of view is not sent through the driver's vertex stage.
constexpr float kWidestStretch = 150;

// Cuts a batch's triangles into squares of the ground (by their middles) and hands each square's
// vertices, triangles and bounding sphere to `part`.
template <class Part>
void splitWide(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices, const Part& part) {
  constexpr float cell = kWidestStretch * 2;
  std::map<std::pair<int, int>, std::vector<uint32_t>> squares;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vec3 middle =
        (vertices[indices[i]].position + vertices[indices[i + 1]].position + vertices[indices[i + 2]].position) / 3.0f;
    auto key =
        std::make_pair(static_cast<int>(std::floor(middle.x / cell)), static_cast<int>(std::floor(middle.z / cell)));
    auto& list = squares[key];
    list.insert(list.end(), {indices[i], indices[i + 1], indices[i + 2]});
  }
  std::vector<uint32_t> remap(vertices.size(), UINT32_MAX);
  std::vector<Vertex> vs;
  std::vector<uint32_t> is;
  for (auto& [key, list] : squares) {
    vs.clear();
    is.clear();
    Vec3 lo(1e30f), hi(-1e30f);
    for (uint32_t old : list) {
      if (remap[old] == UINT32_MAX) {
        remap[old] = static_cast<uint32_t>(vs.size());
        vs.push_back(vertices[old]);
        lo = glm::min(lo, vertices[old].position);
        hi = glm::max(hi, vertices[old].position);
      }
      is.push_back(remap[old]);
    }
    for (uint32_t old : list) remap[old] = UINT32_MAX;
    auto [centre, radius] = sphereAround(lo, hi);
    part(vs, is, centre, radius);
  }
}
}  // namespace

ScenePiece pieceOf(const MeshRenderer& r, const Mesh& mesh) {
  Vec3 lo(1e30f), hi(-1e30f);
  const Mat4& m = r.transform().localToWorld();
  for (Vec3 p : corners(mesh.boundsMin, mesh.boundsMax)) {
    Vec3 w = Vec3(m * Vec4(p, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return ScenePiece{&r, &mesh, lo, hi};
}

std::pair<Vec3, float> sphereAround(Vec3 lo, Vec3 hi) {
  return {(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f + 0.01f};
}

std::pair<Vec3, float> sphereOf(const std::vector<ScenePiece>& pieces, size_t first, size_t last) {
  Vec3 lo(1e30f), hi(-1e30f);
  for (size_t i = first; i < last; ++i) {
    lo = glm::min(lo, pieces[i].lo);
    hi = glm::max(hi, pieces[i].hi);
  }
  return sphereAround(lo, hi);
}

bool StaticScenery::changed(const std::vector<MeshRenderer*>& statics) const {
  if (statics.size() != entries_.size()) return true;
  for (size_t i = 0; i < statics.size(); ++i) {
    const Entry& e = entries_[i];
    const MeshRenderer* r = statics[i];
    if (e.renderer != r || e.alive.expired() || e.version != r->transform().version() ||
        e.mesh != assets_.mesh(r->mesh) || e.material != assets_.material(r->material))
      return true;
  }
  return false;
}

void StaticScenery::rebuild(const std::vector<MeshRenderer*>& statics) {
  batches_.clear();
  entries_.clear();
  std::map<std::string, std::vector<ScenePiece>> byMaterial;
  std::vector<std::string> order;
  for (MeshRenderer* r : statics) {
    const Mesh* mesh = assets_.mesh(r->mesh);
    entries_.push_back(Entry{r, r->aliveToken(), r->transform().version(), mesh, assets_.material(r->material)});
    if (!mesh) {
      warn_("RENDER: " + r->gameObject().path() + ": no mesh named '" + r->mesh + "'; not drawn");
      continue;
    }
    auto [it, added] = byMaterial.try_emplace(r->material);
    if (added) order.push_back(r->material);
    it->second.push_back(pieceOf(*r, *mesh));
  }
  glBindVertexArray(0);
  for (const std::string& name : order) addStretches(name, byMaterial[name]);
  // Small stretches (buildings, trees, fences) before the wide ones (the land), so that the land's
  // pixels behind them fail the depth test before they are shaded.
  std::stable_sort(batches_.begin(), batches_.end(),
                   [](const StaticBatch& a, const StaticBatch& b) { return a.radius < b.radius; });
  vertices_ = {};  // the land alone is megabytes: not kept between rebuilds
  indices_ = {};
}

void StaticScenery::addStretches(const std::string& material, std::vector<ScenePiece>& pieces) {
  const bool anyCoarse =
      std::any_of(pieces.begin(), pieces.end(), [](const ScenePiece& p) { return !p.mesh->coarse.empty(); });
  chunk(pieces, 0, pieces.size(), anyCoarse ? kCoarseChunkVertices : kChunkVertices,
        [&](size_t first, size_t last) { addStretch(material, pieces, first, last); });
}

void StaticScenery::addStretch(const std::string& material, const std::vector<ScenePiece>& pieces, size_t first,
                               size_t last) {
  merge(pieces, first, last, false);
  if (indices_.empty()) return;
  auto [centre, radius] = sphereOf(pieces, first, last);
  auto add = [&](const std::vector<Vertex>& vs, const std::vector<uint32_t>& is, Vec3 c, float r) {
    StaticBatch b;
    b.material = material;
    b.centre = c, b.radius = r;
    uploadIndexed(b.vao, b.vbo, b.ibo, vs, is, meshLayout);
    b.indices = static_cast<GLsizei>(is.size());
    batches_.push_back(std::move(b));
  };
  if (radius > kWidestStretch) {
    splitWide(vertices_, indices_, add);
    return;
  }
  add(vertices_, indices_, centre, radius);
  // Near enough, the stretch is drawn as it is; from the nearest distance any of its meshes
  // allows on, as its coarse versions.
  float beyond = std::numeric_limits<float>::max();
  for (size_t i = first; i < last; ++i)
    if (versionFor(assets_, *pieces[i].mesh, -1, 1)) beyond = std::min(beyond, pieces[i].mesh->coarseBeyond);
  if (beyond == std::numeric_limits<float>::max()) return;
  merge(pieces, first, last, true);
  StaticBatch& b = batches_.back();
  uploadIndexed(b.coarseVao, b.coarseVbo, b.coarseIbo, vertices_, indices_, meshLayout);
  b.coarseIndices = static_cast<GLsizei>(indices_.size());
  b.coarseBeyond = beyond;
}

void StaticScenery::merge(const std::vector<ScenePiece>& pieces, size_t first, size_t last, bool coarse) {
  vertices_.clear();
  indices_.clear();
  for (size_t i = first; i < last; ++i) {
    const Mesh& mesh = coarse ? versionOf(assets_, *pieces[i].mesh, -1, 1) : *pieces[i].mesh;
    const Mat4& m = pieces[i].renderer->transform().localToWorld();
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m)));
    auto base = static_cast<uint32_t>(vertices_.size());
    for (const Vertex& v : mesh.vertices)
      vertices_.push_back(Vertex{Vec3(m * Vec4(v.position, 1)), normal * v.normal, v.color});
    appendTriangles(mesh, base, indices_);
  }
}

}  // namespace furrow::platform

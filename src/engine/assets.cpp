#include "engine/assets.h"

#include <algorithm>
#include <atomic>

namespace furrow {

void Mesh::computeBounds() {
  if (vertices.empty()) return;
  boundsMin = boundsMax = vertices.front().position;
  for (auto& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

namespace {
uint64_t nextRevision() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}
}  // namespace

void Mesh::markDirty(size_t first, size_t end) {
  end = std::min(end, vertices.size());
  if (first >= end) return;
  dirtyFirst = dirtyFirst < dirtyEnd ? std::min(dirtyFirst, first) : first;
  dirtyEnd = std::max(dirtyEnd, end);
  revision = nextRevision();
}

void Assets::addMesh(const std::string& name, Mesh m) {
  m.computeBounds();
  m.revision = nextRevision();
  m.dirtyFirst = m.dirtyEnd = 0;
  meshes_[name] = std::make_shared<Mesh>(std::move(m));
}

bool Assets::has(AssetKind kind, const std::string& name) const {
  switch (kind) {
    case AssetKind::Mesh: return mesh(name) != nullptr;
    case AssetKind::Material: return material(name) != nullptr;
    case AssetKind::Clip: return clips_.count(name) > 0 || clipMakers_.count(name) > 0;
    case AssetKind::Sprite: return sprites_.count(name) > 0 || spriteMakers_.count(name) > 0;
    case AssetKind::Animation: return animation(name) != nullptr;
  }
  return false;
}

}  // namespace furrow

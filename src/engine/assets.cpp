#include "engine/assets.h"

namespace furrow {

void Mesh::computeBounds() {
  if (vertices.empty()) return;
  boundsMin = boundsMax = vertices.front().position;
  for (auto& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

void Assets::addMesh(const std::string& name, Mesh m) {
  m.computeBounds();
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

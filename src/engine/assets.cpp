/*
 * Keeps assets by name and makes some of them only when first asked for. Mesh edits and additions
 * take a new revision number, and edits also widen a dirty vertex range. Where nothing is drawn,
 * audio clips keep their length but not their samples.
 */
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
// One atomic counter serves meshes and clips alike, so no two of them are given the same number.
uint64_t nextRevision() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}
}  // namespace

uint64_t Assets::newClipRevision() { return nextRevision(); }

void Mesh::markDirty(size_t first, size_t end) {
  end = std::min(end, vertices.size());
  if (first >= end) return;
  // Joins the new range to the pending one, gap included: 4 to 8 and then 20 to 24 gives 4 to 24,
  // with the end exclusive.
  dirtyFirst = dirtyFirst < dirtyEnd ? std::min(dirtyFirst, first) : first;
  dirtyEnd = std::max(dirtyEnd, end);
  revision = nextRevision();
}

void Assets::addMesh(const std::string& name, Mesh m) {
  m.computeBounds();
  m.revision = nextRevision();
  m.dirtyFirst = m.dirtyEnd = 0;
  // Without this, a later run of the maker would overwrite the mesh added here.
  meshMakers_.erase(name);
  meshes_[name] = std::make_shared<Mesh>(std::move(m));
}

void Assets::addMeshesOnDemand(std::function<void(Assets&)> make) {
  auto maker = std::make_shared<std::function<void(Assets&)>>(std::move(make));
  // A trial run into a scratch store tells which names the maker provides; its meshes are then
  // thrown away.
  Assets names;
  (*maker)(names);
  for (auto& [name, _] : names.meshes_) {
    meshes_.erase(name);
    meshMakers_[name] = maker;
  }
}

Mesh* Assets::meshOrMake(const std::string& n) const {
  if (auto it = meshes_.find(n); it != meshes_.end()) return it->second.get();
  auto wanted = meshMakers_.find(n);
  if (wanted == meshMakers_.end()) return nullptr;
  // This copy keeps the maker alive while the loop below erases its entries.
  std::shared_ptr<std::function<void(Assets&)>> maker = wanted->second;
  Assets made;
  (*maker)(made);
  // One run fills in the whole batch, skipping names that have since been given a mesh or another
  // maker.
  for (auto& [name, m] : made.meshes_)
    if (auto mine = meshMakers_.find(name); mine != meshMakers_.end() && mine->second == maker) {
      meshes_[name] = std::move(m);
      meshMakers_.erase(mine);
    }
  auto it = meshes_.find(n);
  return it == meshes_.end() ? nullptr : it->second.get();
}

namespace {
thread_local bool lengthOnly = false;
}

bool Assets::makingLengthOnly() { return lengthOnly; }

const AudioClip* Assets::clip(const std::string& n) const {
  // Makers take no argument for this, so they learn it through makingLengthOnly, which holds just
  // for this call.
  lengthOnly = !drawn_;
  AudioClip* c = getOrMake(clips_, clipMakers_, n);
  lengthOnly = false;
  // Only the length is kept where nothing plays (a long music loop is megabytes that a run without
  // a sound device never mixes): a maker that can tells it alone, others are made as everywhere.
  if (c && !drawn_ && !c->samples.empty()) {
    c->lengthKept = c->samples.size();
    // Swapping with an empty vector releases the memory, which clear would keep; the length has to
    // be saved first.
    std::vector<float>().swap(c->samples);
  }
  return c;
}

// Meshes, clips and sprites still waiting for their maker count as present, and asking does not
// make them.
bool Assets::has(AssetKind kind, const std::string& name) const {
  switch (kind) {
    case AssetKind::Mesh: return meshes_.count(name) > 0 || meshMakers_.count(name) > 0;
    case AssetKind::Material: return material(name) != nullptr;
    case AssetKind::Clip: return clips_.count(name) > 0 || clipMakers_.count(name) > 0;
    case AssetKind::Sprite: return sprites_.count(name) > 0 || spriteMakers_.count(name) > 0;
    case AssetKind::Animation: return animation(name) != nullptr;
  }
  return false;
}

}  // namespace furrow

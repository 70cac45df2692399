// Assets the content layer makes in code: meshes, materials, sound clips, sprites and animation
// clips, each by name. Scene files refer to them by name and the loader checks that they exist.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/registry.h"

namespace furrow {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Color color;
};

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangles
  // Texture coordinates, one per vertex, for a material's texture laid on along the mesh itself (a
  // track's links); empty for most meshes, whose material textures are laid on in world space.
  std::vector<Vec2> uvs;
  Vec3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
  void computeBounds();
  // A simpler mesh of the same thing (by name; empty: none) that the renderer draws instead where
  // the detail is not seen: from `coarseBeyond` metres from the camera, and into the sun's shadow map.
  // The simpler mesh may name a simpler one still, further away (the shadow map takes the last).
  std::string coarse;
  float coarseBeyond = 0;

  // A mesh edited while it is drawn (a field's worked-ground colours): after changing vertices in
  // place, mark them; the renderer uploads only that range before the next draw. Changing the
  // number of vertices or the indices needs the mesh added again.
  void markDirty(size_t first, size_t end);
  uint64_t revision = 0;  // a new value at every addition and edit, unique in the process
  // The vertices [dirtyFirst, dirtyEnd) changed since the renderer last uploaded; it empties them.
  mutable size_t dirtyFirst = 0, dirtyEnd = 0;
};

struct Material {
  Color color;
  std::string texture;  // a generated texture's name, or empty
  bool transparent = false;
  bool unlit = false;
};

struct AudioClip {
  int sampleRate = 22050;
  std::vector<float> samples;  // mono, -1..1; let go where nothing plays them (Assets::drawn)
  size_t lengthKept = 0;       // the samples' count once they are let go
  float length() const {
    const size_t count = samples.empty() ? lengthKept : samples.size();
    return sampleRate > 0 ? static_cast<float>(count) / sampleRate : 0.0f;
  }
};

// An RGBA image; a sprite is a rectangle of one (its atlas). Where nothing draws it, only its
// alpha is kept (`alpha`, one byte a pixel, with `rgba` empty), which is all a hit test reads.
struct Image8 {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::vector<uint8_t> alpha;
  uint8_t alphaAt(int x, int y) const {
    const size_t at = static_cast<size_t>(y) * width + x;
    return rgba.empty() ? alpha[at] : rgba[at * 4 + 3];
  }
};
struct Sprite {
  std::shared_ptr<Image8> atlas;
  int x = 0, y = 0, width = 0, height = 0;  // rectangle in the atlas, pixels, origin top left
  bool readable = true;
  // One colour all over (a fade or a dimmer): drawn as an untextured quad, so a sprite stretched
  // over the whole screen keeps hard, even edges instead of filtering into its neighbours.
  bool plain = false;
  // Pixels at each edge that keep their size when the sprite is stretched (a card's rounded
  // corners and rim): drawn as one canvas unit a pixel, the middle stretched between them. 0
  // stretches the whole sprite.
  int slice = 0;
};

// An animation clip: a length and a pose function that the content layer supplies (how the object's
// children move at time t). Headless runs only use names and lengths.
struct AnimationClip {
  float length = 1;
  std::function<void(class GameObject&, float t, float weight)> pose;
};

class Assets {
 public:
  void addMesh(const std::string& name, Mesh m);
  void addMaterial(const std::string& name, const Material& m) { materials_[name] = std::make_shared<Material>(m); }
  void addClip(const std::string& name, AudioClip c) {
    clipMakers_.erase(name);
    clips_[name] = std::make_shared<AudioClip>(std::move(c));
    clipRevision_ = newClipRevision();
  }
  void addSprite(const std::string& name, Sprite s) {
    spriteMakers_.erase(name);
    sprites_[name] = std::make_shared<Sprite>(std::move(s));
  }
  void addAnimation(const std::string& name, AnimationClip a) {
    animations_[name] = std::make_shared<AnimationClip>(std::move(a));
  }
  // Assets made on first use: the name is known at once (scenes may refer to it), and the work of
  // making it is only done if something asks for it, once.
  void addClip(const std::string& name, std::function<AudioClip()> make) {
    clips_.erase(name);
    clipMakers_[name] = std::move(make);
    clipRevision_ = newClipRevision();
  }
  void addSprite(const std::string& name, std::function<Sprite()> make) {
    sprites_.erase(name);
    spriteMakers_[name] = std::move(make);
  }
  // A group of meshes made on first use: `make` adds them to the assets it is given. It runs once
  // now, to learn their names (the meshes are let go at once), and again, into a scratch set, when
  // one of them is first asked for; every mesh of the group not added otherwise since is kept then.
  void addMeshesOnDemand(std::function<void(Assets&)> make);

  const Mesh* mesh(const std::string& n) const { return meshOrMake(n); }
  // The mesh to change in place (see Mesh::markDirty); null when there is none of that name.
  Mesh* editMesh(const std::string& n) { return meshOrMake(n); }
  const Material* material(const std::string& n) const { return get(materials_, n); }
  const AudioClip* clip(const std::string& n) const;
  // True while clip() makes a clip in a run where nothing plays it: only its length is kept then, so
  // a maker may give that alone (AudioClip::lengthKept, no samples), as long as it is the length
  // the samples would have had.
  static bool makingLengthOnly();
  const Sprite* sprite(const std::string& n) const { return getOrMake(sprites_, spriteMakers_, n); }
  const AnimationClip* animation(const std::string& n) const { return get(animations_, n); }
  bool has(AssetKind kind, const std::string& name) const;

  // False in a run where nothing draws or plays (headless): the makers may then keep only what the
  // game itself reads (a sprite's alpha for hit tests, a clip's length), and leave out what is only
  // drawn or heard.
  bool drawn() const { return drawn_; }
  void setDrawn(bool on) {
    drawn_ = on;
    clipRevision_ = newClipRevision();
  }
  // A value no set of assets had before, changed whenever a clip is added (or setDrawn called):
  // while it stays, clip() of a name answers as it did, so a caller may keep the answer.
  uint64_t clipRevision() const { return clipRevision_; }

 private:
  template <class M>
  static auto get(const M& m, const std::string& n) -> decltype(m.begin()->second.get()) {
    auto it = m.find(n);
    return it == m.end() ? nullptr : it->second.get();
  }
  Mesh* meshOrMake(const std::string& n) const;
  mutable std::unordered_map<std::string, std::shared_ptr<Mesh>> meshes_;
  mutable std::unordered_map<std::string, std::shared_ptr<std::function<void(Assets&)>>> meshMakers_;
  std::unordered_map<std::string, std::shared_ptr<Material>> materials_;
  template <class M, class F>
  static auto getOrMake(M& m, F& makers, const std::string& n) -> decltype(m.begin()->second.get()) {
    if (auto it = m.find(n); it != m.end()) return it->second.get();
    auto make = makers.find(n);
    if (make == makers.end()) return nullptr;
    auto made = std::make_shared<typename M::mapped_type::element_type>(make->second());
    makers.erase(make);
    return m.emplace(n, std::move(made)).first->second.get();
  }
  // Made ones, and those still to be made (moved over on first use).
  mutable std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
  mutable std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
  mutable std::unordered_map<std::string, std::function<AudioClip()>> clipMakers_;
  mutable std::unordered_map<std::string, std::function<Sprite()>> spriteMakers_;
  std::unordered_map<std::string, std::shared_ptr<AnimationClip>> animations_;
  bool drawn_ = true;
  static uint64_t newClipRevision();
  uint64_t clipRevision_ = newClipRevision();
};

}  // namespace furrow

// What the renderer draws: meshes with materials, seen through a camera. Both components are
// passive (no per-frame hooks); headless runs load and keep them without drawing anything.
#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace furrow {

// Textures the renderer generates in code, for Material::texture. Most meshes carry no texture
// coordinates, so these are laid on in world space (one tile every few metres, seen from the
// face's main axis); wheel marks and meshes with coordinates (Mesh::uvs) use their own. The material colour tints them
// (white keeps their own colours).
namespace textures {
inline constexpr const char* kGround = "ground";       // grass
inline constexpr const char* kField = "field";         // tilled soil in rows along z
inline constexpr const char* kRoad = "road";           // worn asphalt
inline constexpr const char* kMark = "mark";           // a tyre tread, across a mark's width
inline constexpr const char* kTrack = "track";         // crawler track links, along u, two to a tile
inline constexpr const char* kFurrows = "furrows";     // a worked line's ridges along v, across u
inline constexpr const char* kSeedRows = "seed_rows";  // a sown line's rows of seedlings along v, across u
}  // namespace textures

// Draws an asset mesh with an asset material at its object's transform. Static renderers (scenery
// that never moves) are merged into one batch per material; a static renderer that moves or goes
// inactive makes the batches be built again, which is slow, so only mark what stays put.
class MeshRenderer : public Component {
 public:
  std::string mesh;         // asset name
  std::string material;     // asset name; empty draws the mesh's own vertex colours, lit
  bool castShadow = false;  // a soft round shadow on the ground under the object
  bool isStatic = false;
  // Moves the material's texture along the mesh's own coordinates (a scrolling track). It belongs
  // to this renderer's copy of the material, so other objects of that material keep theirs; meshes
  // without coordinates and static batches ignore it.
  Vec2 mainTextureOffset{0, 0};
  // Wheel marks that lie wholly over this mesh seen from above (within its bounds across x and z)
  // are painted into it rather than drawn one by one on top: for a flat surface that marks cover
  // (a field's soil). Moving renderers only; a static one ignores it.
  bool takesMarks = false;
  static void describe(Type<MeshRenderer>& t);
};

// The view of the world. The renderer uses the active camera marked `main`, else the first active
// camera of the scene. It looks along its object's forward axis (z).
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;   // scene field "near"
  float farClip = 1000;    // scene field "far"
  // The colour of the horizon and the fog; with `sky` off, the whole background.
  Color clearColor{0.62f, 0.78f, 0.92f, 1};
  bool sky = true;    // a gradient from the horizon up to a deeper blue
  bool main = false;  // the camera the picture is seen through
  // What the view is about (the followed vehicle), set while the game runs: a mesh that stands
  // between the camera and it is drawn see-through rather than hiding it. Static scenery is merged
  // into batches and always drawn solid.
  bool hasFocus = false;
  Vec3 focus{0};
  float focusRadius = 0;       // how far the body reaches from the focus, across and below it
  Weak<GameObject> focusBody;  // what the focus belongs to: its own meshes never fade
  static void describe(Type<Camera>& t);

  // Where a world point shows on a screen of `screen` pixels seen through this camera: x and y in
  // pixels from the bottom left, z the distance in front of the camera (negative behind it, where x
  // and y are mirrored through the screen's centre).
  Vec3 worldToScreen(Vec3 world, Vec2 screen) const;
  // The camera the picture is seen through: the active one marked `main`, else the first active one.
  static Camera* viewOf(class Scene& scene);
  // Whether a box (`lo` to `hi`, on the world's axes) stands in the line of sight from `eye` to
  // the focus or to the body's sides around it (`focusRadius` to the left, right, below and above
  // it as seen from the eye), short of the body itself: a mesh there is drawn see-through.
  bool hidesFocus(Vec3 eye, Vec3 lo, Vec3 hi) const;
  static constexpr float kFocusClearance = 2.5f;  // metres of each line kept clear before its end
};

// Puffs of something thrown up by a moving part, drawn by the renderer (none at low quality): a
// fixed pool per kind, one draw call per kind. "dust" rises and drifts behind wheels, "clods" are
// thrown up and fall behind a cultivator, "mist" sinks under a spray boom, "chaff" blows out of a
// harvester, "knock" bursts out of a crash. An emitter gives `perMetre` particles for every metre it
// moves and `perSecond` as long as it is active; `spread` is the width it emits across (its x
// axis), in metres. `burst` throws a number of them at once.
class ParticleEmitter : public Component {
 public:
  std::string kind = "dust";
  float perMetre = 0;
  float perSecond = 0;
  float spread = 0.5f;
  static void describe(Type<ParticleEmitter>& t);

  // Throws `count` particles at once in the next frame drawn (at most kMaxBurst); until then the
  // largest request stands. Headless runs draw nothing, and nothing piles up.
  void burst(int count) { burst_ = std::clamp(std::max(burst_, count), 0, kMaxBurst); }
  int pendingBurst() const { return burst_; }
  // The renderer's: the burst to throw now.
  int takeBurst() { return std::exchange(burst_, 0); }
  static constexpr int kMaxBurst = 48;

 private:
  int burst_ = 0;
};

void registerRenderTypes();

}  // namespace furrow

// What every pass of the renderer shares about a frame: the passes by name (for their figures), the
// figures of the frame, the light and air of the world, the drawables of the scene gathered once a
// frame, and the view one picture is drawn from.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/platform/gl.h"
#include "engine/render_components.h"
#include "engine/settings.h"
#include "engine/ui.h"

namespace furrow::platform {

// The passes of a picture, in the order they draw.
enum class PassId { Shadow, Opaque, Sky, Marks, Transparent, Particles, Edges, Ui };
inline constexpr size_t kPassCount = 8;
// "shadow", "opaque", "sky", "marks", "transparent", "particles", "edges", "ui".
const char* passName(PassId pass);

struct RenderStats {
  int drawCalls = 0;
  int staticBatches = 0;  // drawn
  int staticCulled = 0;   // static batches out of view
  int meshesDrawn = 0;    // moving objects, opaque and transparent
  int meshesCulled = 0;
  int markBatches = 0;
  size_t marks = 0;
  size_t marksWritten = 0;     // marks first seen this frame (only those, and a trail's last quad, are sent)
  size_t markQuads = 0;        // quads the marks are drawn as (a straight row of marks is one)
  size_t markCoarseQuads = 0;  // the coarsest set of those quads, for far away
  int markQuadsDrawn = 0;      // of those (or of the coarse ones, far away) in view and short of full fog
  size_t marksPainted = 0;     // marks painted into what they lie on this frame (not drawn one by one)
  int markCanvases = 0;        // meshes that take marks
  int shadows = 0;             // blob shadows drawn
  int shadowCasters = 0;       // moving meshes drawn into the shadow map (the static ones are one batch)
  int particleBatches = 0;
  size_t particles = 0;
  // Seconds each pass took this frame (GlRenderer::setPassTiming says how they are measured); the
  // marks' sending and painting before the picture count as the marks pass.
  std::array<double, kPassCount> passSeconds{};
};

// The light and air of the world.
struct Lighting {
  Vec3 towardSun = glm::normalize(Vec3(0.35f, 0.85f, -0.4f));
  Color sun{1.0f, 0.95f, 0.85f, 1};
  Color skyAmbient{0.50f, 0.56f, 0.66f, 1};
  Color groundAmbient{0.30f, 0.27f, 0.22f, 1};
  Color zenith{0.22f, 0.42f, 0.80f, 1};
  float fogStart = 90;
  float fogEnd = 480;  // also never beyond the camera's far plane
  // The shadow map covers the view out to this distance from the camera; beyond it there is no
  // shadow (the fog is thickening there).
  float shadowDistance = 70;
};

// The size of the sun's shadow map at a quality (0: blob shadows instead).
int shadowMapSize(GraphicsQuality q);

// What the scene has to draw this frame, from the scene's list of each type: the cost follows what
// there is to draw, not the size of the scene.
struct FrameScene {
  std::vector<MeshRenderer*> moving, statics;
  std::vector<Camera*> cameras;
  std::vector<Canvas*> canvases;  // outermost enabled canvases, by sort order
  std::vector<ParticleEmitter*> emitters;

  void collect(Scene& scene);
  // The camera to look through: the active camera marked `main`, else the first active one.
  Camera* viewCamera() const;
};

// A camera's view of the world for one picture.
struct View {
  Mat4 view{1}, viewProj{1}, inverseViewProj{1};
  Vec3 eye{0};
  Color horizon;
  float fogStart = 0, fogEnd = 1;
  std::array<Vec4, 6> planes{};
  float focalPixels = 1;           // a metre's size in pixels a metre away
  const Camera* camera = nullptr;  // seen through; its focus is what meshes in the way fade for
  const GameObject* focusBody = nullptr;

  // The view through `camera` of a picture `size` pixels wide and high, fogged as `lighting` says.
  static View through(const Camera& camera, Vec2 size, const Lighting& lighting);
  // False if a sphere lies wholly outside the view.
  bool sees(Vec3 centre, float radius) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
  // False if a box lies wholly outside the view.
  bool seesBox(Vec3 lo, Vec3 hi) const {
    for (const Vec4& p : planes) {
      Vec3 n(p), corner(n.x >= 0 ? hi.x : lo.x, n.y >= 0 ? hi.y : lo.y, n.z >= 0 ? hi.z : lo.z);
      if (glm::dot(n, corner) + p.w < 0) return false;
    }
    return true;
  }
};

// One picture being drawn: its size in pixels, the framebuffer it ends in, the one the world is
// drawn into (a picture of its own when the edges are smoothed), and the view (none without a camera).
struct PictureTarget {
  Vec2 size{0};
  GLuint target = 0, world = 0;
  const View* view = nullptr;
  const Camera* camera = nullptr;
  bool mapped = false;  // the sun's shadow map was drawn for it
};

}  // namespace furrow::platform

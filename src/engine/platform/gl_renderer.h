// The OpenGL ES 3.0 renderer: a sequence of passes over the scene, each owning its GL objects and
// shaders, sharing a RenderContext (the frame's drawables and figures, meshes, static scenery,
// generated textures, the lit programs). Each frame, in this order: the sun's shadow map (medium
// and high quality), the opaque meshes, the sky where nothing was drawn, the blob shadows (low
// quality), the wheel marks, the transparent meshes from far to near, the particles, the edge pass
// (high quality), then the UI canvases and any overlay on top. Every GL object it makes is held by
// a handle (gl.h) that deletes it, and every one can be let go of and made again (a lost context).
//
// World axes are x right, y up, z forward (left-handed); the view matrix turns them into GL's
// right-handed eye space once, by flipping z. Faces are drawn from both sides, so a mesh's winding
// does not matter.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/edge_pass.h"
#include "engine/platform/marks_pass.h"
#include "engine/platform/mesh_pass.h"
#include "engine/platform/particle_pass.h"
#include "engine/platform/render_context.h"
#include "engine/platform/render_frame.h"
#include "engine/platform/shadow_pass.h"
#include "engine/platform/ui_pass.h"
#include "engine/systems.h"

namespace furrow {
class Engine;
}

namespace furrow::platform {

class GlRenderer final : public RenderSystem {
 public:
  explicit GlRenderer(Engine& engine);
  ~GlRenderer() override;

  // Needs the GL context current; false with the reason in `error`.
  bool init(std::string& error);

  void render(Scene& scene) override;
  bool capture(int superSize, std::string& png) override;

  // The context is lost (`contextGone`: its objects went with it, as when a phone's browser takes
  // it back) or about to be: lets go of every GL object, keeping all that is not on the GPU (the
  // particles, the font, what the trails have seen). Nothing is drawn until remakeGl().
  void dropGl(bool contextGone);
  // Makes every GL object again, in a context that is current; the next frame draws the same
  // picture as before the drop. False with the reason in `error`.
  bool remakeGl(std::string& error);
  bool ready() const { return ready_; }

  // Draws into the default framebuffer of this size in pixels (the window's drawable size).
  void setViewport(Vec2 pixels) { viewport_ = pixels; }
  Vec2 viewport() const { return viewport_; }
  void setQuality(GraphicsQuality q) { ctx_.quality = q; }
  Lighting& lighting() { return ctx_.lighting; }
  // Painted over the UI every frame (ad placeholders); gets the screen size in pixels.
  void setOverlay(std::function<void(UiPainter&, Vec2)> overlay) { overlay_ = std::move(overlay); }
  const RenderStats& stats() const { return ctx_.stats; }
  bool fontLoaded() const { return ui_.fontLoaded(); }

  // How RenderStats::passSeconds are measured: the processor's time in the pass's calls (cheap; on
  // a driver that draws later, what it costs the main thread), or with each pass finished on the
  // GPU before the next begins (each pass's whole cost, at the price of the overlap between them).
  enum class PassTiming { Calls, Finished };
  void setPassTiming(PassTiming timing) { timing_ = timing; }

 private:
  bool makeGl(std::string& error);
  // The frame's drawables gathered, the static batches built again if the scenery changed, and the
  // marks sent and painted.
  void prepare(Scene& scene);
  void draw(Vec2 size, GLuint framebuffer);
  void drawWorld(const Camera& camera, Vec2 size, GLuint framebuffer);
  // Runs `work` as pass `pass`, adding its time to the frame's figures.
  template <class Work>
  void timed(PassId pass, const Work& work);

  Engine& engine_;
  RenderContext ctx_;
  ShadowPass shadow_;
  MarksPass marks_;
  MeshPass opaque_{false, marks_.canvases()};
  SkyPass sky_;
  MeshPass transparent_{true, marks_.canvases()};
  ParticlePass particles_;
  EdgePass edges_;
  UiPass ui_;
  Vec2 viewport_{1280, 720};
  std::function<void(UiPainter&, Vec2)> overlay_;
  PassTiming timing_ = PassTiming::Calls;
  bool ready_ = false;
};

}  // namespace furrow::platform

// The meshes of the world: the opaque pass (the moving meshes near to far, every mesh and material
// one instanced draw, then the static batches, small stretches before the land) and the transparent
// pass (far to near, blended; an opaque mesh in the way of what the camera follows is drawn here,
// faded). Both are culled to the view. The sky is drawn after the opaque world, where nothing was.
#pragma once

#include <vector>

#include "engine/platform/gl.h"
#include "engine/platform/mesh_store.h"
#include "engine/platform/render_frame.h"
#include "engine/platform/vertex_layouts.h"

namespace furrow::platform {

class RenderContext;
class MarkCanvases;
struct MarkCanvas;

class MeshPass {
 public:
  // `canvases`: the pictures of painted marks the meshes that take marks are drawn with.
  MeshPass(bool transparent, const MarkCanvases& canvases) : transparent_(transparent), canvases_(canvases) {}
  void dropGl() { instances_.drop(); }
  void draw(RenderContext& ctx, const View& v);

 private:
  struct Item {
    const MeshRenderer* renderer;
    const MeshGpu* mesh;
    const Material* material;
    float distance;
    bool seeThrough = false;              // an opaque mesh between the camera and its focus
    const MarkCanvas* painted = nullptr;  // the marks painted into it, if it takes marks
  };
  void gather(RenderContext& ctx, const View& v);
  // Opaque: near to far, and every mesh of one material together (nearest first), so that they are
  // one draw. Transparent: far to near.
  void order();
  void drawItems(RenderContext& ctx);
  void drawStatic(RenderContext& ctx, const View& v);

  const bool transparent_;
  const MarkCanvases& canvases_;
  // Written once a picture, so that a pass never waits for the driver to finish with another's.
  GrowingBuffer instances_{GL_ARRAY_BUFFER};
  std::vector<Item> items_, sorted_;
  std::vector<size_t> rank_, byRank_;
  std::vector<Instance> scratch_;
};

class SkyPass {
 public:
  bool makeGl(std::string& error);
  void dropGl();
  // A gradient from the horizon up and the sun's disc, where the depth test finds nothing drawn.
  void draw(RenderContext& ctx, const View& v);

 private:
  GlProgram program_;
  GlVertexArray vao_;
  GLint inverseAt_ = -1, eyeAt_ = -1, horizonAt_ = -1, zenithAt_ = -1, towardSunAt_ = -1, sunAt_ = -1;
};

}  // namespace furrow::platform

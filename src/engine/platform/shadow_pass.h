// The sun's shadows. At medium (1024 texels) and high (2048) quality one depth map from the sun,
// fitted around the near part of the view and drawn before the picture from the static casters'
// batches and the moving opaque meshes; the lit programs read it. At low quality a soft round blob
// under each caster instead, drawn over the opaque world.
#pragma once

#include <utility>
#include <vector>

#include "engine/platform/gl.h"
#include "engine/platform/mesh_store.h"
#include "engine/platform/render_frame.h"
#include "engine/platform/vertex_layouts.h"

namespace furrow::platform {

class RenderContext;

class ShadowPass {
 public:
  bool makeGl(RenderContext& ctx, std::string& error);
  void dropGl();
  // The static casters merged again (after the static scenery changed).
  void rebuildCasters(RenderContext& ctx);
  // The map for this view; false at low quality or if the map cannot be made.
  bool drawMap(RenderContext& ctx, const View& v);
  // The blob shadows (low quality), over the opaque world.
  void drawBlobs(RenderContext& ctx, const View& v);
  GLuint map() const { return map_.get(); }
  // The world to the map's clip space (of the last map drawn).
  const Mat4& viewProj() const { return viewProj_; }

 private:
  struct CasterBatch {
    Vec3 centre{0};
    float radius = 0;
    GlVertexArray vao;
    GlBuffer vbo, ibo;
    GLsizei indices = 0;
  };
  bool ensureMap(RenderContext& ctx, int size);
  // Fits the map around the view out to the shadow distance; the sphere it covers.
  std::pair<Vec3, float> fit(const RenderContext& ctx, const View& v, int size);
  void drawStaticCasters(RenderContext& ctx, float radius);
  void drawMovingCasters(RenderContext& ctx, const View& v, Vec3 centre, float radius);
  void addBlob(const RenderContext& ctx, const View& v, MeshRenderer& caster);

  GlProgram program_;
  GLint viewProjAt_ = -1;
  GlTexture map_;
  GlFramebuffer framebuffer_;
  int size_ = 0;
  Mat4 viewProj_{1};
  std::vector<CasterBatch> casters_;
  GrowingBuffer instances_{GL_ARRAY_BUFFER};
  std::vector<std::pair<const MeshGpu*, const Mat4*>> moving_;
  std::vector<Instance> scratch_;
  GrowingBuffer blobBuffer_{GL_ARRAY_BUFFER};
  GlVertexArray blobVao_;
  std::vector<MarkVertex> blobs_;
};

}  // namespace furrow::platform

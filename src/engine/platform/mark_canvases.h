// Wheel marks painted into what they lie on: a moving mesh that takes marks (MeshRenderer::
// takesMarks, a worked field's soil) gets a picture of its top, 32 texels a metre, cleared to white,
// and every mark lying wholly over it is painted into that picture as it comes; the mesh's own draw
// multiplies its colour by the picture, so a worked field's trail costs the field one texture read
// a pixel however many layers of marks it has (drawn one by one over it, each layer costs nearly
// what the ground does).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/gl.h"
#include "engine/platform/mark_trails.h"
#include "engine/render_components.h"

namespace furrow::platform {

class RenderContext;

struct MarkCanvas {
  const MeshRenderer* renderer = nullptr;
  std::weak_ptr<char> alive;
  unsigned version = 0;  // of its transform, when the picture was laid out
  std::string mesh;
  Mat4 fromWorld{1};          // the world to the picture: x and y from 0 to 1 across the mesh's bounds
  float bottom = 0, top = 0;  // the heights marks on it may lie at
  GlTexture picture;
  GlFramebuffer framebuffer;
  GLsizei width = 0, height = 0;
};

class MarkCanvases {
 public:
  // The paint buffer's vertex array (needs the GL context current, and the shared quad indices).
  void makeGl(RenderContext& ctx);
  // Lets go of every picture and the paint buffer; the next update lays the canvases out anew.
  void dropGl();

  // The canvases of this frame's moving meshes that take marks: true if they were all made anew
  // (one came, went, moved or changed its mesh), so that every mark must be handed over again.
  bool update(RenderContext& ctx);
  // The canvas a mark lies wholly over, if any.
  const MarkCanvas* under(const MarkQuad& q) const;
  // The canvas of a renderer, if it takes marks and its picture could be made.
  const MarkCanvas* of(const MeshRenderer* renderer) const;
  // Paints the marks the trails handed over since the last frame into their canvases (all of them
  // again, from clear pictures, after a trail was built anew).
  void paint(RenderContext& ctx, MarkTrails& trails);
  size_t size() const { return canvases_.size(); }

 private:
  void layOut(RenderContext& ctx, MarkCanvas& c, const MeshRenderer& r);
  void makePicture(RenderContext& ctx, MarkCanvas& c, const MeshRenderer& r);
  // Clears every picture and queues every mark over one.
  void startOver(MarkTrails& trails);
  void paintQueued(RenderContext& ctx, std::vector<const MarkQuad*>& queue);
  void paintRun(RenderContext& ctx, const MarkCanvas& c, uint32_t material, size_t count);

  std::vector<MarkCanvas> canvases_;
  uint64_t trailRebuilds_ = 0;  // the trails' rebuilds() when the canvases were last painted whole
  unsigned paintWait_ = 0;      // frames the marks to paint have waited
  GrowingBuffer paintBuffer_{GL_ARRAY_BUFFER};
  GlVertexArray paintVao_;
  std::vector<const MeshRenderer*> takers_;
  std::vector<MarkVertex> vertices_;
  std::vector<std::pair<const MarkCanvas*, const MarkQuad*>> work_;
};

}  // namespace furrow::platform

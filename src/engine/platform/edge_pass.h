// Smoothed edges (high quality): the world is drawn into a picture of its own, then one pass over
// it into the screen blends each pixel an edge crosses along the edge, and leaves pixels of low
// contrast as they are. On a software driver that costs a small part of what multisampling does;
// on a multisampled target the pass is left out.
#pragma once

#include <string>

#include "engine/platform/gl.h"
#include "engine/platform/render_frame.h"

namespace furrow::platform {

class RenderContext;

class EdgePass {
 public:
  bool makeGl(std::string& error);
  void dropGl();
  // The framebuffer to draw the world into for a picture of `size` ending in `framebuffer` (bound):
  // the pass's own picture when the edges are smoothed, else `framebuffer` itself (at low and
  // medium quality, on a multisampled target, or if the picture cannot be made).
  GLuint begin(RenderContext& ctx, Vec2 size, GLuint framebuffer);
  // The world's picture into `framebuffer`, edges smoothed (after begin() gave its own picture).
  void draw(RenderContext& ctx, Vec2 size, GLuint framebuffer);

 private:
  bool makePicture(RenderContext& ctx, Vec2 size, GLuint framebuffer);

  GlProgram program_;
  GLint sceneAt_ = -1, texelAt_ = -1;
  GlVertexArray vao_;
  // The world's picture before its edges are smoothed: colour (read by the pass), depth and
  // stencil, at size_ (0 until first needed).
  GlTexture color_;
  GlRenderbuffer depth_;
  GlFramebuffer framebuffer_;
  Vec2 size_{0};
  bool failed_ = false;
};

}  // namespace furrow::platform

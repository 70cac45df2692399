/*
 * Gives the world an offscreen colour and depth picture to be drawn into, then puts it on the
 * target through the edge shader. After makeGl() has succeeded, a frame calls begin(), draws the
 * world into the framebuffer it returns, and calls draw() only if that was the pass's own. The
 * picture is kept between frames and made anew when the size changes.
 */
#include "engine/platform/edge_pass.h"

#include "engine/platform/Shaders.h"
#include "engine/platform/render_context.h"

namespace furrow::platform {

bool EdgePass::makeGl(std::string& error) {
  program_ = buildProgram(shaders::kEdgeVert, shaders::kEdgeFrag, {}, error);
  if (!program_) return false;
  sceneAt_ = glGetUniformLocation(program_.get(), "uScene");
  texelAt_ = glGetUniformLocation(program_.get(), "uTexel");
  vao_ = GlVertexArray::make();
  return true;
}

void EdgePass::dropGl() {
  program_.reset();
  vao_.reset();
  color_.reset();
  depth_.reset();
  framebuffer_.reset();
  size_ = Vec2(0);
}

// Leaves the caller's framebuffer bound even when it returns the pass's own, so the caller has to
// bind the result.
GLuint EdgePass::begin(RenderContext& ctx, Vec2 size, GLuint framebuffer) {
  if (ctx.quality != GraphicsQuality::High || failed_) return framebuffer;
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);  // of `framebuffer`, bound by the caller
  if (samples > 1) return framebuffer;
  if (size_ == size && framebuffer_) return framebuffer_.get();
  return makePicture(ctx, size, framebuffer) ? framebuffer_.get() : framebuffer;
}

bool EdgePass::makePicture(RenderContext& ctx, Vec2 size, GLuint framebuffer) {
  const auto w = static_cast<GLsizei>(size.x), h = static_cast<GLsizei>(size.y);
  color_ = makeTarget(GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE);
  glBindTexture(GL_TEXTURE_2D, 0);
  depth_ = GlRenderbuffer::make();
  glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  framebuffer_ = GlFramebuffer::make();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
  // The check asks about the bound framebuffer, so it must come before the caller's is bound
  // again.
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (!ok) {
    ctx.warnOnce("RENDER: cannot make a " + std::to_string(w) + "x" + std::to_string(h) +
                 " picture to smooth the edges in; they are drawn as they are");
    color_.reset();
    depth_.reset();
    framebuffer_.reset();
    // From now on begin() hands back the caller's framebuffer instead of failing again every
    // frame.
    failed_ = true;
    return false;
  }
  size_ = size;
  return true;
}

void EdgePass::draw(RenderContext& ctx, Vec2 size, GLuint framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  glDisable(GL_BLEND);
  glUseProgram(program_.get());
  ctx.lit.forgetCurrent();
  glUniform1i(sceneAt_, 0);
  glUniform2f(texelAt_, 1.0f / size.x, 1.0f / size.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_.get());
  glBindVertexArray(vao_.get());
  // No vertex buffer: the program is built without attributes, so the shader itself has to place
  // the three corners.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++ctx.stats.drawCalls;
  // Left bound, the picture could be sampled while the next frame draws into it, which OpenGL
  // leaves undefined.
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace furrow::platform

/*
 * Gathers the whole interface into one list of triangles each frame and draws it blended over what
 * the bound framebuffer already holds. The program, vertex array and buffer from makeGl must exist
 * before draw is called, and must be made again after dropGl. In draw the painter is emptied and
 * refilled, its vertices go to the buffer in one write, and imageTexture finds or uploads the
 * texture for each run.
 */
#include "engine/platform/ui_pass.h"

#include <cstddef>

#include "engine/engine.h"
#include "engine/platform/Shaders.h"
#include "engine/platform/render_context.h"

namespace furrow::platform {

void UiPass::loadFont(RenderContext& ctx) {
  if (fontTried_) return;
  // Set before the attempt, so a failed load is not repeated and its warning is logged once.
  fontTried_ = true;
  std::string fontError;
  const std::string& fontFile = ctx.engine().config().fontFile;
  if (fontFile.empty())
    ctx.log().warning("RENDER: no font to draw the texts with; they are drawn as boxes");
  else if (font_.load(fontFile, fontError))
    fontAtlas_ = std::make_shared<Image8>(font_.atlas());
  else
    ctx.log().warning("RENDER: " + fontError + "; texts are drawn as boxes");
}

bool UiPass::makeGl(std::string& error) {
  program_ = buildProgram(shaders::kUiVert, shaders::kUiFrag, {"aPosition", "aUv", "aColor"}, error);
  if (!program_) return false;
  screenAt_ = glGetUniformLocation(program_.get(), "uScreen");
  texAt_ = glGetUniformLocation(program_.get(), "uTex");
  vao_ = GlVertexArray::make();
  buffer_.reserve(4096 * sizeof(UiVertex));
  glBindVertexArray(vao_.get());
  // The vertex array records the buffer bound at each glVertexAttribPointer call, so this binding
  // has to come before the attributes.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto attribute = [&](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  attribute(0, 2, offsetof(UiVertex, position));
  attribute(1, 2, offsetof(UiVertex, uv));
  attribute(2, 4, offsetof(UiVertex, color));
  glBindVertexArray(0);
  return true;
}

void UiPass::dropGl() {
  program_.reset();
  vao_.reset();
  buffer_.drop();
  images_.clear();
}

GLuint UiPass::imageTexture(RenderContext& ctx, const UiPainter::Texture& image) {
  // An image with too few bytes for its size is never uploaded: 64 by 64 needs 16384.
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() < static_cast<size_t>(image->width) * image->height * 4)
    return ctx.white();
  // The address only finds the entry; the weak pointer tells whether it is still the same image,
  // without keeping its pixels alive.
  auto it = images_.find(image.get());
  if (it != images_.end()) {
    if (!it->second.first.expired() && it->second.first.lock() == image) return it->second.second.get();
    images_.erase(it);  // an image gone, its address taken by another: its texture goes too
  }
  auto& entry = images_[image.get()] = {image, uploadTexture(*image, false)};
  return entry.second.get();
}

void UiPass::draw(RenderContext& ctx, Vec2 size, const std::function<void(UiPainter&, Vec2)>& overlay) {
  painter_.clear();
  painter_.setFont(font_.loaded() ? &font_ : nullptr, fontAtlas_);
  paintCanvases(painter_, ctx.scene.canvases, size, ctx.assets());
  if (overlay) overlay(painter_, size);
  if (painter_.vertices().empty()) return;
  glBindVertexArray(0);
  buffer_.reserve(painter_.vertices().size() * sizeof(UiVertex));
  buffer_.write(0, painter_.vertices().data(), painter_.vertices().size() * sizeof(UiVertex));
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.get());
  ctx.lit.forgetCurrent();
  glUniform2f(screenAt_, size.x, size.y);
  glUniform1i(texAt_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_.get());
  // With the depth test off, order alone decides what covers what, so the runs must not be sorted
  // by texture.
  for (const UiPainter::Run& run : painter_.runs()) {
    glBindTexture(GL_TEXTURE_2D, imageTexture(ctx, run.texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++ctx.stats.drawCalls;
  }
}

}  // namespace furrow::platform

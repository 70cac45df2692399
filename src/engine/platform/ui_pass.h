// The interface: the canvases by sort order and any overlay (ad placeholders) painted over the
// picture in screen pixels (ui_painter.h), one draw per run of one texture; the sprite atlases and
// the font's atlas become textures when first drawn.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/font.h"
#include "engine/platform/gl.h"
#include "engine/platform/render_frame.h"
#include "engine/platform/ui_painter.h"

namespace furrow::platform {

class RenderContext;

class UiPass {
 public:
  // Reads and bakes the font once; without it texts are drawn as boxes (said in the log).
  void loadFont(RenderContext& ctx);
  bool fontLoaded() const { return font_.loaded(); }
  bool makeGl(std::string& error);
  // Lets go of the GL objects, the atlases' textures among them (made again when next drawn).
  void dropGl();
  void draw(RenderContext& ctx, Vec2 size, const std::function<void(UiPainter&, Vec2)>& overlay);

 private:
  GLuint imageTexture(RenderContext& ctx, const UiPainter::Texture& image);

  Font font_;
  bool fontTried_ = false;
  UiPainter::Texture fontAtlas_;
  UiPainter painter_;
  GlProgram program_;
  GLint screenAt_ = -1, texAt_ = -1;
  GlVertexArray vao_;
  GrowingBuffer buffer_{GL_ARRAY_BUFFER};
  std::map<const Image8*, std::pair<std::weak_ptr<const Image8>, GlTexture>> images_;
};

}  // namespace furrow::platform

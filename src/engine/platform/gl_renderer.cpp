/*
 * Turns a scene into a picture in the window's framebuffer, or in an offscreen one that is read
 * back as a PNG. Both ways run prepare, which gathers what is to be drawn, and then draw, which
 * paints the world if there is a camera and the UI over it. The passes share ctx_ and GL's state,
 * so drawWorld sets depth, blending and bindings between them and their order matters. Nothing is
 * drawn until init or remakeGl has succeeded, nor after dropGl until the next remakeGl.
 */
#include "engine/platform/gl_renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/engine.h"

namespace furrow::platform {

namespace {
constexpr int kMaxSuperSize = 8;

// The picture read back from `w` x `h` pixels of the bound framebuffer as a PNG, top row first and
// opaque; false if it cannot be made.
bool readPng(int w, int h, std::string& png) {
  // Appends to `png` without clearing it; the caller does that.
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom up; a PNG's top down.
  std::vector<unsigned char> flipped(pixels.size());
  size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(h - 1 - y) * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
  // Every fourth byte is alpha. Blending can leave it below 255, which would show as see-through
  // patches in the PNG.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  return stbi_write_png_to_func(append, &png, w, h, 4, flipped.data(), static_cast<int>(row)) != 0;
}
}  // namespace

GlRenderer::GlRenderer(Engine& engine) : engine_(engine), ctx_(engine) {}

// Every GL object is held by a handle that deletes it.
GlRenderer::~GlRenderer() = default;

// The font is loaded here and not in makeGl, so that remakeGl works from the font already held.
bool GlRenderer::init(std::string& error) {
  ui_.loadFont(ctx_);
  ready_ = makeGl(error);
  return ready_;
}

bool GlRenderer::makeGl(std::string& error) {
  // The shared objects first: the passes' vertex arrays take the shared quad indices.
  if (!ctx_.makeGl(error)) return false;
  // The chain stops at the first pass that fails, so `error` holds that pass's message when the
  // prefix is added.
  const bool made = sky_.makeGl(error) && ui_.makeGl(error) && shadow_.makeGl(ctx_, error) && edges_.makeGl(error) &&
                    particles_.makeGl(error);
  if (!made) {
    error = "RENDER: cannot build the shaders: " + error;
    return false;
  }
  marks_.makeGl(ctx_);
  return true;
}

void GlRenderer::dropGl(bool contextGone) {
  // Handles read this flag as they let go: when it is set they forget their names without calling
  // GL. It must be false again at the end, or objects made in the next context would never be
  // deleted.
  GlNames::contextGone = contextGone;
  ready_ = false;
  ui_.dropGl();
  edges_.dropGl();
  particles_.dropGl();
  transparent_.dropGl();
  marks_.dropGl();
  sky_.dropGl();
  opaque_.dropGl();
  shadow_.dropGl();
  ctx_.dropGl();
  GlNames::contextGone = false;
}

bool GlRenderer::remakeGl(std::string& error) {
  // Objects still held here belong to a living context, so they are deleted properly before new
  // ones are made.
  if (ready_) dropGl(false);
  ready_ = makeGl(error);
  return ready_;
}

template <class Work>
void GlRenderer::timed(PassId pass, const Work& work) {
  using Clock = std::chrono::steady_clock;
  // Time is added, not set, because a pass can run more than once in a frame: Marks is timed in
  // prepare and again in drawWorld. With Finished, glFinish comes before the second clock reading,
  // so the GPU's work counts too.
  const auto start = Clock::now();
  work();
  if (timing_ == PassTiming::Finished) glFinish();
  ctx_.stats.passSeconds[static_cast<size_t>(pass)] += std::chrono::duration<double>(Clock::now() - start).count();
}

void GlRenderer::render(Scene& scene) {
  if (!ready_) return;
  // Cleared before prepare, since the passes add to these figures as they run.
  ctx_.stats = RenderStats{};
  prepare(scene);
  // Particles move on here and not in prepare or draw, which capture also calls; a capture
  // therefore does not advance them.
  particles_.update(ctx_, engine_.time().deltaTime);
  draw(viewport_, 0);
  const MarkTrails& trails = marks_.trails();
  ctx_.stats.marks = trails.markCount();
  ctx_.stats.marksWritten = trails.written();
  ctx_.stats.markQuads = trails.quadCount();
  ctx_.stats.markCoarseQuads = trails.quadCount(MarkTrails::kSets - 1);
  ctx_.stats.markCanvases = static_cast<int>(marks_.canvases().size());
}

void GlRenderer::prepare(Scene& scene) {
  ctx_.scene.collect(scene);
  // The static batches are rebuilt from the list just collected, and the shadow casters after
  // them, so that both follow the same scenery.
  if (ctx_.scenery.changed(ctx_.scene.statics)) {
    ctx_.scenery.rebuild(ctx_.scene.statics);
    shadow_.rebuildCasters(ctx_);
  }
  timed(PassId::Marks, [&] { marks_.prepare(ctx_, scene); });
}

void GlRenderer::draw(Vec2 size, GLuint framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  glDisable(GL_CULL_FACE);
  // glClear respects the depth mask, so with writes off the old depth would stay.
  glDepthMask(GL_TRUE);
  if (const Camera* camera = ctx_.scene.viewCamera()) {
    drawWorld(*camera, size, framebuffer);
  } else {
    glClearColor(0.08f, 0.08f, 0.09f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  timed(PassId::Ui, [&] { ui_.draw(ctx_, size, overlay_); });
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE2);  // a picture of painted marks, drawn into next frame
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::drawWorld(const Camera& camera, Vec2 size, GLuint framebuffer) {
  const View v = View::through(camera, size, ctx_.lighting);
  // The edge pass chooses where the world is drawn. If it gives back `framebuffer` itself, there
  // is no edge step at the end.
  const GLuint world = edges_.begin(ctx_, size, framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, world);
  const Color c = camera.clearColor;
  glClearColor(c.r, c.g, c.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  bool mapped = false;
  timed(PassId::Shadow, [&] { mapped = shadow_.drawMap(ctx_, v); });
  // Drawing the shadow map can change the framebuffer and viewport, so both are set back to the
  // world's.
  glBindFramebuffer(GL_FRAMEBUFFER, world);
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  // Each lit program gets these when it is first used in this picture.
  ctx_.lit.beginPicture(
      PictureUniforms{v.viewProj, v.eye, v.horizon, Vec2(v.fogStart, v.fogEnd), mapped, shadow_.viewProj()});
  // Unit 1 is where the lit programs' uShadowMap sampler looks. Unit 0 is made active again for
  // the passes' own textures.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, mapped ? shadow_.map() : 0);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  timed(PassId::Opaque, [&] { opaque_.draw(ctx_, v); });
  // The sky after the opaque world, so that the depth test skips every pixel the world covers.
  if (camera.sky) timed(PassId::Sky, [&] { sky_.draw(ctx_, v); });
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // From here surfaces are tested against the opaque world's depth but write none, so blended ones
  // do not cut each other out.
  glDepthMask(GL_FALSE);
  // Blobs and marks lie on the ground; the offset keeps them from flickering against it at nearly
  // equal depth.
  glEnable(GL_POLYGON_OFFSET_FILL);
  if (!mapped) timed(PassId::Shadow, [&] { shadow_.drawBlobs(ctx_, v); });
  timed(PassId::Marks, [&] { marks_.draw(ctx_, v); });
  glDisable(GL_POLYGON_OFFSET_FILL);
  timed(PassId::Transparent, [&] { transparent_.draw(ctx_, v); });
  timed(PassId::Particles, [&] { particles_.draw(ctx_, v); });
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  if (world != framebuffer) timed(PassId::Edges, [&] { edges_.draw(ctx_, size, framebuffer); });
}

bool GlRenderer::capture(int superSize, std::string& png) {
  if (!ready_) return false;
  // Lowered until the longer side fits GL's limits: 1280x720 at 8 with a limit of 4096 comes down
  // to 3, as 4 * 1280 = 5120 is too wide and 3840 fits. A factor below 1 becomes 1, and a changed
  // factor is logged.
  int scale = std::clamp(superSize, 1, kMaxSuperSize);
  GLint maxSize = 0, maxViewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
  float limit = static_cast<float>(std::min({maxSize, maxViewport[0], maxViewport[1]}));
  while (scale > 1 && std::max(viewport_.x, viewport_.y) * static_cast<float>(scale) > limit) --scale;
  if (scale != superSize)
    engine_.log().warning("capture: size factor " + std::to_string(superSize) + " is out of reach; using " +
                          std::to_string(scale));
  int w = static_cast<int>(viewport_.x) * scale, h = static_cast<int>(viewport_.y) * scale;
  if (w <= 0 || h <= 0) return false;

  // These handles delete the offscreen objects on each way out, failures included.
  GlFramebuffer fbo = GlFramebuffer::make();
  GlRenderbuffer color = GlRenderbuffer::make(), depth = GlRenderbuffer::make();
  glBindRenderbuffer(GL_RENDERBUFFER, color.get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, depth.get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.get());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    engine_.log().error("capture: cannot make a " + std::to_string(w) + "x" + std::to_string(h) +
                        " picture; nothing written");
    return false;
  }
  // The picture is drawn again at the capture's size, from the scene as it is now.
  RenderStats kept = ctx_.stats;
  // prepare and draw write into ctx_.stats; putting the copy back afterwards leaves stats()
  // describing the last frame shown.
  prepare(engine_.scene());
  draw(Vec2(static_cast<float>(w), static_cast<float>(h)), fbo.get());
  ctx_.stats = kept;
  png.clear();
  const bool made = readPng(w, h, png);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!made) {
    engine_.log().error("capture: cannot make a PNG of the picture; nothing written");
    return false;
  }
  return true;
}

}  // namespace furrow::platform

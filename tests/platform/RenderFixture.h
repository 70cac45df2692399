// A renderer on SDL's offscreen video driver for tests: one hidden window for the whole program, a
// renderer per test attached to a scene fixture, and pictures taken through the renderer's capture
// and read back from the PNG. Tests skip when no OpenGL ES 3.0 context can be made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/gl_renderer.h"
#include "engine/platform/window.h"
#include "support/SceneFixture.h"
#include "support/Unavailable.h"

namespace furrow::test {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // rows top down, as in the file
  // The pixel at x from the left and y from the BOTTOM (the engine's screen convention).
  Color at(int x, int y) const;
  Color at(Vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
  // The mean colour of a rectangle given in screen pixels from the bottom left.
  Color mean(Rect r) const;
  int distinctColors() const;
};

bool near(Color a, Color b, float tolerance = 0.08f);
bool skyLike(Color c);
bool grassLike(Color c);

// The hidden window shared by every test of the program; null (with the reason) if GL is missing.
platform::Window* sharedWindow(std::string& whyNot);

class RenderFixture {
 public:
  static constexpr int kWidth = 640, kHeight = 360;

  // Fails the calling test when there is no GL context (FURROW_REQUIRE_GL, from the test body).
  explicit RenderFixture(SceneFixture& fixture);
  ~RenderFixture();
  bool ready() const { return renderer_ != nullptr; }
  const std::string& whyNot() const { return whyNot_; }
  platform::GlRenderer& renderer() { return *renderer_; }

  // Runs a frame (which renders) and captures it to `name` under the test picture folder.
  Picture shoot(const std::string& name, int superSize = 1);
  // Captures the scene as it is now, without running a frame.
  Picture capture(const std::string& name, int superSize = 1);

 private:
  SceneFixture& fixture_;
  std::unique_ptr<platform::GlRenderer> renderer_;
  std::string whyNot_;
};

// Where the test pictures go (kept for people to look at).
std::string pictureDir();

// Meshes for test scenes.
Mesh boxMesh(Vec3 size, Color c = {});
Mesh planeMesh(float size, Color c = {});

}  // namespace furrow::test

// A test that draws needs the GL context: without one it fails (support/Unavailable.h).
#define FURROW_REQUIRE_GL(render)                                                                 \
  do {                                                                                            \
    if (!(render).ready()) FURROW_UNAVAILABLE("no OpenGL ES 3.0 context: " << (render).whyNot()); \
  } while (false)

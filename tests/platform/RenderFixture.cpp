/*
 * Tests draw through one hidden window that is opened on first use and kept until the program
 * ends, while each fixture owns a renderer and lends it to the scene's engine. A picture goes from
 * the renderer as PNG bytes to a file, and the same bytes are decoded into RGBA rows that the
 * colour helpers sample. If the window or renderer cannot be set up, the reason is kept and the
 * fixture stays not ready, so ready() must be checked before shooting.
 */
#include "platform/RenderFixture.h"

#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/assets.h"
#include "engine/ui.h"

namespace furrow::test {

Color Picture::at(int x, int y) const {
  x = std::clamp(x, 0, width - 1);
  // Rows are stored top down, so y is flipped: in a picture 360 high, y = 0 reads row 359. Places
  // outside the picture read the nearest edge pixel.
  y = std::clamp(height - 1 - y, 0, height - 1);
  const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Picture::mean(Rect r) const {
  Color sum{0, 0, 0, 0};
  int n = 0;
  // Bounds are truncated and the upper one is left out: 2.7 to 5.2 covers pixels 2, 3 and 4. A
  // rectangle covering no pixel gives all zeros.
  for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
    for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x, ++n) {
      Color c = at(x, y);
      sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
    }
  if (n == 0) return sum;
  float k = 1.0f / static_cast<float>(n);
  return {sum.r * k, sum.g * k, sum.b * k, sum.a * k};
}

int Picture::distinctColors() const {
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    seen.insert(static_cast<uint32_t>(rgba[i]) << 16 | static_cast<uint32_t>(rgba[i + 1]) << 8 | rgba[i + 2]);
  return static_cast<int>(seen.size());
}

bool near(Color a, Color b, float t) {
  return std::fabs(a.r - b.r) <= t && std::fabs(a.g - b.g) <= t && std::fabs(a.b - b.b) <= t;
}
bool skyLike(Color c) { return c.b > c.r + 0.05f && c.b >= c.g; }
bool grassLike(Color c) { return c.g > c.r + 0.03f && c.g > c.b + 0.03f; }

std::string pictureDir() {
  std::string dir = std::string(FURROW_BINARY_DIR) + "/test-pictures";
  std::filesystem::create_directories(dir);
  return dir;
}

platform::Window* sharedWindow(std::string& whyNot) {
  static std::unique_ptr<platform::Window> window;
  static std::string reason;
  static bool tried = false;
  if (!tried) {
    // Set before the attempt, so a failed open is not repeated and later callers get the same
    // stored reason.
    tried = true;
    platform::preferOffscreenVideo();
    window = std::make_unique<platform::Window>();
    platform::WindowConfig config;
    config.width = RenderFixture::kWidth;
    config.height = RenderFixture::kHeight;
    config.hidden = true;
    if (!window->open(config, reason)) window.reset();
  }
  whyNot = reason;
  return window.get();
}

RenderFixture::RenderFixture(SceneFixture& fixture) : fixture_(fixture) {
  platform::Window* window = sharedWindow(whyNot_);
  if (!window) return;
  window->makeCurrent();
  renderer_ = std::make_unique<platform::GlRenderer>(fixture.engine());
  if (!renderer_->init(whyNot_)) {
    renderer_.reset();
    return;
  }
  renderer_->setViewport(Vec2(kWidth, kHeight));
  fixture.engine().ui().setScreen(Vec2(kWidth, kHeight));
  fixture.engine().setRenderer(renderer_.get());
}

RenderFixture::~RenderFixture() {
  // The engine holds a plain pointer, so it is detached here, before the member renderer is
  // destroyed.
  if (renderer_) fixture_.engine().setRenderer(nullptr);
}

Picture RenderFixture::shoot(const std::string& name, int superSize) {
  fixture_.frames(1);
  return capture(name, superSize);
}

Picture RenderFixture::capture(const std::string& name, int superSize) {
  Picture pic;
  std::string path = pictureDir() + "/" + name + ".png";
  std::string png;
  if (!renderer_->capture(superSize, png)) {
    ADD_FAILURE() << "capture of " << name << " failed";
    return pic;
  }
  std::ofstream(path, std::ios::binary) << png;  // kept to be looked at
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds, which the four-byte steps elsewhere rely
  // on.
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                              static_cast<int>(png.size()), &pic.width, &pic.height, &channels, 4);
  if (!data) {
    ADD_FAILURE() << "cannot read back " << path;
    return pic;
  }
  pic.rgba.assign(data, data + static_cast<size_t>(pic.width) * pic.height * 4);
  stbi_image_free(data);
  return pic;
}

Mesh boxMesh(Vec3 size, Color c) {
  Mesh m;
  Vec3 h = size * 0.5f;
  // Each face its own four vertices, so the faces are flat-shaded.
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Face order matters to callers that edit vertices by index: the third normal, +y, owns vertices
  // 8 to 11.
  for (const Vec3& n : normals) {
    // Any axis not parallel to the normal works here; a parallel one would make the cross product
    // zero and flatten the face.
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 v = glm::cross(n, u);
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (Vec2 k : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)})
      m.vertices.push_back(Vertex{(n + u * k.x + v * k.y) * h, n, c});
    for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) m.indices.push_back(base + i);
  }
  m.computeBounds();
  return m;
}

Mesh planeMesh(float size, Color c) {
  Mesh m;
  float h = size / 2;
  for (Vec2 k : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)})
    m.vertices.push_back(Vertex{Vec3(k.x * h, 0, k.y * h), Vec3(0, 1, 0), c});
  m.indices = {0, 1, 2, 2, 3, 0};
  m.computeBounds();
  return m;
}

}  // namespace furrow::test

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/assets/Canvas.h"
#include "engine/ui.h"

namespace furrow::content::assets {
namespace {

// The painter skips work by reading distances at block centres and by leaving out parts of a union
// whose boxes are far away; neither may change a pixel. Checked against the plain distance of every
// part at every pixel, for overlapping, nested and cut shapes.
TEST(Canvas, PaintsExactlyTheShapeItIsGiven) {
  const int size = 96;
  std::vector<Shape> parts;
  for (int i = 0; i < 12; ++i) {
    float x = 0.08f * static_cast<float>(i);
    parts.push_back(capsule({x, 0.2f + 0.05f * static_cast<float>(i % 3)}, {x + 0.2f, 0.6f}, 0.07f));
  }
  parts.push_back(star({0.5f, 0.75f}, 0.22f, 0.1f, 5));
  parts.push_back(roundRect({0.6f, 0.05f}, {0.95f, 0.3f}, 0.05f));
  auto plain = [&](Vec2 p) {
    float d = 1e9f;
    for (const Shape& s : parts) d = std::min(d, s.distance(p));
    return std::max(d, -circle({0.3f, 0.4f}, 0.08f).distance(p));  // with a hole cut out
  };
  Canvas canvas(size, size, size);
  canvas.paint(subtract(uniteAll(parts), circle({0.3f, 0.4f}, 0.08f)), Color{1, 1, 1, 1});
  Image8 img{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  canvas.copyTo(img, 0, 0);
  int wrong = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = plain(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) / static_cast<float>(size));
      float expected = std::clamp(0.5f - d * size, 0.0f, 1.0f) * 255;
      if (std::fabs(img.alphaAt(x, y) - expected) > 1.01f) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace furrow::content::assets

// Alpha-masked buttons: the strict alpha threshold, sampling inside the sprite's own rectangle of
// its atlas, pointer hits through the UI, and a texture that cannot be read.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets.h"
#include "engine/ui.h"
#include "game/tools/AlphaButtonClickMask.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

using game::AlphaButtonClickMask;

// An atlas `w` x `h` whose pixel alphas come from `alpha(x, y)` (rows from the top).
template <class F>
std::shared_ptr<Image8> atlas(int w, int h, F alpha) {
  auto img = std::make_shared<Image8>();
  img->width = w;
  img->height = h;
  img->rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img->rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] = alpha(x, y);
  return img;
}

TEST(AlphaMask, OnlyAnAlphaStrictlyAboveOneTenthIsAHit) {
  EXPECT_FALSE(AlphaButtonClickMask::opaqueEnough(0.1f));
  EXPECT_TRUE(AlphaButtonClickMask::opaqueEnough(0.11f));
  const struct {
    uint8_t alpha;
    bool hit;
  } pixels[] = {{0, false}, {25, false}, {26, true}, {28, true}, {255, true}};
  for (auto p : pixels) {
    Sprite s{atlas(1, 1, [&](int, int) { return p.alpha; }), 0, 0, 1, 1, true};
    EXPECT_EQ(AlphaButtonClickMask::opaqueEnough(AlphaButtonClickMask::alphaAt(s, {0.5f, 0.5f})), p.hit)
        << "alpha byte " << int(p.alpha);
  }
}

TEST(AlphaMask, SamplesBilinearlyWithinTheSpritesOwnRectangleOfTheAtlas) {
  // Left half of the atlas opaque; the sprite is the right half: transparent on its left, opaque on its right.
  Sprite s{atlas(8, 4, [](int x, int) { return x < 4 || x >= 6 ? 255 : 0; }), 4, 0, 4, 4, true};
  EXPECT_FLOAT_EQ(AlphaButtonClickMask::alphaAt(s, {0.05f, 0.5f}), 0) << "never bleeds in from the neighbour";
  EXPECT_FLOAT_EQ(AlphaButtonClickMask::alphaAt(s, {0.95f, 0.5f}), 1);
  EXPECT_NEAR(AlphaButtonClickMask::alphaAt(s, {0.5f, 0.5f}), 0.5f, 1e-6f) << "halfway between pixel centres";
  // Rows: v runs up the sprite, atlas rows run down.
  Sprite tall{atlas(1, 4, [](int, int y) { return y == 0 ? 255 : 0; }), 0, 0, 1, 4, true};
  EXPECT_FLOAT_EQ(AlphaButtonClickMask::alphaAt(tall, {0.5f, 0.99f}), 1) << "top of the sprite is row 0";
  EXPECT_FLOAT_EQ(AlphaButtonClickMask::alphaAt(tall, {0.5f, 0.01f}), 0);
}

std::string buttonScene(const char* sprite) {
  return std::string(R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Shaped", "components": [
      { "type": "RectTransform", "sizeDelta": [100, 100] },
      { "type": "Image", "sprite": ")") +
         sprite + R"(" },
      { "type": "Button" }, { "type": "AlphaButtonClickMask" } ] } ] } ] })";
}

TEST(AlphaMask, APointerOnATransparentCornerMissesTheButtonAndInsideTheShapeHitsIt) {
  SceneFixture fx;
  // A round-ish button: the four corner pixels of a 4 x 4 sprite are transparent.
  fx.engine().assets().addSprite(
      "round",
      Sprite{atlas(4, 4, [](int x, int y) { return (x % 3 == 0 && y % 3 == 0) ? 0 : 255; }), 0, 0, 4, 4, true});
  fx.load(buttonScene("round"));
  fx.frames(1);
  UiSystem& ui = fx.engine().ui();
  ui.setScreen({1280, 720});
  EXPECT_EQ(ui.hitTest(fx.scene(), {591, 409}), nullptr) << "top left corner";
  EXPECT_NE(ui.hitTest(fx.scene(), {640, 360}), nullptr) << "the middle";
  EXPECT_NE(ui.hitTest(fx.scene(), {615, 385}), nullptr) << "a few pixels inside the shape";
  EXPECT_EQ(fx.engine().log().count("readbale"), 0);
}

TEST(AlphaMask, AnUnreadableTextureIsReportedAtStartAndTheButtonTakesEveryHit) {
  SceneFixture fx;
  fx.engine().assets().addSprite("locked", Sprite{atlas(4, 4, [](int, int) { return 0; }), 0, 0, 4, 4, false});
  fx.load(buttonScene("locked"));
  fx.frames(3);
  EXPECT_EQ(fx.linesWith("not readable"), 1);
  EXPECT_EQ(fx.engine().log().count("This script need an Image with a readbale Texture2D to work."), 1);
  EXPECT_TRUE(fx.component<AlphaButtonClickMask>("/Canvas/Shaped").enabled());
  EXPECT_NE(fx.engine().ui().hitTest(fx.scene(), {640, 360}), nullptr);
}

}  // namespace
}  // namespace furrow::test

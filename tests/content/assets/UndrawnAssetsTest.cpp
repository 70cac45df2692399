// A run where nothing draws (headless) keeps its assets smaller: sprites keep their alpha alone and
// meshes are made only when asked for. What the game reads of them must not change: every sprite's
// alpha, pixel for pixel, and every mesh asked for, vertex for vertex.
#include <gtest/gtest.h>

#include <cstring>

#include "content/assets/Assets.h"
#include "engine/assets.h"

namespace furrow::content::assets {
namespace {

TEST(UndrawnAssets, KeepEverySpritesAlphaAndMakeTheSameMeshesWhenAsked) {
  Assets drawn, undrawn;
  undrawn.setDrawn(false);
  makeAll(drawn);
  makeAll(undrawn);

  // One sprite paints the whole atlas; every pixel of it is compared.
  const Sprite* button = drawn.sprite("button");
  const Sprite* undrawnButton = undrawn.sprite("button");
  ASSERT_TRUE(button && undrawnButton);
  const Image8& full = *button->atlas;
  const Image8& alpha = *undrawnButton->atlas;
  ASSERT_EQ(alpha.width, full.width);
  ASSERT_EQ(alpha.height, full.height);
  EXPECT_TRUE(alpha.rgba.empty()) << "no colours kept where nothing draws them";
  size_t differ = 0;
  for (int y = 0; y < full.height; ++y)
    for (int x = 0; x < full.width; ++x) differ += full.alphaAt(x, y) != alpha.alphaAt(x, y);
  EXPECT_EQ(differ, 0u) << "atlas pixels whose alpha differs";
  for (const char* name : {"button", "button_round", "panel", "logo"}) {
    const Sprite *a = drawn.sprite(name), *b = undrawn.sprite(name);
    ASSERT_TRUE(a && b) << name;
    EXPECT_EQ(std::tie(a->x, a->y, a->width, a->height, a->plain), std::tie(b->x, b->y, b->width, b->height, b->plain))
        << name;
  }

  // A mesh of each group, known by name before it is made, and then the same as the drawn one.
  for (const char* name : {"tractor", "tree", "land_farm", "camel", "crop_wheat"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(undrawn.has(AssetKind::Mesh, name));
    const Mesh *a = drawn.mesh(name), *b = undrawn.mesh(name);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->vertices.size(), b->vertices.size());
    EXPECT_EQ(std::memcmp(a->vertices.data(), b->vertices.data(), a->vertices.size() * sizeof(Vertex)), 0);
    EXPECT_EQ(a->indices, b->indices);
    EXPECT_EQ(a->boundsMin, b->boundsMin);
    EXPECT_EQ(a->boundsMax, b->boundsMax);
  }
}

}  // namespace
}  // namespace furrow::content::assets

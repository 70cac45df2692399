// A run where nothing draws (headless) keeps its assets smaller: sprites keep their alpha alone,
// meshes are made only when asked for, and sound clips keep their length alone. What the game reads
// of them must not change: every sprite's alpha, pixel for pixel, every mesh asked for, vertex for
// vertex, and every clip's length.
#include <gtest/gtest.h>

#include <cstring>

#include "Catalogue.h"
#include "content/assets/Assets.h"
#include "engine/assets.h"

namespace furrow::content::assets {
namespace {

TEST(UndrawnAssets, KeepEverySpritesAlphaAndMakeTheSameMeshesWhenAsked) {
  Assets drawn, undrawn;
  undrawn.setDrawn(false);
  makeAll(drawn);
  makeAll(undrawn);

  // Each sprite is painted into the alpha atlas when asked for; every pixel of each is compared.
  const std::vector<const char*> sprites = catalogueNames(AssetKind::Sprite);
  for (const char* name : sprites) {
    SCOPED_TRACE(name);
    const Sprite *a = drawn.sprite(name), *b = undrawn.sprite(name);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(std::tie(a->x, a->y, a->width, a->height, a->plain), std::tie(b->x, b->y, b->width, b->height, b->plain));
    ASSERT_EQ(b->atlas->width, a->atlas->width);
    EXPECT_TRUE(b->atlas->rgba.empty()) << "no colours kept where nothing draws them";
    size_t differ = 0;
    for (int y = a->y; y < a->y + a->height; ++y)
      for (int x = a->x; x < a->x + a->width; ++x) differ += a->atlas->alphaAt(x, y) != b->atlas->alphaAt(x, y);
    EXPECT_EQ(differ, 0u) << "pixels whose alpha differs";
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

TEST(UndrawnAssets, KeepEveryClipsLengthAndNoSamples) {
  Assets drawn, undrawn;
  undrawn.setDrawn(false);
  makeAll(drawn);
  makeAll(undrawn);
  // Every clip, the two sets taking turns: making one for its length alone leaves the next one
  // made for playing whole.
  for (const char* name : catalogueNames(AssetKind::Clip)) {
    SCOPED_TRACE(name);
    const AudioClip *a = drawn.clip(name), *b = undrawn.clip(name);
    ASSERT_TRUE(a && b);
    EXPECT_GT(a->length(), 0.0f);
    EXPECT_FALSE(a->samples.empty());
    EXPECT_EQ(b->length(), a->length());
    EXPECT_TRUE(b->samples.empty());
    EXPECT_EQ(undrawn.clip(name)->length(), a->length()) << "asked again";
  }
}

}  // namespace
}  // namespace furrow::content::assets

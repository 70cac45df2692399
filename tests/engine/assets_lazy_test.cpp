// Assets made on first use: known by name at once, made once when first asked for, and replaced
// cleanly by an asset added later under the same name.
#include <gtest/gtest.h>

#include "engine/assets.h"

namespace furrow {
namespace {

TEST(LazyAssets, AreKnownAtOnceMadeOnceOnFirstUseAndReplaceable) {
  Assets assets;
  int clipsMade = 0, spritesMade = 0;
  assets.addClip("horn", std::function<AudioClip()>([&] {
                   ++clipsMade;
                   AudioClip c;
                   c.samples.assign(100, 0.5f);
                   return c;
                 }));
  auto atlas = std::make_shared<Image8>();
  assets.addSprite("dial", std::function<Sprite()>([&] {
                     ++spritesMade;
                     return Sprite{atlas, 1, 2, 3, 4, true};
                   }));
  // A scene's check that the names exist makes nothing.
  EXPECT_TRUE(assets.has(AssetKind::Clip, "horn"));
  EXPECT_TRUE(assets.has(AssetKind::Sprite, "dial"));
  EXPECT_FALSE(assets.has(AssetKind::Clip, "dial"));
  EXPECT_EQ(clipsMade + spritesMade, 0);

  const AudioClip* horn = assets.clip("horn");
  ASSERT_NE(horn, nullptr);
  EXPECT_EQ(horn->samples.size(), 100u);
  EXPECT_EQ(assets.clip("horn"), horn) << "the same clip every time";
  ASSERT_NE(assets.sprite("dial"), nullptr);
  EXPECT_EQ(assets.sprite("dial")->height, 4);
  EXPECT_EQ(clipsMade, 1);
  EXPECT_EQ(spritesMade, 1);
  EXPECT_EQ(assets.clip("nothing"), nullptr);

  // Added again, made at once or later: the newest wins either way.
  AudioClip longer;
  longer.samples.assign(300, 0.1f);
  assets.addClip("horn", longer);
  EXPECT_EQ(assets.clip("horn")->samples.size(), 300u);
  assets.addSprite("dial", Sprite{atlas, 0, 0, 8, 8, true});
  assets.addSprite("dial", std::function<Sprite()>([&] { return Sprite{atlas, 0, 0, 16, 16, true}; }));
  EXPECT_EQ(assets.sprite("dial")->width, 16);
}

TEST(LazyAssets, AMeshGroupIsMadeWhenOneOfItsMeshesIsFirstAskedForAndNeverOverAMeshAddedSince) {
  Assets assets;
  int made = 0;
  auto quad = [](float size) {
    Mesh m;
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(size, 0, 0), Vec3(size, 0, size)})
      m.vertices.push_back(Vertex{p, Vec3(0, 1, 0), Color{1, 1, 1, 1}});
    m.indices = {0, 1, 2};
    return m;
  };
  assets.addMeshesOnDemand([&](Assets& out) {
    ++made;
    out.addMesh("barn", quad(2));
    out.addMesh("silo", quad(3));
    out.addMesh("shed", quad(4));
  });
  EXPECT_EQ(made, 1) << "run once to learn the names";
  EXPECT_TRUE(assets.has(AssetKind::Mesh, "barn"));
  EXPECT_FALSE(assets.has(AssetKind::Mesh, "house"));
  EXPECT_EQ(made, 1) << "a scene's check that the names exist makes nothing";

  // The shed is replaced before the group is made: the group's own shed must not come back.
  assets.addMesh("shed", quad(9));
  ASSERT_NE(assets.mesh("silo"), nullptr);
  EXPECT_EQ(assets.mesh("silo")->boundsMax.x, 3);
  EXPECT_EQ(made, 2);
  ASSERT_NE(assets.editMesh("barn"), nullptr);
  EXPECT_EQ(assets.mesh("barn")->boundsMax.x, 2);
  EXPECT_EQ(assets.mesh("shed")->boundsMax.x, 9);
  EXPECT_EQ(made, 2) << "the whole group was kept at once";
  EXPECT_EQ(assets.mesh("house"), nullptr);
}

}  // namespace
}  // namespace furrow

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

}  // namespace
}  // namespace furrow

/*
 * Checks that crops touched by one particular object are counted, and that the 241st pick passes
 * the level although the grid holds 243. Picks call the crops' trigger callbacks directly. Each
 * crop is its own component, but the counter and the fading overlay are shared, so the tests also
 * cover picks made while a hand-off is already running.
 */
#include "engine/ui.h"
#include "game/objectives/Cutter.h"
#include "game/objectives/Level2script.h"
#include "game/objectives/ObjectiveTesting.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::game {
namespace {

using game::StaticVariablestwo;

using test::SceneFixture;

constexpr const char* kScene = R"({
  "prefabs": {
    "Crop": { "name": "Crop", "components": [
      { "type": "SphereCollider", "radius": 0.4, "isTrigger": true }, { "type": "Level2script" } ] }
  },
  "objects": [
    { "name": "Overlay", "tag": "FadingBg", "components": [ { "type": "Image", "color": [0, 0, 0, 0] } ] },
    { "name": "polySurface27", "position": [0, 0, -50], "components": [ { "type": "BoxCollider" } ] },
    { "name": "Picker", "position": [0, 0, -80], "components": [ { "type": "BoxCollider" } ] },
    { "prefab": "Crop", "grid": { "origin": [0, 0, 0], "step": [2, 0, 2], "count": [243, 1] } }
  ]
})";

class Level2scriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::provideGameOver(fx);
    fx.load(kScene);
    crops = fx.scene().findComponents<Level2script>();
    // The tests index crops up to 242 and pick() does not check its index, so a short list has to
    // stop the test here.
    ASSERT_EQ(crops.size(), 243u);
    fx.frames(1);
  }
  void pick(size_t crop, std::string_view by = "/polySurface27") {
    crops[crop]->onTriggerEnter(test::colliderOf(fx, by));
  }
  // The delayed call sits on the crop that decided, so each crop has to be asked.
  bool anyPending() {
    for (auto* c : crops)
      if (c->isInvoking("LevelSuccess")) return true;
    return false;
  }

  SceneFixture fx;
  // Not owned: the components belong to the scene. Inactive crops stay in the list.
  std::vector<Level2script*> crops;
};

TEST_F(Level2scriptTest, PassesAtTheTwoHundredAndFortyFirstCropNotTheLast) {
  for (size_t i = 0; i < 240; ++i) pick(i);
  EXPECT_EQ(StaticVariablestwo::of(fx.engine()).wheatcropscount, 240);
  EXPECT_TRUE(fx.logged("240"));
  EXPECT_FALSE(anyPending());

  pick(240);
  EXPECT_TRUE(crops[240]->isInvoking("LevelSuccess"));
  EXPECT_FALSE(crops[240]->gameObject().activeSelf());
  // 101 frames are about 1.683 s, just short of the 1.7 s delay.
  fx.frames(101);
  EXPECT_EQ(test::pref(fx, "LevelSuccess"), 0);
  fx.frames(1);  // 1.7 s after the pickup, though the crop is inactive
  EXPECT_TRUE(test::inGameOver(fx));
  EXPECT_EQ(test::pref(fx, "LevelSuccess"), 1);
}

// Crops picked after the deciding one decide again, each as its own component: the fade the 241st
// started must still make the overlay opaque 1 s after it.
TEST_F(Level2scriptTest, LaterCropsDoNotRestartTheFade) {
  for (size_t i = 0; i < 241; ++i) pick(i);
  fx.frames(30);
  pick(241);
  fx.frames(12);
  pick(242);
  // 30 + 12 + 18 = 60 frames since the deciding pick. A fade restarted by either later crop would
  // not be finished yet.
  fx.frames(18);  // 1 s after the 241st
  EXPECT_FLOAT_EQ(fx.component<Image>("/Overlay").alpha(), 1.0f);
  EXPECT_FALSE(test::inGameOver(fx));
}

TEST_F(Level2scriptTest, OnlyThePickerCounts) {
  // This object also has a box collider, so having one is not enough to pick a crop.
  pick(0, "/Picker");
  EXPECT_EQ(StaticVariablestwo::of(fx.engine()).wheatcropscount, 0);
  EXPECT_TRUE(crops[0]->gameObject().activeSelf());

  pick(0);
  EXPECT_EQ(StaticVariablestwo::of(fx.engine()).wheatcropscount, 1);
  EXPECT_FALSE(crops[0]->gameObject().activeSelf());
}

// Trees and crops count on the one shared counter.
TEST_F(Level2scriptTest, SharesTheCounterWithTheSaw) {
  GameObject& saw = fx.scene().createObject("Saw");
  Cutter& cutter = saw.addComponent<Cutter>();
  GameObject& tree = fx.scene().createObject("Tree");
  tree.setTag("Trees");
  Collider& trunk = tree.addComponent<BoxCollider>();
  tree.addComponent<RigidBody>();  // not kinematic: already cut
  for (size_t i = 0; i < 5; ++i) pick(i);
  cutter.onTriggerExit(trunk);
  // Five crops and one tree make 6.
  EXPECT_EQ(StaticVariablestwo::of(fx.engine()).wheatcropscount, 6);
  EXPECT_TRUE(fx.logged("6"));
}

}  // namespace
}  // namespace furrow::game

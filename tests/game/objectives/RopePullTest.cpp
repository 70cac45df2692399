/*
 * Presses and releases the pull control of a RopePull game and steps frames until the level is
 * passed. While pressed, both ropes close a fixed fraction of their remaining distance to a common
 * target scale each frame, and the height of the first rope alone decides. Passing writes the pref
 * and changes to the GameOver scene, where the ropes no longer exist. SetUp runs no frame, so a
 * test can still change scales and duration before the first check.
 */
#include "game/objectives/ObjectiveTesting.h"
#include "game/objectives/RopePull.h"

namespace furrow::game {
namespace {

using test::SceneFixture;

// The ropes start at different scales, so equal fractions of the way mean different distances for
// each.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Rope1", "scale": [0.1, 0.1, 0.1] },
    { "name": "Rope2", "scale": [0.2, 0.05, 0.2] },
    { "name": "Game", "components": [ { "type": "RopePull", "rope1": "/Rope1", "rope2": "/Rope2", "duration": 3 } ] }
  ]
})";

class RopePullTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::provideGameOver(fx);
    fx.load(kScene);
  }
  RopePull& game() { return fx.component<RopePull>("/Game"); }
  Vec3 rope(const char* name) { return fx.object(name).transform().localScale(); }
  bool passed() { return test::inGameOver(fx) && test::pref(fx, "LevelSuccess") == 1; }

  SceneFixture fx;
};

TEST_F(RopePullTest, PassesInTheFortyFifthPullingFrame) {
  game().RopePullDown();
  fx.frames(44);
  // Fatal on purpose: after a pass the scene has changed and the rope lookups below would have
  // nothing to find.
  ASSERT_FALSE(passed());
  // Each frame closes 3 × 1/60 = 5 % of the way: every component has moved the same fraction.
  const float moved = 1 - std::pow(0.95f, 44.0f);
  const Vec3 first = rope("/Rope1");
  // After 44 frames 0.95^44 = 0.1047 of the way is left, so the height is 0.2 - 0.1 × 0.1047 =
  // 0.1895. One frame later it is 0.19006 and reaches the mark of 0.19.
  EXPECT_LT(first.y, 0.19f);
  // Each divisor is the distance from start to target, here 0.3 - 0.1 = 0.2.
  EXPECT_NEAR((first.x - 0.1f) / 0.2f, moved, 1e-4);
  EXPECT_NEAR((first.y - 0.1f) / 0.1f, moved, 1e-4);
  EXPECT_NEAR((first.z - 0.1f) / 0.25f, moved, 1e-4);
  EXPECT_NEAR((rope("/Rope2").y - 0.05f) / 0.15f, moved, 1e-4);

  fx.frames(1);
  EXPECT_TRUE(passed());
}

TEST_F(RopePullTest, ReleasingHoldsTheRopesAndPressingGoesOn) {
  game().RopePullDown();
  fx.frames(20);
  game().RopePullup();
  const Vec3 held = rope("/Rope1");
  fx.frames(30);
  EXPECT_EQ(rope("/Rope1"), held);
  game().RopePullDown();
  // 20 + 24 gives the same 44 pulling frames as an unbroken pull, so the 30 released frames count
  // for nothing.
  fx.frames(24);
  EXPECT_FALSE(passed());
  fx.frames(1);
  EXPECT_TRUE(passed());
}

struct FinishCase {
  const char* name;
  float startHeight;
  bool pressed;
  float duration;
  int passFrame;  // -1: never within two seconds
};
// Readable case names in test lists and failure messages.
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class RopePullFinishTest : public RopePullTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(RopePullFinishTest, PassesWhenTheFirstRopeReachesPointNineteen) {
  const FinishCase& c = GetParam();
  fx.object("/Rope1").transform().setLocalScale(Vec3(0.1f, c.startHeight, 0.1f));
  game().duration = c.duration;
  if (c.pressed) game().RopePullDown();
  EXPECT_EQ(test::framesUntil(
                fx, [&] { return passed(); }, 120),
            c.passFrame);
}

// The first two rows pass without a press, so the height is checked in every frame and 0.19 itself
// counts. A duration of 60 gives 60 × 1/60 = 1, the whole way in one frame, while 0 never moves
// the rope.
INSTANTIATE_TEST_SUITE_P(Table, RopePullFinishTest,
                         ::testing::Values(FinishCase{"AlreadyAtTheMark", 0.19f, false, 3, 1},
                                           FinishCase{"AboveTheTarget", 0.25f, false, 3, 1},
                                           FinishCase{"WholeWayInOneFrame", 0.1f, true, 60, 1},
                                           FinishCase{"NotPulled", 0.1f, false, 3, -1},
                                           FinishCase{"NoRate", 0.1f, true, 0, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RopePullTest, SecondRopeNeverDecides) {
  // A height of 0.5 is far above the mark, while the first rope stays at 0.1.
  fx.object("/Rope2").transform().setLocalScale(Vec3(0.3f, 0.5f, 0.3f));
  fx.frames(10);
  EXPECT_FALSE(passed());
}

TEST_F(RopePullTest, WholeWayInOneFrameSetsTheTargetScale) {
  // With no GameOver entry to change to, the ropes stay readable after the pass, and the pref
  // alone shows it.
  fx.engine().buildList() = BuildList();  // stay in the scene to look at the ropes
  game().duration = 60;
  game().RopePullDown();
  fx.frames(1);
  for (const char* name : {"/Rope1", "/Rope2"}) {
    EXPECT_NEAR(rope(name).x, 0.3f, 1e-6) << name;
    EXPECT_NEAR(rope(name).y, 0.2f, 1e-6) << name;
    EXPECT_NEAR(rope(name).z, 0.35f, 1e-6) << name;
  }
  EXPECT_EQ(test::pref(fx, "LevelSuccess"), 1);
}

}  // namespace
}  // namespace furrow::game

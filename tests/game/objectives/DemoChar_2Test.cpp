/*
 * Puts the DemoChar_2 component into a small JSON-built scene and checks walking, turning,
 * sprinting, punching, jumping and falling. Scripted axes and buttons go in through the engine's
 * input, frames are stepped, and the outcome is read back from the transform, the current clip and
 * the component's own fields. Setup adds the component to a grounded walker and to a flyer high in
 * the air, so a test picks the object whose state it needs.
 */
#include "engine/animation.h"
#include "engine/input.h"
#include "game/objectives/DemoChar_2.h"
#include "game/objectives/DermonLevel2ndScript.h"
#include "game/objectives/ObjectiveState.h"
#include "game/objectives/ObjectiveTesting.h"

namespace furrow::game {
namespace {

using game::ObjectiveState;

using test::SceneFixture;

// A walker standing on flat ground, and one high in the air above nothing.
constexpr const char* kScene = R"({
  "prefabs": {
    "Walker": { "name": "Walker", "components": [
      { "type": "CharacterController", "radius": 0.4, "height": 1.8 },
      { "type": "Animation", "clips": ["Walk", "Idle", "Rest Lying", "1h_attack2", "jump", "idle2", "H2H_punch"],
        "playAutomatically": false } ] }
  },
  "objects": [
    { "name": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [200, 1, 200] } ] },
    { "prefab": "Walker", "name": "Walker", "position": [0, 0.92, 0] },
    { "prefab": "Walker", "name": "Flyer", "position": [500, 100, 0] }
  ]
})";

class DemoChar_2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    fx.load(kScene);
    for (const char* name : {"/Walker", "/Flyer"}) {
      auto& c = fx.object(name).addComponent<DemoChar_2>();
      c.anim = fx.object(name).getComponent<Animation>();
    }
    fx.frames(10);  // the first moves find the ground
    // Walking and turning are tested on the ground, so a fatal assertion ends the test here if
    // contact was not found. The ground's top lies at -0.5 + 0.5 = 0.
    ASSERT_TRUE(fx.component<CharacterController>("/Walker").isGrounded());
  }
  // Writes both axes on each call, so axes(0, 1) also clears an earlier turn. The values hold
  // until the next call, which groundSpeed needs for its 60 frames.
  void axes(float horizontal, float vertical) {
    fx.engine().input().setAxis(InputSource::Script, "Horizontal", horizontal);
    fx.engine().input().setAxis(InputSource::Script, "Vertical", vertical);
  }
  void button(const char* name, bool down) { fx.engine().input().setButton(InputSource::Script, name, down); }
  DemoChar_2& walker() { return fx.component<DemoChar_2>("/Walker"); }
  Animation& anim() { return fx.component<Animation>("/Walker"); }
  Transform& body() { return fx.object("/Walker").transform(); }
  float yaw() { return body().localEulerAngles().y; }
  // Ground speed over one second of frames, and its share along the facing.
  float groundSpeed(float& alongFacing) {
    Vec3 from = body().position();
    fx.frames(60);
    Vec3 d = body().position() - from;
    // Height is dropped so that being pressed onto the ground does not count as walking.
    d.y = 0;
    // Signed: negative when the body moved backward. The facing is the one at the end of the run,
    // so the horizontal axis should be 0 meanwhile.
    alongFacing = glm::dot(d, body().forward());
    return glm::length(d);
  }

  // GoogleTest builds a new fixture object for each test, so a raised speed or a held button does
  // not carry over.
  SceneFixture fx;
};

TEST_F(DemoChar_2Test, RestsLyingWhileTheCamelSitsAndIdlesOtherwise) {
  const Vec3 at = body().position();
  // Sitting is state shared through the engine, so the test can set it directly without a camel in
  // the scene.
  ObjectiveState::of(fx.engine()).isSitting = true;
  fx.frames(2);
  EXPECT_EQ(anim().current(), "Rest Lying");

  ObjectiveState::of(fx.engine()).isSitting = false;
  fx.frames(2);
  EXPECT_EQ(anim().current(), "Idle");
  EXPECT_NEAR(body().position().x, at.x, 1e-4);
  EXPECT_NEAR(body().position().z, at.z, 1e-4);
  EXPECT_NEAR(body().position().y, at.y, 0.02);  // pressed onto the ground, not through it
}

// The forward axis wins over sitting: the flag stays true, yet one frame is enough to switch to
// the walk clip.
TEST_F(DemoChar_2Test, ForwardInputWalksEvenWhileSitting) {
  ObjectiveState::of(fx.engine()).isSitting = true;
  axes(0, 1);
  fx.frames(1);
  EXPECT_EQ(anim().current(), "Walk");
}

struct TurnCase {
  float horizontal;
  const char* clip;
};
// Readable case names in test lists and failure messages.
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.clip << "_" << c.horizontal; }

class DemoChar_2TurnTest : public DemoChar_2Test, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(DemoChar_2TurnTest, TurnsPointEightDegreesPerUnitEachFrame) {
  const TurnCase& c = GetParam();
  const float before = yaw();
  axes(c.horizontal, 0);
  fx.frames(1);
  // The expected turn has no frame time in it: 0.5 gives 0.4 degrees and -1 gives -0.8, per frame.
  // The signed difference keeps the check independent of how angles around zero are reported.
  EXPECT_NEAR(deltaAngle(before, yaw()), c.horizontal * 0.8f, 1e-4);
  EXPECT_EQ(anim().current(), c.clip);
}

// Both 0.1 cases still turn the body, by 0.08 degrees, but stay on the idle clip; the switch to
// walking lies above 0.1 and at or below 0.5 in size.
INSTANTIATE_TEST_SUITE_P(Table, DemoChar_2TurnTest,
                         ::testing::Values(TurnCase{0.1f, "Idle"}, TurnCase{-0.1f, "Idle"}, TurnCase{0.5f, "Walk"},
                                           TurnCase{-1, "Walk"}));

TEST_F(DemoChar_2Test, WalksBackwardAtThreeAndForwardAtTwo) {
  float along = 0;
  axes(0, -1);
  // The tolerance is 2 percent, a little more than the share of a single frame in 60, which would
  // be 0.05 here.
  EXPECT_NEAR(groundSpeed(along), 3, 0.06);
  EXPECT_LT(along, 0);
  EXPECT_FLOAT_EQ(walker().RunSpeed, 3);

  axes(0, 1);
  EXPECT_NEAR(groundSpeed(along), 2, 0.04);
  EXPECT_GT(along, 0);
}

TEST_F(DemoChar_2Test, OneSprintFrameMakesForwardWalkingTen) {
  axes(0.5f, 0);
  button("Jump", true);
  fx.frames(1);
  // The raised speed must outlive the button: it is released here, and the walk below still covers
  // 10 units in a second.
  button("Jump", false);
  EXPECT_FLOAT_EQ(walker().ForwardSpeed, 10);
  EXPECT_FLOAT_EQ(anim().speed("Walk"), 0.5f);

  float along = 0;
  axes(0, 1);
  EXPECT_NEAR(groundSpeed(along), 10, 0.2);
}

TEST_F(DemoChar_2Test, PunchButtonPlaysTheAttack) {
  button("Punch", true);
  fx.frames(1);
  EXPECT_EQ(anim().current(), "1h_attack2");
  EXPECT_FLOAT_EQ(anim().speed("1h_attack2"), 1);
  EXPECT_TRUE(fx.logged("a"));
}

TEST_F(DemoChar_2Test, FallsWithoutTurningInTheAir) {
  DemoChar_2& flyer = fx.component<DemoChar_2>("/Flyer");
  Transform& t = fx.object("/Flyer").transform();
  // The flyer has been in the air since setup, so the fall is measured from the values read here,
  // not from zero.
  const float fallBefore = flyer.ForwardDirection.y;
  const float heightBefore = t.position().y;
  const float yawBefore = t.localEulerAngles().y;
  axes(1, 1);
  fx.frames(10);

  const float dt = 1.0f / 60;
  // Each frame adds 9.81 / 60 = 0.1635 to the downward speed, so ten frames take off 1.635.
  EXPECT_NEAR(flyer.ForwardDirection.y, fallBefore - 10 * 9.81f * dt, 1e-4);
  EXPECT_LT(t.position().y, heightBefore);
  EXPECT_NEAR(t.localEulerAngles().y, yawBefore, 1e-4);
  EXPECT_EQ(fx.component<Animation>("/Flyer").current(), "");
}

TEST_F(DemoChar_2Test, JumpLiftsThreeUnitsAtOnce) {
  const Vec3 at = body().position();
  // No frame runs between this call and the checks, so the lift has to happen inside jump()
  // itself.
  walker().jump();
  EXPECT_NEAR(body().position().y, at.y + 3, 1e-4);
  EXPECT_FLOAT_EQ(body().position().x, at.x);
  EXPECT_EQ(anim().current(), "jump");
  EXPECT_FLOAT_EQ(anim().speed("jump"), 0.2f);
  EXPECT_TRUE(fx.logged("aaaa"));
}

TEST_F(DemoChar_2Test, DisabledControllerNeitherMovesNorFalls) {
  DemoChar_2& flyer = fx.component<DemoChar_2>("/Flyer");
  flyer.setEnabled(false);
  const Vec3 at = fx.object("/Flyer").transform().position();
  fx.frames(10);
  // Compared exactly, because a disabled component must not apply even one frame of gravity.
  EXPECT_EQ(fx.object("/Flyer").transform().position(), at);
}

}  // namespace
}  // namespace furrow::game

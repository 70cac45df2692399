// The character controller: standing, sliding, stepping, falling, triggers and pushing.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsWorld.h"

namespace furrow::test {
namespace {

// Walks its character like the game's on-foot controller does: a horizontal velocity chosen by the
// test, gravity gathered while in the air, one move per frame.
class Walker : public Component {
 public:
  // Only x and z are used; the vertical part of each move comes from `fall`.
  Vec3 velocity{0, 0, 0};
  // Vertical speed in metres per second, negative downwards, carried from frame to frame while in
  // the air.
  float fall = 0;
  // `groundedFrames` counts the updates whose move ended on the ground; a test may zero it to
  // start a new count.
  int groundedFrames = 0, frames = 0;
  void update() override {
    auto* cc = getComponent<CharacterController>();
    float dt = engine().time().deltaTime;
    // isGrounded() still holds the result of the previous move here. On the ground a steady -1
    // m/s, about 17 mm per frame at 60 frames a second, keeps pressing the character down so that
    // the next move meets the ground again; in the air the speed grows from the last value.
    fall = cc->isGrounded() ? -1.0f : fall - 9.81f * dt;
    // move() takes a displacement, not a velocity, hence the factor dt.
    cc->move(Vec3(velocity.x, fall, velocity.z) * dt);
    ++frames;
    // Asked again after the move, so the count reflects this frame and not the one before.
    if (cc->isGrounded()) ++groundedFrames;
  }
};

// The position is the middle of the capsule: with a half height of 0.9 its foot starts 0.4 m above
// the ground at y = 0. Tests therefore run about 30 frames first to let it drop and settle.
constexpr const char* kHero = R"({"name": "Hero", "position": [0, 1.3, 0],
  "components": [{"type": "CharacterController", "radius": 0.4, "height": 1.8}]})";
constexpr float kStandY = 0.9f + 0.01f;  // half the height, plus the skin

// Adds a Walker to the loaded character and keeps references into the world, so the scene must be
// loaded before a Hero is built and the world must outlive it.
struct Hero {
  PhysicsWorld& w;
  Walker& walker;
  CharacterController& cc;
  explicit Hero(PhysicsWorld& world)
      : w(world),
        walker(world.object("Hero").addComponent<Walker>()),
        cc(world.component<CharacterController>("Hero")) {}
  Vec3 at() { return w.position("Hero"); }
  // The velocity stays set after the call, and the gathered fall speed carries over too, so
  // consecutive calls form one continuous walk. Sixty frames are one second.
  void walk(Vec3 v, int frames) {
    walker.velocity = v;
    for (int i = 0; i < frames; ++i) w.engine.frame(1.0f / 60);
  }
};

TEST(Character, StandsGroundedOnTheGround) {
  PhysicsWorld w;
  w.load(scene({ground(), kHero}));
  Hero hero(w);
  hero.walk({0, 0, 0}, 30);
  EXPECT_TRUE(hero.cc.isGrounded());
  EXPECT_NEAR(hero.at().y, kStandY, 0.005f);
  // The drop at the start had airborne frames; counting anew makes 120 the exact number expected
  // from here on.
  hero.walker.groundedFrames = 0;
  hero.walk({0, 0, 0}, 120);
  EXPECT_EQ(hero.walker.groundedFrames, 120) << "grounded in every frame while standing";
  EXPECT_NEAR(hero.at().y, kStandY, 0.005f);
  EXPECT_NEAR(hero.at().x, 0.0f, 1e-4f);
}

TEST(Character, SlidesAlongAWall) {
  PhysicsWorld w;
  w.load(scene(
      {ground(), kHero,
       R"({"name": "Wall", "position": [1.5, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 40]}]})"}));
  Hero hero(w);
  hero.walk({0, 0, 0}, 30);
  hero.walk({2, 0, 2}, 180);  // three seconds, half of it into the wall
  // The wall's near face is at 1.5 - 0.5 = 1.0, so a capsule of radius 0.4 can bring its centre no
  // further than 0.6. The lower bound of 0.5 leaves room for the skin.
  EXPECT_LT(hero.at().x, 1.0f - 0.4f + 1e-3f) << "does not pass the wall";
  EXPECT_GT(hero.at().x, 0.9f - 0.4f) << "stays against it";
  EXPECT_NEAR(hero.at().z, 6.0f, 0.15f) << "keeps the part of the move along the wall";
  EXPECT_TRUE(hero.cc.collisionFlags() & CharacterController::Sides);
  EXPECT_TRUE(hero.cc.isGrounded());
  // velocity() reports the motion achieved, not the one asked for: x was requested as 2 but the
  // wall takes it away, while z keeps its full 2.
  EXPECT_NEAR(hero.cc.velocity().z, 2.0f, 0.05f);
  EXPECT_NEAR(hero.cc.velocity().x, 0.0f, 0.05f);
}

TEST(Character, FallsWhenWalkedOffALedge) {
  PhysicsWorld w;
  w.load(scene(
      {kHero,
       R"({"name": "Ledge", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]})"}));
  Hero hero(w);
  hero.walk({0, 0, 0}, 30);
  ASSERT_TRUE(hero.cc.isGrounded());
  // The scene has no ground below the ledge. Each 30 frames at 3 m/s cover 1.5 m, so the centre is
  // at x = 1.5 here, still on the ledge, then at 3.0, past the edge by more than the radius, and
  // at 4.5 in the end.
  hero.walk({3, 0, 0}, 30);  // reaches the edge at x = 2 in about 40 frames
  EXPECT_TRUE(hero.cc.isGrounded());
  hero.walk({3, 0, 0}, 30);
  EXPECT_FALSE(hero.cc.isGrounded());
  float y = hero.at().y;
  hero.walk({3, 0, 0}, 30);
  EXPECT_LT(hero.at().y, y - 1.0f) << "falls";
  EXPECT_LT(hero.cc.velocity().y, -5.0f);
}

TEST(Character, EntersAndLeavesATrigger) {
  PhysicsWorld w;
  w.load(scene(
      {ground(), kHero,
       R"({"name": "Zone", "position": [3, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 4], "isTrigger": true}]})"}));
  Hero hero(w);
  EventLog& zone = w.watch("Zone");
  EventLog& me = w.watch("Hero");
  // The zone spans x = 2.5 to 3.5. With the radius of 0.4 the character touches it from about x =
  // 2.1 to 3.9, which takes 0.9 s at 2 m/s and leaves ample room for more than 20 stays.
  hero.walk({2, 0, 0}, 180);
  ASSERT_GT(hero.at().x, 4.0f) << "walked through it";
  EXPECT_EQ(zone.count("trigger enter", "Hero"), 1);
  EXPECT_EQ(zone.count("trigger exit", "Hero"), 1);
  EXPECT_GT(zone.count("trigger stay", "Hero"), 20);
  EXPECT_EQ(me.count("trigger enter", "Zone"), 1);
  EXPECT_EQ(me.count("collision enter"), 0) << "the static ground is no collision for a character";
}

struct ObstacleCase {
  const char* name;
  const char* obstacle;  // an object in the way at x = 2..
  bool passes;           // the character gets over it
};
// Readable case names in test lists and failure messages.
void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }

class Obstacles : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(Obstacles, StepOffsetAndSlopeLimitDecideWhatItClimbs) {
  const ObstacleCase& c = GetParam();
  PhysicsWorld w;
  w.load(scene({ground(), kHero, c.obstacle}));
  Hero hero(w);
  hero.walk({0, 0, 0}, 30);
  // Unhindered, four seconds at 2 m/s would end at x = 8. A blocked character stops before x = 2,
  // where each obstacle begins. kHero names no step offset or slope limit, so the controller's
  // defaults must lie between the passing and the blocking cases.
  hero.walk({2, 0, 0}, 240);
  if (c.passes) {
    EXPECT_GT(hero.at().x, 4.0f);
    EXPECT_GT(hero.at().y, kStandY + 0.1f) << "on top of it";
  } else {
    EXPECT_LT(hero.at().x, 2.0f);
    EXPECT_LT(hero.at().y, kStandY + 0.05f) << "not lifted by it";
  }
}

// Ramp centres are offset so that the top face crosses y = 0 at x = 2. For 20 degrees the half
// thickness of 0.25 puts the middle of that face 0.09 to the left of and 0.23 above the centre:
// (2.07, -0.24) becomes about (1.98, 0).
INSTANTIATE_TEST_SUITE_P(
    Character, Obstacles,
    ::testing::Values(
        ObstacleCase{
            "LowStep",
            R"({"name": "Step", "position": [6, 0.1, 0], "components": [{"type": "BoxCollider", "size": [8, 0.2, 4]}]})",
            true},
        ObstacleCase{
            "HighStep",
            R"({"name": "Step", "position": [6, 0.25, 0], "components": [{"type": "BoxCollider", "size": [8, 0.5, 4]}]})",
            false},
        // Ramps: a slab tilted about z, its top surface rising out of the ground at x = 2 along +x.
        ObstacleCase{
            "GentleRamp",
            R"({"name": "Ramp", "position": [2.07, -0.24, 0], "rotation": [0, 0, 20], "components": [{"type": "BoxCollider", "size": [20, 0.5, 4]}]})",
            true},
        ObstacleCase{
            "SteepRamp",
            R"({"name": "Ramp", "position": [2.17, -0.2, 0], "rotation": [0, 0, 60], "components": [{"type": "BoxCollider", "size": [6, 0.5, 4]}]})",
            false}),
    [](const ::testing::TestParamInfo<ObstacleCase>& p) { return std::string(p.param.name); });

TEST(Character, PushesADynamicBodyAndCollidesWithIt) {
  PhysicsWorld w;
  w.load(scene({ground(), kHero, R"({"name": "Crate", "position": [1.5, 0.5, 0], "components": [
      {"type": "RigidBody", "mass": 20}, {"type": "BoxCollider"}]})"}));
  Hero hero(w);
  EventLog& crate = w.watch("Crate");
  EventLog& me = w.watch("Hero");
  hero.walk({0, 0, 0}, 30);
  hero.walk({1.5f, 0, 0}, 180);
  EXPECT_GT(w.position("Crate").x, 3.5f) << "pushed along";
  EXPECT_GT(hero.at().x, 2.0f);
  // The distance between the centres is at least half the crate, 0.5, plus the radius, 0.4; the
  // last 0.05 is tolerance.
  EXPECT_LT(hero.at().x, w.position("Crate").x - 0.5f - 0.4f + 0.05f) << "never inside the crate";
  EXPECT_GE(me.count("collision enter", "Crate"), 1);
  EXPECT_GE(crate.count("collision enter", "Hero"), 1);
  EXPECT_GT(crate.count("collision stay", "Hero"), 50) << "in touch while pushing";
}

TEST(Character, LiftedIntoTheAirFallsBackAndLands) {
  PhysicsWorld w;
  w.load(scene({ground(), kHero}));
  Hero hero(w);
  hero.walk({0, 0, 0}, 30);
  // Setting the transform bypasses move(), so the grounded state is stale until the next frame's
  // move finds no ground. That frame still starts at -1 m/s, and from there the 3 m drop takes
  // about 0.7 s, well within the 60 frames below.
  w.object("Hero").transform().translate({0, 3, 0});  // what the game's jump does
  hero.walk({0, 0, 0}, 1);
  EXPECT_FALSE(hero.cc.isGrounded());
  hero.walk({0, 0, 0}, 60);
  EXPECT_TRUE(hero.cc.isGrounded());
  EXPECT_NEAR(hero.at().y, kStandY, 0.005f);
}

TEST(Character, DisabledControllerMovesWithoutColliding) {
  PhysicsWorld w;
  w.load(scene({ground(), kHero}));
  // No Hero is built here: without a Walker, the single move() below is the only thing that
  // changes the position.
  auto& cc = w.component<CharacterController>("Hero");
  cc.setEnabled(false);
  int flags = cc.move({0, -5, 0});
  EXPECT_EQ(flags, CharacterController::None);
  EXPECT_FALSE(cc.isGrounded());
  // 1.3 - 5 = -3.7, the full displacement, straight through the ground.
  EXPECT_NEAR(w.position("Hero").y, -3.7f, 1e-4f) << "out of the world it just translates";
}

}  // namespace
}  // namespace furrow::test

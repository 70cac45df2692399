// Rigid bodies: following and writing transforms, freezing, the kinematic switch, shapes built from
// the scene, and what a broken collider does.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsWorld.h"

namespace furrow::test {
namespace {

// Builds a scene object whose crate drops onto level ground and rests with its centre at y = 0.5.
// `extra` is spliced into the RigidBody's JSON straight after `"mass": 10`, so it must begin with
// a comma. It may repeat a key: the test that passes `"mass": -5` relies on the later value
// winning.
std::string box(const char* name, Vec3 at, const std::string& extra = "") {
  return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(at.x) + "," +
         std::to_string(at.y) + "," + std::to_string(at.z) + R"(], "components": [{"type": "RigidBody", "mass": 10)" +
         extra + R"(}, {"type": "BoxCollider"}]})";
}

// One row of the freezing test. `push` is applied before each step, while the starting velocities
// are the same for every row, so an axis can be expected to move without being pushed.
struct FreezeCase {
  const char* name;
  const char* freeze;  // RigidBody fields
  Vec3 push;           // force, newtons
  Vec3 expectMoved;    // 1 where the body must have moved, 0 where it must not
  bool turns;
};
// Readable case names in test lists and failure messages.
void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }

class Freezing : public ::testing::TestWithParam<FreezeCase> {};

// There is no ground in this scene, so gravity, the push and the starting velocity act freely on
// any axis that is not frozen.
TEST_P(Freezing, FrozenAxesHoldUnderGravityForcesAndVelocity) {
  const FreezeCase& c = GetParam();
  PhysicsWorld w;
  w.load(scene({box("Crate", {0, 5, 0}, std::string(", ") + c.freeze)}));
  auto& body = w.component<RigidBody>("Crate");
  body.setVelocity({1, 1, 1});
  body.setAngularVelocity({2, 2, 2});
  Quat turn = w.object("Crate").transform().rotation();
  // Fifty steps of 0.02 s make one second. In HeightOnly nothing pushes along z, yet the starting
  // 1 m/s carries the crate about 1 m that way, well past the 0.1 limit.
  for (int i = 0; i < 50; ++i) {
    body.addForce(c.push);
    w.steps(1);
  }
  Vec3 moved = glm::abs(w.position("Crate") - Vec3(0, 5, 0));
  for (int axis = 0; axis < 3; ++axis) {
    if (c.expectMoved[axis] > 0)
      EXPECT_GT(moved[axis], 0.1f) << "axis " << axis;
    else
      EXPECT_LT(moved[axis], 1e-4f) << "axis " << axis;
  }
  // The absolute dot product of two unit quaternions is the cosine of half the angle between them;
  // the sign is dropped because q and -q are the same rotation. Below 0.99 means a turn of more
  // than about 16 degrees.
  float same = std::fabs(glm::dot(turn, w.object("Crate").transform().rotation()));
  if (c.turns)
    EXPECT_LT(same, 0.99f);
  else
    EXPECT_NEAR(same, 1.0f, 1e-6f) << "did not turn";
}

constexpr const char* kAllFrozen =
    R"("freezePositionX": true, "freezePositionY": true, "freezePositionZ": true, "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true)";

// The test puts a comma before each row's fields, so even the Nothing row needs one. It passes a
// flag set to false, since an empty string would leave a trailing comma in the JSON.
INSTANTIATE_TEST_SUITE_P(
    Bodies, Freezing,
    ::testing::Values(FreezeCase{"AllAxes", kAllFrozen, {500, 500, 0}, {0, 0, 0}, false},
                      FreezeCase{"HeightOnly", R"("freezePositionY": true)", {100, 0, 0}, {1, 0, 1}, true},
                      FreezeCase{"Nothing", R"("freezeRotationY": false)", {100, 0, 0}, {1, 1, 1}, true}),
    [](const ::testing::TestParamInfo<FreezeCase>& p) { return std::string(p.param.name); });

TEST(Bodies, FreezingAtRunTimeStopsAMovingBodyWhereItIs) {
  PhysicsWorld w;
  w.load(scene({box("Crate", {0, 20, 0})}));
  w.steps(20);
  auto& body = w.component<RigidBody>("Crate");
  // Twenty steps are 0.4 s of falling, about -3.9 m/s, so the freeze has real motion to stop.
  ASSERT_LT(body.velocity().y, -3.0f);
  body.freezePositionX = body.freezePositionY = body.freezePositionZ = true;
  body.freezeRotationX = body.freezeRotationY = body.freezeRotationZ = true;
  // The flags are plain fields set without any notifying call. This step lets the physics pick
  // them up, and only then is the held position taken, to be compared exactly 50 steps later.
  w.steps(1);
  Vec3 held = w.position("Crate");
  w.steps(50);
  EXPECT_EQ(w.position("Crate"), held);
  EXPECT_EQ(body.velocity(), Vec3(0));
}

TEST(Bodies, KinematicBodyFollowsItsTransformThenFallsWhenMadeDynamic) {
  PhysicsWorld w;
  w.load(scene({ground(), box("Tree", {0, 3, 0}, R"(, "isKinematic": true)")}));
  // Watching starts before the first step, so the single "collision enter" expected at the end
  // covers the kinematic phase as well.
  EventLog& tree = w.watch("Tree");
  auto& body = w.component<RigidBody>("Tree");
  w.steps(25);
  EXPECT_EQ(w.position("Tree"), Vec3(0, 3, 0)) << "a kinematic body does not fall";
  EXPECT_EQ(body.velocity(), Vec3(0));
  w.object("Tree").transform().setPosition({1, 4, 0});
  w.steps(5);
  EXPECT_EQ(w.position("Tree"), Vec3(1, 4, 0)) << "nor does it move away from where it was put";

  body.setKinematic(false);
  EXPECT_FALSE(body.isKinematic());
  // Ten steps are 0.2 s: the tree drops about 0.2 m from y = 4 and reaches nearly -2 m/s.
  w.steps(10);
  EXPECT_LT(w.position("Tree").y, 3.9f);
  EXPECT_LT(body.velocity().y, -1.0f);
  w.steps(100);
  EXPECT_NEAR(w.position("Tree").y, 0.5f, 0.03f) << "lands on the ground";
  EXPECT_EQ(tree.count("collision enter", "Ground"), 1) << "only a dynamic body collides with the static ground";
}

TEST(Bodies, DynamicBodyPlacedByTheGameJumpsThereAndKeepsFalling) {
  PhysicsWorld w;
  w.load(scene({box("Crate", {0, 10, 0})}));
  w.steps(10);
  w.object("Crate").transform().setPosition({5, 50, 0});
  w.steps(1);
  EXPECT_NEAR(w.position("Crate").x, 5.0f, 1e-4f);
  // The fall so far has reached about 2 m/s, so one step moves the crate only some 0.04 m below
  // where it was placed, inside the 0.2 allowed.
  EXPECT_NEAR(w.position("Crate").y, 50.0f, 0.2f);
  auto& body = w.component<RigidBody>("Crate");
  body.moveTo({-3, 30, 2}, identityQuat());
  // Unlike the placement above, moveTo is checked before any step: the transform must show the new
  // position at once.
  EXPECT_EQ(w.position("Crate"), Vec3(-3, 30, 2));
  w.steps(1);
  EXPECT_NEAR(w.position("Crate").x, -3.0f, 1e-4f);
  // Twelve steps of falling give about -2.4 m/s. Had a placement reset the velocity, one step of
  // gravity would leave only about -0.2 and this would fail.
  EXPECT_LT(body.velocity().y, -1.0f) << "velocity kept across placements";
}

TEST(Bodies, BodyOffAndOnAgainKeepsItsVelocity) {
  PhysicsWorld w;
  w.load(scene({box("Crate", {0, 10, 0}, R"(, "useGravity": false)")}));
  auto& body = w.component<RigidBody>("Crate");
  body.setVelocity({2, 0, 0});
  w.steps(10);
  w.object("Crate").setActive(false);
  // The velocity must stay readable while the object is inactive, not just return once it is
  // switched on.
  EXPECT_EQ(body.velocity(), Vec3(2, 0, 0));
  float x = w.position("Crate").x;
  w.steps(10);
  EXPECT_EQ(w.position("Crate").x, x) << "out of the world";
  w.object("Crate").setActive(true);
  w.steps(10);
  // 2 m/s over ten steps of 0.02 s is 0.4 m. Gravity is off, so nothing else changes the motion.
  EXPECT_NEAR(w.position("Crate").x, x + 0.4f, 1e-3f);
}

// Reading a velocity is a plain read: it builds and rebuilds nothing (that waits for the next
// step, which reports what the build finds) and gives what that step starts from.
TEST(Bodies, ReadingVelocityRebuildsNothingAndReadsWhatTheStepStartsFrom) {
  PhysicsWorld w;
  w.load(scene({box("Crate", {0, 10, 0}, R"(, "useGravity": false)")}));
  auto& body = w.component<RigidBody>("Crate");
  EXPECT_EQ(body.velocity(), Vec3(0)) << "not built yet";
  // Set before the first step has built the body; the value must be kept and handed to that build.
  body.setVelocity({2, 0, 0});
  w.steps(1);
  body.mass = 0;  // the next build warns about it
  body.setKinematic(true);
  body.setKinematic(false);  // the body is now due for a rebuild
  EXPECT_EQ(body.velocity(), Vec3(2, 0, 0));
  EXPECT_EQ(body.angularVelocity(), Vec3(0));
  EXPECT_EQ(w.logged("is not positive"), 0) << "a read rebuilt the body";
  w.steps(1);
  EXPECT_EQ(w.logged("is not positive"), 1);
  EXPECT_EQ(body.velocity(), Vec3(2, 0, 0));
}

TEST(Bodies, ScaledAndRotatedCollidersCollideWhereTheyAreDrawn) {
  PhysicsWorld w;
  // A 10 m wide slab made of a unit box scaled up and tilted 30 degrees about z.
  w.load(scene(
      {R"({"name": "Ramp", "rotation": [0, 0, 30], "scale": [10, 1, 10], "components": [{"type": "BoxCollider"}]})",
       R"({"name": "Ball", "position": [0, 3, 0], "components": [{"type": "RigidBody"}, {"type": "SphereCollider", "radius": 0.5}]})"}));
  // The slab's normal, about (-0.5, 0.87, 0). The slab is centred on the origin, so the dot
  // product of a position with this normal is its distance from the middle plane. The ball starts
  // 2.6 away and touches down at 1, after roughly 31 steps.
  const Vec3 up(-std::sin(30 * kDegToRad), std::cos(30 * kDegToRad), 0);
  w.steps(40);
  Vec3 p = w.position("Ball");
  // On the tilted top face the ball rests 0.5 + 0.5 above the slab's middle plane, and rolls down.
  EXPECT_NEAR(glm::dot(p, up), 1.0f, 0.05f);
  w.steps(40);
  EXPECT_NEAR(glm::dot(w.position("Ball"), up), 1.0f, 0.05f);
  EXPECT_LT(w.position("Ball").x, p.x - 0.5f) << "rolls down the slope, towards -x";
}

TEST(Bodies, HeightFieldHoldsBodiesOnItsSurface) {
  PhysicsWorld w;
  // Two cells of 10 m, rows along z: height 0 at z = -10, 2 at z = 0, 4 at z = 10.
  w.load(scene(
      {R"({"name": "Slope", "components": [{"type": "HeightFieldCollider", "cells": 2, "size": 20,
                  "heights": [0, 0, 0, 2, 2, 2, 4, 4, 4]}]})",
       R"({"name": "Ball", "position": [0, 6, 5], "components": [{"type": "RigidBody"}, {"type": "SphereCollider", "radius": 0.25}]})"}));
  auto surface = [](float z) { return 2 + 0.2f * z; };
  // A sphere on a slope touches it beside its lowest point, so its centre stands radius /
  // cos(slope) above the surface measured vertically: 0.25 becomes about 0.255.
  const float lift = 0.25f / std::cos(std::atan(0.2f));
  w.steps(60);
  Vec3 p = w.position("Ball");
  EXPECT_NEAR(p.y - surface(p.z), lift, 0.02f);
  w.steps(40);
  Vec3 q = w.position("Ball");
  EXPECT_NEAR(q.y - surface(q.z), lift, 0.02f);
  EXPECT_LT(q.z, p.z - 0.2f) << "rolls down towards -z";
}

TEST(Bodies, CollidersJoinAndLeaveABodyAtRunTime) {
  PhysicsWorld w;
  w.load(scene({ground(), R"({"name": "Cart", "position": [0, 2, 0], "components": [{"type": "RigidBody", "mass": 5}],
      "children": [{"name": "Hull", "components": [{"type": "BoxCollider"}]},
                   {"name": "Leg", "position": [0, -1, 0]}]})"}));
  w.steps(80);
  EXPECT_NEAR(w.position("Cart").y, 0.5f, 0.03f) << "rests on its hull";
  // A collider added under the body becomes part of it: the cart now stands on its leg.
  w.object("Cart").transform().setPosition({0, 3, 0});
  // The leg's box is centred 1 m below the cart and reaches 0.5 m further, hence the resting
  // height of 1.5. The cart is lifted to y = 3 first so that the new box does not start inside the
  // ground.
  w.object("Leg").addComponent<BoxCollider>();
  w.steps(80);
  EXPECT_NEAR(w.position("Cart").y, 1.5f, 0.05f);
  // Taking it away again lets the cart down onto its hull.
  w.object("Leg").setActive(false);
  w.steps(80);
  EXPECT_NEAR(w.position("Cart").y, 0.5f, 0.03f);
  // A static box moved under the body joins it too.
  w.object("Cart").transform().setPosition({0, 3, 0});
  w.steps(1);
  GameObject& block = w.engine.scene().createObject("Block");
  block.addComponent<BoxCollider>().size = {1, 1, 1};
  block.transform().setPosition({0, 10, 0});
  // This step runs with the block as a separate static box, high above the cart, so that the
  // reparenting below changes a collider already in the world.
  w.steps(1);
  // Hull is itself a child of the cart, so the block joins a body two levels up, not on its direct
  // parent.
  block.setParent(&w.object("Hull"), false);
  block.transform().setLocalPosition({0, -1, 0});
  w.steps(80);
  EXPECT_NEAR(w.position("Cart").y, 1.5f, 0.05f);
}

TEST(Bodies, ShapesFollowSizeAndScaleChanges) {
  PhysicsWorld w;
  w.load(scene({ground(), box("Crate", {0, 1, 0})}));
  w.steps(60);
  ASSERT_NEAR(w.position("Crate").y, 0.5f, 0.02f);
  auto& shape = w.component<BoxCollider>("Crate");
  shape.size = {1, 3, 1};
  // Writing `size` needs this call to announce it, while the scale change further down is expected
  // to be noticed without one.
  shape.shapeChanged();
  // The taller box grows in place around y = 0.5 and reaches 1 m into the ground; the steps give
  // the solver time to push it up to half its height, 1.5.
  w.steps(60);
  EXPECT_NEAR(w.position("Crate").y, 1.5f, 0.03f);
  w.object("Crate").transform().setLocalScale({1, 2, 1});
  w.steps(60);
  // Size 3 times scale 2 is 6 m tall, so the centre rests at 3.
  EXPECT_NEAR(w.position("Crate").y, 3.0f, 0.05f);
}

TEST(Bodies, BrokenColliderIsReportedOnceAndLeftOut) {
  PhysicsWorld w;
  w.load(
      scene({R"({"name": "Field", "components": [{"type": "HeightFieldCollider", "cells": 2, "heights": [1, 2, 3]}]})",
             box("Crate", {0, 2, 0}, R"(, "mass": -5)")}));
  // Several steps, so that a report repeated on each one would push the counts below past 1.
  w.steps(3);
  EXPECT_EQ(w.logged("HeightFieldCollider on '/Field': 3 heights for 2 cells; it needs (cells + 1)^2 = 9"), 1);
  EXPECT_EQ(w.logged("RigidBody on '/Crate': mass -5"), 1);
  w.object("Crate").setActive(false);
  w.object("Crate").setActive(true);
  w.steps(3);
  EXPECT_LT(w.position("Crate").y, 2.0f) << "a body with a bad mass still falls";
  EXPECT_GT(w.position("Crate").y, 0.5f - 0.01f) << "onto the flat field that replaced the bad heights";
}

// A collider class the physics system makes no shape for is reported once and left out.
TEST(Bodies, AColliderClassWithoutAShapeIsReportedOnceAndLeftOut) {
  struct OddCollider : Collider {};
  PhysicsWorld w;
  w.load(scene({box("Crate", {0, 2, 0})}));
  w.object("Crate").addComponent<OddCollider>();
  w.steps(30);
  EXPECT_EQ(w.logged("on '/Crate': not a collider kind the physics system knows"), 1);
  EXPECT_LT(w.position("Crate").y, 2.0f) << "the body and its known collider still fall";
}

// Compares exactly, with no tolerance: state left from the first run, or bodies added in another
// order, could change the contacts and so the result. B lands off centre on A, which makes its
// final position depend on those contacts.
TEST(Bodies, SceneReloadRunsExactlyLikeTheFirstLoad) {
  PhysicsWorld w;
  std::string s = scene({ground(), box("A", {0, 3, 0}), box("B", {0.3f, 5, 0.2f})});
  w.load(s);
  w.steps(120);
  // Held by value, as the reload replaces the objects it was read from.
  Vec3 first = w.position("B");
  w.load(s);
  w.steps(120);
  EXPECT_EQ(w.position("B"), first);
}

}  // namespace
}  // namespace furrow::test

// Trigger and collision events: which pairs meet, how often each phase comes, which objects hear
// of it, and what deactivation does to a pair.
#include <gtest/gtest.h>

#include "PhysicsWorld.h"

namespace furrow::test {
namespace {

// The slab has no RigidBody, so it is static. It spans y from -0.5 to 0.5, and the ball below,
// with radius 0.25 and starting at y = 3, overlaps it while its centre is between 0.75 and -0.75:
// 1.5 m of travel.
constexpr const char* kTriggerSlab = R"({"name": "Trigger", "position": [0, 0, 0],
  "components": [{"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true}]})";

constexpr const char* kFallingBall = R"({"name": "Ball", "position": [0, 3, 0],
  "components": [{"type": "RigidBody", "mass": 2}, {"type": "SphereCollider", "radius": 0.25}]})";

// Enter once, a stay in every step strictly between enter and exit, exit once.
void expectOneVisit(const EventLog& log, const char* other) {
  // Both counts are asserted, not just expected, because the lines below take element 0 of the
  // matching lists. A failed ASSERT leaves this helper only; the calling test goes on with its
  // next check.
  ASSERT_EQ(log.count("trigger enter", other), 1);
  ASSERT_EQ(log.count("trigger exit", other), 1);
  long enter = log.steps("trigger enter")[0];
  long exit = log.steps("trigger exit")[0];
  EXPECT_GT(exit, enter + 5) << "the ball passes the 1 m slab in several steps";
  // This list takes stays from any object, and the last check counts those of the named one, so
  // equal sizes rule out a stranger. Enter at step 34 and exit at 44 would need stays 35 to 43,
  // nine of them.
  std::vector<long> stays = log.steps("trigger stay");
  ASSERT_EQ(static_cast<long>(stays.size()), exit - enter - 1);
  for (size_t i = 0; i < stays.size(); ++i) EXPECT_EQ(stays[i], enter + 1 + static_cast<long>(i));
  EXPECT_EQ(log.count("trigger stay", other), static_cast<int>(stays.size()));
}

TEST(PhysicsEvents, BodyFallingThroughTriggerGetsEnterStayEveryStepAndOneExit) {
  PhysicsWorld w;
  w.load(scene({kTriggerSlab, kFallingBall}));
  EventLog& trigger = w.watch("Trigger");
  EventLog& ball = w.watch("Ball");
  w.steps(150);
  ASSERT_LT(w.position("Ball").y, -5) << "the ball fell through";
  expectOneVisit(trigger, "Ball");
  expectOneVisit(ball, "Trigger");
  EXPECT_EQ(trigger.steps("trigger enter"), ball.steps("trigger enter"));
  EXPECT_EQ(trigger.count("collision enter"), 0);
}

TEST(PhysicsEvents, TriggerOnChildColliderReachesTheBodysObject) {
  PhysicsWorld w;
  // The sensor sphere reaches from z = 1.5 to 2.5 and the rock's unit box from 2.1 to 3.1, so they
  // overlap from the start. The kinematic body on the cart is what lets the pair report, since the
  // rock has no body.
  w.load(scene({R"({"name": "Cart", "position": [0, 0, 0],
      "components": [{"type": "RigidBody", "isKinematic": true}],
      "children": [{"name": "Sensor", "position": [0, 0, 2],
        "components": [{"type": "SphereCollider", "radius": 0.5, "isTrigger": true}]}]})",
                R"({"name": "Rock", "position": [0, 0, 2.6], "components": [{"type": "BoxCollider"}]})"}));
  EventLog& cart = w.watch("Cart");
  EventLog& sensor = w.watch("Sensor");
  EventLog& rock = w.watch("Rock");
  w.steps(3);
  EXPECT_EQ(cart.count("trigger enter", "Rock"), 1);
  EXPECT_EQ(sensor.count("trigger enter", "Rock"), 1);
  // The rock hears of the collider that touched it, not of the body's object.
  EXPECT_EQ(rock.count("trigger enter", "Sensor"), 1);
  EXPECT_EQ(cart.count("trigger stay", "Rock"), 2);
}

TEST(PhysicsEvents, StaticTriggerHearsTheChildColliderThatEnteredIt) {
  PhysicsWorld w;
  w.load(
      scene({R"({"name": "Crop", "position": [0, 0, 0],
      "components": [{"type": "SphereCollider", "radius": 0.4, "isTrigger": true}]})",
             R"({"name": "Vehicle", "position": [0, 0, -3], "components": [{"type": "RigidBody", "useGravity": false},
      {"type": "BoxCollider"}],
      "children": [{"name": "Picker", "position": [0, 0, 1], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}]})"}));
  EventLog& crop = w.watch("Crop");
  EventLog& vehicle = w.watch("Vehicle");
  w.component<RigidBody>("Vehicle").setVelocity({0, 0, 2});
  // The picker's front starts at z = -1.75, the vehicle's own box at -2.5, and the crop's near
  // side is at -0.4. At 2 m/s, 40 steps cover about 1.6 m: the picker gets to -0.15, inside the
  // crop, while the box is still short of it at -0.9.
  w.steps(40);
  EXPECT_EQ(crop.count("trigger enter", "Picker"), 1) << "the picker reached the crop first";
  EXPECT_EQ(crop.count("trigger enter", "Vehicle"), 0);
  EXPECT_EQ(vehicle.count("trigger enter", "Crop"), 1) << "the picker's event reaches the vehicle's object";
  // After 100 steps the vehicle has moved about 4 m: its box has reached the crop, and the
  // picker's rear, which started at -2.25, is near 1.75, beyond the crop's far side at 0.4.
  w.steps(60);
  EXPECT_EQ(crop.count("trigger enter", "Vehicle"), 1) << "then the vehicle's own box";
  EXPECT_EQ(crop.count("trigger exit", "Picker"), 1);
  EXPECT_EQ(crop.count("trigger enter"), 2);
}

TEST(PhysicsEvents, CollisionOfChildColliderReachesTheBodysObject) {
  PhysicsWorld w;
  w.load(scene({ground(), R"({"name": "Crate", "position": [0, 2, 0],
      "components": [{"type": "RigidBody", "mass": 5}],
      "children": [{"name": "Hull", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider"}]}]})"}));
  EventLog& crate = w.watch("Crate");
  EventLog& hull = w.watch("Hull");
  // From here on this name hides the ground() function, so the scene text has to be built above
  // it.
  EventLog& ground = w.watch("Ground");
  w.steps(100);
  // The hull's centre is 0.5 below the crate's origin and its bottom another 0.5 lower, so the
  // origin rests 1 m above the slab's top at y = 0.
  EXPECT_NEAR(w.position("Crate").y, 1.0f, 0.05f) << "rests on its hull";
  EXPECT_EQ(crate.count("collision enter", "Ground"), 1);
  EXPECT_EQ(hull.count("collision enter", "Ground"), 1);
  EXPECT_EQ(ground.count("collision enter", "Hull"), 1);
  EXPECT_GT(crate.count("collision stay", "Ground"), 30) << "resting contact stays";
  EXPECT_EQ(crate.count("collision exit"), 0);
}

// One row of the pair table. The component texts are spliced into the scene as they are, so each
// must be a whole JSON array.
struct PairCase {
  const char* name;
  const char* a;  // components of A, at the origin
  const char* b;  // components of B, overlapping A
  int triggerEnters;
  int collisionEnters;
};
// Readable case names in test lists and failure messages.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kStaticBox = R"([{"type": "BoxCollider"}])";
constexpr const char* kStaticTrigger = R"([{"type": "BoxCollider", "isTrigger": true}])";
constexpr const char* kKinematicBox = R"([{"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider"}])";
constexpr const char* kKinematicTrigger =
    R"([{"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider", "isTrigger": true}])";
constexpr const char* kFloatingBox = R"([{"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider"}])";
// Flat ground 0.3 above A's origin: B's box (0 to 1) sinks into it.
constexpr const char* kTerrain =
    R"([{"type": "HeightFieldCollider", "cells": 1, "size": 10, "heights": [0.3, 0.3, 0.3, 0.3]}])";

class PairRules : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairRules, PairMeetsOnlyWhenTheRulesSaySo) {
  const PairCase& c = GetParam();
  PhysicsWorld w;
  w.load(scene({std::string(R"({"name": "A", "components": )") + c.a + "}",
                std::string(R"({"name": "B", "position": [0, 0.5, 0], "components": )") + c.b + "}"}));
  EventLog& a = w.watch("A");
  EventLog& b = w.watch("B");
  // Three steps rather than one, so a pair that entered again while still overlapping would show
  // as a count above 1.
  w.steps(3);
  EXPECT_EQ(a.count("trigger enter"), c.triggerEnters);
  EXPECT_EQ(b.count("trigger enter"), c.triggerEnters);
  EXPECT_EQ(a.count("collision enter"), c.collisionEnters);
  EXPECT_EQ(b.count("collision enter"), c.collisionEnters);
}

// The rows read as rules: a trigger pair reports when at least one side has a RigidBody, kinematic
// or not, and a collision needs a dynamic body on one side. Terrain is the exception for triggers:
// a kinematic trigger meets a static box but not the height field. The case names become test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    PhysicsEvents, PairRules,
    ::testing::Values(PairCase{"StaticTriggerAndStaticCollider", kStaticTrigger, kStaticBox, 0, 0},
                      PairCase{"TwoStaticTriggers", kStaticTrigger, kStaticTrigger, 0, 0},
                      PairCase{"StaticTriggerAndKinematicBody", kStaticTrigger, kKinematicBox, 1, 0},
                      PairCase{"KinematicTriggerAndStaticCollider", kKinematicTrigger, kStaticBox, 1, 0},
                      PairCase{"KinematicTriggerAndStaticTrigger", kKinematicTrigger, kStaticTrigger, 1, 0},
                      PairCase{"StaticColliderAndKinematicBody", kStaticBox, kKinematicBox, 0, 0},
                      PairCase{"TwoKinematicBodies", kKinematicBox, kKinematicBox, 0, 0},
                      PairCase{"StaticColliderAndDynamicBody", kStaticBox, kFloatingBox, 0, 1},
                      PairCase{"KinematicAndDynamicBody", kKinematicBox, kFloatingBox, 0, 1},
                      // No trigger's rule reads the ground, and a vehicle's triggers lie on it.
                      PairCase{"TerrainAndKinematicTrigger", kTerrain, kKinematicTrigger, 0, 0},
                      PairCase{"TerrainAndStaticTrigger", kTerrain, kStaticTrigger, 0, 0},
                      PairCase{"TerrainAndDynamicBody", kTerrain, kFloatingBox, 0, 1}),
    [](const ::testing::TestParamInfo<PairCase>& p) { return std::string(p.param.name); });

// Deactivates the object of whatever enters its trigger.
class Bouncer : public Component {
 public:
  void onTriggerEnter(Collider& other) override { other.gameObject().setActive(false); }
};

TEST(PhysicsEvents, DeactivatedObjectLeavesSilentlyAndComesBackWithANewEnter) {
  PhysicsWorld w;
  // The kinematic ball is given no position, so it sits at the origin inside the slab and does not
  // fall: one enter in the first step, then a stay in each of the next two.
  w.load(scene({kTriggerSlab, R"({"name": "Ball", "components": [
      {"type": "RigidBody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.25}]})"}));
  EventLog& trigger = w.watch("Trigger");
  EventLog& ball = w.watch("Ball");
  w.steps(3);
  ASSERT_EQ(trigger.count("trigger enter", "Ball"), 1);
  ASSERT_EQ(trigger.count("trigger stay", "Ball"), 2);

  w.object("Ball").setActive(false);
  w.steps(5);
  EXPECT_EQ(trigger.count("trigger exit"), 0) << "deactivation forgets the pair without an exit";
  EXPECT_EQ(trigger.count("trigger stay", "Ball"), 2);
  EXPECT_EQ(ball.entries.size(), 3u) << "an inactive object hears nothing";

  // The ball is inactive here; the fixture looks it up with findAny, which also finds inactive
  // objects.
  w.object("Ball").setActive(true);
  w.steps(1);
  EXPECT_EQ(trigger.count("trigger enter", "Ball"), 2) << "a new pair after reactivation";
  EXPECT_EQ(ball.count("trigger enter", "Trigger"), 2);
}

TEST(PhysicsEvents, DeactivationInsideAHandlerDropsTheRestOfThePair) {
  PhysicsWorld w;
  w.load(scene({kTriggerSlab, kFallingBall}));
  w.object("Trigger").addComponent<Bouncer>();
  EventLog& trigger = w.watch("Trigger");
  EventLog& ball = w.watch("Ball");
  w.steps(150);
  // The trigger's own log still gets the enter, although a neighbour on the same object switched
  // the ball off.
  EXPECT_EQ(trigger.count("trigger enter", "Ball"), 1);
  EXPECT_EQ(trigger.count("trigger stay"), 0);
  EXPECT_EQ(trigger.count("trigger exit"), 0);
  EXPECT_FALSE(w.object("Ball").activeSelf());
  EXPECT_EQ(ball.entries.size(), 0u) << "the ball was deactivated before its side of the enter";
  // The enter comes when the centre has just dropped below 0.75, so the ball stays a little under
  // that height; had it kept falling, it would be some 40 m down.
  EXPECT_GT(w.position("Ball").y, 0) << "out of the world: it stopped falling";
}

TEST(PhysicsEvents, DisabledComponentHearsNothingButItsNeighboursDo) {
  PhysicsWorld w;
  w.load(scene({kTriggerSlab, kFallingBall}));
  EventLog& off = w.watch("Trigger");
  EventLog& on = w.watch("Trigger");
  off.setEnabled(false);
  w.steps(150);
  EXPECT_TRUE(off.entries.empty());
  // This count proves that the ball did meet the trigger, so the empty log above means silence and
  // not a miss.
  EXPECT_EQ(on.count("trigger enter"), 1);
}

}  // namespace
}  // namespace furrow::test

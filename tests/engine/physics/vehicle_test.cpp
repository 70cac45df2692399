// Wheels and the vehicle controller: suspension, slip reports, top speed, braking, steering, and a
// crash into a wall.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsWorld.h"

namespace furrow::test {
namespace {

// Drops the bool that getGroundHit returns, so a test can check what the record holds for a wheel
// in the air as well as for one on the ground.
WheelHit hitOf(PhysicsWorld& w, const char* wheel) {
  WheelHit hit;
  hit.sidewaysSlip = 123;  // the query must overwrite the whole record
  w.component<WheelCollider>(wheel).getGroundHit(hit);
  return hit;
}

TEST(Vehicle, SettlesOnItsSpringsWithEveryWheelOnTheGround) {
  PhysicsWorld w;
  w.load(scene({ground(), vehicle()}));
  w.steps(100);
  for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    auto& wheel = w.component<WheelCollider>(name);
    EXPECT_TRUE(wheel.isGrounded()) << name;
    WheelHit hit;
    ASSERT_TRUE(wheel.getGroundHit(hit)) << name;
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.collider, &w.component<Collider>("Ground"));
    EXPECT_NEAR(wheel.wheelPosition().y, 0.45f, 1e-3f) << "the wheel centre sits a radius above the ground";
  }
  // 1500 kg on four 35 kN/m springs: each compresses by about 0.105 m of its 0.3 m.
  EXPECT_NEAR(w.position("Tractor").y, 0.45f + 0.3f - 0.105f, 0.01f);
  // currentSpeed is in km/h, as the top speeds are, so this allows about 0.014 m/s.
  EXPECT_LT(w.component<VehicleController>("Tractor").currentSpeed(), 0.05f);
}

TEST(Vehicle, WheelOffTheGroundReportsNoContactAndNoSlip) {
  PhysicsWorld w;
  w.load(scene({ground(), vehicle("Tractor", 30, 0, 0)}));
  // From 20 m up, the 0.1 s of fall in five steps cannot bring a wheel near the ground. The
  // sideways and forward velocity set next would show as slip if it were worked out without a
  // contact.
  w.object("Tractor").transform().setPosition({0, 20, 0});
  w.component<RigidBody>("Tractor").setVelocity({3, 0, 5});
  w.drive(1);
  w.steps(5);
  for (const char* name : {"WheelFL", "WheelRR"}) {
    WheelHit hit = hitOf(w, name);
    EXPECT_FALSE(w.component<WheelCollider>(name).isGrounded());
    EXPECT_EQ(hit.sidewaysSlip, 0.0f);
    EXPECT_EQ(hit.forwardSlip, 0.0f);
    EXPECT_EQ(hit.point, Vec3(0));
    EXPECT_EQ(hit.collider, nullptr);
  }
  EXPECT_GT(std::fabs(w.component<WheelCollider>("WheelRL").rpm()), 0.0f) << "the motor spins a wheel in the air";
}

TEST(Vehicle, SlidingSidewaysReportsSlipAcrossTheWheel) {
  PhysicsWorld w;
  w.load(scene({ground(), vehicle()}));
  w.steps(60);
  EXPECT_LT(std::fabs(hitOf(w, "WheelFL").sidewaysSlip), 1e-3f) << "standing still hardly slips";
  w.component<RigidBody>("Tractor").setVelocity({4, 0, 0});  // to the vehicle's right
  w.steps(1);
  for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    WheelHit hit = hitOf(w, name);
    EXPECT_GT(hit.sidewaysSlip, 1.0f) << name << ": slipping to the wheel's right";
    EXPECT_GE(std::fabs(hit.sidewaysSlip), 0.0001f);
  }
  w.steps(100);
  EXPECT_LT(glm::length(w.component<RigidBody>("Tractor").velocity()), 0.2f) << "the tyres' grip stops the slide";
}

struct SpeedCase {
  const char* name;
  float topSpeed;  // km/h
};
// Readable case names in test lists and failure messages.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class TopSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(TopSpeed, ReachesItsTopSpeedOnFlatGroundAndStopsUnderBrake) {
  const SpeedCase& c = GetParam();
  PhysicsWorld w;
  // The slab reaches 400 m each way. From z = -350, 20 s at 30 km/h (8.3 m/s) is about 167 m, so
  // even the fastest case ends well before the edge.
  w.load(scene({ground(400), vehicle(c.name, c.topSpeed, 0, -350)}));
  auto& controller = w.component<VehicleController>(c.name);
  w.steps(50);
  w.drive(1);
  float fastest = 0;
  for (int i = 0; i < 20 * 50; ++i) {
    w.steps(1);
    fastest = std::max(fastest, controller.currentSpeed());
  }
  EXPECT_NEAR(controller.currentSpeed(), c.topSpeed, 0.5f);
  EXPECT_LT(fastest, c.topSpeed + 0.5f) << "never much over the top speed";
  Vec3 p = w.position(c.name);
  EXPECT_NEAR(p.x, 0.0f, 0.5f) << "drives straight";
  EXPECT_NEAR(p.y, 0.645f, 0.05f) << "stays on its wheels";

  w.drive(0, 1);
  int steps = 0;
  // The limit of 5 s ends the loop if the vehicle does not stop, and the count then fails the
  // check below. From 30 km/h, stopping within 3 s takes an average braking of about 2.8 m/s per
  // second.
  while (controller.currentSpeed() > 0.05f && steps < 5 * 50) {
    w.steps(1);
    ++steps;
  }
  EXPECT_LT(steps, 3 * 50) << "full brake stops it within three seconds";
  Vec3 stopped = w.position(c.name);
  w.steps(100);
  EXPECT_LT(glm::length(w.position(c.name) - stopped), 0.02f) << "held by the brakes";
}

INSTANTIATE_TEST_SUITE_P(Vehicle, TopSpeed,
                         ::testing::Values(SpeedCase{"Tractor", 30}, SpeedCase{"Harvester", 20},
                                           SpeedCase{"Excavator", 12}),
                         [](const ::testing::TestParamInfo<SpeedCase>& p) { return std::string(p.param.name); });

TEST(Vehicle, ReverseBrakesFirstThenBacksAtHalfTheTopSpeed) {
  PhysicsWorld w;
  w.load(scene({ground(400), vehicle()}));
  auto& controller = w.component<VehicleController>("Tractor");
  w.drive(1);
  w.steps(5 * 50);
  ASSERT_GT(controller.currentSpeed(), 25.0f);
  float z = w.position("Tractor").z;
  w.drive(-1);
  w.steps(15 * 50);
  EXPECT_LT(w.position("Tractor").z, z + 40) << "braked, then reversed";
  // currentSpeed comes out positive in reverse too, so the direction is read from the velocity
  // along the vehicle's forward axis. The 15 below is half of the rig's default 30 km/h.
  EXPECT_LT(glm::dot(w.component<RigidBody>("Tractor").velocity(), w.object("Tractor").transform().forward()), 0.0f);
  EXPECT_NEAR(controller.currentSpeed(), 15.0f, 0.5f);
}

TEST(Vehicle, SteeringTurnsTheVehicleAndTheLockNarrowsWithSpeed) {
  PhysicsWorld w;
  w.load(scene({ground(400), vehicle()}));
  auto& front = w.component<WheelCollider>("WheelFL");
  auto& rear = w.component<WheelCollider>("WheelRL");
  w.drive(0.3f, 0, 1);
  w.steps(50);
  // Full lock is 30 degrees at rest and loses 60 percent of that by the top speed of 30 km/h: 30
  // at 0, 21 at 15 km/h, 12 at 30 km/h. The 50 steps above last longer than the easing of the
  // steering, so the wheel has caught up with its target.
  EXPECT_NEAR(front.drive.steerAngle,
              30.0f * (1 - 0.6f * w.component<VehicleController>("Tractor").currentSpeed() / 30.0f), 1.0f);
  EXPECT_EQ(rear.drive.steerAngle, 0.0f) << "only the front wheels steer";
  w.steps(200);
  float yaw = w.object("Tractor").transform().eulerAngles().y;
  EXPECT_GT(yaw, 20.0f) << "turned right";
  EXPECT_LT(std::fabs(deltaAngle(0, w.object("Tractor").transform().eulerAngles().z)), 5.0f) << "upright";
  w.drive(1, 0, 1);
  w.steps(10 * 50);
  EXPECT_NEAR(w.position("Tractor").y, 0.645f, 0.1f) << "a full-speed turn does not roll it over";
  // By the formula above, the lock falls under 20 degrees once the speed passes about 16.7 km/h.
  EXPECT_LT(front.drive.steerAngle, 20.0f);
}

// Keys give full lock at once; the wheels follow over about 0.3 s and straighten faster.
TEST(Vehicle, SteeringFromKeysEasesInAndComesBackFaster) {
  PhysicsWorld w;
  w.load(scene({ground(), vehicle()}));
  auto& front = w.component<WheelCollider>("WheelFL");
  w.steps(50);
  // Standing still, the lock is the full 30 degrees, reached in 15 steps: 2 degrees a step, so 10
  // after five.
  w.drive(0, 0, 1);
  w.steps(5);  // 0.1 s: a tap
  EXPECT_NEAR(front.drive.steerAngle, 10.0f, 1.0f) << "a tap of the key steers a third of the way";
  w.steps(5);
  EXPECT_NEAR(front.drive.steerAngle, 20.0f, 1.0f);
  w.steps(5);
  EXPECT_NEAR(front.drive.steerAngle, 30.0f, 0.01f) << "full lock after 0.3 s";
  w.drive(0, 0, 0);
  // Coming back takes 5 degrees a step: 30 - 4 * 5 = 10, and two more steps reach exactly 0
  // without overshoot.
  w.steps(4);
  EXPECT_NEAR(front.drive.steerAngle, 10.0f, 1.0f) << "lets go faster than it steers in";
  w.steps(2);
  EXPECT_EQ(front.drive.steerAngle, 0.0f);
  w.drive(0, 0, 1);
  w.steps(15);
  w.drive(0, 0, -1);
  // Six steps from 30 to the centre at the fast rate, then 15 out to -30 at the slow one; at the
  // slow rate all the way it would need 30.
  w.steps(6 + 15);
  EXPECT_NEAR(front.drive.steerAngle, -30.0f, 0.01f) << "across: back to the centre fast, then out as before";
}

// The rig with a tall cab and its weight up in it: laid on its side it stays there, as a tractor does.
std::string tallVehicle() {
  std::string v = vehicle();
  // Replaces exact text from vehicle(). If that text changes there, find gives npos and replace
  // throws std::out_of_range, so the test fails instead of running on the low rig.
  auto swap = [&](std::string_view from, std::string_view to) { v.replace(v.find(from), from.size(), to); };
  swap(R"("centerOfMass": [0, -0.3, 0])", R"("centerOfMass": [0, 0.5, 0])");
  swap(R"("size": [1.8, 0.8, 3.2], "center": [0, 0.3, 0])", R"("size": [1.8, 2.4, 3.2], "center": [0, 0.9, 0])");
  return v;
}

struct Lying {
  const char* name;
  Vec3 euler;  // degrees, from standing heading 40 degrees right
};
void PrintTo(const Lying& c, std::ostream* os) { *os << c.name; }

class LeftLying : public ::testing::TestWithParam<Lying> {};

// Left on its side or roof, the vehicle is set back on its wheels where it lies after 3 s, heading
// the way it was.
TEST_P(LeftLying, IsSetBackOnItsWheelsAfterThreeSeconds) {
  PhysicsWorld w;
  w.load(scene({ground(), tallVehicle()}));
  GameObject& tractor = w.object("Tractor");
  auto& controller = w.component<VehicleController>("Tractor");
  // The right-hand rotation applies first: the vehicle is rolled about its own length, then turned
  // 40 degrees, so the heading is 40 in all three cases.
  tractor.transform().setRotation(fromEuler(Vec3(0, 40, 0)) * fromEuler(GetParam().euler));
  tractor.transform().setPosition({5, 1.5f, 5});
  w.steps(2);
  ASSERT_TRUE(controller.isTipped());
  w.steps(50);  // settled where it fell
  const Vec3 lay = w.position("Tractor");
  ASSERT_TRUE(controller.isTipped());
  // 2 + 50 + 96 = 148 steps, or 2.96 s, just short of the 3 s limit at 150 steps. The four steps
  // after the check make 152, or 3.04 s, just past it.
  w.steps(148 - 52);
  EXPECT_TRUE(controller.isTipped()) << "set upright before 3 s";
  w.steps(4);
  EXPECT_FALSE(controller.isTipped()) << "still lying after 3 s";
  w.steps(100);
  EXPECT_GT(tractor.transform().up().y, std::cos(2 * kDegToRad)) << "not upright";
  for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
    EXPECT_TRUE(w.component<WheelCollider>(name).isGrounded()) << name;
  const Vec3 now = w.position("Tractor");
  // Horizontal distance only, since being set upright changes the height.
  EXPECT_LT(std::hypot(now.x - lay.x, now.z - lay.z), 1.5f) << "set upright away from where it lay";
  EXPECT_NEAR(deltaAngle(40, tractor.transform().eulerAngles().y), 0.0f, 2.0f) << "heading another way";
}

INSTANTIATE_TEST_SUITE_P(Vehicle, LeftLying,
                         ::testing::Values(Lying{"OnItsLeftSide", {0, 0, 90}}, Lying{"OnItsRightSide", {0, 0, -90}},
                                           Lying{"OnItsRoof", {0, 0, 180}}),
                         [](const ::testing::TestParamInfo<Lying>& p) { return std::string(p.param.name); });

TEST(Vehicle, WithUprightAfterZeroItStaysLying) {
  PhysicsWorld w;
  w.load(scene({ground(), tallVehicle()}));
  w.component<VehicleController>("Tractor").uprightAfter = 0;
  w.object("Tractor").transform().setRotation(fromEuler(Vec3(0, 0, 90)));
  w.object("Tractor").transform().setPosition({0, 1.5f, 0});
  // 10 s is more than three times the 3 s after which the test above finds it upright, so zero has
  // to switch righting off rather than make it immediate.
  w.steps(10 * 50);
  EXPECT_TRUE(w.component<VehicleController>("Tractor").isTipped());
}

TEST(Vehicle, WithoutInputItHoldsItsBrakesAndIgnoresThePedals) {
  PhysicsWorld w;
  w.load(scene({ground(), vehicle()}));
  auto& controller = w.component<VehicleController>("Tractor");
  controller.acceptInput = false;
  w.drive(1);
  w.steps(150);
  EXPECT_LT(controller.currentSpeed(), 0.1f);
  // A low speed could also come from a motor working against the brakes; the torques show that the
  // motor is off and the brakes are on.
  EXPECT_EQ(w.component<WheelCollider>("WheelRL").drive.motorTorque, 0.0f);
  EXPECT_GT(w.component<WheelCollider>("WheelRL").drive.brakeTorque, 0.0f);
}

TEST(Vehicle, DrivenIntoAWallGetsCollisionEnter) {
  PhysicsWorld w;
  w.load(scene(
      {ground(), vehicle(),
       R"({"name": "Wall", "position": [0, 1, 12], "components": [{"type": "BoxCollider", "size": [6, 2, 1]}]})"}));
  EventLog& tractor = w.watch("Tractor");
  EventLog& wall = w.watch("Wall");
  w.steps(50);
  EXPECT_EQ(tractor.count("collision enter"), 0) << "standing on its wheels touches nothing";
  w.drive(1);
  // 8 s of full throttle keep it pushing at the wall, and each side must still count one enter, so
  // the contact may not break and form again.
  w.steps(8 * 50);
  EXPECT_EQ(tractor.count("collision enter", "Wall"), 1);
  EXPECT_EQ(wall.count("collision enter", "Tractor"), 1);
  // The wall's near face is at 12 - 0.5 and the body's box reaches 1.6 ahead of its centre, so the
  // centre stops near 9.9, with 0.1 of slack.
  EXPECT_LT(w.position("Tractor").z, 12 - 0.5f - 1.6f + 0.1f) << "stopped at the wall";
}

TEST(Vehicle, SameInputsGiveTheSameRun) {
  // Each run builds its own world and engine, so the second does not start from anything the first
  // left in them.
  auto run = [] {
    PhysicsWorld w;
    w.load(scene({ground(), vehicle(),
                  R"({"name": "Crate", "position": [2, 0.5, 15], "components": [
                    {"type": "RigidBody", "mass": 50}, {"type": "BoxCollider"}]})"}));
    w.drive(1, 0, 0.2f);
    w.steps(200);
    w.drive(0.5f, 0, -1);
    w.steps(200);
    return std::make_pair(w.position("Tractor"), w.position("Crate"));
  };
  auto first = run();
  auto second = run();
  // Exact equality, not nearness: a difference of rounding size already means that the two runs
  // parted.
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}

}  // namespace
}  // namespace furrow::test

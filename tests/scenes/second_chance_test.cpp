// The watched second chance is worth the video: the crash that offered it is over, however the
// vehicle rebounds off what it hit or stays against it, and the vehicle is back on its wheels.
// Only a new crash, after the vehicle has come free, ends the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "scenes/ShippedLevel.h"

namespace furrow {
namespace {

using test::ShippedLevel;

// Signed turn in degrees from `forward` to `to` on the ground; positive turns right.
float turnTo(Vec3 forward, Vec3 to) {
  return std::atan2(forward.z * to.x - forward.x * to.z, forward.x * to.x + forward.z * to.z) * kRadToDeg;
}

struct Crash {
  int level;
  float steer;  // held with full throttle from the start until the vehicle runs into something
};
void PrintTo(const Crash& c, std::ostream* os) {
  *os << "level" << c.level << (c.steer < 0 ? "_left" : "_right") << static_cast<int>(std::abs(c.steer) * 10);
}

class AfterTheSecondChance : public ::testing::TestWithParam<Crash> {};

// Every level's vehicle, turning flat out from the start, runs into what stands in its way (a
// hedge, a tree, a fence, a gate): the player watches, keeps pushing a moment and lets go while it
// rebounds; then backs off clear of it, and drives back into it.
TEST_P(AfterTheSecondChance, OnlyANewCrashEndsTheLevel) {
  const Crash& c = GetParam();
  ShippedLevel level(c.level);
  level.drive(1, c.steer);
  ASSERT_TRUE(level.until([&] { return level.dialogueShown(); }, 20)) << "drove into nothing";
  const Vec3 crashedAt = level.vehicle().transform().position();
  ASSERT_TRUE(level.watchTheAd());
  ASSERT_FALSE(level.dialogueShown());
  level.world.seconds(1);
  level.drive(0, 0);
  level.world.seconds(2);
  EXPECT_FALSE(level.failed()) << "the crash that was forgiven ended the level";
  EXPECT_EQ(level.world.scene().name(), "Gameplay");
  EXPECT_LT(level.tilt(), 30.0f);

  level.drive(-1, 0);
  level.world.seconds(2.5f);
  level.drive(0, 0);
  level.world.seconds(2);
  ASSERT_FALSE(level.failed()) << "backing off ended the level";
  EXPECT_TRUE(level.until(
      [&] {
        if (level.failed()) return true;
        Transform& t = level.vehicle().transform();
        level.drive(1, std::clamp(turnTo(t.forward(), crashedAt - t.position()) / 25, -1.0f, 1.0f));
        return false;
      },
      10))
      << "a new crash did not end the level";
}

// Each level once, and level 9 (whose hedge gave the rebound) from both sides.
INSTANTIATE_TEST_SUITE_P(EveryLevel, AfterTheSecondChance,
                         ::testing::Values(Crash{1, 0.3f}, Crash{2, -0.5f}, Crash{3, -0.5f}, Crash{4, -0.5f},
                                           Crash{5, -0.5f}, Crash{6, -0.3f}, Crash{7, -0.3f}, Crash{8, 0.5f},
                                           Crash{9, -0.5f}, Crash{9, 0.5f}, Crash{10, -0.5f}),
                         [](const ::testing::TestParamInfo<Crash>& p) {
                           std::ostringstream name;
                           PrintTo(p.param, &name);
                           return name.str();
                         });

// Laid on its side, the tractor's body meets the ground: a crash. Watching the video puts it back on
// its wheels where it lay, at once, instead of leaving it to creep about on its side.
TEST(SecondChance, WatchingSetsATippedVehicleBackOnItsWheels) {
  ShippedLevel level(1);
  GameObject& tractor = level.vehicle();
  level.world.seconds(1);
  const Vec3 lay = tractor.transform().position() + Vec3(0, 1, 0);
  tractor.getComponent<RigidBody>()->moveTo(lay, angleAxis(90, Vec3(0, 0, 1)));
  ASSERT_TRUE(level.until([&] { return level.dialogueShown(); }, 2)) << "lying on its side was no crash";
  ASSERT_TRUE(level.controller().isTipped());
  ASSERT_TRUE(level.watchTheAd());
  EXPECT_FALSE(level.controller().isTipped()) << "still on its side after watching";
  level.world.seconds(1);
  EXPECT_LT(level.tilt(), 5.0f);
  Vec3 now = tractor.transform().position();
  EXPECT_LT(std::hypot(now.x - lay.x, now.z - lay.z), 1.5f) << "set upright somewhere else";
  for (auto& wheel : level.controller().wheels) EXPECT_TRUE(wheel.get() && wheel.get()->isGrounded());
  EXPECT_EQ(level.world.scene().name(), "Gameplay");
}

}  // namespace
}  // namespace furrow

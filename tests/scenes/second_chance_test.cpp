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

struct Crash {
  int level;
  float steer;  // held with full throttle from the start until the crash
};
void PrintTo(const Crash& c, std::ostream* os) {
  *os << "level" << c.level << (c.steer < 0 ? "_left" : "_right") << std::abs(c.steer);
}

class AfterTheSecondChance : public ::testing::TestWithParam<Crash> {};

// Every level's vehicle driven into what stands nearest its way (a hedge, a tree, a fence, a car):
// the player watches, keeps pushing a moment, lets go while it rebounds, backs off and drives into
// it again.
TEST_P(AfterTheSecondChance, OnlyANewCrashEndsTheLevel) {
  ShippedLevel level(GetParam().level);
  level.drive(1, GetParam().steer);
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
  // Back the way it came, steering for where it crashed.
  EXPECT_TRUE(level.until(
      [&] {
        if (level.failed()) return true;
        Transform& t = level.vehicle().transform();
        Vec3 to = crashedAt - t.position();
        float error = std::atan2(t.forward().z * to.x - t.forward().x * to.z, glm::dot(t.forward(), to)) * kRadToDeg;
        level.drive(1, std::clamp(error / 25, -1.0f, 1.0f));
        return false;
      },
      10))
      << "a new crash did not end the level";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AfterTheSecondChance, ::testing::ValuesIn([] {
                           std::vector<Crash> crashes;
                           for (int level = 1; level <= 10; ++level)
                             for (float steer : {-0.5f, -0.3f}) crashes.push_back({level, steer});
                           crashes[12].steer = 0.5f;       // level 7's harvester turns into the wheat instead
                           crashes.push_back({9, -1.0f});  // full lock into level 9's hedge
                           return crashes;
                         }()),
                         [](const ::testing::TestParamInfo<Crash>& p) {
                           std::ostringstream name;
                           PrintTo(p.param, &name);
                           std::string s = name.str();
                           std::replace(s.begin(), s.end(), '.', '_');
                           return s;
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

// How every level's vehicle handles as the player drives it: a full-lock turn at its top speed
// leaves it on its wheels.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "scenes/ShippedLevel.h"

namespace furrow {
namespace {

using test::ShippedLevel;

struct Turn {
  int level;
  float steer;
};
void PrintTo(const Turn& t, std::ostream* os) { *os << "level" << t.level << (t.steer > 0 ? "_right" : "_left"); }

class FullLock : public ::testing::TestWithParam<Turn> {};

// Flat out from the start until the top speed, then the keys held to full lock: an ordinary turn.
TEST_P(FullLock, AtTopSpeedKeepsTheVehicleOnItsWheels) {
  ShippedLevel level(GetParam().level);
  VehicleController& controller = level.controller();
  level.drive(1, 0);
  ASSERT_TRUE(level.until([&] { return controller.currentSpeed() > 0.95f * controller.topSpeed; }, 12))
      << "not at its top speed after 12 s: " << controller.currentSpeed() << " km/h";
  level.drive(1, GetParam().steer);
  float worst = 0;
  // Long enough for the lean to build up and settle; a whole circle would leave the level.
  for (int f = 0; f < static_cast<int>(2.5f * 60); ++f) {
    level.world.frames(1);
    ASSERT_FALSE(level.dialogueShown()) << "the turn ran into something at " << f / 60.0f << " s";
    worst = std::max(worst, level.tilt());
  }
  EXPECT_LT(worst, 30.0f) << "the turn tipped the vehicle";
  EXPECT_GT(controller.steering() * GetParam().steer, 0.99f) << "the keys did not reach full lock";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FullLock, ::testing::ValuesIn([] {
                           std::vector<Turn> turns;
                           for (int level = 1; level <= 10; ++level)
                             for (float steer : {-1.0f, 1.0f}) turns.push_back({level, steer});
                           return turns;
                         }()),
                         [](const ::testing::TestParamInfo<Turn>& p) {
                           std::ostringstream name;
                           PrintTo(p.param, &name);
                           return name.str();
                         });

}  // namespace
}  // namespace furrow

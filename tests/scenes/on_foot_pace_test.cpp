// The farmer and the camel go at paces they could manage: walking at a walk, running at a run,
// and both slower than the tractor they leave behind.
#include <gtest/gtest.h>

#include <cmath>

#include "game/level/TractorScript.h"
#include "game/objectives/DemoChar_2.h"
#include "game/objectives/DropCharacterSystem.h"
#include "scenes/ShippedLevel.h"

namespace furrow {
namespace {

using test::ShippedLevel;

struct Body {
  const char* name;
  int level;
  bool camel;  // the camel, reached by the farmer's drop; else the farmer, once the tractor is parked
  float walk;  // km/h at most, walking
  float run;   // km/h at most, running
};
void PrintTo(const Body& b, std::ostream* os) { *os << b.name; }

class OnFootPace : public ::testing::TestWithParam<Body> {};

TEST_P(OnFootPace, WalksAndRunsSlowerThanTheVehicles) {
  const Body& b = GetParam();
  ShippedLevel level(b.level);
  Scene& scene = level.world.scene();
  const float tractorTop = level.controller().topSpeed;
  GameObject* parking = scene.findWithTag("Destination");
  ASSERT_NE(parking, nullptr);
  level.vehicle().getComponent<game::TractorScript>()->onTriggerEnter(*parking->getComponent<Collider>());
  level.world.frames(2);
  const std::string at = "/Level " + std::to_string(b.level);
  GameObject* body = &level.world.object(at + "/Character/Walker");
  if (b.camel) {
    GameObject* drop = scene.findWithTag("DropBoxChar");
    ASSERT_NE(drop, nullptr);
    body->getComponent<game::DropCharacterSystem>()->onTriggerEnter(*drop->getComponent<Collider>());
    level.world.frames(10);
    body = &level.world.object(at + "/Delivery/Camel");
  }
  ASSERT_TRUE(body->getComponent<game::DemoChar_2>()->isActiveAndEnabled());
  Input& input = level.world.engine().input();
  auto pace = [&] {  // km/h over two seconds of full forward input, after one to get going
    input.setAxis(InputSource::Script, "Vertical", 1);
    level.world.seconds(1);
    const Vec3 from = body->transform().position();
    level.world.seconds(2);
    const Vec3 to = body->transform().position();
    input.setAxis(InputSource::Script, "Vertical", 0);
    level.world.frames(2);
    return std::hypot(to.x - from.x, to.z - from.z) / 2 * 3.6f;
  };
  const float walking = pace();
  // The run: a frame of sideways input with the run button held.
  input.setAxis(InputSource::Script, "Horizontal", 0.5f);
  input.setButton(InputSource::Script, "Jump", true);
  level.world.frames(1);
  input.setAxis(InputSource::Script, "Horizontal", 0);
  input.setButton(InputSource::Script, "Jump", false);
  const float running = pace();
  EXPECT_GT(walking, 3.0f);
  EXPECT_LE(walking, b.walk);
  EXPECT_GT(running, walking * 1.5f) << "running is no faster than walking";
  EXPECT_LE(running, b.run);
  EXPECT_LT(running, tractorTop * 0.75f) << "outruns the tractor";
}

INSTANTIATE_TEST_SUITE_P(Shipped, OnFootPace,
                         ::testing::Values(Body{"Farmer", 1, false, 7, 15}, Body{"Camel", 3, true, 8, 22}),
                         [](const ::testing::TestParamInfo<Body>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace furrow

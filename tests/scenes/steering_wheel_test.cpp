// With the steering wheel chosen, levels are played by touch alone: the autopilot turns the HUD's
// wheel with a dragging finger and holds the pedals, and the arrows are not on screen.
#include <gtest/gtest.h>

#include <cmath>

#include "content/autopilot/Autopilot.h"
#include "content/glue/DriverControls.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/settings.h"
#include "game/Game.h"
#include "game/state/Progress.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

struct WheelCase {
  int level;
  float turns;  // degrees the wheel must have been turned at least: level 1's road is straight
};

class WheelLevel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelLevel, TheAutopilotPassesItTurningTheWheel) {
  const int level = GetParam().level;
  test::SceneFixture world;
  world.engine().settings().steering = SteeringMode::Wheel;
  game::chooseLevel(world.engine(), level);
  world.loadShipped("Gameplay");
  content::Autopilot pilot(world.engine());
  bool ended = false, passed = false;
  pilot.onResult = [&](const content::LevelResult& r) { ended = true, passed = r.passed; };
  pilot.playCurrent(-1);
  auto& wheel = world.component<content::SteeringWheel>("SteeringWheel");
  float turned = 0;
  bool arrowsShown = false;
  for (int f = 0; f < 60 * 300 && !ended; ++f) {
    pilot.beforeFrame();
    world.engine().frame(world.engine().headlessFrameTime());
    if (world.scene().name() != "Gameplay") continue;
    turned = std::max(turned, std::fabs(wheel.angle()));
    arrowsShown |= world.object("/HUD/Gameplaybuttons/Left").activeInHierarchy();
  }
  ASSERT_TRUE(ended) << "level " << level << " did not end";
  EXPECT_TRUE(passed) << "level " << level << " failed with the wheel";
  EXPECT_GE(turned, GetParam().turns) << "the wheel was hardly turned";
  EXPECT_FALSE(arrowsShown) << "the arrows showed beside the wheel";
}

// Level 6 ploughs its field in circles, which takes the wheel well round.
INSTANTIATE_TEST_SUITE_P(Levels, WheelLevel, ::testing::Values(WheelCase{1, 0}, WheelCase{6, 30}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

}  // namespace
}  // namespace furrow

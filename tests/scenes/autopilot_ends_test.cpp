// A full run of the autopilot always ends, and says why when it did not play the game through: a
// level it cannot choose, a level failed with every try used, a scene that does not load.
#include <gtest/gtest.h>

#include "content/autopilot/Autopilot.h"
#include "engine/prefs.h"
#include "game/Game.h"
#include "game/state/Progress.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

// Runs the autopilot's full run for at most `seconds` of frames; true if it finished.
bool runFor(test::SceneFixture& world, content::Autopilot& pilot, double seconds) {
  Engine& engine = world.engine();
  for (long f = 0; f < static_cast<long>(seconds * 60) && !pilot.finished(); ++f) {
    pilot.beforeFrame();
    engine.frame(engine.headlessFrameTime());
  }
  return pilot.finished();
}

TEST(AutopilotEnds, ALockedLevelInLevelSelectionEndsTheRunWithTheReason) {
  test::SceneFixture world;  // a fresh profile: only level 1 is open
  game::chooseLevel(world.engine(), 3);
  world.loadShipped("LevelSelection");
  content::Autopilot pilot(world.engine());
  pilot.playFullRun();
  ASSERT_TRUE(runFor(world, pilot, 120)) << "the refused click was tried for ever";
  EXPECT_EQ(pilot.failure(), "level 3 cannot be chosen in level selection (it is locked)");
  EXPECT_EQ(world.scene().name(), "LevelSelection");
}

TEST(AutopilotEnds, ALevelFailedWithEveryTryUsedEndsTheRunAsAFailure) {
  test::SceneFixture world;
  game::chooseLevel(world.engine(), 4);
  world.engine().prefs().setInt(game::keys::LevelSuccess, 0);  // the results screen of a failed level
  world.loadShipped("GameOver");
  content::Autopilot pilot(world.engine());
  std::vector<content::LevelResult> results;
  pilot.onResult = [&](const content::LevelResult& r) { results.push_back(r); };
  pilot.playFullRun(/*retries=*/0);
  ASSERT_TRUE(runFor(world, pilot, 60));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].passed);
  EXPECT_EQ(pilot.failure(), "level 4 failed 1 time");
}

TEST(AutopilotEnds, APassedRunHasNoFailure) {
  test::SceneFixture world;
  game::chooseLevel(world.engine(), 10);
  world.engine().prefs().setInt(game::keys::LevelSuccess, 1);
  world.loadShipped("GameOver");
  content::Autopilot pilot(world.engine());
  pilot.playFullRun();
  ASSERT_TRUE(runFor(world, pilot, 60));
  EXPECT_EQ(pilot.failure(), "");
}

}  // namespace
}  // namespace furrow

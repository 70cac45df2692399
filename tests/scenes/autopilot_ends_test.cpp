// A full run of the autopilot always ends, and says why when it did not play the game through: a
// level it cannot choose, a level failed with every try used, a scene that does not load. So does
// a script's stretch of it with no time given: at once where there is no level to play, else at
// the level's end or after a full run's patience.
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

// Runs a single-level stretch for at most `seconds` of frames; true if it ended.
bool playedOut(test::SceneFixture& world, content::Autopilot& pilot, double seconds) {
  Engine& engine = world.engine();
  for (long f = 0; f < static_cast<long>(seconds * 60) && pilot.busy(); ++f) {
    pilot.beforeFrame();
    engine.frame(engine.headlessFrameTime());
  }
  return !pilot.busy();
}

TEST(AutopilotEnds, AStretchWithNoTimeOnAScreenWithoutALevelEndsAtOnce) {
  for (const char* scene : {"GameOver", "MainMenu", "LevelSelection"}) {
    SCOPED_TRACE(scene);
    test::SceneFixture world;
    world.loadShipped(scene);
    content::Autopilot pilot(world.engine());
    int reported = 0;
    pilot.onResult = [&](const content::LevelResult&) { ++reported; };
    // A first stretch that has seen the screen, as a script's "autopilot 1" before "autopilot".
    pilot.playCurrent(1);
    ASSERT_TRUE(playedOut(world, pilot, 2));
    pilot.playCurrent(-1);
    EXPECT_TRUE(playedOut(world, pilot, 1)) << "it waited on a screen that has no level";
    EXPECT_EQ(reported, 0) << "a results screen it did not play to is no result of its own";
  }
}

TEST(AutopilotEnds, ALevelThatDoesNotEndIsGivenUpAfterAFullRunsPatience) {
  test::SceneFixture world;
  world.load(R"({"objects": [{"name": "Main Camera"}]})", "Gameplay");  // a level with nothing to do
  content::Autopilot pilot(world.engine());
  pilot.playCurrent(-1);
  EXPECT_FALSE(playedOut(world, pilot, 890)) << "it gave up before its patience";
  EXPECT_TRUE(playedOut(world, pilot, 20));
  EXPECT_EQ(pilot.failure(), "the level did not end within 900 s");
  EXPECT_EQ(world.linesWith("autopilot: the level did not end within 900 s; it stops playing"), 1);
}

}  // namespace
}  // namespace furrow

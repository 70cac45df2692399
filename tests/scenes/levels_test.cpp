// Every level can be won through input alone: the autopilot plays it from a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/autopilot/Autopilot.h"
#include "engine/prefs.h"
#include "game/Game.h"
#include "game/state/Progress.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

// Runs ten times, once for each level number from 1 to 10. The level is chosen before the Gameplay
// scene loads, then the autopilot is called ahead of each frame until its result callback sets the
// flag that ends the loop or the frame budget is spent.
class Level : public ::testing::TestWithParam<int> {};

TEST_P(Level, AutopilotPassesIt) {
  int level = GetParam();
  // The level and the process id in the name keep runs side by side apart.
  auto dir = std::filesystem::temp_directory_path() /
             ("furrow-level-" + std::to_string(level) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    // The inner scope destroys the world before its folder is deleted.
    test::SceneFixture world(dir.string());
    game::chooseLevel(world.engine(), level);
    world.loadShipped("Gameplay");
    content::Autopilot pilot(world.engine());
    content::LevelResult result;
    bool ended = false;
    pilot.onResult = [&](const content::LevelResult& r) {
      result = r;
      ended = true;
    };
    pilot.playCurrent(-1);
    // 24000 frames, which is 400 seconds at 60 frames a second.
    const int maxFrames = 60 * 400;  // game seconds a level may take at most
    for (int f = 0; f < maxFrames && !ended; ++f) {
      pilot.beforeFrame();
      world.engine().frame(world.engine().headlessFrameTime());
    }
    ASSERT_TRUE(ended) << "level " << level << " did not end; last scene " << world.scene().name();
    EXPECT_TRUE(result.passed) << "level " << level << " failed after " << result.seconds << " s";
    EXPECT_EQ(world.engine().prefs().getInt(game::keys::LevelSuccess), 1);
    EXPECT_EQ(world.engine().prefs().getInt(game::keys::TimesUp), 0);
  }
  std::filesystem::remove_all(dir);
}

// Range leaves out its end, so 11 gives levels 1 to 10.
INSTANTIATE_TEST_SUITE_P(AllTen, Level, ::testing::Range(1, 11));

}  // namespace
}  // namespace furrow

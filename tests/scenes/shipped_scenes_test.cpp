// Every shipped scene loads cleanly: no unknown type or field, no dangling reference, no button
// bound to a missing method (the strict loader checks all of these), and it runs a few frames
// without an error in the log.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/menus/LevelSelection.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

class ShippedScene : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedScene, LoadsAndRunsWithoutErrors) {
  test::SceneFixture world;
  world.loadShipped(GetParam());
  ASSERT_EQ(world.scene().name(), GetParam());
  world.frames(30);
  for (auto& [level, line] : world.engine().log().recent()) EXPECT_NE(level, LogLevel::Error) << line;
}

INSTANTIATE_TEST_SUITE_P(All, ShippedScene,
                         ::testing::Values("Startup", "MainMenu", "VehicleSelection", "Loading", "LevelSelection",
                                           "Gameplay", "GameOver"));

TEST(BuildList, AnswersToEveryNameTheGameAsksFor) {
  test::SceneFixture world;
  world.loadShipped("Startup");
  auto& list = world.engine().buildList();
  for (const char* name : {"MainMenu", "LevelSelection", "Gameplay", "GamePlay", "GameOver"})
    EXPECT_GE(list.indexOf(name), 0) << name;
  // Escape in the gameplay scene goes back one position: to level selection.
  EXPECT_EQ(list.indexOf("Gameplay") - 1, list.indexOf("LevelSelection"));
  EXPECT_EQ(list.indexOf("Gameplay"), list.indexOf("GamePlay"));
}

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

// The shipped level selection wires each button's lock as its first child: with a fresh store only
// level 1 shows without a lock, with its number, and takes a press; it is the newest open level, so
// it stands out. A locked level is a grey tile with only its padlock.
TEST(ShippedLevelSelection, FreshStoreUnlocksOnlyTheFirstLevel) {
  test::SceneFixture world;
  world.loadShipped("LevelSelection");
  world.frames(2);
  for (int n = 1; n <= 10; ++n) {
    std::string button = "/Canvas/Grid/Level " + std::to_string(n);
    bool locked = world.object(button + "/Lock " + std::to_string(n)).activeInHierarchy();
    EXPECT_EQ(locked, n > 1) << button;
    EXPECT_EQ(world.component<Button>(button).enabled(), n == 1) << button;
    EXPECT_EQ(world.object(button + "/Level " + std::to_string(n) + " Label").activeInHierarchy(), n == 1) << button;
    Color tile = world.component<Image>(button).color;
    Color want = n == 1 ? game::LevelSelection::kNewestTile : game::LevelSelection::kLockedTile;
    EXPECT_TRUE(tile.r == want.r && tile.g == want.g && tile.b == want.b) << button;
  }
}

}  // namespace
}  // namespace furrow

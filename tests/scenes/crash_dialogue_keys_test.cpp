// Enter takes the crash dialogue's default choice, "Watch and carry on", through its button: the
// video is asked for, the game goes on, and the second chance is used up.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "game/Game.h"
#include "game/level/MainScript.h"
#include "game/level/WatchAd.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

TEST(CrashDialogueKeys, EnterWatchesAndCarriesOn) {
  test::SceneFixture world;
  game::chooseLevel(world.engine(), 4);
  world.loadShipped("Gameplay");
  Engine& e = world.engine();
  auto& main = world.component<game::MainScript>("Main Camera");
  world.frames(3);
  auto tap = [&](const char* key) {
    e.input().setKey(key, true);
    world.frames(1);
    e.input().setKey(key, false);
    world.frames(1);
  };
  tap("Return");
  ASSERT_FALSE(main.Objective->activeSelf()) << "Enter did not close the objective panel";
  ASSERT_TRUE(game::offerWatchAd(&main));  // what a crash does
  world.frames(1);
  ASSERT_EQ(e.time().timeScale, 0) << "the dialogue pauses the game";
  tap("Return");
  EXPECT_FALSE(main.watchaddialogue->activeSelf()) << "Enter did not answer the dialogue";
  EXPECT_EQ(e.time().timeScale, 1);
  EXPECT_FALSE(main.watchadd->interactable) << "the second chance was not taken";
  EXPECT_EQ(world.scene().name(), "Gameplay") << "Enter gave up instead of carrying on";
}

}  // namespace
}  // namespace furrow

// Every shipped scene loads cleanly: no unknown type or field, no dangling reference, no button
// bound to a missing method (the strict loader checks all of these), and it runs a few frames
// without an error in the log.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/VehicleSelection.h"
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

// The shipped garage opens on the first vehicle and each of the camera's viewpoints has its vehicle,
// on its pad, near the middle of the view, with that vehicle's name shown and the other's hidden.
TEST(ShippedGarage, EachViewpointFramesItsVehicleAndShowsItsName) {
  test::SceneFixture world;
  world.loadShipped("VehicleSelection");
  world.frames(1);
  const char* names[] = {"Tractor", "Harvester"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    if (i == 1) world.component<game::VehicleSelection>("/Garage Camera").Right();
    world.seconds(6);  // the glide to the viewpoint
    const Transform& eye = world.object("/Garage Camera").transform();
    Vec3 centre =
        world.object(std::string("/Showroom/") + names[i] + " Entry").transform().position() + Vec3(0, 1.2f, 0);
    Vec3 d = glm::inverse(eye.rotation()) * (centre - eye.position());
    ASSERT_GT(d.z, 4) << "the vehicle is not in front of the camera";
    EXPECT_LT(std::fabs(d.x / d.z), 0.2f) << "off to the side";
    EXPECT_LT(std::fabs(d.y / d.z), 0.2f) << "too high or low";
    for (int k = 0; k < 2; ++k)
      EXPECT_EQ(world.object(std::string("/Canvas/") + names[k] + " Name").activeSelf(), k == i) << names[k];
  }
}

// The settings screen's graphics button, as the UI presses it: each click switches the quality the
// game hands to the renderer one step round low, medium and high, and its label says which.
TEST(ShippedSettings, TheGraphicsButtonSwitchesQualityAndSaysWhich) {
  test::SceneFixture world;  // a first start's choice: medium
  world.loadShipped("Gameplay");
  world.frames(1);
  auto& open = world.component<Button>("/HUD/Settings");
  open.press();
  open.release(true);
  auto& button = world.component<Button>("/Panels/settingsScreen/GraphicsButton");
  ASSERT_TRUE(button.isActiveAndEnabled()) << "the settings screen did not open";
  auto& label = world.component<Text>("/Panels/settingsScreen/GraphicsButton/Graphics Label");
  const struct {
    GraphicsQuality quality;
    const char* label;
  } steps[] = {{GraphicsQuality::High, "Graphics: high"},
               {GraphicsQuality::Low, "Graphics: low"},
               {GraphicsQuality::Medium, "Graphics: medium"},
               {GraphicsQuality::High, "Graphics: high"}};
  for (const auto& step : steps) {
    button.press();
    button.release(true);
    EXPECT_EQ(world.engine().settings().quality, step.quality);
    EXPECT_EQ(label.text, step.label);
  }
}

}  // namespace
}  // namespace furrow

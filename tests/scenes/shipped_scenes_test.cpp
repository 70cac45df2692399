// Every shipped scene loads cleanly: no unknown type or field, no dangling reference, no button
// bound to a missing method (the strict loader checks all of these), and it runs a few frames
// without an error in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/settings.h"
#include "engine/texts.h"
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

// The settings screen's rows, as the UI presses them: each click goes on to the next choice of its
// setting, round again after the last, and its label says the one in use. The language row shows
// the whole panel in the language at once; the text size row sets the size the texts are drawn at.
struct RowStep {
  const char* label;  // the row's label after the click
  std::function<bool(Engine&)> inUse;
};

struct RowCase {
  const char* row;
  std::vector<RowStep> steps;
};

class ShippedSettingsRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(ShippedSettingsRow, EachClickPicksTheNextChoiceAndTheLabelSaysIt) {
  test::SceneFixture world;  // a first start: medium graphics, English, text at 100 %
  world.loadShipped("Gameplay");
  world.frames(1);
  auto& open = world.component<Button>("/HUD/Settings");
  open.press();
  open.release(true);
  const std::string path = std::string("/Panels/settingsScreen/Card/") + GetParam().row;
  auto& button = world.component<Button>(path);
  ASSERT_TRUE(button.isActiveAndEnabled()) << "the settings screen did not open";
  Text& label = *button.gameObject().child(button.gameObject().children().size() - 1)->getComponent<Text>();
  for (const RowStep& step : GetParam().steps) {
    button.press();
    button.release(true);
    EXPECT_EQ(label.text, step.label);
    EXPECT_TRUE(step.inUse(world.engine())) << "after the click to " << step.label;
  }
}

bool quality(Engine& e, GraphicsQuality q) { return e.settings().quality == q; }
bool shown(Engine& e, const char* language, const char* title) {
  return e.settings().language == language && e.texts().language() == language &&
         e.scene().find("Settings Title")->getComponent<Text>()->text == title;
}
bool sized(Engine& e, int percent) {
  return e.settings().textSize == percent && e.ui().textScale() == static_cast<float>(percent) / 100.0f;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ShippedSettingsRow,
    ::testing::Values(RowCase{"GraphicsButton",
                              {{"Graphics: high", [](Engine& e) { return quality(e, GraphicsQuality::High); }},
                               {"Graphics: low", [](Engine& e) { return quality(e, GraphicsQuality::Low); }},
                               {"Graphics: medium", [](Engine& e) { return quality(e, GraphicsQuality::Medium); }},
                               {"Graphics: high", [](Engine& e) { return quality(e, GraphicsQuality::High); }}}},
                      RowCase{"LanguageButton",
                              {{"Język: Polski", [](Engine& e) { return shown(e, "pl", "Ustawienia"); }},
                               {"Мова: Українська", [](Engine& e) { return shown(e, "uk", "Налаштування"); }},
                               {"Language: English", [](Engine& e) { return shown(e, "en", "Settings"); }}}},
                      RowCase{"TextSizeButton",
                              {{"Text size: 125 %", [](Engine& e) { return sized(e, 125); }},
                               {"Text size: 150 %", [](Engine& e) { return sized(e, 150); }},
                               {"Text size: 100 %", [](Engine& e) { return sized(e, 100); }}}}),
    [](const auto& p) { return std::string(p.param.row); });

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

// Every shortcut of the shipped scenes, and every action the game's code reads, names an action of
// the game's table: a misspelt name would leave its button without a key and nothing would say so.
TEST(ShippedShortcuts, NameActionsOfTheTable) {
  std::vector<std::string> named = {"Back", "Capture"};  // MainScript leaves the level, ScreenShot captures
  for (const char* scene : {"MainMenu", "VehicleSelection", "LevelSelection", "Gameplay", "GameOver"}) {
    test::SceneFixture world;
    world.loadShipped(scene);
    std::vector<GameObject*> open;
    for (auto& root : world.scene().roots()) open.push_back(root.get());
    while (!open.empty()) {
      GameObject* o = open.back();
      open.pop_back();
      for (auto& child : o->children()) open.push_back(child.get());
      if (auto* k = o->getComponent<KeyShortcut>())
        for (const std::string& a : k->actions) named.push_back(std::string(scene) + ": " + o->path() + ": " + a);
    }
  }
  test::SceneFixture world;
  const Input& table = world.engine().input();
  for (const std::string& entry : named) {
    std::string action = entry.substr(entry.rfind(' ') + 1);
    EXPECT_NE(table.binding(action), nullptr) << entry << " is not an action of the table";
    EXPECT_FALSE(table.keysOf(action).empty()) << entry << " has no keys";
  }
  EXPECT_NE(std::find(named.begin(), named.end(), "Gameplay: /HUD/Pause: Pause"), named.end())
      << "the walk found no shortcut";
}

}  // namespace
}  // namespace furrow

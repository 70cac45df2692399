// Every shipped scene loads cleanly: no unknown type or field, no dangling reference, no button
// bound to a missing method (the strict loader checks all of these), and it runs a few frames
// without an error in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/controls/KeyBindingButton.h"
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
// The controls panel's rows are reached through the settings' Controls button.
struct RowStep {
  const char* label;  // the row's label after the click
  std::function<bool(Engine&)> inUse;
};

struct RowCase {
  const char* row;  // a panel and its row on the panel's card
  std::vector<RowStep> steps;
};

void click(Button& b) {
  b.press();
  b.release(true);
}

class ShippedSettingsRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(ShippedSettingsRow, EachClickPicksTheNextChoiceAndTheLabelSaysIt) {
  test::SceneFixture world;  // a first start: medium graphics, English, text at 100 %
  world.loadShipped("Gameplay");
  world.frames(1);
  click(world.component<Button>("/HUD/Settings"));
  const std::string row = GetParam().row;
  const std::string panel = row.substr(0, row.find('/'));
  const std::string path = "/Panels/" + panel + "/Card/" + row.substr(row.find('/') + 1);
  if (panel == "controlsScreen") {
    world.frames(1);
    click(world.component<Button>("/Panels/settingsScreen/Card/ControlsButton"));
    world.frames(1);  // the panel's rows start: they say what is in use
  }
  auto& button = world.component<Button>(path);
  ASSERT_TRUE(button.isActiveAndEnabled()) << "the panel of " << path << " did not open";
  Text& label = *button.gameObject().child(button.gameObject().children().size() - 1)->getComponent<Text>();
  for (const RowStep& step : GetParam().steps) {
    click(button);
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
bool steers(Engine& e, int percent) { return e.settings().steerSensitivity == percent; }

INSTANTIATE_TEST_SUITE_P(
    Rows, ShippedSettingsRow,
    ::testing::Values(RowCase{"settingsScreen/GraphicsButton",
                              {{"Graphics: high", [](Engine& e) { return quality(e, GraphicsQuality::High); }},
                               {"Graphics: low", [](Engine& e) { return quality(e, GraphicsQuality::Low); }},
                               {"Graphics: medium", [](Engine& e) { return quality(e, GraphicsQuality::Medium); }},
                               {"Graphics: high", [](Engine& e) { return quality(e, GraphicsQuality::High); }}}},
                      RowCase{"settingsScreen/LanguageButton",
                              {{"Język: Polski", [](Engine& e) { return shown(e, "pl", "Ustawienia"); }},
                               {"Мова: Українська", [](Engine& e) { return shown(e, "uk", "Налаштування"); }},
                               {"Language: English", [](Engine& e) { return shown(e, "en", "Settings"); }}}},
                      RowCase{"settingsScreen/TextSizeButton",
                              {{"Text size: 125 %", [](Engine& e) { return sized(e, 125); }},
                               {"Text size: 150 %", [](Engine& e) { return sized(e, 150); }},
                               {"Text size: 100 %", [](Engine& e) { return sized(e, 100); }}}},
                      RowCase{"controlsScreen/SteerSensitivityButton",
                              {{"Steering sensitivity: 125 %", [](Engine& e) { return steers(e, 125); }},
                               {"Steering sensitivity: 150 %", [](Engine& e) { return steers(e, 150); }},
                               {"Steering sensitivity: 50 %", [](Engine& e) { return steers(e, 50); }},
                               {"Steering sensitivity: 75 %", [](Engine& e) { return steers(e, 75); }}}},
                      RowCase{"controlsScreen/HeldButtonsButton",
                              {{"Held buttons: tap on, tap off", [](Engine& e) { return e.settings().toggleHeld; }},
                               {"Held buttons: hold down", [](Engine& e) { return !e.settings().toggleHeld; }}}},
                      // Headless there is no window to switch, nor a sensor to tilt: the rows say so
                      // and a click changes nothing.
                      RowCase{"controlsScreen/FullscreenButton",
                              {{"Full screen: off", [](Engine& e) { return !e.settings().fullscreen; }}}},
                      RowCase{"controlsScreen/TiltButton",
                              {{"Tilt steering: no sensor", [](Engine& e) { return !e.settings().tilt; }}}}),
    [](const auto& p) {
      std::string name = p.param.row;
      return name.substr(name.find('/') + 1);
    });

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

// Every action a player may give keys has its row on the keys panel, in the main menu and in a
// level: an action added to the table without a row could not be changed.
TEST(ShippedKeysPanel, ListsEveryActionAPlayerMayBind) {
  for (const char* scene : {"MainMenu", "Gameplay"}) {
    test::SceneFixture world;
    world.loadShipped(scene);
    std::vector<std::string> rows;
    for (auto* row : world.scene().findComponents<content::KeyBindingButton>()) rows.push_back(row->action);
    for (const ActionBinding& b : world.engine().input().bindings()) {
      if (!b.playerMay) continue;
      EXPECT_NE(std::find(rows.begin(), rows.end(), b.action), rows.end()) << scene << ": no row for " << b.action;
    }
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), rows.size()) << scene << ": a row twice";
  }
}

}  // namespace
}  // namespace furrow

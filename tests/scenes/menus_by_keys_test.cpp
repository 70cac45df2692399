// A desktop player with a keyboard alone, in the shipped scenes: Tab, Shift+Tab and the arrows
// move the focus in every menu, panel and dialogue, Enter and Space press, and Escape goes back one
// screen (or back to the game from the pause and settings panels).
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/settings.h"
#include "engine/texts.h"
#include "engine/ui.h"
#include "game/Game.h"
#include "game/level/MainScript.h"
#include "game/level/WatchAd.h"
#include "game/menus/PaintShop.h"
#include "game/state/LevelChoice.h"
#include "game/state/Paint.h"
#include "game/state/Progress.h"
#include "game/state/Wallet.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

class KeyboardPlayer {
 public:
  void start(const char* scene, int level = 1) {
    game::chooseLevel(world.engine(), level);
    world.loadShipped(scene);
    world.frames(5);
  }
  // A key pressed for a frame and let go, as a person taps it.
  void tap(const char* key, bool shift = false) {
    Input& in = world.engine().input();
    if (shift) in.setKey("LeftShift", true);
    in.setKey(key, true);
    world.frames(1);
    in.setKey(key, false);
    if (shift) in.setKey("LeftShift", false);
    world.frames(1);
  }
  std::string focused() {
    Button* b = world.engine().ui().focused();
    return b ? b->gameObject().name() : "";
  }
  // Tab until `name` has the focus, as a player looks for a button; false if Tab never gets there.
  bool tabTo(const std::string& name) {
    for (int i = 0; i < 40 && focused() != name; ++i) tap("Tab");
    return focused() == name;
  }
  bool shows(const std::string& path) { return world.object(path).activeInHierarchy(); }
  std::string scene() { return world.scene().name(); }
  game::MainScript& mainScript() { return world.component<game::MainScript>("Main Camera"); }

  test::SceneFixture world;
};

TEST(MenusByKeys, FromTheMainMenuToALevelWithTabArrowsAndEnter) {
  KeyboardPlayer p;
  p.world.engine().prefs().setInt(game::keys::UnlockedLevels, 10);
  p.start("MainMenu");
  p.tap("Tab");
  EXPECT_EQ(p.focused(), "Play") << "the first Tab does not show the focus on the first button";
  p.tap("Tab");
  p.tap("Tab", true);
  EXPECT_EQ(p.focused(), "Play");
  p.tap("Return");
  p.world.seconds(3.5f);
  ASSERT_EQ(p.scene(), "LevelSelection");
  // The grid by the arrows: down a row from level 1, then right.
  p.tap("RightArrow");
  EXPECT_EQ(p.focused(), "Level 1");
  p.tap("DownArrow");
  p.tap("RightArrow");
  EXPECT_EQ(p.focused(), "Level 7");
  p.tap("Space");
  p.world.seconds(4);
  ASSERT_EQ(p.scene(), "Gameplay");
  EXPECT_EQ(game::LevelChoice::of(p.world.engine()).LevelCounter, 7);
  // Enter takes the objective panel's OK while the pedals are on screen.
  p.tap("Return");
  EXPECT_FALSE(p.mainScript().Objective->activeSelf());
}

struct Back {
  const char* from;
  const char* to;
};
void PrintTo(const Back& b, std::ostream* os) { *os << b.from; }

class EscapeKey : public ::testing::TestWithParam<Back> {};

TEST_P(EscapeKey, GoesBackOneScreen) {
  KeyboardPlayer p;
  p.start(GetParam().from);
  p.tap("Escape");
  p.world.frames(2);
  EXPECT_EQ(p.scene(), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Screens, EscapeKey,
                         ::testing::Values(Back{"LevelSelection", "MainMenu"},
                                           Back{"VehicleSelection", "LevelSelection"},
                                           Back{"Gameplay", "LevelSelection"}),
                         [](const auto& test) { return std::string(test.param.from); });

TEST(MenusByKeys, EscapeOverThePauseOrTheSettingsPanelGoesBackToTheGame) {
  for (const char* opens : {"P", "O"}) {
    KeyboardPlayer p;
    p.start("Gameplay", 4);
    p.tap("Return");  // the objective's OK
    p.tap(opens);
    ASSERT_EQ(p.world.engine().time().timeScale, 0) << opens << " did not pause";
    p.tap("Escape");
    p.world.frames(10);
    EXPECT_EQ(p.scene(), "Gameplay") << "Escape over the panel " << opens << " opened left the level";
    EXPECT_EQ(p.world.engine().time().timeScale, 1) << opens;
    EXPECT_FALSE(p.mainScript().PauseScreen->activeSelf());
    EXPECT_FALSE(p.mainScript().settingsScreen->activeSelf());
  }
}

// The settings from the main menu by the keys alone, the controls and the keys beyond them, and
// Escape back one panel at a time to the menu.
TEST(MenusByKeys, TheSettingsFromTheMainMenuAndBackOnePanelAtATime) {
  KeyboardPlayer p;
  p.start("MainMenu");
  p.tap("DownArrow");
  p.tap("DownArrow");
  p.tap("RightArrow");
  ASSERT_EQ(p.focused(), "Settings");
  p.tap("Return");
  ASSERT_TRUE(p.shows("/Panels/settingsScreen"));
  EXPECT_FALSE(p.world.component<Canvas>("/Canvas").enabled()) << "the menu stays reachable under the settings";
  ASSERT_TRUE(p.tabTo("ControlsButton"));
  p.tap("Space");
  ASSERT_TRUE(p.shows("/Panels/controlsScreen"));
  ASSERT_TRUE(p.tabTo("KeysButton"));
  p.tap("Return");
  ASSERT_TRUE(p.shows("/Panels/keysScreen"));
  for (const char* back : {"/Panels/controlsScreen", "/Panels/settingsScreen"}) {
    p.tap("Escape");
    EXPECT_TRUE(p.shows(back)) << "Escape did not go back one panel to " << back;
  }
  p.tap("Escape");
  EXPECT_FALSE(p.shows("/Panels/settingsScreen"));
  EXPECT_TRUE(p.world.component<Canvas>("/Canvas").enabled());
  EXPECT_EQ(p.scene(), "MainMenu") << "Escape over the settings left the main menu";
  p.tap("O");
  EXPECT_TRUE(p.shows("/Panels/settingsScreen")) << "the settings key does not open them from the menu";
}

// A player gives an action a key of their own on the keys panel: the row listens, the next key
// pressed is the action's (another action that had it lets it go), a controller button replaces
// only the controller's, Escape keeps what was there, and the game's keys come back at one press.
// What the player chose is in the settings, which the windowed game keeps.
TEST(MenusByKeys, KeysChosenOnTheKeysPanelAreTheActionsAndKept) {
  KeyboardPlayer p;
  p.start("MainMenu");
  p.tap("O");
  ASSERT_TRUE(p.tabTo("ControlsButton"));
  p.tap("Return");
  ASSERT_TRUE(p.tabTo("KeysButton"));
  p.tap("Return");
  Input& in = p.world.engine().input();
  const PlayerKeys& kept = p.world.engine().settings().keys;
  Text& label = p.world.component<Text>("/Panels/keysScreen/Card/Horn Key/Horn Key Label");
  EXPECT_EQ(label.text, "Horn: H  \u00b7  Pad Y");
  auto choose = [&](const char* key) {
    ASSERT_TRUE(p.tabTo("Horn Key"));
    p.tap("Return");
    EXPECT_EQ(label.text, "Horn: press a key or button");
    p.tap(key);
  };
  choose("J");
  EXPECT_EQ(label.text, "Horn: J  \u00b7  Pad Y");
  EXPECT_EQ(kept.at("Horn"), (std::vector<std::string>{"PadY", "J"}));
  EXPECT_EQ(in.keysOf("Horn"), kept.at("Horn"));
  choose("V");  // the camera's key
  EXPECT_EQ(in.keysOf("Horn"), (std::vector<std::string>{"PadY", "V"}));
  EXPECT_EQ(in.keysOf("Camera"), std::vector<std::string>{"PadRightShoulder"}) << "V is the horn's now";
  EXPECT_EQ(p.world.component<Text>("/Panels/keysScreen/Card/Camera Key/Camera Key Label").text, "Camera: Pad RB");
  choose("P");  // the pause's key, heard and not acted on
  EXPECT_EQ(in.keysOf("Horn"), (std::vector<std::string>{"PadY", "P"}));
  EXPECT_TRUE(p.shows("/Panels/keysScreen")) << "the key heard also worked the menu";
  choose("Escape");
  EXPECT_EQ(in.keysOf("Horn"), (std::vector<std::string>{"PadY", "P"})) << "Escape changed the horn's keys";
  EXPECT_TRUE(p.shows("/Panels/keysScreen")) << "the Escape heard also went back a panel";
  choose("PadX");  // the punch's button
  EXPECT_EQ(in.keysOf("Horn"), (std::vector<std::string>{"P", "PadX"}));
  EXPECT_EQ(in.keysOf("Punch"), std::vector<std::string>{"F"});
  ASSERT_TRUE(p.tabTo("ResetKeys"));
  p.tap("Return");
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(in.keysOf("Horn"), (std::vector<std::string>{"H", "PadY"}));
  EXPECT_EQ(label.text, "Horn: H  \u00b7  Pad Y");
}

TEST(MenusByKeys, TheCrashDialogueAndTheResultsByArrowsAndEnter) {
  KeyboardPlayer p;
  p.start("Gameplay", 4);
  p.tap("Return");
  ASSERT_TRUE(game::offerWatchAd(&p.mainScript()));  // what a crash does
  p.world.frames(1);
  p.tap("DownArrow");
  p.tap("DownArrow");
  EXPECT_EQ(p.focused(), "GiveUp");
  p.tap("Return");
  p.world.seconds(3);
  ASSERT_EQ(p.scene(), "GameOver") << "giving up by the keys did not end the level";
  // Failed: the menu button at the top, then "Try again"; Enter replays.
  p.tap("Tab");
  EXPECT_EQ(p.focused(), "Home");
  p.tap("Tab");
  EXPECT_EQ(p.focused(), "Retry");
  p.tap("Return");
  p.world.frames(3);
  EXPECT_EQ(p.scene(), "Gameplay");
}

// The garage's paint: Tab reaches the swatches, Enter picks one, the arrows go on to Buy, and the
// controller's A and Space buy with it (refused, then paid once the wallet holds the price).
TEST(MenusByKeys, TheGaragesPaintBySwatchesAndBuy) {
  KeyboardPlayer p;
  Prefs& prefs = p.world.engine().prefs();
  const auto& blue = game::paint::schemesOf("tractor")[2];
  prefs.setInt(game::keys::Wallet, blue.price - 1000);
  p.start("VehicleSelection");
  for (int i = 0; i < 12 && p.focused() != "Swatch 2"; ++i) p.tap("Tab");
  ASSERT_EQ(p.focused(), "Swatch 2") << "Tab never reaches the third swatch";
  p.tap("Return");
  auto& shop = p.world.component<game::PaintShop>("/Garage Camera");
  EXPECT_EQ(shop.shownScheme(), 2);
  ASSERT_TRUE(p.world.object("/Canvas/Paint/Buy").activeSelf());
  p.tap("DownArrow");
  ASSERT_EQ(p.focused(), "Buy");
  p.tap("PadA");
  EXPECT_FALSE(game::paint::owned(prefs, "tractor", 2)) << "bought without the earnings";
  prefs.setInt(game::keys::Wallet, blue.price + 500);
  p.tap("Space");
  EXPECT_TRUE(game::paint::owned(prefs, "tractor", 2));
  EXPECT_EQ(game::wallet::balance(prefs), 500);
  EXPECT_EQ(game::paint::chosen(prefs, "tractor"), 2);
}

}  // namespace
}  // namespace furrow

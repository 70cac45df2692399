// A desktop player with a keyboard alone, in the shipped scenes: Tab, Shift+Tab and the arrows
// move the focus in every menu, panel and dialogue, Enter and Space press, and Escape goes back one
// screen (or back to the game from the pause and settings panels).
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/prefs.h"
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

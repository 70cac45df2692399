// The shipped scenes' reasons to come back: the level tiles with each level's best stars and the
// campaign line, the results with the new best, the sparks and the campaign's totals after the last
// level, the garage's paint bought with the earnings and worn in play, and a progress file from
// before all this loading as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/automation/UiDriver.h"
#include "engine/prefs.h"
#include "engine/render_components.h"
#include "engine/ui.h"
#include "game/Game.h"
#include "game/level/LevelState.h"
#include "game/level/MainScript.h"
#include "game/menus/PaintShop.h"
#include "game/menus/StarBurst.h"
#include "game/state/LevelBests.h"
#include "game/state/LevelHandOff.h"
#include "game/state/Paint.h"
#include "game/state/Progress.h"
#include "game/state/StaticVariables.h"
#include "game/state/Wallet.h"
#include "scenes/ShippedLevel.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;

// Builds a player's history from preferences and recorded passes, steps the shipped scenes a few
// frames and compares labels, meshes and object states with worked figures. The tile and finale
// tests write that history before the scene loads, while the pass tests go through the hand-off
// from a level. For what must outlive a run, DataFolder supplies a folder on disk and Garage opens
// a world on it; worlds opened there one after another find what the earlier ones left.
std::string textOf(test::SceneFixture& w, const std::string& path) { return w.component<Text>(path).text; }

// The sprites of level `level`'s tile stars, "*" for a filled star and "." for an outline; empty
// when the row is hidden (a locked tile).
std::string tileStars(test::SceneFixture& w, int level) {
  GameObject& row = w.object("/Canvas/Grid/Level " + std::to_string(level) + "/Stars " + std::to_string(level));
  // A hidden row gives an empty string, which keeps a locked tile apart from an open level without
  // stars, which gives "...".
  if (!row.activeInHierarchy()) return "";
  std::string out;
  for (size_t k = 0; k < row.children().size(); ++k)
    out += row.child(k)->getComponent<Image>()->sprite == "star" ? "*" : ".";
  return out;
}

TEST(LevelTiles, ShowEachOpenLevelsBestStarsUnderItsNumberAndTheCampaignLine) {
  test::SceneFixture w;
  Prefs& prefs = w.engine().prefs();
  prefs.setInt(keys::UnlockedLevels, 4);
  prefs.setInt(keys::ToatlEarning, 6500);
  // The arguments are level, stars and seconds. The three passes give 3 + 1 + 2 = 6 stars of the
  // 30 that ten levels can hold.
  game::recordPass(prefs, 1, 3, 20);
  game::recordPass(prefs, 2, 1, 200);
  game::recordPass(prefs, 3, 2, 90);
  w.loadShipped("LevelSelection");
  w.frames(2);
  // Level 4 is open but was never passed, so it shows three outlines. Levels 5 to 10 are locked
  // and show no row.
  const std::string expected[] = {"***", "*..", "**.", "...", "", "", "", "", "", ""};
  for (int level = 1; level <= 10; ++level) EXPECT_EQ(tileStars(w, level), expected[level - 1]) << "level " << level;
  EXPECT_EQ(textOf(w, "/Canvas/Campaign"), "Stars 6/30   Earnings 6500");
}

// A store as a run of the game leaves it, in a data folder of the test's own.
class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp puts the folder's real name over the X's in place.
    char pattern[] = "/tmp/furrow-rewards-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The whole file as text, or an empty string if it cannot be opened.
  std::string progress() {
    std::ifstream in(dir_ / "progress");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

// The pass takes 40 seconds in each case. With no earlier best it shows its own time, against 50
// it is a new best, and against 30 the old time stays on screen.
TEST(ResultsAfterAPass, SayNewBestOnlyWhenABestWasBeatenAndThrowSparksAsEachStarArrives) {
  const struct {
    const char* name;
    float before;  // seconds of the best before the pass; 0: none
    const char* shown;
  } cases[] = {{"FirstPass", 0, "Best 00:40"}, {"Faster", 50, "New best!"}, {"Slower", 30, "Best 00:30"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ShippedLevel level(4);
    Prefs& prefs = level.world.engine().prefs();
    // With 0 nothing is recorded, so the first pass finds no best at all rather than a best of
    // zero seconds.
    if (c.before > 0) game::recordPass(prefs, 4, 3, c.before);
    level.main().TotalTime = 40;
    game::handoff::pass(level.main());
    level.world.frames(2);
    ASSERT_EQ(level.world.scene().name(), "GameOver");
    EXPECT_EQ(textOf(level.world, "/Canvas/Passed/Best"), c.shown);
    // In milliseconds: 40000 for the first pass and for the one that beat 50 seconds, 30000 where
    // the earlier best was faster.
    EXPECT_EQ(game::bestOf(prefs, 4).timeMs, c.before > 0 && c.before < 40 ? c.before * 1000 : 40000);

    auto& burst = level.world.component<game::StarBurst>("/Canvas/Stars/Sparks");
    EXPECT_EQ(burst.flying(), 0) << "sparks before the first star";
    // Long enough for the first star to arrive and short enough that just one burst is in the air.
    // The three seconds after it let the sparks of all the stars land.
    level.world.seconds(1.1f);
    EXPECT_EQ(burst.flying(), game::StarBurst::kPerBurst) << "the first star threw no sparks";
    level.world.seconds(3.0f);
    EXPECT_EQ(burst.flying(), 0) << "sparks that never land";
  }
}

TEST(ResultsAfterTheLastLevel, ShowTheCampaignsTotalsAndFeedTheWallet) {
  test::SceneFixture w;
  Prefs& prefs = w.engine().prefs();
  // The stars repeat as 2, 3, 1, so three rounds of 6 make 18, and level 10 adds 3 for the 21
  // expected below.
  for (int l = 1; l <= 9; ++l) game::recordPass(prefs, l, l % 3 + 1, 60);  // 2, 3, 1, 2, ... : 18 stars
  game::recordPass(prefs, 10, 3, 60);
  prefs.setInt(keys::ToatlEarning, 12000);
  prefs.setInt(keys::Wallet, 200);  // most of it spent in the garage
  // What this last level paid. Loading the results adds it to both sums: 12000 + 1500 = 13500
  // earned in all, and 200 + 1500 = 1700 left to spend.
  prefs.setInt(keys::Earning, 1500);
  prefs.setInt(keys::LevelSuccess, 1);
  game::chooseLevel(w.engine(), 10);
  w.loadShipped("GameOver");
  w.frames(2);
  EXPECT_TRUE(w.object("/Canvas/Finale").activeInHierarchy());
  EXPECT_EQ(textOf(w, "/Canvas/Finale/Campaign"), "21 of 30 stars   13500 earned in all");
  EXPECT_EQ(prefs.getInt(keys::ToatlEarning), 13500) << "the total lost its meaning";
  EXPECT_EQ(game::wallet::balance(prefs), 1700);
}

TEST(LevelPass, KeepsTheLevelsBestThroughTheHandOffAndNeverLowersIt) {
  test::ShippedLevel level(6);
  Prefs& prefs = level.world.engine().prefs();
  const float target = game::LevelState::of(level.world.engine()).targetTime;
  // The passes below are multiples of the target, so a zero target would make them all the same.
  ASSERT_GT(target, 0);
  // No frames run between passes, so the same level can be handed off again with another time.
  auto passAt = [&](float seconds) {
    level.main().TotalTime = seconds;
    game::handoff::pass(level.main());
  };
  const struct {
    float seconds;
    int bestStars;
    float bestSeconds;
  } passes[] = {{target * 3, 1, target * 3}, {target / 2, 3, target / 2}, {target * 1.2f, 3, target / 2}};
  // Three times the target earns one star and half of it three. The last pass, at 1.2 times, earns
  // two and must change neither the best stars nor the best time.
  for (const auto& p : passes) {
    passAt(p.seconds);
    EXPECT_EQ(game::bestOf(prefs, 6).stars, p.bestStars) << "after a pass in " << p.seconds << " s";
    // The best is kept in whole milliseconds, so the comparison allows 1 ms for rounding.
    EXPECT_NEAR(game::bestOf(prefs, 6).timeMs, p.bestSeconds * 1000, 1) << "after a pass in " << p.seconds << " s";
  }
  // The named keys say the last pass alone, as ever: two stars.
  EXPECT_EQ(prefs.getInt(keys::OneStars), 0);
  EXPECT_EQ(prefs.getInt(keys::TwoStars), 1);
  EXPECT_EQ(prefs.getInt(keys::ThreeStars), 0);
}

// The garage as a player works it: by the buttons, through the UI.
struct Garage {
  explicit Garage(const std::string& dir) : w(dir) {
    w.loadShipped("VehicleSelection");
    w.frames(2);
  }
  // Finds the button by the method it is bound to and clicks it through the UI, so a button that
  // is missing or out of reach fails the test. The two frames let the click take effect before
  // labels are read.
  void press(const std::string& binding) {
    content::UiDriver ui(w.engine());
    bool exists = false;
    Button* b = ui.find(binding, exists);
    ASSERT_TRUE(b && ui.click(b)) << binding << " cannot be pressed";
    w.frames(2);
  }
  std::string bodyMesh(const char* entry = "/Showroom/Tractor Entry") {
    return w.object(entry).getComponent<MeshRenderer>()->mesh;
  }
  test::SceneFixture w;
};

TEST_F(DataFolder, PaintBoughtInTheGarageIsPaidOnceKeptAcrossARestartAndWornInPlay) {
  // Index 1 is the same number that Pick, Swatch and owned use for this scheme; index 0 is the
  // tractor's own paint.
  const auto& green = game::paint::schemesOf("tractor")[1];
  {
    Garage g(dir_.string());
    // No wallet is set yet, so the total earned counts as the money to spend, 500 short of the
    // price.
    g.w.engine().prefs().setInt(keys::ToatlEarning, green.price - 500);
    g.press("@PaintShop.Pick(1)");
    EXPECT_EQ(g.bodyMesh(), green.mesh) << "the garage does not show the scheme picked";
    EXPECT_EQ(textOf(g.w, "/Canvas/Paint/Buy/Buy Label"), "Buy for " + std::to_string(green.price));
    EXPECT_EQ(textOf(g.w, "/Canvas/Paint/Scheme Name"), "Meadow green: " + std::to_string(green.price));
    g.press("@PaintShop.Buy");
    EXPECT_EQ(textOf(g.w, "/Canvas/Paint Notice"), "Not enough: 500 more needed");
    EXPECT_FALSE(game::paint::owned(g.w.engine().prefs(), "tractor", 1));
    EXPECT_EQ(textOf(g.w, "/Canvas/Wallet"), "To spend: " + std::to_string(green.price - 500));

    // Once a wallet is set, it is the balance. Buying takes the price from it and leaves 100,
    // while the total earned stays at price - 500.
    g.w.engine().prefs().setInt(keys::Wallet, green.price + 100);
    g.press("@PaintShop.Buy");
    EXPECT_EQ(textOf(g.w, "/Canvas/Paint Notice"), "Bought!");
    EXPECT_EQ(textOf(g.w, "/Canvas/Wallet"), "To spend: 100");
    EXPECT_FALSE(g.w.object("/Canvas/Paint/Buy").activeSelf()) << "Buy still offered for what is owned";
    EXPECT_EQ(textOf(g.w, "/Canvas/Paint/Scheme Name"), "Meadow green: in use");
    EXPECT_FALSE(g.w.object("/Canvas/Paint/Swatch 1/Swatch 1 Lock").activeSelf()) << "the bought scheme looks locked";
    EXPECT_TRUE(g.w.object("/Canvas/Paint/Swatch 2/Swatch 2 Lock").activeSelf());
    // Back to the own red and to the green again: nothing more is paid.
    g.press("@PaintShop.Pick(0)");
    // Picking a scheme that is already owned only puts it on, so the balance must still be 100.
    g.press("@PaintShop.Pick(1)");
    EXPECT_EQ(game::wallet::balance(g.w.engine().prefs()), 100);
    EXPECT_EQ(g.w.engine().prefs().getInt(keys::ToatlEarning), green.price - 500);
    // The harvester's schemes are its own, shown in its own paint.
    g.press("@VehicleSelection.Right");
    EXPECT_EQ(g.w.component<game::PaintShop>("/Garage Camera").shownScheme(), 0);
    // Three schemes use swatches 0 to 2, so the fourth is hidden.
    EXPECT_FALSE(g.w.object("/Canvas/Paint/Swatch 3").activeSelf()) << "the harvester has three schemes";
  }
  {
    // The first garage is gone by now, so the paint and the balance can only come from the folder.
    Garage g(dir_.string());  // the game started again
    EXPECT_EQ(g.bodyMesh(), green.mesh);
    EXPECT_EQ(textOf(g.w, "/Canvas/Wallet"), "To spend: 100");
    // Paint belongs to one vehicle: the tractor's green leaves the harvester in its own mesh.
    EXPECT_EQ(g.bodyMesh("/Showroom/Harvester Entry"), "harvester");
  }
  test::SceneFixture play(dir_.string());
  game::chooseLevel(play.engine(), 4);
  play.loadShipped("Gameplay");
  play.frames(2);
  // The level's tractor is another object than the showroom's, so it must pick up the chosen
  // scheme when the level loads.
  EXPECT_EQ(play.object("/Slot 5/Tractor 4/Body").getComponent<MeshRenderer>()->mesh, green.mesh);
}

TEST_F(DataFolder, AProgressFileFromBeforeLoadsAsItWasWithItsTotalToSpend) {
  // Holds no wallet, no bests and no paint, so each of them has to fall back: to the total earned,
  // to no stars and to the tractor's own mesh.
  const std::string old =
      "# furrow progress 1\nEarning=1500\nLevelSuccess=1\nOneStars=0\nThreeStars=1\nTimesUp=0\n"
      "ToatlEarning=15000\nTwoStars=0\nUnlockedLevels=7\n";
  std::ofstream(dir_ / "progress") << old;
  {
    test::SceneFixture w(dir_.string());
    w.loadShipped("LevelSelection");
    w.frames(2);
    EXPECT_EQ(textOf(w, "/Canvas/Campaign"), "Stars 0/30   Earnings 15000");
    // Level 7 is the last one unlocked: its row shows, with outlines alone, as no best is on file.
    EXPECT_EQ(tileStars(w, 7), "...");
  }
  {
    Garage g(dir_.string());
    EXPECT_EQ(textOf(g.w, "/Canvas/Wallet"), "To spend: 15000");
    EXPECT_EQ(g.bodyMesh(), "tractor");
  }
  // Compared byte for byte after both worlds are closed, so a default written back on loading or
  // on closing would show here.
  EXPECT_EQ(progress(), old) << "looking at the menus changed the progress file";
}

}  // namespace
}  // namespace furrow

// What the game keeps for a player to come back to, in the progress store beside the named keys:
// each level's best (never lowered, kept across runs), the wallet the garage spends from (fed by the
// earnings, seeded from the total of a progress from before it), and the paint bought (once, only
// with the earnings, kept across runs).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/log.h"
#include "engine/prefs.h"
#include "game/state/LevelBests.h"
#include "game/state/Paint.h"
#include "game/state/Progress.h"
#include "game/state/Wallet.h"

namespace furrow::test {
namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;
using game::paint::Purchase;

// A data folder of the test's own: each `run()` is a store opened on it as a new start of the game.
class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/furrow-rewards-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::unique_ptr<Prefs> run() {
    auto p = std::make_unique<Prefs>(log_);
    p->open(dir_.string());
    return p;
  }
  Log log_;
  fs::path dir_;
};

TEST_F(Store, ALevelsBestRisesWithBetterPassesNeverFallsAndOutlivesTheRun) {
  // Each pass of level 3, its effect on the best, and the best after it.
  const struct {
    int stars;
    float seconds;
    bool moreStars, faster, beaten;
    int bestStars, bestMs;
  } passes[] = {
      {2, 80.0f, true, true, false, 2, 80000},     // the first pass sets the best and beats nothing
      {1, 95.0f, false, false, false, 2, 80000},   // worse on both counts: kept as it was
      {2, 70.25f, false, true, true, 2, 70250},    // faster
      {3, 75.0f, true, false, true, 3, 70250},     // more stars but slower: the time stays the faster one
      {3, 70.25f, false, false, false, 3, 70250},  // equal is no new best
  };
  for (const auto& p : passes) {
    SCOPED_TRACE(std::to_string(p.stars) + " stars in " + std::to_string(p.seconds) + " s");
    auto prefs = run();
    const game::BestChange change = game::recordPass(*prefs, 3, p.stars, p.seconds);
    EXPECT_EQ(change.moreStars, p.moreStars);
    EXPECT_EQ(change.fasterTime, p.faster);
    EXPECT_EQ(change.beaten(), p.beaten);
    prefs.reset();
    auto next = run();
    EXPECT_EQ(game::bestOf(*next, 3).stars, p.bestStars);
    EXPECT_EQ(game::bestOf(*next, 3).timeMs, p.bestMs);
  }
  auto prefs = run();
  EXPECT_FALSE(game::bestOf(*prefs, 4).passed()) << "another level's best was touched";
  EXPECT_EQ(game::campaign(*prefs).stars, 3);
}

TEST_F(Store, PassesOutsideTheLevelsAndOutOfRangeStoredBestsCountAsNone) {
  auto prefs = run();
  game::recordPass(*prefs, 0, 3, 10);
  game::recordPass(*prefs, 11, 3, 10);
  game::recordPass(*prefs, 2, 0, 10);
  EXPECT_EQ(prefs->all().size(), 0u) << "a pass that is no level's was kept";
  // A hand-edited store: 7 stars and a negative time.
  prefs->setInt(keys::BestStars(5), 7);
  prefs->setInt(keys::BestStars(6), 2);
  prefs->setInt(keys::BestTime(6), -40);
  EXPECT_FALSE(game::bestOf(*prefs, 5).passed());
  EXPECT_EQ(game::bestOf(*prefs, 6).timeMs, 0);
  EXPECT_EQ(game::campaign(*prefs).stars, 2);
  // A real pass mends them.
  game::recordPass(*prefs, 5, 1, 50);
  game::recordPass(*prefs, 6, 1, 50);
  EXPECT_EQ(game::bestOf(*prefs, 5).stars, 1);
  EXPECT_EQ(game::bestOf(*prefs, 6).stars, 2);
  EXPECT_EQ(game::bestOf(*prefs, 6).timeMs, 50000);
}

TEST_F(Store, TheWalletStartsFromTheTotalOfAnOlderProgressAndSpendsWithoutTouchingIt) {
  {
    auto prefs = run();
    prefs->setInt(keys::ToatlEarning, 4500);  // a progress from before the wallet
  }
  auto prefs = run();
  EXPECT_EQ(game::wallet::balance(*prefs), 4500);
  EXPECT_FALSE(prefs->hasKey(keys::Wallet)) << "reading the balance wrote to the store";
  EXPECT_TRUE(game::wallet::spend(*prefs, 2000));
  game::wallet::earn(*prefs, 1500);
  game::wallet::earn(*prefs, -900);  // a damaged "Earning" adds nothing
  EXPECT_EQ(game::wallet::balance(*prefs), 4000);
  EXPECT_EQ(prefs->getInt(keys::ToatlEarning), 4500);
  EXPECT_FALSE(game::wallet::spend(*prefs, 4001));
  EXPECT_FALSE(game::wallet::spend(*prefs, -1));
  EXPECT_EQ(game::wallet::balance(*prefs), 4000);
  prefs->setInt(keys::Wallet, 2147483000);
  game::wallet::earn(*prefs, 1500);
  EXPECT_EQ(game::wallet::balance(*prefs), 2147483647) << "the balance wraps instead of saturating";
}

TEST_F(Store, PaintIsBoughtOnceOnlyWithTheEarningsAndStaysBoughtAcrossRuns) {
  const auto& blue = game::paint::schemesOf("tractor")[2];
  ASSERT_GT(blue.price, 0);
  {
    auto prefs = run();
    prefs->setInt(keys::Wallet, blue.price - 1);
    EXPECT_EQ(game::paint::buy(*prefs, "tractor", 2), Purchase::NotEnough);
    EXPECT_FALSE(game::paint::owned(*prefs, "tractor", 2));
    EXPECT_EQ(game::wallet::balance(*prefs), blue.price - 1);
    EXPECT_FALSE(game::paint::choose(*prefs, "tractor", 2)) << "a scheme not bought went in use";
    EXPECT_EQ(game::paint::meshInUse(*prefs, "tractor"), "tractor");

    game::wallet::earn(*prefs, 500);
    EXPECT_EQ(game::paint::buy(*prefs, "tractor", 2), Purchase::Bought);
    EXPECT_EQ(game::wallet::balance(*prefs), 499);
  }
  auto prefs = run();
  EXPECT_TRUE(game::paint::owned(*prefs, "tractor", 2));
  EXPECT_EQ(game::paint::meshInUse(*prefs, "tractor"), blue.mesh);
  EXPECT_EQ(game::paint::meshInUse(*prefs, "harvester"), "harvester") << "the other vehicle's paint changed";
  // Back to the own paint and to the bought one again, for nothing.
  EXPECT_EQ(game::paint::buy(*prefs, "tractor", 0), Purchase::AlreadyOwned);
  EXPECT_EQ(game::paint::meshInUse(*prefs, "tractor"), "tractor");
  EXPECT_EQ(game::paint::buy(*prefs, "tractor", 2), Purchase::AlreadyOwned);
  EXPECT_EQ(game::wallet::balance(*prefs), 499);
  EXPECT_EQ(game::paint::buy(*prefs, "tractor", 9), Purchase::Unknown);
  EXPECT_EQ(game::paint::buy(*prefs, "camel", 0), Purchase::Unknown);
  // A chosen scheme the store no longer says is owned falls back to the own paint.
  prefs->deleteKey(keys::PaintOwned("tractor", 2));
  EXPECT_EQ(game::paint::meshInUse(*prefs, "tractor"), "tractor");
}

}  // namespace
}  // namespace furrow::test

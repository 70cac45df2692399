// The results screen: what it shows and stores for each outcome, the star reveals, the unlock rule,
// the earnings, the alternating ads and its three buttons.
#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "game/Game.h"
#include "game/menus/GameOverScript.h"
#include "game/menus/MenuState.h"
#include "game/menus/MenuWorld.h"
#include "game/state/LevelChoice.h"
#include "game/state/Progress.h"

namespace furrow::test {
namespace {

using game::LevelChoice;

namespace keys = game::keys;

// The results scene reached after a level: `level` just played, with the result keys as the level
// hand-off leaves them.
void arrive(MenuWorld& w, int level, bool passed) {
  // The choice and both result keys are in place before the scene is entered, because the results
  // screen works from what it finds in the store when it starts.
  game::chooseLevel(w.engine(), level);
  w.prefs().setInt(keys::LevelSuccess, passed ? 1 : 0);
  // A failed level leaves 2 here, the value for which the failed panel shows. The "TimesUp3" case
  // below uses 3, for which neither panel shows, so the two must not be swapped.
  w.prefs().setInt(keys::TimesUp, passed ? 0 : 2);
  w.enter("GameOver");
}

// Looks at the whole parent chain: an object that is active itself but sits under an inactive
// parent counts as hidden.
bool shown(MenuWorld& w, const char* path) { return w.fx.object(path).activeInHierarchy(); }
std::string earningsText(MenuWorld& w) { return w.fx.component<Text>("/Earnings").text; }

TEST(ResultsScreen, FreshStorePassingLevelOneShowsThePassedPanelWithNoStarsAndZeroEarnings) {
  MenuWorld w;
  arrive(w, 1, true);
  w.seconds(4);  // past every star's reveal time

  EXPECT_EQ(w.prefs().getInt(keys::LevelSuccess), 1);
  EXPECT_TRUE(shown(w, "/Passed"));
  EXPECT_FALSE(shown(w, "/Failed"));
  EXPECT_EQ(earningsText(w), "0");
  // The key has to be present as well as zero: a pass writes the total even when nothing was
  // earned, and hasKey tells a written zero from a missing key.
  EXPECT_TRUE(w.prefs().hasKey(keys::ToatlEarning));
  EXPECT_EQ(w.prefs().getInt(keys::ToatlEarning), 0);
  for (const char* star : {"/Star1", "/Star2", "/Star3"}) EXPECT_FALSE(shown(w, star)) << star;
  EXPECT_EQ(w.plays("horn"), 0);
  EXPECT_EQ(w.plays("complete"), 1);
  EXPECT_EQ(w.plays("fail"), 0);
  EXPECT_EQ(w.plays("music"), 1);
  EXPECT_FLOAT_EQ(w.engine().time().timeScale, 1);
}

// One result as the store holds it on arrival, and what the screen must make of it.
// `earningsWritten` stands for two checks: the total is stored and its text is filled, or the key
// stays absent and the text stays empty.
struct Outcome {
  const char* name;
  int levelSuccess, timesUp;
  bool passedPanel, failedPanel, earningsWritten;
  int completeSounds, failSounds;
};
// Readable case names in test lists and failure messages.
void PrintTo(const Outcome& c, std::ostream* os) { *os << c.name; }

// Runs the test below once for each row of the outcome table.
class ResultsOutcome : public ::testing::TestWithParam<Outcome> {};

TEST_P(ResultsOutcome, ShowsItsPanelPlaysItsSoundAndUnlocksOnlyOnAPass) {
  const Outcome& o = GetParam();
  MenuWorld w;
  // The level played equals the unlocked count, so a pass has to move the count from 4 to 5, while
  // an unlock on any other outcome would show up as a 5 where 4 is expected.
  game::chooseLevel(w.engine(), 4);
  w.prefs().setInt(keys::UnlockedLevels, 4);
  w.prefs().setInt(keys::LevelSuccess, o.levelSuccess);
  w.prefs().setInt(keys::TimesUp, o.timesUp);
  // No total is stored beforehand, so a pass must write 0 + 25 = 25.
  w.prefs().setInt(keys::Earning, 25);
  w.engine().time().timeScale = 0;  // a level left from the pause panel
  w.enter("GameOver");
  w.seconds(0.5f);

  EXPECT_EQ(shown(w, "/Passed"), o.passedPanel);
  EXPECT_EQ(shown(w, "/Failed"), o.failedPanel);
  EXPECT_EQ(w.prefs().hasKey(keys::ToatlEarning), o.earningsWritten);
  EXPECT_EQ(earningsText(w), o.earningsWritten ? "25" : "");
  EXPECT_EQ(w.plays("complete"), o.completeSounds);
  EXPECT_EQ(w.plays("fail"), o.failSounds);
  // Only LevelSuccess decides the unlock; TimesUp plays no part in the expected value.
  EXPECT_EQ(w.prefs().getInt(keys::UnlockedLevels), o.levelSuccess == 1 ? 5 : 4);
  EXPECT_FLOAT_EQ(w.engine().time().timeScale, 1);
}

// The third row is the odd one: with TimesUp at 3 neither panel shows and no earnings are written,
// yet the fail sound still plays once.
INSTANTIATE_TEST_SUITE_P(, ResultsOutcome,
                         ::testing::Values(Outcome{"Passed", 1, 0, true, false, true, 1, 0},
                                           Outcome{"Failed", 0, 2, false, true, true, 0, 1},
                                           Outcome{"TimesUp3", 0, 3, false, false, false, 0, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

// `stored` is the unlocked count before the visit and `expected` the count after it. `level` is
// the level just played, and `nextShown` tells whether the Next button is offered.
struct Unlock {
  const char* name;
  int stored, level;
  bool passed;
  int expected;
  bool nextShown;
};
// Readable case names in test lists and failure messages.
void PrintTo(const Unlock& c, std::ostream* os) { *os << c.name; }

class ResultsUnlock : public ::testing::TestWithParam<Unlock> {};

TEST_P(ResultsUnlock, OnlyPassingTheNewestUnlockedLevelUnlocksOneMore) {
  const Unlock& u = GetParam();
  MenuWorld w;
  w.prefs().setInt(keys::UnlockedLevels, u.stored);
  arrive(w, u.level, u.passed);
  // A single frame is enough here, since the unlock and the Next button are settled when the scene
  // starts, not after a delay.
  w.fx.frames(1);
  EXPECT_EQ(w.prefs().getInt(keys::UnlockedLevels), u.expected);
  EXPECT_EQ(shown(w, "/Next"), u.nextShown);
}

// Replaying level 2 with 5 unlocked leaves 5, so old levels add nothing. Level 10 raises a smaller
// count to 10 even on a failure (3 becomes 10), and a pass then makes it 11 (7 becomes 11). Next
// is hidden after level 10 whatever the outcome, and stays shown after a failure on level 4.
INSTANTIATE_TEST_SUITE_P(, ResultsUnlock,
                         ::testing::Values(Unlock{"NewestPassed", 4, 4, true, 5, true},
                                           Unlock{"OlderReplayed", 5, 2, true, 5, true},
                                           Unlock{"NewestFailed", 4, 4, false, 4, true},
                                           Unlock{"LastLevelPassed", 10, 10, true, 11, false},
                                           Unlock{"LastLevelFailed", 3, 10, false, 10, false},
                                           Unlock{"LastLevelPassedWithLess", 7, 10, true, 11, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// The two screens share the stored count but treat its upper end differently: the results screen
// may leave 11, one more than there are levels, and the level selection writes it back as 10. Code
// that reads the count between the two must cope with 11.
TEST(ResultsScreen, AfterLevelTenTheStoreHolds11UntilLevelSelectionBringsItTo10WithAllUnlocked) {
  MenuWorld w;
  w.prefs().setInt(keys::UnlockedLevels, 10);
  arrive(w, 10, true);
  w.fx.frames(1);
  EXPECT_EQ(w.prefs().getInt(keys::UnlockedLevels), 11);

  w.enter("LevelSelection");
  w.fx.frames(1);
  EXPECT_EQ(w.prefs().getInt(keys::UnlockedLevels), 10);
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    GameObject& b = w.levelButton(level);
    // The first child of a level button is its lock image.
    EXPECT_FALSE(b.child(0)->activeSelf()) << "lock shown";
    EXPECT_TRUE(b.getComponent<Button>()->enabled());
  }
}

// The star keys are not exclusive. The three-star key reveals all three stars and the two-star key
// the first two, so with both set the first and second star are each revealed twice, with a horn
// each time: 2 + 2 + 1 = 5.
TEST(ResultsScreen, ThreeAndTwoStarKeysTogetherRevealTheLowerStarsTwiceEachWithAHorn) {
  MenuWorld w;
  w.prefs().setInt(keys::ThreeStars, 1);
  w.prefs().setInt(keys::TwoStars, 1);
  arrive(w, 2, true);

  // Horns: two at 1 s (OneStar twice), two at 2 s (TwoStar twice), one at 3 s.
  const std::pair<float, int> timeline[] = {{0.9f, 0}, {0.2f, 2}, {1.0f, 4}, {1.0f, 5}, {1.0f, 5}};
  // The waits add up, so the checks fall at about 0.9, 1.1, 2.1, 3.1 and 4.1 s, each 0.1 s clear
  // of a reveal. The last one shows that no horn follows the fifth.
  for (auto [wait, horns] : timeline) {
    w.seconds(wait);
    EXPECT_EQ(w.plays("horn"), horns) << "at " << w.engine().time().time << " s";
  }
  EXPECT_TRUE(shown(w, "/Star1"));
  EXPECT_TRUE(shown(w, "/Star2"));
  EXPECT_TRUE(shown(w, "/Star3"));
  // Half a second after the last reveal the stars have grown to their sizes; the middle one is larger.
  const std::pair<const char*, float> sizes[] = {{"/Star1", 0.4f}, {"/Star2", 0.6f}, {"/Star3", 0.4f}};
  for (auto [star, size] : sizes) {
    // Only x and y grow; z stays at 1. A star revealed twice must still end at its normal size.
    Vec3 s = w.fx.object(star).transform().localScale();
    EXPECT_FLOAT_EQ(s.x, size) << star;
    EXPECT_FLOAT_EQ(s.y, size) << star;
    EXPECT_FLOAT_EQ(s.z, 1) << star;
  }
}

TEST(ResultsScreen, OneStarKeyRevealsOnlyTheFirstStarAfterOneSecond) {
  MenuWorld w;
  w.prefs().setInt(keys::OneStars, 1);
  arrive(w, 3, true);
  // The reveal is due at 1 s, so the checks at 0.95 s and 1.05 s enclose it.
  w.seconds(0.95f);
  EXPECT_FALSE(shown(w, "/Star1"));
  w.seconds(0.1f);
  EXPECT_TRUE(shown(w, "/Star1"));
  // This brings the time to about 4 s, past the 2 s and 3 s at which the other two stars would
  // have appeared.
  w.seconds(3);
  EXPECT_FALSE(shown(w, "/Star2"));
  EXPECT_FALSE(shown(w, "/Star3"));
  EXPECT_EQ(w.plays("horn"), 1);
}

// The last two rows leave the range of int: INT_MAX + 5 must stay at INT_MAX and INT_MIN - 5 at
// INT_MIN. A plain int addition there would be undefined behaviour. Text and store must agree in
// each row.
TEST(ResultsScreen, EarningsAddToTheStoredTotalAndSaturateOnAHandEditedStore) {
  const struct {
    int earning, total, expected;
  } cases[] = {{150, 1000, 1150}, {0, 0, 0}, {INT_MAX, 5, INT_MAX}, {INT_MIN, -5, INT_MIN}};
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.earning) + " + " + std::to_string(c.total));
    MenuWorld w;
    w.prefs().setInt(keys::Earning, c.earning);
    w.prefs().setInt(keys::ToatlEarning, c.total);
    arrive(w, 1, true);
    w.fx.frames(1);
    EXPECT_EQ(earningsText(w), std::to_string(c.expected));
    EXPECT_EQ(w.prefs().getInt(keys::ToatlEarning), c.expected);
  }
}

TEST(ResultsScreen, VisitsOfARunRequestInterstitialVideoInterstitial) {
  MenuWorld w;
  std::vector<std::string> requested;
  for (int visit = 0; visit < 3; ++visit) {
    // Emptied before each visit, so the calls read below belong to this visit alone.
    w.engine().trace().clear();
    arrive(w, 1, visit % 2 == 0);
    w.fx.frames(1);
    for (const std::string& call : w.adCalls())
      if (call == "ShowInterstitial" || call == "ShowVideoAd") {
        requested.push_back(call);
        break;  // the video request may fall back to an interstitial of its own
      }
  }
  EXPECT_EQ(requested, (std::vector<std::string>{"ShowInterstitial", "ShowVideoAd", "ShowInterstitial"}));
  // The visit counter belongs to the engine's state and not to the scene, so it outlasts each
  // change of scene. The alternation of the ads relies on that.
  EXPECT_EQ(game::MenuState::of(w.engine()).count, 3);
}

// Each button gets a world of its own, because pressing one leaves the results scene and with it
// the component.
TEST(ResultsScreen, NextGoesOnToTheFollowingLevelRestartReplaysHomeLeaves) {
  {
    MenuWorld w;
    arrive(w, 4, true);
    w.fx.frames(1);
    // The handler is called directly, as a press of the button would do it. It moves the choice
    // from level 4 to 5 and shows the loading object; the scene change gets half a second to
    // finish.
    w.fx.component<game::GameOverScript>("/Results").Next();
    EXPECT_EQ(LevelChoice::of(w.engine()).LevelCounter, 5);
    EXPECT_TRUE(shown(w, "/Loading"));
    EXPECT_EQ(w.plays("click"), 1);
    w.seconds(0.5f);
    EXPECT_EQ(w.sceneName(), "Gameplay");
  }
  // Restart and HomeButton differ only in the scene they lead to, so they share one body through
  // member pointers. Both keep the chosen level at 4 and change the scene within one frame.
  const std::pair<void (game::GameOverScript::*)(), const char*> buttons[] = {
      {&game::GameOverScript::Restart, "Gameplay"}, {&game::GameOverScript::HomeButton, "MainMenu"}};
  for (auto [button, scene] : buttons) {
    SCOPED_TRACE(scene);
    MenuWorld w;
    arrive(w, 4, true);
    w.fx.frames(1);
    (w.fx.component<game::GameOverScript>("/Results").*button)();
    EXPECT_EQ(LevelChoice::of(w.engine()).LevelCounter, 4);
    EXPECT_EQ(w.plays("click"), 1);
    w.fx.frames(1);
    EXPECT_EQ(w.sceneName(), scene);
  }
}

}  // namespace
}  // namespace furrow::test

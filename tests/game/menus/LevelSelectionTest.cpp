// The level selection: bringing the stored progress into range (also from a damaged store), the
// locks and buttons, the animated newest level, and starting a level.
#include <gtest/gtest.h>

#include <climits>

#include "engine/animation.h"
#include "engine/prefs.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MenuWorld.h"
#include "game/state/LevelChoice.h"
#include "game/state/Progress.h"

namespace furrow::test {
namespace {

using game::LevelChoice;

namespace keys = game::keys;

// One content of the store before the scene starts. When `written` is false the key is left out
// altogether and `stored` is not used.
struct Stored {
  const char* name;
  bool written;
  int stored;
  int expected;  // the value after the scene starts: levels 1 to it are unlocked
};
// Readable case names in test lists and failure messages.
void PrintTo(const Stored& c, std::ostream* os) { *os << c.name; }

// Runs the test below once for each row of the table of stored values.
class LevelLocks : public ::testing::TestWithParam<Stored> {};

TEST_P(LevelLocks, UnlockedLevelsAreOpenAndPressableTheRestLockedAndDisabled) {
  const Stored& s = GetParam();
  MenuWorld w;
  if (s.written) w.prefs().setInt(keys::UnlockedLevels, s.stored);
  w.enter("LevelSelection");
  w.fx.frames(1);

  EXPECT_EQ(w.prefs().getInt(keys::UnlockedLevels), s.expected);
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    GameObject& b = w.levelButton(level);
    // Levels 1 to `expected` are open. With 4 expected, buttons 1 to 4 can be pressed, 5 to 10
    // keep their locks, and only button 4, the newest, is animated.
    bool open = level <= s.expected;
    EXPECT_EQ(b.child(0)->activeSelf(), !open) << "lock image";
    EXPECT_EQ(b.getComponent<Button>()->enabled(), open) << "button";
    EXPECT_EQ(b.getComponent<Animation>()->enabled(), level == s.expected) << "animation";
  }
  // A value out of range is corrected without an error being logged.
  EXPECT_EQ(w.errorsWith("LevelSelection"), 0);
}

// The rows pin the range 1 to 10 from both sides: a missing key, -7 and INT_MIN become 1, while 11
// and INT_MAX become 10. The corrected value is also written back, not just used for the buttons.
INSTANTIATE_TEST_SUITE_P(, LevelLocks,
                         ::testing::Values(Stored{"FreshStore", false, 0, 1}, Stored{"Four", true, 4, 4},
                                           Stored{"One", true, 1, 1}, Stored{"Ten", true, 10, 10},
                                           Stored{"AfterLevelTen", true, 11, 10},
                                           Stored{"HugeFromADamagedStore", true, INT_MAX, 10},
                                           Stored{"NegativeFromADamagedStore", true, -7, 1},
                                           Stored{"MostNegative", true, INT_MIN, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(LevelSelection, AShortListOfButtonsIsNeverIndexedPastItsEnd) {
  MenuWorld w;
  w.prefs().setInt(keys::UnlockedLevels, 10);
  w.enter("LevelSelection");
  auto& selection = w.fx.component<game::LevelSelection>("/Selection");
  // The list is cut after the scene is entered but before its first frame, so the screen sets
  // itself up with three entries while ten levels are unlocked.
  selection.Levels.resize(3);  // a scene that lists only three buttons
  w.fx.frames(1);
  for (int level = 1; level <= 3; ++level) EXPECT_FALSE(w.levelButton(level).child(0)->activeSelf());
  // The buttons outside the list are not touched and keep the lock they have in the scene,
  // although the store says they are open.
  for (int level = 4; level <= 10; ++level) EXPECT_TRUE(w.levelButton(level).child(0)->activeSelf());
  // With 10 unlocked the newest level has index 9, past the end of a list of three, so it must be
  // reported once instead of being read.
  EXPECT_EQ(w.errorsWith("Levels[9]"), 1) << "the missing newest-level button is reported";
}

TEST(LevelSelection, StartingALevelRequestsAnInterstitialAndLoadsGameplayThreeSecondsLater) {
  MenuWorld w;
  w.engine().time().timeScale = 0;  // arrived from the pause panel
  w.enter("LevelSelection");
  w.fx.frames(1);
  // Time has to run again by now: a wait counted in game time would never end at a scale of 0.
  EXPECT_FLOAT_EQ(w.engine().time().timeScale, 1);
  auto& selection = w.fx.component<game::LevelSelection>("/Selection");

  selection.LevelNumber(7);
  EXPECT_EQ(LevelChoice::of(w.engine()).LevelCounter, 7);
  w.fx.frames(1);
  EXPECT_EQ(w.sceneName(), "LevelSelection") << "choosing a level loads nothing";

  // Drops what was recorded so far, so the ad calls and clicks checked below come from NextScene
  // alone.
  w.engine().trace().clear();
  selection.NextScene();
  EXPECT_EQ(w.adCalls(), std::vector<std::string>{"ShowInterstitial"});
  EXPECT_TRUE(w.fx.object("/Loading").activeSelf());
  EXPECT_EQ(w.plays("click"), 1);
  // The checks at 2.9 s and about 3.4 s enclose the 3 s wait; the extra time leaves room for the
  // load.
  w.seconds(2.9f);
  EXPECT_EQ(w.sceneName(), "LevelSelection");
  w.seconds(0.5f);  // due at 3 s, then the background load
  EXPECT_EQ(w.sceneName(), "Gameplay");
}

TEST(LevelSelection, BackLoadsTheSceneNamedInTheFieldWhateverTheButtonPasses) {
  MenuWorld w;
  w.enter("LevelSelection");
  w.fx.frames(1);
  // "GameOver" is a scene that exists in the build list, so if the argument were used, the check
  // below would find that scene and not "MainMenu".
  w.fx.component<game::LevelSelection>("/Selection").BackButton("GameOver");
  w.fx.frames(1);
  EXPECT_EQ(w.sceneName(), "MainMenu");
}

}  // namespace
}  // namespace furrow::test

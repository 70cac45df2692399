// The shipped results screen offers, after each outcome, the ways on that it should: Next, Replay
// and the menu after a passed level; after the last level only Next goes, as there is none.
#include <gtest/gtest.h>

#include "content/automation/UiDriver.h"
#include "engine/prefs.h"
#include "game/Game.h"
#include "game/state/Progress.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

struct Outcome {
  const char* name;
  int level;
  bool passed;
  bool next;  // whether Next is offered; Replay and the menu always are
};
void PrintTo(const Outcome& o, std::ostream* os) { *os << o.name; }

class ResultsButtons : public ::testing::TestWithParam<Outcome> {};

TEST_P(ResultsButtons, OfferTheWaysOn) {
  const Outcome& o = GetParam();
  test::SceneFixture world;
  game::chooseLevel(world.engine(), o.level);
  world.engine().prefs().setInt(game::keys::UnlockedLevels, o.level);
  world.engine().prefs().setInt(o.passed ? game::keys::LevelSuccess : game::keys::TimesUp, o.passed ? 1 : 2);
  world.loadShipped("GameOver");
  world.frames(5);
  content::UiDriver ui(world.engine());
  auto offered = [&](const char* binding) {
    bool exists = false;
    Button* b = ui.find(binding, exists);
    return b && ui.reachable(b);
  };
  EXPECT_TRUE(offered("@GameOverScript.Restart")) << "no Replay";
  EXPECT_TRUE(offered("@GameOverScript.HomeButton")) << "no way to the menu";
  EXPECT_EQ(offered("@GameOverScript.Next"), o.next);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ResultsButtons,
                         ::testing::Values(Outcome{"Level9Passed", 9, true, true},
                                           Outcome{"Level10Passed", 10, true, false},
                                           Outcome{"Level10Failed", 10, false, false}),
                         [](const ::testing::TestParamInfo<Outcome>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace furrow

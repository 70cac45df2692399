// The screens outside play (start-up, main menu, level selection, garage, loading bar, results) on
// the phone shapes, in English and in the longest text of each key at each text size: nothing they
// draw lies over anything else, no text leaves its box, nothing lies under the ad banner or outside
// the screen, every button keeps a margin from the edges, and every text comes from the text table.
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/ad_overlay.h"
#include "engine/prefs.h"
#include "engine/ui.h"
#include "game/Game.h"
#include "game/menus/GameOverScript.h"
#include "game/menus/PaintShop.h"
#include "game/state/LevelHandOff.h"
#include "game/state/Progress.h"
#include "platform/LayoutCheck.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

struct Screen {
  const char* name;
  const char* scene;
  std::function<void(SceneFixture&)> before;  // before the scene's first frame
  std::function<void(SceneFixture&)> after;   // once it runs
};

void nothing(SceneFixture&) {}

void results(SceneFixture& world, int level, bool passed) {
  game::chooseLevel(world.engine(), level);
  world.engine().prefs().setInt(passed ? game::keys::LevelSuccess : game::keys::TimesUp, passed ? 1 : 2);
  if (passed) world.engine().prefs().setInt(game::keys::ThreeStars, 1);  // every star grows in its outline
}

// The level just ended, as the results screen is told of it.
void ended(SceneFixture& world, bool passed) {
  auto& results = world.component<game::GameOverScript>("/Results");
  if (passed)
    game::handoff::lastTimes(results) = {75, 150};
  else
    game::handoff::failureReason(results) = game::handoff::kHitByTraffic;
}

const Screen kScreens[] = {
    {"Startup", "Startup", nothing, nothing},
    {"MainMenu", "MainMenu", nothing, nothing},
    {"MainMenuNotSaving", "MainMenu", nothing,
     [](SceneFixture& w) { w.engine().prefs().setStorageProblem("saving.unwritable"); }},
    {"MainMenuLoading", "MainMenu", nothing, [](SceneFixture& w) { w.object("/Canvas/Loading").setActive(true); }},
    {"LevelSelection", "LevelSelection", nothing, nothing},
    {"Garage", "VehicleSelection", nothing, nothing},
    {"GarageHarvester", "VehicleSelection", nothing,
     [](SceneFixture& w) {
       auto& right = w.component<Button>("/Canvas/Right");
       right.press();
       right.release(true);
     }},
    // A scheme picked and refused for want of earnings: its price on Buy and what is missing below.
    {"GaragePaintRefused", "VehicleSelection", nothing,
     [](SceneFixture& w) {
       auto& shop = w.component<game::PaintShop>("/Garage Camera");
       shop.Pick(3);
       shop.Buy();
     }},
    {"LoadingBar", "Loading", nothing, nothing},
    {"ResultsPassed", "GameOver", [](SceneFixture& w) { results(w, 3, true); },
     [](SceneFixture& w) { ended(w, true); }},
    {"ResultsFailed", "GameOver", [](SceneFixture& w) { results(w, 3, false); },
     [](SceneFixture& w) { ended(w, false); }},
    {"ResultsLastLevel", "GameOver", [](SceneFixture& w) { results(w, 10, true); },
     [](SceneFixture& w) { ended(w, true); }},
};

class MenuLayout : public ::testing::TestWithParam<std::tuple<int, Shape, Words>> {};

TEST_P(MenuLayout, NothingOverlapsAndEveryTextFits) {
  const Screen& screen = kScreens[std::get<0>(GetParam())];
  const Shape shape = std::get<1>(GetParam());
  const Words words = std::get<2>(GetParam());
  LayoutCheck check;
  ASSERT_TRUE(check.ready()) << check.whyNot();
  SceneFixture world;
  Engine& e = world.engine();
  screen.before(world);
  world.loadShipped(screen.scene);
  e.ui().setScreen(shape.screen);
  e.ui().setSafeArea(shape.unsafe);
  check.use(e, words);
  screen.after(world);
  world.seconds(4);  // the results' stars have grown

  platform::AdOverlay overlay(e);
  const std::vector<Shown> shown = check.shown(e);
  ASSERT_FALSE(shown.empty()) << "nothing on screen";
  for (const std::string& fault : check.faults(shown, overlay.bannerRect(shape.screen), shape.safe()))
    ADD_FAILURE() << fault;
  if (words.longest)
    for (const std::string& fault : check.untabled(shown)) ADD_FAILURE() << fault;

  Canvas* canvas = nullptr;
  for (Canvas* c : world.scene().findComponents<Canvas>()) canvas = c;
  ASSERT_NE(canvas, nullptr);
  const float margin = 30 * canvas->scaleFor(shape.screen);  // at least this much of the screens' own margin
  for (Button* b : world.scene().findComponents<Button>()) {
    if (!e.ui().reachable(e.scene(), b)) continue;
    Rect r = b->getComponent<RectTransform>()->screenRect(shape.screen);
    const Rect safe = shape.safe();
    EXPECT_GE(r.min.x, safe.min.x + margin * 0.5f) << b->gameObject().path();
    EXPECT_LE(r.max.x, safe.max.x - margin * 0.5f) << b->gameObject().path();
    EXPECT_GE(r.min.y, safe.min.y + margin * 0.4f) << b->gameObject().path();
    EXPECT_LE(r.max.y, safe.max.y - margin * 0.4f) << b->gameObject().path();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kScreens))),
                                            ::testing::ValuesIn(kShapes),
                                            ::testing::Values(kEnglish, kLongest[0], kLongest[1], kLongest[2])),
                         [](const auto& p) {
                           return std::string(kScreens[std::get<0>(p.param)].name) + std::get<1>(p.param).name +
                                  std::get<2>(p.param).name;
                         });

}  // namespace
}  // namespace furrow::test

// The loading bar: it follows the background load, stops at 0.9 and lets the scene switch then.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui.h"
#include "game/menus/FillingBaar.h"
#include "game/menus/MenuWorld.h"

namespace furrow::test {
namespace {

// Reads the bar after every update of its scene, including the frame at whose end the scene switches.
struct BarProbe : Component {
  Image* bar = nullptr;
  std::vector<float>* fills = nullptr;
  void lateUpdate() override { fills->push_back(bar->fillAmount()); }
};

TEST(LoadingBar, FillsWithTheLoadStopsAtNineTenthsAndSwitchesOnThatFrame) {
  MenuWorld w;
  w.engine().time().timeScale = 0;  // the wait before the load counts game time, which must run
  w.enter("LoadingBar");
  std::vector<float> fills;
  auto& probe = w.fx.object("/Loader").addComponent<BarProbe>();
  probe.bar = &w.fx.component<Image>("/Bar");
  probe.fills = &fills;
  int frames = 0;
  while (frames < 60 && w.sceneName() == "LoadingBar") {
    w.fx.frames(1);
    ++frames;
  }
  ASSERT_EQ(w.sceneName(), "Gameplay") << "the scene never switched";
  ASSERT_EQ(fills.size(), static_cast<size_t>(frames));
  EXPECT_FLOAT_EQ(fills.back(), 0.9f) << "the switch happens on the frame the bar shows 0.9";
  EXPECT_EQ(std::count(fills.begin(), fills.end(), 0.9f), 1);
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  EXPECT_EQ(*std::max_element(fills.begin(), fills.end()), 0.9f) << "the bar never shows 1";
  EXPECT_EQ(fills[4], 0.0f) << "nothing loads in the first 0.1 s";
  auto firstStep = std::upper_bound(fills.begin(), fills.end(), 0.0f);
  ASSERT_NE(firstStep, fills.end());
  EXPECT_LT(*firstStep, 0.9f) << "the progress shows in steps while the scene is built";
}

}  // namespace
}  // namespace furrow::test

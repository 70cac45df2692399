// The gameplay HUD on phone-shaped screens (16:9, 19.5:9, 20:9 and 4:3), in each phase of play:
// the controls a finger can reach do not overlap, nothing the HUD shows lies under the ad banner,
// every control keeps a safe margin from the screen's edges (rounded corners, camera cut-outs),
// and the driving and walking controls sit where the thumbs are, low and near their side edge.
#include <gtest/gtest.h>

#include "content/automation/UiDriver.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/ad_overlay.h"
#include "game/state/StaticVariables.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

bool overlap(Rect a, Rect b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

struct Phase {
  const char* name;
  int level;
  bool wheel;
};

struct Shape {
  const char* name;
  Vec2 screen;
};

class HudLayout : public ::testing::TestWithParam<std::tuple<Phase, Shape>> {
 protected:
  void TearDown() override { VehicleController::steeringWheel = false; }
};

TEST_P(HudLayout, ControlsAreApartClearOfTheBannerAndWithinReach) {
  auto [phase, shape] = GetParam();
  SceneFixture world;
  Engine& e = world.engine();
  VehicleController::steeringWheel = phase.wheel;
  game::StaticVariables::LevelCounter = phase.level;
  world.loadShipped("Gameplay");
  e.ui().setScreen(shape.screen);
  content::UiDriver ui(e);
  bool exists = false;
  world.frames(5);
  ASSERT_TRUE(ui.click(ui.find("@MainScript.OkButton", exists)));
  world.frames(3);

  platform::AdOverlay overlay(e);
  auto banner = overlay.bannerRect(shape.screen);
  ASSERT_TRUE(banner.has_value()) << "the gameplay scene shows a banner";
  const float scale = world.object("/HUD").getComponent<Canvas>()->scaleFor(shape.screen);
  const float margin = 30 * scale;  // at least this much of the HUD's own margin of 40 units

  std::vector<std::pair<std::string, Rect>> buttons;
  for (Image* img : e.ui().drawOrder(e.scene())) {
    GameObject& o = img->gameObject();
    Rect r = o.getComponent<RectTransform>()->screenRect(shape.screen);
    bool fullScreen = r.size().x >= shape.screen.x && r.size().y >= shape.screen.y;
    if (img->color.a > 0 && !fullScreen) {
      EXPECT_FALSE(overlap(r, *banner)) << o.path() << " is under the banner";
    }
    Button* b = o.getComponent<Button>();
    if (!b || !e.ui().reachable(e.scene(), b)) continue;
    buttons.emplace_back(o.path(), r);
    EXPECT_GE(r.min.x, margin) << o.path();
    EXPECT_LE(r.max.x, shape.screen.x - margin) << o.path();
    EXPECT_GE(r.min.y, margin * 0.4f) << o.path();
    EXPECT_LE(r.max.y, shape.screen.y - margin * 0.4f) << o.path();
    // Held controls (pedals, wheel, arrows, joystick, run) are for the thumbs: in the lower part
    // of the screen and near the side the thumb comes from.
    if (!b->onPress.empty()) {
      Vec2 c = r.center();
      EXPECT_LT(c.y, shape.screen.y * 0.55f) << o.path() << " is out of the thumbs' reach";
      EXPECT_LT(std::min(c.x, shape.screen.x - c.x), shape.screen.y * 0.75f) << o.path() << " is far from the edge";
    }
  }
  for (Text* t : e.scene().findComponents<Text>()) {
    if (!t->isActiveAndEnabled() || t->text.empty() || t->color.a <= 0) continue;
    if (!t->getComponent<RectTransform>() || t->gameObject().getComponentInParent<Canvas>() == nullptr) continue;
    EXPECT_FALSE(overlap(t->getComponent<RectTransform>()->screenRect(shape.screen), *banner))
        << t->gameObject().path() << " is under the banner";
  }
  ASSERT_GE(buttons.size(), 4u);
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_FALSE(overlap(buttons[i].second, buttons[j].second))
          << buttons[i].first << " overlaps " << buttons[j].first;
}

INSTANTIATE_TEST_SUITE_P(
    PhonesAndPhases, HudLayout,
    ::testing::Combine(::testing::Values(Phase{"Arrows", 1, false}, Phase{"Wheel", 1, true}, Phase{"Saw", 2, false},
                                         Phase{"Gauge", 8, false}, Phase{"OnFoot", 10, false}),
                       ::testing::Values(Shape{"Wide16x9", {1280, 720}}, Shape{"Phone19x9", {2340, 1080}},
                                         Shape{"Phone20x9", {2400, 1080}}, Shape{"Tablet4x3", {1024, 768}})),
    [](const auto& p) { return std::string(std::get<0>(p.param).name) + std::get<1>(p.param).name; });

}  // namespace
}  // namespace furrow::test

// The HUD once the player walks, in every on-foot phase of the shipped levels: the pause and
// settings buttons are still there and a click on pause pauses; the driving controls stay hidden,
// also after Resume, and what is left on screen does not overlap.
#include <gtest/gtest.h>

#include "content/automation/UiDriver.h"
#include "engine/input.h"
#include "game/Game.h"
#include "game/camera/CameraState.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

bool overlap(Rect a, Rect b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The buttons a finger can reach now, by object name.
std::vector<std::pair<std::string, Rect>> reachableButtons(Engine& e) {
  std::vector<std::pair<std::string, Rect>> out;
  for (Button* b : e.scene().findComponents<Button>())
    if (e.ui().reachable(e.scene(), b))
      out.emplace_back(b->gameObject().name(), b->getComponent<RectTransform>()->screenRect(e.ui().screen()));
  return out;
}

class OnFootHud : public ::testing::TestWithParam<int> {};

TEST_P(OnFootHud, PauseWorksAndOnlyWalkingControlsShow) {
  const int level = GetParam();
  test::SceneFixture world;
  game::chooseLevel(world.engine(), level);
  world.loadShipped("Gameplay");
  Engine& e = world.engine();
  content::UiDriver ui(e);
  bool exists = false;
  world.frames(5);
  ASSERT_TRUE(ui.click(ui.find("@MainScript.OkButton", exists)));
  world.frames(2);
  if (level != 10) {
    // Arrive at the parking spot: the vehicle is put on it and the trigger does the rest.
    GameObject* vehicle = world.scene().findWithTag("Player");
    ASSERT_NE(vehicle, nullptr);
    GameObject* spot = world.scene().find("Destination");  // this level's, the active one
    ASSERT_NE(spot, nullptr);
    vehicle->transform().setPosition(spot->transform().position());
    world.frames(10);
    ASSERT_EQ(game::CameraState::of(world.engine()).PivotChange, 5) << "level " << level << " did not park";
  }
  world.frames(2);
  EXPECT_FALSE(world.object("/HUD/Gameplaybuttons").activeInHierarchy()) << "driving controls on foot";
  EXPECT_TRUE(world.object("/HUD/OnFootButtons/Jump").activeInHierarchy()) << "no run button on foot";

  auto shown = reachableButtons(e);
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(overlap(shown[i].second, shown[j].second)) << shown[i].first << " overlaps " << shown[j].first;

  ASSERT_TRUE(ui.click(ui.find("Pause", exists))) << "the pause button cannot be pressed on foot";
  world.frames(2);
  EXPECT_EQ(e.time().timeScale, 0);
  EXPECT_TRUE(world.object("/Panels/PauseScreen").activeInHierarchy());
  ASSERT_TRUE(ui.click(ui.find("Resume", exists)));
  world.frames(2);
  EXPECT_EQ(e.time().timeScale, 1);
  EXPECT_FALSE(world.object("/HUD/Gameplaybuttons").activeInHierarchy()) << "Resume brought the pedals back on foot";
  EXPECT_TRUE(ui.click(ui.find("Settings", exists))) << "the settings button cannot be pressed on foot";
}

INSTANTIATE_TEST_SUITE_P(Levels, OnFootHud, ::testing::Values(1, 3, 7, 9, 10),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace furrow

// Field work takes work: in every level whose bar fills by working a field, the autopilot working
// the field in lanes fills the bar from empty to full in 45 to 120 s of game time, and passes.
#include <gtest/gtest.h>

#include "content/autopilot/Autopilot.h"
#include "engine/ui.h"
#include "game/state/Progress.h"
#include "game/state/StaticVariables.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

class FieldWorkLevel : public ::testing::TestWithParam<int> {};

TEST_P(FieldWorkLevel, SteadyWorkFillsTheBarInAboutAMinute) {
  const int level = GetParam();
  test::SceneFixture world;
  game::StaticVariables::LevelCounter = level;
  world.loadShipped("Gameplay");
  auto& bar = world.component<Image>("ProcessingFilling");
  content::Autopilot pilot(world.engine());
  bool passed = false;
  pilot.onResult = [&](const content::LevelResult& r) { passed = r.passed; };
  pilot.playCurrent(-1);
  double started = -1, filled = -1;
  for (int f = 0; f < 60 * 300 && world.scene().name() == "Gameplay"; ++f) {
    pilot.beforeFrame();
    world.engine().frame(world.engine().headlessFrameTime());
    if (world.scene().name() != "Gameplay") break;
    const double now = world.engine().time().time;
    if (started < 0 && bar.fillAmount() > 0) started = now;
    if (filled < 0 && bar.fillAmount() >= 1) filled = now;
  }
  ASSERT_GE(started, 0) << "level " << level << ": the bar never moved";
  ASSERT_GE(filled, 0) << "level " << level << ": the bar never filled";
  EXPECT_GE(filled - started, 45) << "level " << level;
  EXPECT_LE(filled - started, 120) << "level " << level;
  for (int f = 0; f < 10; ++f) {  // the results screen reports the level
    pilot.beforeFrame();
    world.engine().frame(world.engine().headlessFrameTime());
  }
  EXPECT_TRUE(passed) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(WorkedFields, FieldWorkLevel, ::testing::Values(2, 4, 5, 6));

}  // namespace
}  // namespace furrow

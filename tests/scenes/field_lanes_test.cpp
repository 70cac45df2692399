// A field is worked as a person works it: up a lane at full throttle, a U-turn at full lock at the
// far end, down the next, and so on. Each turn stays inside the field, so the work goes on through
// it: the bar fills in about a minute and a half with at most four presses of the work button.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui.h"
#include "game/objectives/ObjectiveState.h"
#include "game/state/StaticVariablestwo.h"
#include "scenes/ShippedLevel.h"

namespace furrow {
namespace {

using test::ShippedLevel;

// Signed turn in degrees from `forward` to `to` on the ground; positive turns right.
float turnTo(Vec3 forward, Vec3 to) {
  return std::atan2(forward.z * to.x - forward.x * to.z, forward.x * to.x + forward.z * to.z) * kRadToDeg;
}

class WorkingInLanes : public ::testing::TestWithParam<int> {};

TEST_P(WorkingInLanes, FillsTheBarInAboutAMinuteAndAHalfWithFourPressesAtMost) {
  const int level = GetParam();
  ShippedLevel play(level);
  // Hitching the implement is not what this is about: the autopilot does it.
  Engine& engine = play.world.engine();
  ASSERT_TRUE(play.autopilotUntil([&] { return game::StaticVariablestwo::of(engine).MakeAJoint; }, 60))
      << "never hitched";
  play.drive(0, 0);
  GameObject& field = play.world.object("/Level " + std::to_string(level) + "/Field");
  const Vec3 size = field.getComponent<BoxCollider>()->size;
  const Vec3 centre = field.transform().position();
  auto& bar = play.world.component<Image>("ProcessingFilling");
  content::UiDriver ui(play.world.engine());

  // Into the field at its near left corner, heading up the field.
  float laneX = centre.x - size.x / 2 + 8;
  float ahead = 1;  // +1 up the field (+z), -1 down
  enum { ToTheField, Lane, Turning } phase = ToTheField;
  int presses = 0;
  double firstPress = -1, filled = -1;
  for (int f = 0; f < 60 * 240 && filled < 0; ++f) {
    if (play.world.scene().name() != "Gameplay") break;
    if (bar.fillAmount() >= 1) {
      filled = play.world.engine().time().time;
      break;
    }
    Transform& t = play.vehicle().transform();
    const Vec3 p = t.position();
    ASSERT_FALSE(play.dialogueShown()) << "crashed at " << p.x - centre.x << ", " << p.z - centre.z
                                       << " from the field's centre, in phase " << phase;
    // The work button, whenever it shows and the work is off: as a person would press it.
    for (const char* name : {"DigButton", "Shower"}) {
      bool exists = false;
      Button* button = ui.find(name, exists);
      auto* image = button ? button->getComponent<Image>() : nullptr;
      if (image && image->enabled() && !game::ObjectiveState::of(engine).ExitNow && ui.reachable(button) &&
          ui.click(button)) {
        ++presses;
        if (firstPress < 0) firstPress = play.world.engine().time().time;
      }
    }
    const float farEnd = centre.z + ahead * (size.z / 2 - 20);
    switch (phase) {
      case ToTheField: {
        const Vec3 start(laneX, 0, centre.z - size.z / 2 + 4);
        play.drive(1, std::clamp(turnTo(t.forward(), start - p) / 25, -1.0f, 1.0f));
        if (std::hypot(p.x - start.x, p.z - start.z) < 4) phase = Lane;
        break;
      }
      case Lane: {
        const Vec3 aim(laneX, 0, p.z + ahead * 15);
        play.drive(1, std::clamp(turnTo(t.forward(), aim - p) / 25, -1.0f, 1.0f));
        if ((p.z - farEnd) * ahead > 0) phase = Turning;
        break;
      }
      case Turning:
        play.drive(1, 1);  // to the right each time: up the left lane, down the right one
        if (std::fabs(turnTo(t.forward(), Vec3(0, 0, -ahead))) < 15) {
          ahead = -ahead;
          laneX = p.x;
          phase = Lane;
        }
        break;
    }
    play.world.frames(1);
  }
  ASSERT_GE(firstPress, 0) << "the work button never showed";
  ASSERT_GE(filled, 0) << "the bar did not fill in 4 minutes; " << presses << " presses, at " << bar.fillAmount() * 100
                       << " %";
  EXPECT_LE(presses, 4) << "the work stopped in the turns";
  EXPECT_LE(filled - firstPress, 100) << "tedious: the bar took " << filled - firstPress << " s";
  EXPECT_GE(filled - firstPress, 60) << "no work at all: the bar took " << filled - firstPress << " s";
  play.world.seconds(2);
  EXPECT_EQ(play.world.scene().name(), "GameOver");
  EXPECT_EQ(play.world.engine().prefs().getInt(game::keys::LevelSuccess), 1);
}

INSTANTIATE_TEST_SUITE_P(WorkedFields, WorkingInLanes, ::testing::Values(2, 4, 5, 6));

}  // namespace
}  // namespace furrow

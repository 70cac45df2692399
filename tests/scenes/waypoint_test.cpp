// The waypoint in the shipped levels: in each driving phase of levels 2 to 9 the arrow points at
// the place the level asks for next (the implement, then the field or the destination once it is
// hitched), and it goes when the player switches it off or leaves the vehicle.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render_components.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "game/camera/CameraState.h"
#include "game/camera/Waypoint.h"
#include "scenes/ShippedLevel.h"

namespace furrow {
namespace {

struct Phases {
  int level;
  const char* first;   // the first target
  const char* second;  // after the first is done (hitched), or null when there is one
};
void PrintTo(const Phases& p, std::ostream* os) { *os << "Level" << p.level; }

// The angle in degrees between where the arrow points on the screen and the target as it shows
// there, seen from the arrow.
float aimError(test::SceneFixture& w, GameObject& target) {
  const Vec2 screen = w.engine().ui().screen();
  GameObject& arrow = w.object("/HUD/Waypoint");
  const Vec2 at = arrow.getComponent<RectTransform>()->screenRect(screen).center();
  const float turn = arrow.transform().localEulerAngles().z * kDegToRad;
  const Vec2 points(-std::sin(turn), std::cos(turn));
  const Vec3 p = Camera::viewOf(w.scene())->worldToScreen(target.transform().position(), screen);
  Vec2 to = Vec2(p.x, p.y) - at;
  if (p.z < 0) to = -(Vec2(p.x, p.y) - screen * 0.5f);  // behind: the way round to it
  const float cosine = glm::dot(glm::normalize(to), points);
  return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kRadToDeg;
}

class WaypointPhases : public ::testing::TestWithParam<Phases> {};

TEST_P(WaypointPhases, PointsAtEachPlaceTheLevelAsksForInTurn) {
  const Phases& p = GetParam();
  for (Vec2 screen : {Vec2(1280, 720), Vec2(2400, 1080)}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
    test::ShippedLevel level(p.level);
    level.world.engine().ui().setScreen(screen);
    level.world.frames(3);
    GameObject& first = level.world.object(p.first);
    auto& waypoint = level.world.component<game::Waypoint>("/Level " + std::to_string(p.level) + "/Waypoint Legs");
    ASSERT_EQ(waypoint.target(), &first) << "not pointing at " << p.first;
    EXPECT_TRUE(level.world.object("/HUD/Waypoint").activeInHierarchy());
    EXPECT_LT(aimError(level.world, first), 3.0f);
    // Driven round and stopped, the arrow points at it again (the camera has swung behind).
    level.drive(0.6f, 1);
    level.world.seconds(3);
    level.drive(0, 0, 1);
    level.world.seconds(3);
    EXPECT_LT(aimError(level.world, first), 3.0f) << "after a turn";
    if (!p.second) continue;
    first.setActive(false);  // what hitching does to the free-standing implement
    level.world.frames(1);
    GameObject& second = level.world.object(p.second);
    ASSERT_EQ(waypoint.target(), &second) << "not pointing at " << p.second << " once " << p.first << " is done";
    EXPECT_LT(aimError(level.world, second), 3.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, WaypointPhases,
                         ::testing::Values(Phases{2, "/Slot 2/CultivatorSimple", "/Level 2/Field"},
                                           Phases{3, "/Slot 4/Sprayer", "/Level 3/Destination"},
                                           Phases{4, "/Slot 6/SeedDrill", "/Level 4/Field"},
                                           Phases{5, "/Slot 8/Sprayer", "/Level 5/Field"},
                                           Phases{6, "/Slot 10/RedOrangeCultivator", "/Level 6/Field"},
                                           Phases{7, "/Level 7/Destination", nullptr},
                                           Phases{8, "/Slot 14/DummyTrolley", "/Level 8/Destination"},
                                           Phases{9, "/Level 9/Destination", nullptr}),
                         [](const ::testing::TestParamInfo<Phases>& i) {
                           return "Level" + std::to_string(i.param.level);
                         });

TEST(Waypoint, GoesWhenSwitchedOffAndOnFootAndComesBackWhenSwitchedOn) {
  test::ShippedLevel level(3);
  GameObject& arrow = level.world.object("/HUD/Waypoint");
  level.world.frames(2);
  ASSERT_TRUE(arrow.activeInHierarchy());
  level.world.engine().settings().waypoint = false;
  level.world.frames(1);
  EXPECT_FALSE(arrow.activeInHierarchy()) << "still shown when switched off";
  level.world.engine().settings().waypoint = true;
  level.world.frames(1);
  EXPECT_TRUE(arrow.activeInHierarchy());
  game::CameraState::of(level.world.engine()).PivotChange = 5;  // parked: the farmer walks on
  level.world.frames(1);
  EXPECT_FALSE(arrow.activeInHierarchy()) << "shown on foot, beside the level's own arrows";
}

}  // namespace
}  // namespace furrow

// The waypoint in the shipped levels: in each driving phase of levels 2 to 9 the arrow points at
// the place the level asks for next (the implement, then the field or the destination once it is
// hitched), and it goes when the player switches it off or leaves the vehicle.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/assets.h"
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
// there: seen from the vehicle while the target is on screen (the arrow hovering over it stands for
// it), from the arrow at the screen's edge while it is off screen, and the way round to it from the
// screen's middle while it is behind the camera.
float aimError(test::ShippedLevel& level, GameObject& target) {
  test::SceneFixture& w = level.world;
  const Vec2 screen = w.engine().ui().screen();
  GameObject& arrow = w.object("/HUD/Waypoint");
  const float turn = arrow.transform().localEulerAngles().z * kDegToRad;
  const Vec2 points(-std::sin(turn), std::cos(turn));
  const Camera& camera = *Camera::viewOf(w.scene());
  const Vec3 p3 = camera.worldToScreen(target.transform().position(), screen);
  const Vec2 p(p3.x, p3.y);
  const Vec3 from = camera.worldToScreen(level.vehicle().transform().position(), screen);
  Vec2 to = p - arrow.getComponent<RectTransform>()->screenRect(screen).center();
  if (p3.z > 0 && Rect{{0, 0}, screen}.contains(p)) to = p - Vec2(from.x, from.y);
  if (p3.z < 0) to = screen * 0.5f - p;
  const float cosine = glm::dot(glm::normalize(to), points);
  return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kRadToDeg;
}

// The vehicle's meshes as the screen shows them.
Rect vehicleOnScreen(test::ShippedLevel& level) {
  test::SceneFixture& w = level.world;
  const Vec2 screen = w.engine().ui().screen();
  const Camera& camera = *Camera::viewOf(w.scene());
  Rect r{Vec2(1e9f), Vec2(-1e9f)};
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* m = o.getComponent<MeshRenderer>())
      if (const Mesh* mesh = w.engine().assets().mesh(m->mesh))
        for (int k = 0; k < 8; ++k) {
          const Vec3 lo = mesh->boundsMin, hi = mesh->boundsMax;
          const Vec3 c(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
          const Vec3 p = camera.worldToScreen(o.transform().transformPoint(c), screen);
          r = Rect{glm::min(r.min, Vec2(p.x, p.y)), glm::max(r.max, Vec2(p.x, p.y))};
        }
    for (auto& child : o.children()) walk(*child);
  };
  walk(level.vehicle());
  return r;
}

bool overlap(const Rect& a, const Rect& b) {
  return std::min(a.max.x, b.max.x) > std::max(a.min.x, b.min.x) &&
         std::min(a.max.y, b.max.y) > std::max(a.min.y, b.min.y);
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
    GameObject& arrow = level.world.object("/HUD/Waypoint");
    EXPECT_TRUE(arrow.activeInHierarchy());
    EXPECT_LT(aimError(level, first), 3.0f);
    EXPECT_FALSE(overlap(arrow.getComponent<RectTransform>()->screenRect(screen), vehicleOnScreen(level)))
        << "the arrow is drawn over the vehicle";
    // Driven round and stopped, the arrow points at it again (the camera has swung behind).
    level.drive(0.6f, 1);
    level.world.seconds(3);
    level.drive(0, 0, 1);
    level.world.seconds(3);
    EXPECT_LT(aimError(level, first), 3.0f) << "after a turn";
    if (!p.second) continue;
    first.setActive(false);  // what hitching does to the free-standing implement
    level.world.frames(1);
    GameObject& second = level.world.object(p.second);
    ASSERT_EQ(waypoint.target(), &second) << "not pointing at " << p.second << " once " << p.first << " is done";
    EXPECT_LT(aimError(level, second), 3.0f);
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

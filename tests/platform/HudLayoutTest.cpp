// The gameplay HUD and its panels on phone-shaped screens (16:9, 19.5:9, 20:9 and 4:3), in each
// phase of play: nothing it draws lies over anything else (texts by their letters), no text leaves
// its box, nothing lies under the ad banner or outside the screen's safe area, every control keeps
// a margin from the screen's edges (rounded corners, camera cut-outs), no control is drawn over the
// vehicle, and the driving and walking controls sit where the thumbs are, low and near their edge.
#include <gtest/gtest.h>

#include <functional>

#include "content/automation/UiDriver.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/ad_overlay.h"
#include "engine/render_components.h"
#include "engine/settings.h"
#include "game/Game.h"
#include "game/camera/CameraState.h"
#include "game/camera/Waypoint.h"
#include "game/level/MainScript.h"
#include "game/state/StaticVariablestwo.h"
#include "platform/LayoutCheck.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

// A level being played, with a finger to press its buttons.
struct Play {
  SceneFixture& world;
  content::UiDriver ui;
  void click(const char* target) {
    bool exists = false;
    ASSERT_TRUE(ui.click(ui.find(target, exists))) << target << " cannot be pressed";
    world.frames(2);
  }
  GameObject& vehicle() {
    GameObject* v = world.scene().findWithTag("Player");
    if (!v) throw LookupFailed("no vehicle tagged Player");
    return *v;
  }
  // Puts the vehicle where `path` stands and lets the triggers there do their work.
  void driveTo(const std::string& path) {
    vehicle().transform().setPosition(world.object(path).transform().position());
    world.frames(10);
  }
  // The level's field with its implement hitched: the work button and the hand show.
  void workTheField(const char* implement, int level) {
    driveTo(std::string(implement) + "/Hitch");
    ASSERT_TRUE(game::StaticVariablestwo::of(world.engine()).MakeAJoint) << "no hitch";
    driveTo("/Level " + std::to_string(level) + "/Field");
  }
  // Parks at the level's destination: the farmer walks from there on.
  void park() {
    GameObject* spot = world.scene().find("Destination");
    ASSERT_NE(spot, nullptr);
    vehicle().transform().setPosition(spot->transform().position());
    world.frames(10);
    ASSERT_EQ(game::CameraState::of(world.engine()).PivotChange, 5) << "the vehicle did not park";
  }
};

struct Phase {
  const char* name;
  int level;
  std::function<void(Play&)> setUp;
  bool driving = false;  // the vehicle is on screen under the driving controls
  bool wheel = false;    // steering by the on-screen wheel
};

void dismiss(Play& p) { p.click("@MainScript.OkButton"); }

void settle(Play& p) {
  dismiss(p);
  p.world.seconds(2);  // the follow camera settles behind the vehicle
}

const Phase kPhases[] = {
    {"Objective1", 1, [](Play&) {}},
    {"Objective2", 2, [](Play&) {}},
    {"Objective3", 3, [](Play&) {}},
    {"Objective9", 9, [](Play&) {}},
    {"Objective10", 10, [](Play&) {}},
    {"Arrows", 1, settle, true},
    {"Wheel", 1, settle, true, true},
    {"Saw", 2, settle, true},
    {"FieldLevel2", 2, [](Play& p) { settle(p), p.workTheField("/Slot 2/CultivatorSimple", 2); }, true},
    {"FieldLevel4", 4, [](Play& p) { settle(p), p.workTheField("/Slot 6/SeedDrill", 4); }, true},
    {"FieldLevel5", 5, [](Play& p) { settle(p), p.workTheField("/Slot 8/Sprayer", 5); }, true},
    {"Crops", 7, settle, true},
    {"Gauge", 8, settle, true},
    {"CameraName", 4, [](Play& p) { settle(p), p.click("@MainScript.CameraChange"); }},
    {"OnFootLevel3", 3, [](Play& p) { settle(p), p.park(); }},
    {"OnFootLevel10", 10, [](Play& p) { dismiss(p), p.world.frames(5); }},
    {"RopePull", 9,
     [](Play& p) {
       settle(p), p.park();
       GameObject& walker = p.world.object("/Level 9/Character/Walker");
       walker.transform().setPosition(p.world.object("/Level 9/Child").transform().position());
       p.world.frames(10);
     }},
    {"Pause", 2, [](Play& p) { settle(p), p.click("@MainScript.PauseButton"); }},
    {"Settings", 2, [](Play& p) { settle(p), p.click("@MainScript.SettingsButton"); }},
    {"SecondChance", 2,
     [](Play& p) {
       settle(p);
       p.world.component<game::MainScript>("Main Camera").watchaddialogue->setActive(true);  // as a crash does
       p.world.frames(2);
     }},
};

// The vehicle's body as the player sees it: the box around its corners on the screen.
Rect onScreen(GameObject& vehicle, GameObject& camera, Vec2 screen) {
  BoxCollider* body = nullptr;
  for (auto* box : vehicle.getComponents<BoxCollider>())
    if (!box->isTrigger) body = box;
  if (!body) throw LookupFailed("the vehicle has no body box");
  const float f = screen.y / 2 / std::tan(camera.getComponent<Camera>()->fieldOfView * kDegToRad / 2);
  Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (int k = 0; k < 8; ++k) {
    Vec3 corner = body->center + body->size * 0.5f * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
    Vec3 d = glm::inverse(camera.transform().rotation()) *
             (vehicle.transform().transformPoint(corner) - camera.transform().position());
    if (d.z < 0.3f) throw LookupFailed("the vehicle is behind the camera");
    Vec2 p = screen * 0.5f + Vec2(d.x, d.y) / d.z * f;
    r = Rect{glm::min(r.min, p), glm::max(r.max, p)};
  }
  return r;
}

class HudLayout : public ::testing::TestWithParam<std::tuple<int, Shape, Words>> {};

TEST_P(HudLayout, NothingOverlapsAndEveryControlIsWithinReach) {
  const Phase& phase = kPhases[std::get<0>(GetParam())];
  const Shape shape = std::get<1>(GetParam());
  const Words words = std::get<2>(GetParam());
  LayoutCheck check;
  ASSERT_TRUE(check.ready()) << check.whyNot();
  SceneFixture world;
  Engine& e = world.engine();
  e.settings().steering = phase.wheel ? SteeringMode::Wheel : SteeringMode::Arrows;
  game::chooseLevel(world.engine(), phase.level);
  world.loadShipped("Gameplay");
  e.ui().setScreen(shape.screen);
  e.ui().setSafeArea(shape.unsafe);
  check.use(e, words);
  world.frames(3);
  Play play{world, content::UiDriver(e)};
  phase.setUp(play);
  if (HasFatalFailure()) return;

  platform::AdOverlay overlay(e);
  auto banner = overlay.bannerRect(shape.screen);
  ASSERT_TRUE(banner.has_value()) << "the gameplay scene shows a banner";
  const std::vector<Shown> shown = check.shown(e);
  for (const std::string& fault : check.faults(shown, banner, shape.safe())) ADD_FAILURE() << fault;
  if (words.longest)
    for (const std::string& fault : check.untabled(shown)) ADD_FAILURE() << fault;
  // The texts read at length have room to grow: the largest text size is not lost on them.
  if (words.textSize == 150)
    for (const Shown& s : shown)
      if (s.text && (s.object->path().starts_with("/Panels/Objective/") || s.object->name() == "Crash Text")) {
        EXPECT_GE(s.grown, 1.3f) << s.object->path() << " has no room to grow";
      }

  const float scale = world.object("/HUD").getComponent<Canvas>()->scaleFor(shape.screen);
  const float margin = 30 * scale;  // at least this much of the HUD's own margin of 40 units
  std::optional<Rect> vehicle;
  if (phase.driving) vehicle = onScreen(play.vehicle(), world.object("Main Camera"), shape.screen);
  int reachable = 0;
  for (Button* b : world.scene().findComponents<Button>()) {
    if (!e.ui().reachable(e.scene(), b)) continue;
    ++reachable;
    const std::string name = b->gameObject().path();
    Rect r = b->getComponent<RectTransform>()->screenRect(shape.screen);
    const Rect safe = shape.safe();
    EXPECT_GE(r.min.x, safe.min.x + margin) << name;
    EXPECT_LE(r.max.x, safe.max.x - margin) << name;
    EXPECT_GE(r.min.y, safe.min.y + margin * 0.4f) << name;
    EXPECT_LE(r.max.y, safe.max.y - margin * 0.4f) << name;
    EXPECT_FALSE(vehicle && overlap(r, *vehicle)) << name << " is drawn over the vehicle";
    // Held controls (pedals, wheel, arrows, joystick, run) are for the thumbs: in the lower part
    // of the screen and near the side the thumb comes from.
    if (!b->onPress.empty()) {
      Vec2 c = r.center();
      EXPECT_LT(c.y, shape.screen.y * 0.55f) << name << " is out of the thumbs' reach";
      EXPECT_LT(std::min(c.x, shape.screen.x - c.x), shape.screen.y * 0.75f) << name << " is far from the edge";
    }
  }
  EXPECT_GE(reachable, 1) << "nothing to press";
}

INSTANTIATE_TEST_SUITE_P(PhonesAndPhases, HudLayout,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kPhases))),
                                            ::testing::ValuesIn(kShapes),
                                            ::testing::Values(kEnglish, kLongest[0], kLongest[1], kLongest[2])),
                         [](const auto& p) {
                           return std::string(kPhases[std::get<0>(p.param)].name) + std::get<1>(p.param).name +
                                  std::get<2>(p.param).name;
                         });

// A target off the screen, placed from the camera: metres to its right and ahead (negative: left,
// behind), on the ground.
struct OffScreen {
  const char* name;
  Vec2 rightAhead;
};

void PrintTo(const OffScreen& o, std::ostream* os) { *os << o.name; }

const OffScreen kOffScreen[] = {{"Left", {-120, 15}},
                                {"Right", {120, 15}},
                                {"Behind", {0, -120}},
                                {"BehindRight", {80, -80}},
                                {"AheadLeft", {-250, 100}}};

class WaypointOffScreen : public ::testing::TestWithParam<std::tuple<OffScreen, Shape, Words>> {};

// The arrow to a target off the screen stands at the edge of the screen's free part on the way to
// it: inside the waypoint's area below the banner, clear of everything else the HUD draws, and a
// step further out along its way would leave the area or overlap something.
TEST_P(WaypointOffScreen, StandsAtTheEdgeOfTheFreePartOfTheScreenPointingTheWay) {
  const auto& [where, shape, words] = GetParam();
  LayoutCheck check;
  ASSERT_TRUE(check.ready()) << check.whyNot();
  SceneFixture world;
  Engine& e = world.engine();
  game::chooseLevel(e, 2);  // the progress bar at the top, the saw and the work buttons at the bottom
  world.loadShipped("Gameplay");
  e.ui().setScreen(shape.screen);
  check.use(e, words);
  world.frames(3);
  Play play{world, content::UiDriver(e)};
  settle(play);
  if (HasFatalFailure()) return;

  const Transform& eye = world.object("Main Camera").transform();
  const Vec3 ahead = glm::normalize(Vec3(eye.forward().x, 0, eye.forward().z)), right(ahead.z, 0, -ahead.x);
  Vec3 at = eye.position() + right * where.rightAhead.x + ahead * where.rightAhead.y;
  at.y = play.vehicle().transform().position().y;
  GameObject& target = world.scene().createObject("Somewhere");
  target.transform().setPosition(at);
  world.component<game::Waypoint>("/Level 2/Waypoint Legs").legs = {Weak<GameObject>(&target)};
  world.frames(1);

  GameObject& arrow = world.object("/HUD/Waypoint");
  ASSERT_TRUE(arrow.activeInHierarchy()) << "no arrow";
  const Camera& camera = *Camera::viewOf(world.scene());
  const Vec3 p3 = camera.worldToScreen(at, shape.screen);
  const Vec2 p(p3.x, p3.y);
  const Rect whole{{0, 0}, shape.screen};
  ASSERT_FALSE(p3.z > 0 && whole.contains(p)) << "the target shows on the screen";
  auto& rect = *arrow.getComponent<RectTransform>();
  const Rect box = rect.screenRect(shape.screen);
  const Rect area = world.component<RectTransform>("/HUD/Waypoint Area").screenRect(shape.screen);
  // Pointing the way: at the target as the screen would show it, or round to it when it is behind.
  const float turn = arrow.transform().localEulerAngles().z * kDegToRad;
  const Vec2 to = glm::normalize(p3.z > 0 ? p - box.center() : shape.screen * 0.5f - p);
  EXPECT_LT(std::acos(std::clamp(glm::dot(to, Vec2(-std::sin(turn), std::cos(turn))), -1.0f, 1.0f)) * kRadToDeg, 3)
      << "the arrow does not point the way";

  platform::AdOverlay overlay(e);
  for (const std::string& fault : check.faults(check.shown(e), overlay.bannerRect(shape.screen), whole))
    ADD_FAILURE() << fault;
  auto inside = [&](const Rect& r) {
    return r.min.x >= area.min.x - 0.5f && r.min.y >= area.min.y - 0.5f && r.max.x <= area.max.x + 0.5f &&
           r.max.y <= area.max.y + 0.5f;
  };
  EXPECT_TRUE(inside(box)) << "the arrow leaves the free part of the screen";
  // One step further out from the area's middle.
  const Vec2 out = glm::normalize(box.center() - area.center());
  rect.anchoredPosition +=
      out * (0.01f * shape.screen.y) / world.object("/HUD").getComponent<Canvas>()->scaleFor(shape.screen);
  bool blocked = !inside(rect.screenRect(shape.screen));
  for (const std::string& fault : check.faults(check.shown(e), overlay.bannerRect(shape.screen), whole))
    blocked = blocked || fault.find("/HUD/Waypoint") != std::string::npos;
  EXPECT_TRUE(blocked) << "the arrow stops short of the edge of the free part of the screen";
}

INSTANTIATE_TEST_SUITE_P(PhonesAndPlaces, WaypointOffScreen,
                         ::testing::Combine(::testing::ValuesIn(kOffScreen), ::testing::ValuesIn(kShapes),
                                            ::testing::Values(kEnglish, kLongest[2])),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) + std::get<1>(p.param).name +
                                  std::get<2>(p.param).name;
                         });

}  // namespace
}  // namespace furrow::test

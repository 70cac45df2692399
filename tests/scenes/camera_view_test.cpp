// The follow camera as the player sees through it: in every level, played through, nothing solid
// stands drawn opaque between the camera and what it follows for more than a moment. Static
// scenery is always drawn opaque; other meshes fade while they stand in the line to the camera's
// focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "content/automation/UiDriver.h"
#include "content/autopilot/Autopilot.h"
#include "engine/physics/physics.h"
#include "engine/render_components.h"
#include "engine/ui.h"
#include "game/Game.h"
#include "game/state/StaticVariablestwo.h"
#include "scenes/ShippedLevel.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

using test::ShippedLevel;

// A box collider's box in the world, on the world's axes.
std::pair<Vec3, Vec3> worldBox(const BoxCollider& box) {
  Vec3 lo(1e30f), hi(-1e30f);
  for (int k = 0; k < 8; ++k) {
    Vec3 c = box.center + box.size * 0.5f * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
    Vec3 w = box.transform().transformPoint(c);
    lo = glm::min(lo, w), hi = glm::max(hi, w);
  }
  return {lo, hi};
}

// Whether the segment from `a` to `b` crosses the box lo..hi.
bool crosses(std::pair<Vec3, Vec3> box, Vec3 a, Vec3 b) {
  auto [lo, hi] = box;
  float t0 = 0, t1 = 1;
  const Vec3 d = b - a;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-6f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    float ta = (lo[i] - a[i]) / d[i], tb = (hi[i] - a[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta), t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

// Whether `o` is drawn solid: a static mesh under it (static scenery is batched and never fades),
// or no mesh that could fade at all.
bool drawnSolid(const GameObject& o) {
  bool fades = false, solid = false;
  std::function<void(const GameObject&)> walk = [&](const GameObject& g) {
    for (auto* r : g.getComponents<MeshRenderer>()) (r->isStatic ? solid : fades) = true;
    for (auto& c : g.children()) walk(*c);
  };
  walk(o);
  return solid || !fades;
}

// The points of the followed body to see: its body box's corners and middle and its wheels, or the
// focus alone.
std::vector<Vec3> pointsOf(const GameObject* body, Vec3 focus) {
  std::vector<Vec3> points;
  if (auto* vehicle = body ? body->getComponent<VehicleController>() : nullptr)
    for (auto& wheel : vehicle->wheels)
      if (WheelCollider* w = wheel.get()) points.push_back(w->wheelPosition());
  if (body)
    for (auto* box : body->getComponents<BoxCollider>())
      if (!box->isTrigger) {
        for (int k = 0; k < 8; ++k)
          points.push_back(box->transform().transformPoint(
              box->center + box->size * 0.45f * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1)));
        points.push_back(box->transform().transformPoint(box->center));
        break;
      }
  if (points.empty()) points.push_back(focus);
  return points;
}

// How long, in frames in a row, each obstacle hid what the camera follows: stood in the line of
// sight to two of its points at least (both rear wheels, say), drawn solid (a mesh that may fade
// fades only where the camera says it hides the focus, as the renderer draws it).
class LineOfSight {
 public:
  explicit LineOfSight(test::SceneFixture& world) : camera_(world.object("Main Camera")) {
    for (auto* box : world.scene().findComponents<BoxCollider>()) {
      RigidBody* body = box->attachedRigidbody();
      if (!box->isTrigger && (!body || body->isKinematic())) obstacles_.push_back(box);
    }
  }
  void look() {
    auto* cam = camera_.getComponent<Camera>();
    if (!cam || !cam->hasFocus) return;
    const Vec3 eye = camera_.transform().position();
    auto shortOf = [&](Vec3 p, float by) {
      const float length = glm::length(p - eye);
      return length <= by ? eye : eye + (p - eye) * ((length - by) / length);
    };
    const std::vector<Vec3> points = pointsOf(cam->focusBody.get(), cam->focus);
    for (BoxCollider* box : obstacles_) {
      int& r = run_[box];
      bool hides = false;
      if (box->isActiveAndEnabled() && !partOf(box->gameObject(), cam->focusBody.get())) {
        const auto world = worldBox(*box);
        size_t blocked = 0;
        for (Vec3 p : points) blocked += crosses(world, eye, shortOf(p, 0.3f));
        hides = blocked >= 2 && (drawnSolid(box->gameObject()) || !cam->hidesFocus(eye, world.first, world.second));
      }
      r = hides ? r + 1 : 0;
      longest[box->gameObject().path()] = std::max(longest[box->gameObject().path()], r);
    }
  }
  std::map<std::string, int> longest;

 private:
  static bool partOf(const GameObject& o, const GameObject* body) {
    for (const GameObject* p = &o; p && body; p = p->parent())
      if (p == body) return true;
    return false;
  }
  GameObject& camera_;
  std::vector<BoxCollider*> obstacles_;
  std::map<const BoxCollider*, int> run_;
};

void expectClearView(const LineOfSight& sight) {
  for (auto& [path, frames] : sight.longest)
    EXPECT_LT(frames, 45) << path << " hid the view for " << frames / 60.0 << " s";
}

class CameraView : public ::testing::TestWithParam<int> {};

// The level played through by the autopilot while the player tries each view in turn.
TEST_P(CameraView, NothingSolidHidesWhatItFollowsForMoreThanAMoment) {
  const int level = GetParam();
  test::SceneFixture world;
  game::chooseLevel(world.engine(), level);
  world.loadShipped("Gameplay");
  content::Autopilot pilot(world.engine());
  content::UiDriver ui(world.engine());
  pilot.playCurrent(-1);
  LineOfSight sight(world);
  for (int f = 0; f < 60 * 200 && world.scene().name() == "Gameplay"; ++f) {
    if (f % (60 * 6) == 60 * 6 - 1) {  // the camera button, now and then
      bool exists = false;
      if (Button* b = ui.find("CameraButton", exists); b && ui.reachable(b)) ui.click(b);
    }
    pilot.beforeFrame();
    world.engine().frame(world.engine().headlessFrameTime());
    if (world.scene().name() == "Gameplay") sight.look();
  }
  expectClearView(sight);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, CameraView, ::testing::Range(1, 11));

// Backed into the fence behind the start, the camera behind the tractor stands beyond the fence, in
// every view.
class BackedIntoTheFence : public ::testing::TestWithParam<int> {};

TEST_P(BackedIntoTheFence, TheFenceDoesNotHideTheTractor) {
  ShippedLevel play(GetParam());
  LineOfSight sight(play.world);
  play.drive(-1, 0);
  for (int f = 0; f < 60 * 8 && !play.dialogueShown(); ++f) {
    play.world.frames(1);
    sight.look();
  }
  ASSERT_TRUE(play.dialogueShown()) << "never reached the fence";
  ASSERT_TRUE(play.watchTheAd());
  play.drive(0, 0);
  content::UiDriver ui(play.world.engine());
  for (int view = 0; view < 4; ++view) {  // each view in turn, against the fence
    for (int f = 0; f < 60 * 2; ++f) {
      play.world.frames(1);
      sight.look();
    }
    bool exists = false;
    ASSERT_TRUE(ui.click(ui.find("CameraButton", exists)));
  }
  expectClearView(sight);
}

INSTANTIATE_TEST_SUITE_P(FencedLevels, BackedIntoTheFence, ::testing::Values(2, 4));

// Where a world point shows on a screen of `aspect` seen through the camera: -1..1 across and up.
Vec2 onScreen(const GameObject& camera, float fieldOfView, float aspect, Vec3 p) {
  const Vec3 v = glm::inverse(camera.transform().rotation()) * (p - camera.transform().position());
  const float t = std::tan(fieldOfView * kDegToRad / 2);
  return {v.x / (v.z * t * aspect), v.y / (v.z * t)};
}

// The chase view frames the whole rig: the tractor's body and the implement it pulls stand inside
// the picture with a margin round them, on a wide phone and on a 4:3 tablet, as it works the field.
class ChaseFrame : public ::testing::TestWithParam<int> {};

TEST_P(ChaseFrame, TakesInTheWholeRigWithAMargin) {
  ShippedLevel play(GetParam());
  Engine& engine = play.world.engine();
  ASSERT_TRUE(play.autopilotUntil([&] { return game::StaticVariablestwo::of(engine).MakeAJoint; }, 60));
  play.drive(0.6f, 0);  // on straight a while: the camera settles behind
  play.world.seconds(4);
  GameObject& tractor = play.vehicle();
  std::vector<Vec3> rig;
  for (auto* box : tractor.getComponents<BoxCollider>())
    if (!box->isTrigger)
      for (int k = 0; k < 8; ++k)
        rig.push_back(tractor.transform().transformPoint(
            box->center + box->size * 0.5f * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1)));
  for (auto& child : tractor.children())  // the implement hitched: its box, 3 m across and 2 long
    if (child->activeSelf() && (child->name().ends_with("Attached") || child->name() == "Sprayer"))
      for (int k = 0; k < 8; ++k)
        rig.push_back(child->transform().transformPoint(Vec3(k & 1 ? 1.5f : -1.5f, k & 2 ? 1.2f : 0, k & 4 ? 1 : -1)));
  ASSERT_GT(rig.size(), 8u) << "no implement hitched";
  GameObject& camera = play.world.object("Main Camera");
  const float fov = camera.getComponent<Camera>()->fieldOfView;
  for (float aspect : {20.0f / 9, 16.0f / 9, 4.0f / 3})
    for (Vec3 p : rig) {
      const Vec2 s = onScreen(camera, fov, aspect, p);
      EXPECT_LT(std::fabs(s.x), 0.9f) << "cut at the side at " << aspect;
      EXPECT_LT(std::fabs(s.y), 0.9f) << "cut at the top or bottom at " << aspect;
    }
}

INSTANTIATE_TEST_SUITE_P(WorkedFields, ChaseFrame, ::testing::Values(2, 4, 5, 6));

// The camera button's name for each view is the view the player gets: the two follow views number
// their views differently (the chase view of levels 2 to 9, the near one of level 1).
struct Named {
  int level;
  int presses;
  const char* shown;
};
void PrintTo(const Named& n, std::ostream* os) { *os << "level" << n.level << "_" << n.presses; }

class CameraName : public ::testing::TestWithParam<Named> {};

TEST_P(CameraName, SaysWhichViewThePlayerGets) {
  ShippedLevel play(GetParam().level);
  content::UiDriver ui(play.world.engine());
  for (int i = 0; i < GetParam().presses; ++i) {
    bool exists = false;
    ASSERT_TRUE(ui.click(ui.find("CameraButton", exists)));
    play.world.frames(2);
  }
  EXPECT_EQ(play.world.component<Text>("CameraName").text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Views, CameraName,
                         ::testing::Values(Named{4, 1, "Right side"}, Named{4, 2, "Close up"}, Named{4, 3, "Left side"},
                                           Named{1, 1, "Close up"}, Named{1, 2, "Right side"},
                                           Named{1, 3, "Left side"}));

}  // namespace
}  // namespace furrow

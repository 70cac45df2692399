// The shipped scenes wire the components the way their rules expect: what a level's play runs into
// (second chances, arrows, the follow view), the level-selection highlight, and the scenery and
// vehicle parts that the game places in its scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/automation/UiDriver.h"
#include "content/autopilot/Autopilot.h"
#include "content/glue/CabDriver.h"
#include "engine/animation.h"
#include "engine/physics/physics.h"
#include "engine/prefs.h"
#include "engine/render_components.h"
#include "game/Game.h"
#include "game/camera/Arrow.h"
#include "game/camera/Arrow2.h"
#include "game/camera/CameraState.h"
#include "game/camera/SmoothFollow.h"
#include "game/camera/TrafficChild.h"
#include "game/effects/RotateWell.h"
#include "game/effects/RotateWell1.h"
#include "game/effects/Rotatedanda.h"
#include "game/effects/SkidSoundOwn.h"
#include "game/effects/WheelModel.h"
#include "game/effects/rotateTrafficWheel.h"
#include "game/effects/rotateWaterWellWheel.h"
#include "game/level/MainScript.h"
#include "game/level/TractorScript.h"
#include "game/objectives/DemoChar_2.h"
#include "game/objectives/DropCharacterSystem.h"
#include "game/objectives/Farming.h"
#include "game/objectives/ObjectiveState.h"
#include "game/state/Progress.h"
#include "game/state/StaticVariablestwo.h"
#include "game/tools/AlphaButtonClickMask.h"
#include "scenes/ShippedLevel.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

using game::CameraState;

using test::ShippedLevel;

float groundDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Backing into the fence behind the start offers the second chance; once watched, the level goes on.
TEST(ShippedLevelWiring, TheFenceSecondChanceSavesLevel4) {
  ShippedLevel level(4);
  Engine& engine = level.world.engine();
  auto& main = level.world.component<game::MainScript>("Main Camera");
  engine.input().setVehicle(InputSource::Autopilot, VehicleInput{-1, 0, 0});
  for (int f = 0; f < 60 * 6 && !main.watchaddialogue->activeInHierarchy(); ++f) level.world.frames(1);
  ASSERT_TRUE(main.watchaddialogue->activeInHierarchy()) << "backing into the fence offered no second chance";

  content::UiDriver ui(engine);
  bool exists = false;
  ASSERT_TRUE(ui.click(ui.find("WatchAdButton", exists)));
  engine.input().setVehicle(InputSource::Autopilot, VehicleInput{});
  level.world.seconds(4);
  EXPECT_EQ(level.world.scene().name(), "Gameplay");
  EXPECT_EQ(engine.prefs().getInt(game::keys::TimesUp), 0);
}

// The camel's arrow shows the camel's own first destination, not the tractor's parking spot.
class CamelArrow : public ::testing::TestWithParam<int> {};

TEST_P(CamelArrow, PointsAtTheCamelsFirstDestinationOnTheFirstRide) {
  ShippedLevel level(GetParam());
  Scene& scene = level.world.scene();
  // The tractor parks, and the character walks into the camel's drop point.
  GameObject* parking = scene.findWithTag("Destination");
  ASSERT_NE(parking, nullptr);
  scene.findWithTag("Player")->getComponent<game::TractorScript>()->onTriggerEnter(*parking->getComponent<Collider>());
  level.world.frames(2);
  GameObject& walker = level.world.object("/Level " + std::to_string(GetParam()) + "/Character/Walker");
  ASSERT_TRUE(walker.activeInHierarchy());
  GameObject* drop = scene.findWithTag("DropBoxChar");
  ASSERT_NE(drop, nullptr);
  walker.getComponent<game::DropCharacterSystem>()->onTriggerEnter(*drop->getComponent<Collider>());
  level.world.frames(10);

  game::Arrow* arrow = nullptr;
  for (auto* a : scene.findComponents<game::Arrow>())
    if (a->gameObject().name() == "Camel Arrow" && a->isActiveAndEnabled()) arrow = a;
  ASSERT_NE(arrow, nullptr) << "no camel arrow shows while the camel is ridden";
  GameObject* target = arrow->target.get();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->name(), "Destination A");
}

INSTANTIATE_TEST_SUITE_P(DeliveryLevels, CamelArrow, ::testing::Values(3, 7));

// The farmer sits in the cab while the vehicle is driven and has left it for good once it is
// parked: the on-foot phases that follow never show him at the wheel as well.
class CabDriverShown : public ::testing::TestWithParam<int> {};

TEST_P(CabDriverShown, UntilTheFarmerStepsOut) {
  ShippedLevel level(GetParam());
  Scene& scene = level.world.scene();
  auto drivers = [&] {
    std::vector<MeshRenderer*> shown;
    for (auto* d : scene.findComponents<content::CabDriver>())
      if (d->gameObject().activeInHierarchy())
        if (auto* figure = d->getComponent<MeshRenderer>()) shown.push_back(figure);
    return shown;
  };
  auto inCab = drivers();
  ASSERT_EQ(inCab.size(), 1u) << "one driver in the level's vehicle";
  EXPECT_TRUE(inCab[0]->enabled());
  GameObject* parking = scene.findWithTag("Destination");
  ASSERT_NE(parking, nullptr);
  scene.findWithTag("Player")->getComponent<game::TractorScript>()->onTriggerEnter(*parking->getComponent<Collider>());
  level.world.frames(2);
  EXPECT_FALSE(inCab[0]->enabled()) << "the cab still shows the farmer who has stepped out";
  CameraState::of(level.world.engine()).PivotChange = 0;  // a later phase's camera mode does not put him back
  level.world.frames(2);
  EXPECT_FALSE(inCab[0]->enabled());
}

INSTANTIATE_TEST_SUITE_P(ParkingLevels, CabDriverShown, ::testing::Values(1, 7));

// Hitching the trolley pulls the driving view back from 13 to 20 behind the vehicle.
TEST(ShippedLevelWiring, TheTrolleyHitchPullsTheCameraBack) {
  ShippedLevel level(8);
  GameObject& camera = level.world.object("Main Camera");
  auto pivotDistance = [&] {
    GameObject* pivot = level.world.scene().findWithTag("Pivot");
    return pivot ? groundDistance(camera.transform().position(), pivot->transform().position()) : -1.0f;
  };
  level.world.seconds(1);
  EXPECT_NEAR(pivotDistance(), 13, 0.5f);
  ASSERT_TRUE(level.autopilotUntil([&] { return CameraState::of(level.world.engine()).LevelEnd; }, 60))
      << "the trolley was never hitched";
  level.world.seconds(1);
  EXPECT_NEAR(pivotDistance(), 20, 0.5f);
  EXPECT_FLOAT_EQ(level.world.component<game::SmoothFollow>("Main Camera").height, 6);
}

// Only the newest unlocked level's button beats; the others stand still.
TEST(ShippedLevelSelection, TheNewestUnlockedLevelStandsOut) {
  test::SceneFixture world;
  world.engine().prefs().setInt(game::keys::UnlockedLevels, 3);
  world.loadShipped("LevelSelection");
  float largest[11] = {};
  for (int f = 0; f < 60; ++f) {
    world.frames(1);
    for (int n = 1; n <= 10; ++n)
      largest[n] =
          std::max(largest[n], world.object("/Canvas/Grid/Level " + std::to_string(n)).transform().localScale().x);
  }
  for (int n = 1; n <= 10; ++n) {
    auto& animation = world.component<Animation>("/Canvas/Grid/Level " + std::to_string(n));
    EXPECT_EQ(animation.enabled(), n == 3) << "level " << n;
    if (n == 3)
      EXPECT_GT(largest[n], 1.05f) << "the newest level does not beat";
    else
      EXPECT_FLOAT_EQ(largest[n], 1.0f) << "level " << n;
  }
}

// Something visible turns with every rotator, and the menu windmill's sails turn across their shaft.
TEST(ShippedScenery, RotatorsTurnSomethingVisible) {
  auto drawn = [](GameObject& o) {
    std::function<bool(GameObject&)> has = [&](GameObject& g) {
      if (g.getComponent<MeshRenderer>()) return true;
      for (auto& c : g.children())
        if (has(*c)) return true;
      return false;
    };
    return has(o);
  };
  test::SceneFixture world;
  world.loadShipped("Gameplay");
  int rotators = 0;
  auto check = [&](auto list) {
    for (auto* r : list) {
      ++rotators;
      EXPECT_TRUE(drawn(r->gameObject())) << r->gameObject().path() << " turns nothing that is drawn";
    }
  };
  check(world.scene().findComponents<game::rotateWaterWellWheel>());
  check(world.scene().findComponents<game::rotateTrafficWheel>());
  check(world.scene().findComponents<game::RotateWell>());
  check(world.scene().findComponents<game::RotateWell1>());
  EXPECT_GT(rotators, 0);

  world.loadShipped("MainMenu");
  world.frames(1);
  GameObject* found = world.scene().find("Sails");
  ASSERT_TRUE(found && found->parent() && found->parent()->getComponent<game::Rotatedanda>())
      << "the windmill has no sails under a rotator";
  GameObject& sails = *found;
  Vec3 facing = sails.transform().forward(), across = sails.transform().right();
  world.seconds(0.5f);
  EXPECT_GT(dot(sails.transform().forward(), facing), 0.999f) << "the sails' face turns: they spin about a wrong axis";
  EXPECT_LT(dot(sails.transform().right(), across), 0.99f) << "the sails do not turn";
}

// Each part the game places in its scenes is there, on the kind of object it belongs to.
TEST(ShippedGameplay, PlacesEachPartWhereItBelongs) {
  test::SceneFixture world;
  world.loadShipped("Gameplay");
  Scene& scene = world.scene();
  auto under = [](GameObject& o, const char* tag) {
    for (GameObject* p = &o; p; p = p->parent())
      if (p->compareTag(tag)) return true;
    return false;
  };
  struct Case {
    const char* part;
    std::function<std::vector<GameObject*>()> holders;
    std::function<bool(GameObject&)> belongs;
  };
  auto objectsOf = [](auto list) {
    std::vector<GameObject*> out;
    out.reserve(list.size());
    for (auto* c : list) out.push_back(&c->gameObject());
    return out;
  };
  const Case cases[] = {
      {"traffic-car wheel rotator", [&] { return objectsOf(scene.findComponents<game::rotateTrafficWheel>()); },
       [&](GameObject& o) { return under(o, "TrafficCar"); }},
      {"well rotator", [&] { return objectsOf(scene.findComponents<game::RotateWell>()); },
       [](GameObject&) { return true; }},
      {"opposite well rotator", [&] { return objectsOf(scene.findComponents<game::RotateWell1>()); },
       [](GameObject&) { return true; }},
      {"drop-point arrow", [&] { return objectsOf(scene.findComponents<game::Arrow2>()); },
       [](GameObject& o) { return o.getComponent<MeshRenderer>() != nullptr; }},
      {"traffic follower", [&] { return objectsOf(scene.findComponents<game::TrafficChild>()); },
       [](GameObject& o) { return o.getComponent<Collider>() == nullptr; }},
      {"per-wheel slip meter", [&] { return objectsOf(scene.findComponents<game::SkidSoundOwn>()); },
       [&](GameObject& o) { return o.getComponent<WheelCollider>() != nullptr && under(o, "Player"); }},
      {"alpha-masked button", [&] { return objectsOf(scene.findComponents<game::AlphaButtonClickMask>()); },
       [](GameObject& o) { return o.getComponent<Button>() != nullptr && o.getComponent<Image>() != nullptr; }},
  };
  for (const Case& c : cases) {
    auto holders = c.holders();
    EXPECT_FALSE(holders.empty()) << "no " << c.part << " in the gameplay scene";
    for (GameObject* o : holders) EXPECT_TRUE(c.belongs(*o)) << c.part << " on " << o->path();
  }
}

// Every wheel the player drives on is drawn by a model of its own that follows the wheel: driving
// off turns it about its axle the way the vehicle rolls, and it stays on the hub.
class DrivenWheels : public ::testing::TestWithParam<int> {};

TEST_P(DrivenWheels, TurnWithTheVehicle) {
  ShippedLevel level(GetParam());
  GameObject* player = level.world.scene().findWithTag("Player");
  ASSERT_NE(player, nullptr);
  std::vector<std::pair<WheelCollider*, GameObject*>> wheels;
  for (auto* w : level.world.scene().findComponents<WheelCollider>()) {
    bool mine = false;
    for (GameObject* p = &w->gameObject(); p; p = p->parent()) mine = mine || p == player;
    if (!mine) continue;
    GameObject* model = nullptr;
    for (auto& child : w->gameObject().children())
      if (child->getComponent<MeshRenderer>()) model = child.get();
    ASSERT_NE(model, nullptr) << w->gameObject().path() << " has no model of its own";
    EXPECT_EQ(w->gameObject().getComponent<MeshRenderer>(), nullptr) << "the wheel's collider object draws itself";
    EXPECT_NE(model->getComponent<game::WheelModel>(), nullptr) << model->path() << " does not follow its wheel";
    wheels.emplace_back(w, model);
  }
  ASSERT_EQ(wheels.size(), 4u);
  level.world.engine().input().setVehicle(InputSource::Autopilot, VehicleInput{1, 0, 0});
  level.world.seconds(0.6f);
  std::vector<Vec3> tops;
  tops.reserve(wheels.size());
  for (auto& [w, model] : wheels) tops.push_back(model->transform().up());
  // Two frames turn a wheel far less than half a turn, so the top of a tyre rolling forward moves ahead.
  level.world.frames(2);
  Vec3 ahead = player->transform().forward();
  for (size_t i = 0; i < wheels.size(); ++i) {
    auto& [w, model] = wheels[i];
    SCOPED_TRACE(w->gameObject().path());
    ASSERT_GT(w->rpm(), 10) << "the wheel does not roll";
    Vec3 top = model->transform().up();
    EXPECT_LT(dot(top, tops[i]), 0.9999f) << "the model does not turn with its wheel";
    EXPECT_GT(dot(top - tops[i], ahead), 0) << "the model turns backwards";
    EXPECT_LT(glm::distance(model->transform().position(), w->wheelPosition()), 0.01f) << "the model has left its hub";
  }
}

INSTANTIATE_TEST_SUITE_P(TractorAndHarvester, DrivenWheels, ::testing::Values(2, 7));

// The traffic follower rides with the player's tractor in the traffic level.
TEST(ShippedLevelWiring, TheTrafficFollowerRidesWithTheTractor) {
  ShippedLevel level(6);
  GameObject* follower = nullptr;
  for (auto* t : level.world.scene().findComponents<game::TrafficChild>())
    if (t->isActiveAndEnabled()) follower = &t->gameObject();
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(follower->parent(), level.world.scene().findWithTag("Player"));
}

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

// Each level's objective panel keeps its objective and says in a second line what the play asks,
// naming the control to use; the field-work bar shows only where a field fills it, the crop count
// only in the crop level.
struct HudCase {
  int level;
  const char* control;  // a word the second line must hold
  bool bar, cropCount;
};

class LevelHud : public ::testing::TestWithParam<HudCase> {};

TEST_P(LevelHud, ShowsWhatTheLevelAsks) {
  const HudCase& c = GetParam();
  test::SceneFixture world;
  game::chooseLevel(world.engine(), c.level);
  world.loadShipped("Gameplay");
  world.frames(2);
  const std::string objective = world.component<Text>("/Panels/Objective/ObjText").text;
  const std::string hint = world.component<Text>("/Panels/Objective/PlayHint").text;
  EXPECT_FALSE(objective.empty());
  EXPECT_NE(hint, objective);
  EXPECT_NE(hint.find(c.control), std::string::npos) << "level " << c.level << ": " << hint;
  EXPECT_EQ(world.component<Image>("/HUD/Progress Frame").enabled(), c.bar) << "level " << c.level;
  EXPECT_EQ(world.object("/HUD/Crop Count").activeInHierarchy(), c.cropCount) << "level " << c.level;
}

INSTANTIATE_TEST_SUITE_P(AllTen, LevelHud,
                         ::testing::Values(HudCase{1, "joystick", false, false}, HudCase{2, "dig button", true, false},
                                           HudCase{3, "camel", false, false}, HudCase{4, "dig button", true, false},
                                           HudCase{5, "shower button", true, false},
                                           HudCase{6, "dig button", true, false}, HudCase{7, "241", false, true},
                                           HudCase{8, "trolley", false, false},
                                           HudCase{9, "round button", false, false},
                                           HudCase{10, "joystick", false, false}));

// The objective panel's title names the job the level plays: each thing it names is in the level,
// and a title that speaks of the camel belongs to a level with a camel to ride or find (levels 4 to
// 6 and 8 used to ask for a delivery by camel in levels without one).
struct JobCase {
  int level;
  std::vector<std::pair<const char*, const char*>> names;  // a word of the title, the object it names
};

class ObjectiveTitle : public ::testing::TestWithParam<JobCase> {};

TEST_P(ObjectiveTitle, NamesTheJobTheLevelPlays) {
  const JobCase& c = GetParam();
  ShippedLevel level(c.level);
  const std::string title = level.world.component<Text>("/Panels/Objective/ObjText").text;
  for (auto [word, path] : c.names) {
    EXPECT_NE(title.find(word), std::string::npos) << "level " << c.level << ": '" << title << "' has no " << word;
    EXPECT_NO_THROW(level.world.object(path)) << "level " << c.level << " has no " << word;
  }
  bool camel = false;
  for (auto* walker : level.world.scene().findComponents<game::DemoChar_2>())
    camel |= walker->gameObject().name() == "Camel" && walker->gameObject().activeInHierarchy();
  camel |= level.world.scene().find("Camel Stand") != nullptr;
  const bool namesCamel = title.find("Camel") != std::string::npos;
  EXPECT_TRUE(camel || !namesCamel) << "level " << c.level << " has no camel: " << title;
}

INSTANTIATE_TEST_SUITE_P(
    AllTen, ObjectiveTitle,
    ::testing::Values(
        JobCase{1, {{"Camel", "/Level 1/Camel Stand"}}},
        JobCase{2, {{"Trees", "/Level 2/Woods"}, {"Field", "/Level 2/Field"}}},
        JobCase{3, {{"Grass Bed", "/Level 3/Character/Walker/Carried"}, {"Stock", "/Level 3/Grass Bed Stock"}}},
        JobCase{4, {{"Seed Drill", "/Slot 6/SeedDrill"}, {"Field", "/Level 4/Field"}}},
        JobCase{5, {{"Sprayer", "/Slot 8/Sprayer"}, {"Field", "/Level 5/Field"}}},
        JobCase{6, {{"Red Cultivator", "/Slot 10/RedOrangeCultivator"}, {"Road", "/Level 6/Traffic Road"}}},
        JobCase{7, {{"Oil Tank", "/Level 7/Character/Walker/Carried"}, {"Camel", "/Level 7/Delivery/Camel"}}},
        JobCase{8, {{"Water Tank", "/Slot 13/Tractor 8/Tank On Trolley"}, {"Trolley", "/Slot 14/DummyTrolley"}}},
        JobCase{9, {{"Child", "/Level 9/Child"}, {"Rope Pull", "/Level 9/Rope Game"}, {"Arena", "/Level 9/Arena"}}},
        JobCase{10,
                {{"child", "/Level 10/Character/Walker/Carried"},
                 {"Camel", "/Level 10/Delivery/Camel"},
                 {"village", "/Level 10/Village"}}}),
    [](const auto& p) { return "Level" + std::to_string(p.param.level); });

// In the field the HUD shows one work button, the one that does the level's work, and the hand
// points at it from just above (in the sprayer's level the field used to show the dig button too,
// and the hand pointed at that one).
struct WorkCase {
  int level;
  const char* implement;  // the free-standing implement, whose hitch the tractor drives into
  const char* button;     // the work button the level shows
};

class WorkButton : public ::testing::TestWithParam<WorkCase> {};

TEST_P(WorkButton, OneShowsAndTheHandPointsAtIt) {
  const WorkCase& c = GetParam();
  ShippedLevel level(c.level);
  Engine& e = level.world.engine();
  GameObject* vehicle = level.world.scene().findWithTag("Player");
  ASSERT_NE(vehicle, nullptr);
  vehicle->transform().setPosition(level.world.object(std::string(c.implement) + "/Hitch").transform().position());
  level.world.frames(10);
  ASSERT_TRUE(game::StaticVariablestwo::of(e).MakeAJoint) << "the tractor did not hitch " << c.implement;
  vehicle->transform().setPosition(
      level.world.object("/Level " + std::to_string(c.level) + "/Field").transform().position());
  level.world.frames(10);

  const Vec2 screen = e.ui().screen();
  Rect target{};
  for (const char* name : {"DigButton", "Shower"}) {
    auto& button = level.world.component<Button>(std::string("/HUD/Gameplaybuttons/") + name);
    const bool shown = button.getComponent<Image>()->enabled() && e.ui().reachable(e.scene(), &button);
    EXPECT_EQ(shown, std::string(name) == c.button) << name << " in level " << c.level;
    if (shown) target = button.getComponent<RectTransform>()->screenRect(screen);
  }
  GameObject& hand = level.world.object("/HUD/Hand");
  ASSERT_TRUE(hand.getComponent<Image>()->enabled()) << "no pointing hand in the field";
  // Over a second it taps the button: it comes down to the button's top edge, never onto it, and
  // rises above it again, pointing at its middle all the while.
  float lowest = 1e9f, highest = -1e9f;
  for (int frame = 0; frame < 60; ++frame) {
    level.world.frames(1);
    const Rect r = hand.getComponent<RectTransform>()->screenRect(screen);
    lowest = std::min(lowest, r.min.y);
    highest = std::max(highest, r.min.y);
    EXPECT_NEAR(r.center().x, target.center().x, 1) << "the hand does not point at " << c.button;
  }
  EXPECT_NEAR(lowest, target.max.y, 2) << "the hand does not come down to " << c.button;
  EXPECT_GT(highest - lowest, 0.01f * screen.y) << "the hand stands still";
  EXPECT_LT(highest - lowest, 0.05f * screen.y) << "the hand wanders off " << c.button;
}

INSTANTIATE_TEST_SUITE_P(FieldLevels, WorkButton,
                         ::testing::Values(WorkCase{2, "/Slot 2/CultivatorSimple", "DigButton"},
                                           WorkCase{4, "/Slot 6/SeedDrill", "DigButton"},
                                           WorkCase{5, "/Slot 8/Sprayer", "Shower"},
                                           WorkCase{6, "/Slot 10/RedOrangeCultivator", "DigButton"}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

// The bar's percentage follows the field's work, and the crop count the crops picked.
TEST(LevelHudCounts, FollowTheFieldsWorkAndTheCrops) {
  {
    test::SceneFixture world;
    game::chooseLevel(world.engine(), 4);
    world.loadShipped("Gameplay");
    world.frames(1);
    auto& field = world.component<game::Farming>("/Level 4/Field");
    GameObject* tractor = world.scene().findWithTag("Player");
    ASSERT_NE(tractor, nullptr);
    game::StaticVariablestwo::of(world.engine()).MakeAJoint = true;
    game::ObjectiveState::of(world.engine()).ExitNow = true;
    tractor->getComponent<RigidBody>()->setVelocity(Vec3(0, 0, 5));  // 18 km/h
    auto& collider = *tractor->getComponent<Collider>();
    const int steps = field.stepsToFill() * 376 / 1000;  // 37.6 % of the field's work
    for (int i = 0; i < steps; ++i) field.onTriggerStay(collider);
    ASSERT_EQ(field.workedSteps(), steps);
    world.frames(1);
    EXPECT_EQ(world.component<Text>("/HUD/Progress Frame/Percent").text, "37 %");
  }
  test::SceneFixture world;
  game::chooseLevel(world.engine(), 7);
  world.loadShipped("Gameplay");
  world.frames(1);
  game::StaticVariablestwo::of(world.engine()).wheatcropscount = 187;
  world.frames(1);
  EXPECT_EQ(world.component<Text>("/HUD/Progress Frame/Percent").text, "0 %") << "no field at work";
  EXPECT_EQ(world.component<Text>("/HUD/Crop Count").text, "187 / 241");
}

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

// In the chase view the vehicle fills about a fifth of a 16:9 screen's width in every driving
// level: its body's box, seen from where the follow camera has settled, spans 13 to 27 % of it.
class ChaseView : public ::testing::TestWithParam<int> {};

TEST_P(ChaseView, VehicleFillsAboutAFifthOfTheWidth) {
  ShippedLevel level(GetParam());
  level.world.seconds(3);
  GameObject* vehicle = level.world.scene().findWithTag("Player");
  ASSERT_NE(vehicle, nullptr);
  BoxCollider* body = nullptr;
  for (auto* box : vehicle->getComponents<BoxCollider>())
    if (!box->isTrigger) body = box;
  ASSERT_NE(body, nullptr);
  GameObject& camera = level.world.object("Main Camera");
  const float fov = camera.getComponent<Camera>()->fieldOfView;
  const float halfWidth = std::tan(fov * kDegToRad / 2) * 16.0f / 9.0f;  // at unit depth
  float lo = 1e9f, hi = -1e9f;
  for (int k = 0; k < 8; ++k) {
    Vec3 corner = body->center + body->size * 0.5f * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
    Vec3 d = glm::inverse(camera.transform().rotation()) *
             (vehicle->transform().transformPoint(corner) - camera.transform().position());
    ASSERT_GT(d.z, 0.3f) << "the vehicle is behind the camera";
    lo = std::min(lo, d.x / d.z);
    hi = std::max(hi, d.x / d.z);
  }
  const float share = (hi - lo) / (2 * halfWidth);
  EXPECT_GE(share, 0.13f) << "level " << GetParam();
  EXPECT_LE(share, 0.27f) << "level " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(DrivingLevels, ChaseView, ::testing::Range(1, 10));

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

GameObject* findDescendant(GameObject& root, const std::string& name) {
  for (const auto& child : root.children()) {
    if (child->name() == name) return child.get();
    if (GameObject* deeper = findDescendant(*child, name)) return deeper;
  }
  return nullptr;
}

// Level 10 is walked from its start, seen from the on-foot view about 20 m away: the farmer, from
// his feet to his head, stands at least a tenth of the screen's height (life size he was a speck).
TEST(OnFootView, TheLevel10FarmerStandsTallOnTheScreen) {
  ShippedLevel level(10);
  level.world.seconds(1);
  GameObject& farmer = level.world.object("/Level 10/Character/Walker");
  ASSERT_TRUE(farmer.activeInHierarchy());
  GameObject* head = findDescendant(farmer, "head");
  ASSERT_NE(head, nullptr);
  GameObject& camera = level.world.object("Main Camera");
  const float halfHeight = std::tan(camera.getComponent<Camera>()->fieldOfView * kDegToRad / 2);  // at unit depth
  auto screenY = [&](Vec3 p) {
    Vec3 d = glm::inverse(camera.transform().rotation()) * (p - camera.transform().position());
    EXPECT_GT(d.z, 0.3f) << "the farmer is behind the camera";
    return d.y / d.z;
  };
  const float share =
      (screenY(head->transform().position()) - screenY(farmer.transform().position())) / (2 * halfHeight);
  EXPECT_GE(share, 0.1f) << "camera " << glm::length(camera.transform().position() - farmer.transform().position())
                         << " m away";
}

}  // namespace
}  // namespace furrow

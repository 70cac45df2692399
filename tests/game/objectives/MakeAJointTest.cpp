/*
 * Calls the hitch triggers of five implements by hand and checks what a hitch changes: the run
 * state, the vehicle's shown parts, the arrow, the implement and the follow camera. Each test gets
 * a freshly loaded scene from the fixture, picks a level, then hands a collider straight to a
 * trigger's handler and reads the result at once, with no frame in between. A table covers the
 * implements that depend on the level. Single tests cover the trolley, a visitor that is not the
 * player, two hitches in a row and a player without the attached parts.
 */
#include <string>

#include "game/Game.h"
#include "game/camera/CameraState.h"
#include "game/camera/SmoothFollow.h"
#include "game/objectives/MakeAJoint.h"
#include "game/objectives/ObjectiveTesting.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::game {
namespace {

using game::CameraState;
using game::StaticVariablestwo;

using test::SceneFixture;

// A vehicle with twenty inactive attached parts (PARTS), one free-standing implement of each kind with its
// hitch trigger, the guidance arrow and the follow camera. Objects stand apart, so the physics
// step adds no events of its own.
constexpr const char* kScene = R"({
  "prefabs": {
    "Part": { "name": "Part", "active": false },
    "Hitch": { "name": "Hitch", "components": [
      { "type": "BoxCollider", "isTrigger": true }, { "type": "MakeAJoint" } ] }
  },
  "objects": [
    { "name": "Main Camera", "position": [0, 50, 0], "components": [ { "type": "SmoothFollow" } ] },
    { "name": "Arrow", "position": [0, 60, 0] },
    { "name": "Tractor", "tag": "Player", "position": [0, 0, 0],
      "components": [ { "type": "BoxCollider" } ],
      "children": [ PARTS ] },
    { "name": "Cow", "position": [0, 0, 300], "components": [ { "type": "BoxCollider" } ] },
    { "name": "CultivatorSimple", "position": [20, 0, 0], "children": [ { "prefab": "Hitch" } ] },
    { "name": "Sprayer", "position": [40, 0, 0], "children": [ { "prefab": "Hitch" } ] },
    { "name": "RedOrangeCultivator", "position": [60, 0, 0], "children": [ { "prefab": "Hitch" } ] },
    { "name": "SeedDrill", "position": [80, 0, 0], "children": [ { "prefab": "Hitch" } ] },
    { "name": "DummyTrolley", "position": [100, 0, 0], "children": [ { "prefab": "Hitch" } ] }
  ]
})";

// The scene text is valid JSON only once PARTS is replaced, by twenty prefab references with a
// comma before each but the first. The 5 is the length of that word. The parts become children 0
// to 19, and 19 is the highest index the tests expect to see shown.
std::string sceneWithParts() {
  std::string parts;
  for (int i = 0; i < 20; ++i) parts += std::string(i ? ", " : "") + R"({ "prefab": "Part" })";
  std::string scene = kScene;
  return scene.replace(scene.find("PARTS"), 5, parts);
}

class MakeAJointTest : public ::testing::Test {
 protected:
  // The level is chosen after this load and frame, so a hitch has to go by the level current when
  // the trigger is entered.
  void SetUp() override {
    fx.load(sceneWithParts());
    fx.frames(1);
  }
  void enter(const std::string& implement, std::string_view visitor = "/Tractor") {
    fx.component<MakeAJoint>("/" + implement + "/Hitch").onTriggerEnter(test::colliderOf(fx, visitor));
  }
  // Indices come out in ascending order, so expected lists must be written that way too. All parts
  // start inactive: an empty result means that no hitch has shown one.
  std::vector<int> shownParts() {
    std::vector<int> shown;
    GameObject& tractor = fx.object("/Tractor");
    for (size_t i = 0; i < tractor.childCount(); ++i)
      if (tractor.child(i)->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }
  SmoothFollow& camera() { return fx.component<SmoothFollow>("/Main Camera"); }

  SceneFixture fx;
};

struct ImplementCase {
  const char* implement;
  int level;
  int shownChild;  // -1: does not hitch in this level
};
// Readable case names in test lists and failure messages.
void PrintTo(const ImplementCase& c, std::ostream* os) { *os << c.implement << "_level" << c.level; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from MakeAJointTest.
class MakeAJointImplementTest : public MakeAJointTest, public ::testing::WithParamInterface<ImplementCase> {};

TEST_P(MakeAJointImplementTest, HitchesOnlyInItsOwnLevels) {
  const ImplementCase& c = GetParam();
  game::chooseLevel(fx.engine(), c.level);
  enter(c.implement);

  // Expected in the rows that do not hitch as well: the vehicle was recognised and the level alone
  // refused it.
  EXPECT_TRUE(fx.logged("player"));
  // The other expectations follow from this flag. Sprayer in level 5 has child 8, so the implement
  // and the arrow vanish and the list is {8}; in level 2 it has -1, so both stay and the list is
  // empty.
  const bool hitches = c.shownChild >= 0;
  EXPECT_EQ(StaticVariablestwo::of(fx.engine()).MakeAJoint, hitches);
  EXPECT_EQ(fx.object(std::string("/") + c.implement).activeSelf(), !hitches);
  EXPECT_EQ(fx.object("/Arrow").activeSelf(), !hitches);
  EXPECT_EQ(shownParts(), hitches ? std::vector<int>{c.shownChild} : std::vector<int>{});
  EXPECT_FALSE(CameraState::of(fx.engine()).LevelEnd);
}

// The first three refused rows pair an implement with a level in which another one hitches: level
// 2 is CultivatorSimple's, 3 is Sprayer's and 6 is RedOrangeCultivator's.
INSTANTIATE_TEST_SUITE_P(Table, MakeAJointImplementTest,
                         ::testing::Values(ImplementCase{"CultivatorSimple", 2, 7}, ImplementCase{"Sprayer", 3, 8},
                                           ImplementCase{"Sprayer", 5, 8}, ImplementCase{"RedOrangeCultivator", 6, 9},
                                           ImplementCase{"SeedDrill", 4, 6}, ImplementCase{"Sprayer", 2, -1},
                                           ImplementCase{"CultivatorSimple", 3, -1}, ImplementCase{"SeedDrill", 6, -1},
                                           // No level 0 exists: nothing hitches there.
                                           ImplementCase{"CultivatorSimple", 0, -1},
                                           ImplementCase{"RedOrangeCultivator", 0, -1},
                                           ImplementCase{"SeedDrill", 0, -1}));

// The trolley differs from the implements in the table: it sets LevelEnd, leaves MakeAJoint false
// and shows two parts instead of one.
TEST_F(MakeAJointTest, TrolleyHitchesInLevelOneAndPullsTheCameraBack) {
  game::chooseLevel(fx.engine(), 1);
  enter("DummyTrolley");

  EXPECT_TRUE(CameraState::of(fx.engine()).LevelEnd);
  EXPECT_FALSE(StaticVariablestwo::of(fx.engine()).MakeAJoint);
  EXPECT_FLOAT_EQ(camera().distance, 20);
  EXPECT_FLOAT_EQ(camera().height, 6);
  EXPECT_EQ(shownParts(), (std::vector<int>{15, 19}));
  EXPECT_FALSE(fx.object("/DummyTrolley").activeSelf());
  EXPECT_FALSE(fx.object("/Arrow").activeSelf());
}

TEST_F(MakeAJointTest, OtherVisitorsChangeNothing) {
  // Sprayer hitches in level 5 when the vehicle enters, so here only the visitor can be what stops
  // it.
  game::chooseLevel(fx.engine(), 5);
  enter("Sprayer", "/Cow");
  enter("DummyTrolley", "/Cow");

  EXPECT_FALSE(fx.logged("player"));
  EXPECT_FALSE(StaticVariablestwo::of(fx.engine()).MakeAJoint);
  EXPECT_FALSE(CameraState::of(fx.engine()).LevelEnd);
  EXPECT_TRUE(shownParts().empty());
  EXPECT_TRUE(fx.object("/Sprayer").activeSelf());
  EXPECT_TRUE(fx.object("/Arrow").activeSelf());
}

// The first hitch hides the arrow; a later hitch in the same level must still go through.
TEST_F(MakeAJointTest, TrolleyAfterAnImplementStillHitches) {
  game::chooseLevel(fx.engine(), 5);
  enter("Sprayer");
  enter("DummyTrolley");

  EXPECT_TRUE(StaticVariablestwo::of(fx.engine()).MakeAJoint);
  EXPECT_TRUE(CameraState::of(fx.engine()).LevelEnd);
  // Part 8 from the sprayer stays shown beside the trolley's 15 and 19: the second hitch adds to
  // the first.
  EXPECT_EQ(shownParts(), (std::vector<int>{8, 15, 19}));
  EXPECT_FLOAT_EQ(camera().distance, 20);
  EXPECT_EQ(test::errorsWith(fx, "MakeAJoint"), 0);
}

TEST_F(MakeAJointTest, MissingAttachedPartIsReportedNotFatal) {
  game::chooseLevel(fx.engine(), 5);
  GameObject& tractor = fx.object("/Tractor");
  // Leaves Bare as the only object tagged Player, so a search by tag cannot end at the vehicle
  // that does have the parts.
  tractor.setTag("Untagged");
  GameObject& bare = fx.scene().createObject("Bare");
  bare.setTag("Player");
  bare.addComponent<BoxCollider>();
  enter("Sprayer", "/Bare");

  EXPECT_TRUE(StaticVariablestwo::of(fx.engine()).MakeAJoint);
  // Child 8 is the sprayer's part, and Bare has no children. The hitch still counts, with one
  // error line for the part.
  EXPECT_EQ(test::errorsWith(fx, "has no child 8"), 1);
}

}  // namespace
}  // namespace furrow::game

/*
 * Drives the Farming field through its trigger callbacks and checks how work turns into a filling
 * bar, wheel marks, HUD hints and a level hand-off. Most tests call enter, stay and exit directly,
 * so one stay call is one work step; one test parks the vehicle and lets the physics step make the
 * calls. Whether a step counts depends on state shared through the engine, namely the chosen
 * level, the implement flag and ExitNow, which must be set first. A pass shows at once as a
 * pending "LevelSuccess" call and reaches the stored preference 1.7 s later.
 */
#include <string>

#include "engine/ui.h"
#include "game/Game.h"
#include "game/effects/SkidSound.h"
#include "game/objectives/Farming.h"
#include "game/objectives/ObjectiveState.h"
#include "game/objectives/ObjectiveTesting.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::game {
namespace {

using game::ObjectiveState;
using game::StaticVariablestwo;

using test::SceneFixture;

// A field, the HUD parts it drives, a vehicle with two marking wheels under its first child, the
// working body, and the sprayer and "polySurface34" whose first children the exits turn off.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Overlay", "tag": "FadingBg", "components": [ { "type": "Image", "color": [0, 0, 0, 0] } ] },
    { "name": "ProcessingFilling", "components": [ { "type": "Image", "fillAmount": 0 } ] },
    { "name": "Hand", "components": [ { "type": "Image", "enabled": false } ] },
    { "name": "DigButton", "components": [ { "type": "Image", "enabled": false } ] },
    { "name": "Shower", "components": [ { "type": "Image", "enabled": false } ] },
    { "name": "Sprayer", "children": [ { "name": "Spray" } ] },
    { "name": "polySurface34", "children": [ { "name": "Dust" } ] },
    { "name": "Tractor", "tag": "Player", "position": [0, 0, 100],
      "components": [ { "type": "BoxCollider" } ],
      "children": [ { "name": "Wheels", "children": [
        { "name": "Left", "components": [ { "type": "SkidSound" } ] },
        { "name": "Right", "components": [ { "type": "SkidSound" } ] } ] } ] },
    { "name": "bODY", "position": [0, 0, 200], "components": [ { "type": "BoxCollider" } ] },
    { "name": "Field", "position": [0, 0, 0],
      "components": [ { "type": "BoxCollider", "isTrigger": true }, { "type": "Farming", "time": 1 } ] }
  ]
})";

class FarmingTest : public ::testing::Test {
 protected:
  // The scene with the bar starting at `startFill`.
  static std::string scene(const char* startFill) {
    std::string s = kScene;
    const std::string empty = R"("fillAmount": 0)";
    // The searched text occurs once in the scene, at the progress image. If its spacing there
    // changes, find() returns npos and replace() throws std::out_of_range.
    return s.replace(s.find(empty), empty.size(), std::string(R"("fillAmount": )") + startFill);
  }
  // Can be overridden because GoogleTest calls SetUp after construction, when the derived fixture
  // is complete.
  virtual const char* startFill() const { return "0"; }
  void SetUp() override {
    test::provideGameOver(fx);
    fx.load(scene(startFill()));
    vehicle = &fx.object("/Tractor").addComponent<test::FixedSpeedVehicle>();
    // Above the limit of 2 that progress needs, so a test that leaves the speed alone gets working
    // steps.
    vehicle->kmh = 10;
    fx.frames(1);  // the field fills its links on its first frame
  }
  // Ready to work: level, implement and work flag.
  void work(int level) {
    // The player's vehicle needs all of these: tests below take away the implement or the flag in
    // turn and see no progress.
    game::chooseLevel(fx.engine(), level);
    StaticVariablestwo::of(fx.engine()).MakeAJoint = true;
    ObjectiveState::of(fx.engine()).ExitNow = true;
  }
  Farming& field() { return fx.component<Farming>("/Field"); }
  Collider& tractor() { return test::colliderOf(fx, "/Tractor"); }
  Collider& body() { return test::colliderOf(fx, "/bODY"); }
  float bar() { return fx.component<Image>("/ProcessingFilling").fillAmount(); }
  bool shown(const char* image) { return fx.component<Image>(std::string("/") + image).enabled(); }
  int skidding(const char* wheel) { return fx.component<SkidSound>(std::string("/Tractor/Wheels/") + wheel).skidding; }
  // Shows the decision at once, without running the frames of the delay.
  bool handOffPending() { return field().isInvoking("LevelSuccess"); }
  float overlayAlpha() { return fx.component<Image>("/Overlay").alpha(); }

  SceneFixture fx;
  // Not owned: the component belongs to the tractor object. Tests change the speed through it.
  test::FixedSpeedVehicle* vehicle = nullptr;
};

// The field keeps its own work: the bar only shows it. A bar written full by something else passes
// nothing, and the next work step shows the field's progress again.
TEST_F(FarmingTest, TheBarShowsTheFieldsWorkAndDecidesNothing) {
  work(4);
  for (int i = 0; i < 30; ++i) field().onTriggerStay(tractor());
  EXPECT_EQ(field().workedSteps(), 30);
  fx.component<Image>("/ProcessingFilling").setFillAmount(1);
  field().onTriggerExit(body());  // a full-bar check
  EXPECT_FALSE(handOffPending());
  field().onTriggerStay(tractor());
  // The 31st step of 0.01 gives 0.31 and replaces the 1 written above, so progress is not read
  // back from the image.
  EXPECT_NEAR(bar(), 0.31f, 1e-5);
  EXPECT_FALSE(handOffPending());
}

TEST_F(FarmingTest, BarFillsInItsHundredAndFirstStepAtTenKmh) {
  work(4);
  for (int i = 0; i < 100; ++i) field().onTriggerStay(tractor());
  EXPECT_LT(bar(), 1.0f);  // the single-precision sum of 100 steps stays just below 1
  EXPECT_FALSE(handOffPending());

  field().onTriggerStay(tractor());
  // Step 101 takes the sum past 1, so the exact comparison also checks that the bar stops at 1.
  EXPECT_EQ(bar(), 1.0f);
  EXPECT_TRUE(handOffPending());

  // The overlay is opaque after 60 frames, 1 s, but the result is due only at 102 frames, so the
  // preference must still be 0.
  fx.frames(60);
  EXPECT_NEAR(overlayAlpha(), 1.0f, 1e-5);
  EXPECT_EQ(test::pref(fx, "LevelSuccess"), 0);
  fx.frames(42);  // 1.7 s after the deciding step
  EXPECT_TRUE(test::inGameOver(fx));
  EXPECT_EQ(test::pref(fx, "LevelSuccess"), 1);
}

struct SpeedCase {
  int level;
  float kmh;
  // Stretches the work: a step adds 0.01 / time, so with 4 ten steps give 10 * 0.0025 = 0.025.
  int time;
  float afterTenSteps;
};
// Readable case names in test lists and failure messages.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << "level" << c.level << "_" << c.kmh << "kmh"; }

class FarmingSpeedTest : public FarmingTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(FarmingSpeedTest, ProgressNeedsSpeedAboveTwoFromLevelTwo) {
  const SpeedCase& c = GetParam();
  work(c.level);
  vehicle->kmh = c.kmh;
  // Set after the field's first frame, so the steps must use the current value and not one kept
  // from the start.
  field().time = c.time;
  for (int i = 0; i < 10; ++i) field().onTriggerStay(tractor());
  EXPECT_NEAR(bar(), c.afterTenSteps, 1e-6);
}

// Speed is a threshold and not a factor: 2 gives nothing, while 2.01 and 10 both give 0.1. The
// level 1 case has enough speed and still makes no progress.
INSTANTIATE_TEST_SUITE_P(Table, FarmingSpeedTest,
                         ::testing::Values(SpeedCase{4, 10, 1, 0.1f}, SpeedCase{4, 2, 1, 0},
                                           SpeedCase{4, 2.01f, 1, 0.1f}, SpeedCase{4, 0, 1, 0},
                                           SpeedCase{6, 10, 4, 0.025f}, SpeedCase{1, 10, 1, 0}));

TEST_F(FarmingTest, ZeroTimeIsReportedOnceAndFillsNothing) {
  work(4);
  field().time = 0;
  for (int i = 0; i < 5; ++i) field().onTriggerStay(tractor());
  EXPECT_EQ(bar(), 0.0f);
  EXPECT_FALSE(handOffPending());
  // The step size depends on 1 / time, so 0 has no usable step. Stay calls repeat for as long as
  // the vehicle is inside, hence one report for five calls.
  EXPECT_EQ(test::errorsWith(fx, "field 'time' is 0"), 1);
}

TEST_F(FarmingTest, LevelFourWheelMarksFollowWorkAndExit) {
  work(4);
  field().onTriggerEnter(tractor());
  // The hint depends on the level: hand and dig button here, the shower image in level 3.
  EXPECT_TRUE(shown("Hand"));
  EXPECT_TRUE(shown("DigButton"));
  EXPECT_FALSE(shown("Shower"));

  field().onTriggerStay(tractor());
  EXPECT_EQ(skidding("Left"), 1);
  EXPECT_EQ(skidding("Right"), 1);

  field().onTriggerExit(tractor());
  EXPECT_EQ(skidding("Left"), 0);
  EXPECT_EQ(skidding("Right"), 0);
  // Leaving uses up the work flag, so later steps fill nothing until it is set again, as work()
  // does.
  EXPECT_FALSE(ObjectiveState::of(fx.engine()).ExitNow);
  EXPECT_FALSE(shown("Hand"));
  EXPECT_FALSE(shown("DigButton"));
}

TEST_F(FarmingTest, SprayerLevelWorksWithoutMarksAndExitStopsTheSpray) {
  work(3);
  field().onTriggerEnter(tractor());
  EXPECT_TRUE(shown("Shower"));

  field().onTriggerStay(tractor());
  EXPECT_GT(bar(), 0.0f);
  // The bar has moved, so the step did count; the missing marks come from the level and not from a
  // refused step.
  EXPECT_EQ(skidding("Left"), 0);

  field().onTriggerExit(tractor());
  EXPECT_FALSE(shown("Shower"));
  EXPECT_FALSE(fx.object("/Sprayer/Spray").activeSelf());
}

TEST_F(FarmingTest, WithoutWorkFlagNothingFillsAndThePlayerExitDoesNothing) {
  work(4);
  // Cleared after work() so that the flag is the one condition missing.
  ObjectiveState::of(fx.engine()).ExitNow = false;
  field().onTriggerEnter(tractor());
  field().onTriggerStay(tractor());
  field().onTriggerStay(body());
  EXPECT_EQ(bar(), 0.0f);
  EXPECT_EQ(skidding("Left"), 0);

  field().onTriggerExit(tractor());
  EXPECT_TRUE(shown("Hand"));  // only the working flag's exit hides the hint
  // Unlike the player's exit, the body's exit hides the hint even without the work flag.
  field().onTriggerExit(body());
  EXPECT_FALSE(shown("Hand"));
}

TEST_F(FarmingTest, WithoutImplementThePlayerGetsNoHint) {
  work(4);
  // The level and the work flag stay set, so the missing hint and the empty bar are due to the
  // implement alone.
  StaticVariablestwo::of(fx.engine()).MakeAJoint = false;
  field().onTriggerEnter(tractor());
  field().onTriggerStay(tractor());
  EXPECT_FALSE(shown("Hand"));
  EXPECT_EQ(bar(), 0.0f);
}

TEST_F(FarmingTest, WorkingBodyFillsTheBarAndItsExitTurnsOffTheDust) {
  // work() is not used, because it would also set the implement flag, which the body's steps are
  // not meant to need.
  game::chooseLevel(fx.engine(), 7);
  ObjectiveState::of(fx.engine()).ExitNow = true;
  field().onTriggerEnter(body());
  EXPECT_TRUE(fx.logged("inside body"));
  EXPECT_TRUE(shown("DigButton"));

  field().onTriggerStay(body());
  EXPECT_FLOAT_EQ(bar(), 0.01f);

  field().onTriggerExit(body());
  EXPECT_FALSE(shown("DigButton"));
  EXPECT_FALSE(fx.object("/polySurface34/Dust").activeSelf());
}

// A bar that the scene starts full passes at the first full-bar check, whatever the speed.
struct FullBarCase {
  const char* name;
  // One trigger call that runs the full-bar check. A plain function pointer is enough because the
  // lambdas in the table capture nothing.
  void (*visit)(Farming&, Collider& tractor, Collider& body);
};
// Readable case names in test lists and failure messages.
void PrintTo(const FullBarCase& c, std::ostream* os) { *os << c.name; }

class FarmingFullBarTest : public FarmingTest, public ::testing::WithParamInterface<FullBarCase> {
 protected:
  const char* startFill() const override { return "1"; }
};

TEST_P(FarmingFullBarTest, StartsFullAndPassesAtTheFirstCheck) {
  work(4);
  vehicle->kmh = 0;
  field().onTriggerEnter(tractor());
  field().onTriggerEnter(body());
  EXPECT_FALSE(handOffPending());  // entering checks nothing

  GetParam().visit(field(), tractor(), body());
  EXPECT_TRUE(handOffPending());
  fx.frames(102);
  EXPECT_EQ(test::pref(fx, "LevelSuccess"), 1);
}

// The last argument makes the case name part of the test name, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Checks, FarmingFullBarTest,
    ::testing::Values(
        FullBarCase{"PlayerWorkStep", [](Farming& f, Collider& vehicle, Collider&) { f.onTriggerStay(vehicle); }},
        FullBarCase{"BodyWorkStep", [](Farming& f, Collider&, Collider& b) { f.onTriggerStay(b); }},
        FullBarCase{"BodyExit", [](Farming& f, Collider&, Collider& b) { f.onTriggerExit(b); }},
        FullBarCase{"PlayerExit", [](Farming& f, Collider& vehicle, Collider&) { f.onTriggerExit(vehicle); }}),
    [](const auto& p) { return std::string(p.param.name); });

struct DestinationCase {
  int level;
  bool implement;
  bool passes;
};
// Readable case names in test lists and failure messages.
void PrintTo(const DestinationCase& c, std::ostream* os) {
  *os << "level" << c.level << (c.implement ? "_implement" : "");
}

class FarmingDestinationTest : public FarmingTest, public ::testing::WithParamInterface<DestinationCase> {};

// Entering alone decides here: no work step is made and the work flag is not set. Levels 9 and 10
// pass without the implement, and level 9 also with it.
TEST_P(FarmingDestinationTest, FieldIsTheDestinationInLevelsNineAndTen) {
  const DestinationCase& c = GetParam();
  game::chooseLevel(fx.engine(), c.level);
  StaticVariablestwo::of(fx.engine()).MakeAJoint = c.implement;
  field().onTriggerEnter(tractor());
  EXPECT_EQ(handOffPending(), c.passes);
  // Runs the whole 1.7 s, so a 0 in the failing cases also rules out a hand-off that comes late.
  fx.frames(102);
  EXPECT_EQ(test::pref(fx, "LevelSuccess"), c.passes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, FarmingDestinationTest,
                         ::testing::Values(DestinationCase{9, false, true}, DestinationCase{10, false, true},
                                           DestinationCase{9, true, true}, DestinationCase{8, false, false},
                                           DestinationCase{4, true, false}));

// Through the physics step: the vehicle parked inside the field gets one work step per fixed step.
TEST_F(FarmingTest, ParkedInTheFieldTheBarFillsOncePerPhysicsStep) {
  work(4);
  GameObject& tractorObject = fx.object("/Tractor");
  // Kinematic, so that gravity does not pull the vehicle out of the field; the scene has no ground
  // under it.
  tractorObject.addComponent<RigidBody>().setKinematic(true);
  tractorObject.transform().setPosition(Vec3(0, 0, 0));
  fx.seconds(1);  // 50 physics steps
  // 50 steps of 0.01 give 0.5, and the tolerance leaves room for two steps more or fewer.
  EXPECT_NEAR(bar(), 0.5f, 0.021f);
  EXPECT_TRUE(shown("Hand"));
  EXPECT_EQ(skidding("Left"), 1);
}

TEST_F(FarmingTest, BodyEnteringIsNoDestination) {
  game::chooseLevel(fx.engine(), 9);
  // Level 9 passes when the player's vehicle enters, so only the kind of visitor differs.
  field().onTriggerEnter(body());
  EXPECT_FALSE(handOffPending());
}

}  // namespace
}  // namespace furrow::game

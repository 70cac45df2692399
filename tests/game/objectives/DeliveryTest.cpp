// The delivery components: the level-1 walker, the drop at the camel, the camel's arrivals and the
// character's target.
#include "engine/ui.h"
#include "game/Game.h"
#include "game/camera/Arrow.h"
#include "game/camera/CameraState.h"
#include "game/objectives/CharacterScript.h"
#include "game/objectives/DemoChar_2.h"
#include "game/objectives/DermonLevel2ndScript.h"
#include "game/objectives/DropCharacterSystem.h"
#include "game/objectives/ObjectiveState.h"
#include "game/objectives/ObjectiveTesting.h"
#include "game/objectives/charcterDestinition.h"

namespace furrow::game {
namespace {

using game::CameraState;
using game::ObjectiveState;

using test::SceneFixture;

// Everything stands apart, so the physics step adds no contacts of its own; the tests deliver them.
constexpr const char* kScene = R"({
  "prefabs": {
    "Box": { "name": "Box", "components": [ { "type": "BoxCollider" } ] }
  },
  "objects": [
    { "name": "Overlay", "tag": "FadingBg", "components": [ { "type": "Image", "color": [0, 0, 0, 0] } ] },
    { "name": "CamelCamViews", "active": false },
    { "name": "CharCamViews" },
    { "name": "CamViews" },
    { "name": "CamelArrow", "components": [ { "type": "Arrow" } ] },
    { "name": "Walker1", "position": [0, 0, 1000], "components": [
      { "type": "BoxCollider" }, { "type": "charcterDestinition", "Fadingbg": "/Overlay" } ] },
    { "name": "Walker", "position": [0, 0, 2000], "components": [
      { "type": "BoxCollider" },
      { "type": "DropCharacterSystem", "Fadingbg": "/Overlay", "CamelCamViews": "/CamelCamViews",
        "CharCamViews": "/CharCamViews", "Dermonder": ["/Camel"], "things": ["/Walker/Goods"],
        "thingsOnCamel": ["/Camel/GoodsOnCamel"] } ],
      "children": [ { "name": "Goods" } ] },
    { "name": "Camel", "tag": "Player", "position": [0, 0, 3000], "components": [
      { "type": "CharacterController" },
      { "type": "DemoChar_2", "enabled": false },
      { "type": "DermonLevel2ndScript", "Fadingbg": "/Overlay", "CamViews": "/CamViews",
        "camelArrow": "/CamelArrow", "NextTarget": ["/Dest2", "/Dest3"], "Character": ["/Walker2"],
        "things": ["/Camel/GoodsOnCamel"], "thingsOnDestination": ["/Delivered"] } ],
      "children": [ { "name": "GoodsOnCamel", "active": false } ] },
    { "name": "Walker2", "active": false },
    { "name": "Delivered", "active": false },
    { "prefab": "Box", "name": "Dest1", "tag": "Destination", "position": [100, 0, 0] },
    { "prefab": "Box", "name": "Dest2", "tag": "Destination", "active": false, "position": [200, 0, 0] },
    { "prefab": "Box", "name": "Dest3", "tag": "Destination", "active": false, "position": [300, 0, 0] },
    { "prefab": "Box", "name": "DropPoint", "tag": "DropBoxChar", "position": [400, 0, 0] },
    { "prefab": "Box", "name": "DropPoint2", "tag": "DropBoxChar", "position": [500, 0, 0] },
    { "prefab": "Box", "name": "BigFail", "tag": "Fail", "position": [600, 0, 0] },
    { "prefab": "Box", "name": "SmallFail", "tag": "fail", "position": [700, 0, 0] },
    { "prefab": "Box", "name": "Car", "tag": "TrafficCar", "position": [800, 0, 0] },
    { "prefab": "Box", "name": "Stone", "position": [900, 0, 0] },
    { "prefab": "Box", "name": "Child", "tag": "CharacterTarget", "position": [1100, 0, 0] },
    { "name": "RopePull", "components": [ { "type": "Image", "enabled": false } ] },
    { "name": "Character", "children": [ { "name": "Body" } ] },
    { "name": "CharacterDest" }
  ]
})";

// Loads the scene above and hands contacts to the delivery components by calling their handlers,
// so each test decides what touches what and when. Delays are counted in frames of 1/60 s.
class DeliveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::provideGameOver(fx);
    fx.load(kScene);
    fx.frames(1);
    // Level 3 is the default for the tests because the drops and the camel's arrivals count there
    // and the camel needs two arrivals. Tests about another level choose it again before the first
    // contact.
    game::chooseLevel(fx.engine(), 3);
  }
  DermonLevel2ndScript& camel() { return fx.component<DermonLevel2ndScript>("/Camel"); }
  DropCharacterSystem& walker() { return fx.component<DropCharacterSystem>("/Walker"); }
  charcterDestinition& walker1() { return fx.component<charcterDestinition>("/Walker1"); }
  // Calls the handler directly, without moving anything. The physics step knows nothing of this
  // contact, so no stay or exit follows from it.
  void enter(Component& c, std::string_view other) { c.onTriggerEnter(test::colliderOf(fx, other)); }
  bool active(std::string_view path) { return fx.object(path).activeSelf(); }
  float overlayAlpha() { return fx.component<Image>("/Overlay").alpha(); }
  bool camelControlled() { return fx.component<DemoChar_2>("/Camel").enabled(); }

  // An arrival that is not the last: opaque after 1 s, fading back from 1.7 s over 0.1 s.
  void expectFadeOutAndBack() {
    // Frame by frame: 30 frames are 0.5 s, so the overlay is half opaque; 60 frames are 1 s, fully
    // opaque. It holds through frame 101, starts to clear at frame 102 (1.7 s) and is clear again
    // at frame 108 (1.8 s).
    fx.frames(30);
    EXPECT_NEAR(overlayAlpha(), 0.5f, 0.02f);
    fx.frames(30);
    EXPECT_NEAR(overlayAlpha(), 1.0f, 1e-5);
    fx.frames(41);
    EXPECT_NEAR(overlayAlpha(), 1.0f, 1e-5);
    fx.frames(1);
    EXPECT_LT(overlayAlpha(), 1.0f);
    fx.frames(6);
    EXPECT_FLOAT_EQ(overlayAlpha(), 0.0f);
    // An arrival that passes the level changes the scene at 1.7 s, so by now the results screen
    // would be showing.
    EXPECT_FALSE(test::inGameOver(fx));
  }

  SceneFixture fx;
};

// ---- Hazards ------------------------------------------------------------------------------------

struct HazardCase {
  // One contact and its expected effect: which component meets which object, as a collision or as
  // a trigger. `delay` is in seconds and is ignored when `logLine` is null.
  const char* component;  // path of its object
  bool collision;
  const char* other;
  const char* logLine;  // null: no hazard
  float delay;
};
// Readable case names in test lists and failure messages.
void PrintTo(const HazardCase& c, std::ostream* os) { *os << c.component; }

// Builds the name of a case from its paths, leaving out the leading slash, as googletest allows
// only letters, digits and underscores: "/Walker1" and "/BigFail" give "Walker1HitsBigFail" for a
// collision and "Walker1MeetsBigFail" for a trigger. The combination has to stay unique in the
// table.
std::string hazardName(const ::testing::TestParamInfo<HazardCase>& info) {
  return std::string(info.param.component + 1) + (info.param.collision ? "Hits" : "Meets") + (info.param.other + 1);
}

// Adds the table's parameter to the fixture, so the cases run in the same scene as the plain
// tests.
class DeliveryHazardTest : public DeliveryTest, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(DeliveryHazardTest, FailsAfterItsDelay) {
  const HazardCase& c = GetParam();
  Component* target = nullptr;
  // The table names only the object, so its delivery component is looked up by type. The camel
  // carries other components as well, and those must not receive the contact.
  for (auto& comp : fx.object(c.component).components())
    if (dynamic_cast<charcterDestinition*>(comp.get()) || dynamic_cast<DropCharacterSystem*>(comp.get()) ||
        dynamic_cast<DermonLevel2ndScript*>(comp.get()))
      target = comp.get();
  ASSERT_NE(target, nullptr);
  if (c.collision)
    target->onCollisionEnter(test::contactWith(fx, c.other));
  else
    target->onTriggerEnter(test::colliderOf(fx, c.other));

  // The limit of 150 frames is 2.5 s, well past the longest delay in the table (1.7 s, 102
  // frames). A result of -1 therefore means that no failure was going to come.
  const int frames = test::framesUntil(
      fx, [&] { return test::inGameOver(fx); }, 150);
  if (!c.logLine) {
    EXPECT_EQ(frames, -1);
    return;
  }
  EXPECT_TRUE(fx.logged(c.logLine));
  // The change must come on exactly the frame the delay ends, neither earlier nor later.
  EXPECT_EQ(frames, test::framesFor(c.delay));
  // These are the two values the results screen reads for a failed level.
  EXPECT_EQ(test::pref(fx, "TimesUp"), 2);
  EXPECT_EQ(test::pref(fx, "LevelSuccess"), 0);
}

// The tags "Fail" and "fail" are different tags, and a trigger and a collision with the same
// object are handled apart. "/SmallFail" fails the level-1 walker after 0.1 s as a trigger but
// does nothing as a collision; for the camel it takes 0 s as a trigger and 1.7 s as a collision.
// The rows with a null log line pin the pairs that must stay harmless.
INSTANTIATE_TEST_SUITE_P(
    Table, DeliveryHazardTest,
    ::testing::Values(
        HazardCase{"/Walker1", false, "/BigFail", "traffic", 0},
        HazardCase{"/Walker1", false, "/SmallFail", "traffic", 0.1f},
        HazardCase{"/Walker1", false, "/Car", "traffic", 0.2f},
        HazardCase{"/Walker1", true, "/BigFail", "traffic", 1.7f},
        HazardCase{"/Walker1", true, "/SmallFail", nullptr, 0}, HazardCase{"/Walker1", true, "/Car", nullptr, 0},
        HazardCase{"/Walker", false, "/SmallFail", "traffic", 1}, HazardCase{"/Walker", false, "/Car", "traffic", 1},
        HazardCase{"/Walker", true, "/Car", "traffic", 1}, HazardCase{"/Walker", false, "/BigFail", nullptr, 0},
        HazardCase{"/Walker", true, "/SmallFail", nullptr, 0}, HazardCase{"/Camel", false, "/BigFail", "fail", 1.7f},
        HazardCase{"/Camel", false, "/SmallFail", "fail", 0}, HazardCase{"/Camel", false, "/Car", "traffic", 1},
        HazardCase{"/Camel", true, "/SmallFail", "traffic", 1.7f}, HazardCase{"/Camel", true, "/BigFail", nullptr, 0},
        HazardCase{"/Camel", true, "/Car", nullptr, 0}, HazardCase{"/Camel", false, "/Stone", nullptr, 0}),
    hazardName);

// A pending failure is not cancelled by a later pass, nor the other way round: the first to run wins.
TEST_F(DeliveryTest, EarlierFailureWinsOverALaterArrival) {
  game::chooseLevel(fx.engine(), 1);
  enter(walker1(), "/SmallFail");
  enter(walker1(), "/Dest1");
  // The failure is due after 0.1 s, which is 6 frames, and the pass from the destination only
  // after 1.7 s, or 102 frames. The failure therefore changes the scene first, and its values are
  // the ones stored.
  fx.frames(6);
  EXPECT_TRUE(test::inGameOver(fx));
  EXPECT_EQ(test::pref(fx, "TimesUp"), 2);
  EXPECT_EQ(test::pref(fx, "LevelSuccess"), 0);
}

// ---- Level 1 --------------------------------------------------------------------------------------

TEST_F(DeliveryTest, LevelOneWalkerPassesAtTheDestination) {
  game::chooseLevel(fx.engine(), 1);
  enter(walker1(), "/Dest1");
  // The overlay is opaque after 1 s, but the level ends only at 1.7 s: 60 + 41 = 101 frames are
  // still too early, and the next one changes the scene.
  fx.frames(60);
  EXPECT_NEAR(overlayAlpha(), 1.0f, 1e-5);
  fx.frames(41);
  EXPECT_FALSE(test::inGameOver(fx));
  fx.frames(1);
  EXPECT_TRUE(test::inGameOver(fx));
  EXPECT_EQ(test::pref(fx, "LevelSuccess"), 1);
}

// The level decides which component reacts. The level-1 walker ignores a destination in level 2,
// while the camel and the other walker ignore theirs in level 1. An ignored contact must leave the
// counters at 0 and the objects active, so that they can still be used.
TEST_F(DeliveryTest, DestinationsAndDropPointsOutsideTheirLevelsAreIgnored) {
  game::chooseLevel(fx.engine(), 2);
  enter(walker1(), "/Dest1");
  game::chooseLevel(fx.engine(), 1);
  enter(camel(), "/Dest1");
  enter(walker(), "/DropPoint");
  EXPECT_EQ(camel().parked, 0);
  EXPECT_EQ(walker().parked, 0);
  EXPECT_FALSE(walker1().isInvoking("success"));
  EXPECT_TRUE(active("/Dest1"));
  EXPECT_TRUE(active("/DropPoint"));
}

// ---- The drop at the camel ------------------------------------------------------------------------

TEST_F(DeliveryTest, FirstDropHandsControlToTheCamel) {
  // Set beforehand so that the check below shows the drop clearing it.
  ObjectiveState::of(fx.engine()).isSitting = true;
  // The reference is taken before the drop, which destroys the object, and it is read again before
  // another frame runs.
  GameObject& dropPoint = fx.object("/DropPoint");
  enter(walker(), "/DropPoint");

  EXPECT_EQ(walker().parked, 1);
  // Each drop writes its count to the log twice.
  EXPECT_EQ(fx.engine().log().count("Parked: 1"), 2);
  EXPECT_TRUE(dropPoint.compareTag("Untagged"));
  EXPECT_TRUE(dropPoint.destroyed());
  EXPECT_TRUE(fx.object("/Walker").compareTag("Untagged"));
  EXPECT_FALSE(active("/Walker"));
  EXPECT_TRUE(active("/CamelCamViews"));
  EXPECT_FALSE(ObjectiveState::of(fx.engine()).isSitting);
  EXPECT_FALSE(active("/Walker/Goods"));
  EXPECT_TRUE(active("/Camel/GoodsOnCamel"));
  // The camel does not take over in the same moment: its control and the end of the walker's
  // camera views wait 0.1 s, which is checked next.
  EXPECT_FALSE(camelControlled());

  // Five frames are about 0.083 s, just short of the 0.1 s; the sixth reaches it.
  fx.frames(5);
  EXPECT_TRUE(active("/CharCamViews"));
  fx.frames(1);  // 0.1 s after the drop
  EXPECT_FALSE(active("/CharCamViews"));
  EXPECT_TRUE(camelControlled());
}

TEST_F(DeliveryTest, FirstDropFadesOutAndBack) {
  enter(walker(), "/DropPoint");
  expectFadeOutAndBack();
}

TEST_F(DeliveryTest, SecondDropPassesTheLevel) {
  enter(walker(), "/DropPoint");
  // The fade back is finished after 108 frames, so the second drop starts with a clear overlay and
  // nothing of the first still running it.
  fx.frames(110);
  // The first drop switched the walker off, so it is brought back for the second. A second drop
  // point is needed too, as the first one is destroyed.
  fx.object("/Walker").setActive(true);
  enter(walker(), "/DropPoint2");
  EXPECT_EQ(walker().parked, 2);
  EXPECT_TRUE(fx.object("/DropPoint2").destroyed());
  // The pass again comes 1.7 s after the contact: not within 101 frames, but on frame 102.
  fx.frames(101);
  EXPECT_FALSE(test::inGameOver(fx));
  fx.frames(1);
  EXPECT_TRUE(test::inGameOver(fx));
  EXPECT_EQ(test::pref(fx, "LevelSuccess"), 1);
}

// ---- The camel's arrivals -------------------------------------------------------------------------

TEST_F(DeliveryTest, FirstArrivalLetsTheCharacterStepOff) {
  // The camel's control is off in the scene, so it is switched on here; otherwise the check at the
  // end would hold even if the arrival did nothing.
  fx.component<DemoChar_2>("/Camel").setEnabled(true);
  GameObject& dest = fx.object("/Dest1");
  enter(camel(), "/Dest1");

  EXPECT_EQ(camel().parked, 1);
  // As with the drops, each counted arrival is logged twice.
  EXPECT_EQ(fx.engine().log().count("Parked: 1"), 2);
  EXPECT_TRUE(dest.compareTag("Untagged"));
  EXPECT_TRUE(dest.destroyed());
  // The camel gives up its "Player" tag at once, while its control ends only with the delayed part
  // of the arrival.
  EXPECT_TRUE(fx.object("/Camel").compareTag("Untagged"));
  EXPECT_TRUE(active("/Dest2"));
  EXPECT_TRUE(ObjectiveState::of(fx.engine()).isSitting);
  // The arrow moves on to the destination that the arrival has just shown.
  EXPECT_EQ(fx.component<Arrow>("/CamelArrow").target.get(), &fx.object("/Dest2"));

  // 59 frames are just under 1 s. The passenger, the camera views and the camel's control all
  // change together on the frame after.
  fx.frames(59);
  EXPECT_FALSE(active("/Walker2"));
  fx.frames(1);  // 1 s after the arrival
  EXPECT_TRUE(active("/Walker2"));
  EXPECT_FALSE(active("/CamViews"));
  EXPECT_FALSE(camelControlled());
}

TEST_F(DeliveryTest, FirstArrivalFadesOutAndBack) {
  enter(camel(), "/Dest1");
  expectFadeOutAndBack();
}

TEST_F(DeliveryTest, FirstArrivalWithNoFurtherDestinationClearsTheArrow) {
  // The next target must carry the "Destination" tag for the arrow to point at it. Without one the
  // arrow is cleared, so it does not keep pointing at the destination just reached.
  camel().NextTarget = {&fx.object("/Delivered")};  // not tagged "Destination"
  enter(camel(), "/Dest1");
  EXPECT_EQ(fx.component<Arrow>("/CamelArrow").target.get(), nullptr);
  EXPECT_TRUE(camel().isInvoking("demochar"));  // the rest of the arrival goes on
}

TEST_F(DeliveryTest, SecondArrivalDeliversBeforeLevelTen) {
  game::chooseLevel(fx.engine(), 7);
  enter(camel(), "/Dest1");
  // The first arrival left this set, so it is cleared to show that the second one sets it again.
  ObjectiveState::of(fx.engine()).isSitting = false;
  // No frame has run since the first arrival, so its delayed steps are still waiting when the
  // second one is handled. The pass must come all the same, 102 frames from here.
  enter(camel(), "/Dest2");

  EXPECT_EQ(camel().parked, 2);
  EXPECT_FALSE(active("/Camel/GoodsOnCamel"));
  EXPECT_TRUE(active("/Delivered"));
  EXPECT_TRUE(ObjectiveState::of(fx.engine()).isSitting);
  EXPECT_TRUE(fx.object("/Dest2").destroyed());
  fx.frames(101);
  EXPECT_FALSE(test::inGameOver(fx));
  fx.frames(1);
  EXPECT_TRUE(test::inGameOver(fx));
  EXPECT_EQ(test::pref(fx, "LevelSuccess"), 1);
}

// In level 10 the second arrival is only a stop: the goods are delivered and a third destination
// is shown, but the level goes on. The camel sits for 1.7 s, the time after which the same arrival
// would end an earlier level.
TEST_F(DeliveryTest, LevelTenStopsOnTheWayThenDeliversOnTheThirdArrival) {
  game::chooseLevel(fx.engine(), 10);
  fx.component<DemoChar_2>("/Camel").setEnabled(true);
  // As the first arrival leaves it: untagged, its first destination gone, the next one shown.
  camel().parked = 1;
  fx.object("/Camel").setTag("Untagged");
  fx.object("/Dest1").setActive(false);
  fx.object("/Dest2").setActive(true);
  enter(camel(), "/Dest2");

  EXPECT_EQ(camel().parked, 2);
  EXPECT_TRUE(active("/Dest3"));
  EXPECT_TRUE(active("/Delivered"));
  EXPECT_TRUE(ObjectiveState::of(fx.engine()).isSitting);
  EXPECT_EQ(fx.component<Arrow>("/CamelArrow").target.get(), &fx.object("/Dest3"));

  // 101 frames are just short of the 1.7 s; until then the camel stays seated and without its tag.
  fx.frames(101);
  EXPECT_TRUE(ObjectiveState::of(fx.engine()).isSitting);
  EXPECT_FALSE(fx.object("/Camel").compareTag("Player"));
  fx.frames(1);  // 1.7 s after the stop: the camel stands up, tagged "Player"
  EXPECT_FALSE(ObjectiveState::of(fx.engine()).isSitting);
  EXPECT_TRUE(fx.object("/Camel").compareTag("Player"));
  EXPECT_FALSE(active("/Walker2"));  // nobody steps off
  EXPECT_TRUE(camelControlled());
  // This brings the wait to 162 frames, or 2.7 s after the stop, a full second past the point
  // where a pass would have changed the scene.
  fx.frames(60);
  EXPECT_FALSE(test::inGameOver(fx));

  enter(camel(), "/Dest3");
  fx.frames(102);
  EXPECT_TRUE(test::inGameOver(fx));
  EXPECT_EQ(test::pref(fx, "LevelSuccess"), 1);
}

TEST_F(DeliveryTest, LaterArrivalsOnlyLog) {
  game::chooseLevel(fx.engine(), 5);
  // The next arrival becomes the third, which has no part to play outside level 10. It is still
  // counted and logged, but the destination stays.
  camel().parked = 2;
  enter(camel(), "/Dest1");
  EXPECT_EQ(camel().parked, 3);
  EXPECT_TRUE(fx.logged("Parked: 3"));
  EXPECT_TRUE(active("/Dest1"));
  // 2 s, longer than the 1.7 s after which a pass would have changed the scene.
  fx.frames(120);
  EXPECT_FALSE(test::inGameOver(fx));
}

// ---- The character's target ---------------------------------------------------------------------

TEST_F(DeliveryTest, CharacterTargetStartsTheRopePull) {
  // The component is added here and is not part of the scene's text. Its object has no collider,
  // which does not matter because the contact is delivered by hand.
  GameObject& holder = fx.object("/CharacterDest");
  auto& target = holder.addComponent<CharacterScript>();
  // The stone has no "CharacterTarget" tag, so the contact must change nothing.
  enter(target, "/Stone");
  EXPECT_EQ(CameraState::of(fx.engine()).PivotChange, 0);

  enter(target, "/Child");
  EXPECT_TRUE(fx.component<Image>("/RopePull").enabled());
  EXPECT_FALSE(active("/Character/Body"));
  // The component switches off its own object, so its reference to the holder is taken before the
  // contact and only its flag is read afterwards.
  EXPECT_FALSE(active("/CharacterDest"));
  EXPECT_EQ(CameraState::of(fx.engine()).PivotChange, 6);
}

}  // namespace
}  // namespace furrow::game

// The rules that end a level whatever its objective: arrival at the destination, the crash rule, the
// "Fail" hazards and the gauge needle. The physics hooks are called directly with the scene's own
// colliders, as the physics step would.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "game/camera/CameraState.h"
#include "game/level/GameplayWorld.h"
#include "game/level/LevelFailedScript.h"
#include "game/level/NeedleRotation.h"
#include "game/level/TractorScript.h"

namespace furrow::test {
namespace {

using game::CameraState;

// The tractor stands 50 units from the destination on the ground plane, so contact comes only from
// the hooks the tests call. The destination is turned by 90 degrees to make a copied rotation
// visible, and the walker and the stick image start switched off so that their activation shows.
// "Fail" and "fail" differ only in case.
constexpr const char* kArrival = R"([
  { "name": "Tractor", "position": [50, 1, 50],
    "components": [ { "type": "RigidBody", "mass": 1000 }, { "type": "BoxCollider", "size": [2, 2, 4] },
                    { "type": "TractorScript", "_main": "/Main Camera" }, { "type": "LevelFailedScript" } ] },
  { "name": "Destination", "tag": "Destination", "position": [10, 0.5, 20], "rotation": [0, 90, 0],
    "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] } ] },
  { "name": "Character", "children": [ { "name": "Walker", "active": false } ] },
  { "name": "CharacterPlace", "position": [12, 0, 22] },
  { "name": "Joystick", "children": [ { "name": "Stick", "components": [ { "type": "Image", "enabled": false } ] } ] },
  { "name": "Rock", "tag": "Fail", "position": [-50, 0, 0], "components": [ { "type": "BoxCollider" } ] },
  { "name": "Pebble", "tag": "fail", "position": [-60, 0, 0], "components": [ { "type": "BoxCollider" } ] },
  { "name": "Wall", "position": [-70, 0, 0], "components": [ { "type": "BoxCollider" } ] }
])";

struct ArrivalWorld : GameplayWorld {
  ArrivalWorld() : GameplayWorld(kArrival) {}
  game::TractorScript& tractor() { return fx.component<game::TractorScript>("/Tractor"); }
  Collider& collider(const std::string& path) { return fx.component<BoxCollider>(path); }
  // Calls the trigger hook directly, without running a frame, so tests can see what happens within
  // the hook itself.
  void arrive() { tractor().onTriggerEnter(collider("/Destination")); }
  void crashInto(const std::string& path) {
    Collision c;
    c.collider = &collider(path);
    // Taken from the collider so that both fields describe the same body. The remaining fields
    // keep their defaults, and the collision lives only for the duration of this call.
    c.gameObject = &c.collider->gameObject();
    tractor().onCollisionEnter(c);
  }
};

float distance(const GameObject& a, const GameObject& b) {
  return glm::length(a.transform().position() - b.transform().position());
}

// On an odd level, arrival does not end the level. The vehicle is parked and frozen, the driving
// buttons give way to the character, and play goes on with no scene change pending. All of this
// must be done before the next frame.
TEST(DestinationArrival, OddLevelParksTheVehicleAndHandsOverToTheCharacter) {
  ArrivalWorld w;
  w.play(3);
  w.arrive();

  GameObject& tractor = w.object("/Tractor");
  GameObject& destination = w.object("/Destination");
  EXPECT_LT(distance(tractor, destination), 1e-4f);
  EXPECT_GT(std::abs(glm::dot(tractor.transform().rotation(), destination.transform().rotation())), 0.9999f);
  auto& body = w.fx.component<RigidBody>("/Tractor");
  EXPECT_TRUE(body.freezePositionX && body.freezePositionY && body.freezePositionZ);
  EXPECT_TRUE(body.freezeRotationX && body.freezeRotationY && body.freezeRotationZ);
  EXPECT_FALSE(w.object("/HUD/Gameplaybuttons").activeSelf());
  GameObject& walker = w.object("/Character/Walker");
  EXPECT_TRUE(walker.activeSelf());
  EXPECT_LT(distance(walker, w.object("/CharacterPlace")), 1e-4f);
  EXPECT_TRUE(w.image("/Joystick/Stick").enabled());
  EXPECT_EQ(CameraState::of(w.engine()).PivotChange, 5);
  EXPECT_FALSE(destination.activeSelf());
  EXPECT_FALSE(w.engine().sceneChangePending());

  // The position can still be compared with the destination, which is inactive but still exists.
  // The rotation is saved here to detect any turning during the physics steps that follow.
  const Quat parked = tractor.transform().rotation();
  w.fx.frames(30);
  EXPECT_LT(distance(tractor, destination), 1e-3f) << "the frozen vehicle stays where it was parked";
  EXPECT_GT(std::abs(glm::dot(tractor.transform().rotation(), parked)), 0.9999f);
  EXPECT_FALSE(w.object("/HUD/CameraButton").activeSelf()) << "no camera button in mode 5";
}

// On an even level the hook itself stores the result and requests the next scene. No tween may be
// running, as this path skips the fade that the hazards use.
TEST(DestinationArrival, EvenLevelPassesInTheSameStepWithoutFade) {
  ArrivalWorld w;
  w.play(4);
  w.arrive();
  EXPECT_TRUE(w.engine().sceneChangePending());
  EXPECT_EQ(w.engine().prefs().getInt("LevelSuccess"), 1);
  EXPECT_EQ(w.engine().tweens().running(), 0u);
  // Passed well within the level's 150 s: rated with three stars.
  EXPECT_EQ(w.engine().prefs().getInt("ThreeStars"), 1);
  EXPECT_EQ(w.engine().prefs().getInt("TwoStars"), 0);
  EXPECT_EQ(w.engine().prefs().getInt("OneStars"), 0);
  EXPECT_EQ(w.engine().prefs().getInt("Earning"), 1500);
  w.fx.frames(1);
  EXPECT_EQ(w.sceneName(), "GameOver");
  // Both outcomes lead to "GameOver", so the scene name alone cannot tell a pass from a failure;
  // `TimesUp` still being 0 does.
  EXPECT_EQ(w.engine().prefs().getInt("TimesUp"), 0);
}

struct OtherArrival {
  int level;
  const char* tag;
};
// Readable case names in test lists and failure messages.
void PrintTo(const OtherArrival& c, std::ostream* os) { *os << "level" << c.level << "_" << c.tag; }

class IgnoredArrival : public ::testing::TestWithParam<OtherArrival> {};

TEST_P(IgnoredArrival, ChangesNothing) {
  ArrivalWorld w;
  w.play(GetParam().level);
  // Changed after the level has started and before the hook runs, so the tag seen at the moment of
  // contact decides.
  w.object("/Destination").setTag(GetParam().tag);
  const Vec3 before = w.object("/Tractor").transform().position();
  w.arrive();
  // Exact equality is right here: no frame has run since the position was read, so an ignored
  // arrival leaves it untouched.
  EXPECT_EQ(w.object("/Tractor").transform().position(), before);
  EXPECT_TRUE(w.object("/Destination").activeSelf());
  EXPECT_EQ(CameraState::of(w.engine()).PivotChange, 0);
  EXPECT_FALSE(w.engine().sceneChangePending());
  EXPECT_EQ(w.engine().prefs().getInt("LevelSuccess"), 0);
}

// The first two cases break the tag rule, one with another tag and one with the wrong case. The
// last two have the right tag but a level outside 1 to 10.
INSTANTIATE_TEST_SUITE_P(Arrivals, IgnoredArrival,
                         ::testing::Values(OtherArrival{3, "Untagged"}, OtherArrival{4, "destination"},
                                           OtherArrival{0, "Destination"}, OtherArrival{11, "Destination"}));

// The wall has no tag and the rock has "Fail", yet both give the same result: this rule does not
// look at the tag. The dialogue is closed by hand between the crashes, so the second one has to
// open it again.
TEST(CrashRule, WhileTheWatchAdButtonIsInteractableOnlyShowsTheDialogue) {
  ArrivalWorld w;
  w.play(2);
  w.button("/HUD/WatchAdd").interactable = true;
  w.crashInto("/Wall");
  EXPECT_TRUE(w.object("/HUD/WatchAdDialogue").activeSelf());
  w.object("/HUD/WatchAdDialogue").setActive(false);
  w.crashInto("/Rock");
  EXPECT_TRUE(w.object("/HUD/WatchAdDialogue").activeSelf()) << "each crash shows it again";
  EXPECT_FALSE(w.engine().sceneChangePending());
  EXPECT_EQ(w.engine().prefs().getInt("TimesUp"), 0);
}

// With the button left as the scene has it, the same crash stores the failure and requests
// "GameOver" within the hook, with no tween and so no fade.
TEST(CrashRule, WithoutTheSecondChanceFailsAtOnce) {
  ArrivalWorld w;
  w.play(2);
  w.crashInto("/Wall");
  EXPECT_FALSE(w.object("/HUD/WatchAdDialogue").activeSelf());
  EXPECT_EQ(w.engine().prefs().getInt("TimesUp"), 2);
  EXPECT_TRUE(w.engine().sceneChangePending());
  EXPECT_EQ(w.engine().tweens().running(), 0u);
  w.fx.frames(1);
  EXPECT_EQ(w.sceneName(), "GameOver");
}

struct Hazard {
  const char* object;
  bool fails;
};
// Readable case names in test lists and failure messages.
void PrintTo(const Hazard& c, std::ostream* os) { *os << c.object; }

class FailHazard : public ::testing::TestWithParam<Hazard> {};

// Only the hook of `LevelFailedScript` is called, so the tractor's own crash rule, which would
// fail the level at once, plays no part.
TEST_P(FailHazard, OnlyFailTaggedBodiesEndTheLevelAfterTheFade) {
  ArrivalWorld w;
  w.play(6);
  auto& rule = w.fx.component<game::LevelFailedScript>("/Tractor");
  Collision c;
  c.collider = &w.collider(GetParam().object);
  c.gameObject = &c.collider->gameObject();
  rule.onCollisionEnter(c);
  Image& overlay = w.image("/HUD/FadingBg");

  w.fx.frames(60);
  if (!GetParam().fails) {
    EXPECT_FLOAT_EQ(overlay.alpha(), 0);
    EXPECT_FALSE(w.fx.logged("fail"));
    // Together with the first 60 frames this makes two seconds, longer than a failure needs to
    // change the scene, so still being in "Gameplay" proves that none was scheduled.
    w.fx.frames(60);
    EXPECT_EQ(w.sceneName(), "Gameplay");
    return;
  }
  EXPECT_TRUE(w.fx.logged("fail"));
  EXPECT_NEAR(overlay.alpha(), 1, 1e-4) << "opaque one second after the decision";
  // 60 + 40 = 100 frames are about 1.67 s and the next four make about 1.73 s, so the two checks
  // enclose the delay of 1.7 s.
  w.fx.frames(40);
  EXPECT_EQ(w.sceneName(), "Gameplay") << "still playing at 1.67 s";
  w.fx.frames(4);
  EXPECT_EQ(w.sceneName(), "GameOver");
  EXPECT_EQ(w.engine().prefs().getInt("TimesUp"), 2);
}

// Skips the leading slash of the object path, because test names may not contain one.
INSTANTIATE_TEST_SUITE_P(Tags, FailHazard,
                         ::testing::Values(Hazard{"/Rock", true}, Hazard{"/Pebble", false}, Hazard{"/Wall", false}),
                         [](const auto& test) { return std::string(test.param.object + 1); });

// A gauge: the needle, optionally turned about z at the start, and the scene value of `angle`.
std::string gauge(float startDegrees, float angle) {
  // `std::to_string` writes plain decimals, such as 0.8 as "0.800000", which are valid JSON
  // numbers.
  return R"([ { "name": "Needle", "rotation": [0, 0, )" + std::to_string(startDegrees) +
         R"(] }, { "name": "Gauge", "components": [ { "type": "NeedleRotation", "needle": "/Needle", "angle": )" +
         std::to_string(angle) + " } ] } ]";
}

// Uses `enter()` and not `play()`, because the frame that `play()` runs would shift the count by
// one. At 60 frames a second, 5313 frames are about 88.6 s.
TEST(Needle, ReachesItsEndAfter5313FramesFromUnrotated) {
  GameplayWorld w(gauge(0, 0));
  w.enter(8);
  auto& rule = w.fx.component<game::NeedleRotation>("/Gauge");
  w.fx.frames(5312);
  EXPECT_LT(rule.angle, 0.8f);
  EXPECT_FALSE(rule.isInvoking("LevelFail"));
  w.fx.frames(1);
  EXPECT_GE(rule.angle, 0.8f);
  EXPECT_TRUE(rule.isInvoking("LevelFail"));
  const float ended = rule.angle;
  // Ten frames are far less than the 1.7 s until the scene changes, so `rule` still refers to a
  // live component.
  w.fx.frames(10);
  EXPECT_FLOAT_EQ(rule.angle, ended) << "the end is one-way: the needle stops";
}

struct NeedleStart {
  const char* name;
  // Two separate ways to begin at the end: the needle's own rotation about z, or the scene value
  // of `angle` having already reached 0.8.
  float degrees, angle;
  float turnedTo;  // the needle's z angle after a few frames
};
// Readable case names in test lists and failure messages.
void PrintTo(const NeedleStart& c, std::ostream* os) { *os << c.name; }

class NeedleAtItsEnd : public ::testing::TestWithParam<NeedleStart> {};

// `play()` runs the first frame, so the failure is already scheduled when it returns. All frame
// counts below include that frame.
TEST_P(NeedleAtItsEnd, AppliesTheEndRuleFromTheFirstFrameAndFailsAfterTheFade) {
  const NeedleStart& s = GetParam();
  GameplayWorld w(gauge(s.degrees, s.angle));
  w.play(8);
  auto& rule = w.fx.component<game::NeedleRotation>("/Gauge");
  EXPECT_TRUE(rule.isInvoking("LevelFail")) << "the end rule applied in the first frame";
  w.fx.frames(3);
  EXPECT_NEAR(w.object("/Needle").transform().eulerAngles().z, s.turnedTo, 1e-3);

  // Every frame at the end decides again; the overlay still becomes opaque on time and the level
  // fails 1.7 s after the first decision.
  w.fx.frames(56);
  // 1 + 3 + 56 = 60 frames, one second after the first decision. If each new decision restarted
  // the fade, the overlay would still be almost clear here.
  EXPECT_NEAR(w.image("/HUD/FadingBg").alpha(), 1, 1e-4);
  // This makes 101 frames, about 1.68 s, and the next four make 105, or 1.75 s. Repeated decisions
  // must not push the failure back either.
  w.fx.frames(41);
  EXPECT_EQ(w.sceneName(), "Gameplay");
  w.fx.frames(4);
  EXPECT_EQ(w.sceneName(), "GameOver");
  EXPECT_EQ(w.engine().prefs().getInt("TimesUp"), 2);
}

INSTANTIATE_TEST_SUITE_P(Starts, NeedleAtItsEnd,
                         ::testing::Values(NeedleStart{"AngleAtTheEnd", 0, 0.8f, 0},
                                           NeedleStart{"TurnedPastTheEnd", 120, 0, 120.02f}),
                         [](const auto& test) { return std::string(test.param.name); });

// The needle starts past its end, so the button has to be made interactable between `enter()` and
// the first frame; otherwise that frame would already schedule the failure.
TEST(Needle, AtItsEndOffersTheSecondChanceWhileTheButtonIsInteractable) {
  GameplayWorld w(gauge(0, 0.9f));
  w.enter(8);
  w.button("/HUD/WatchAdd").interactable = true;
  w.fx.frames(1);
  EXPECT_TRUE(w.object("/HUD/WatchAdDialogue").activeSelf());
  auto& rule = w.fx.component<game::NeedleRotation>("/Gauge");
  // Two seconds at the end, longer than the 1.7 s of a failure. While the offer stands, nothing is
  // scheduled and the overlay stays clear.
  w.fx.frames(120);
  EXPECT_FALSE(rule.isInvoking("LevelFail"));
  EXPECT_FLOAT_EQ(w.image("/HUD/FadingBg").alpha(), 0);
  EXPECT_EQ(w.sceneName(), "Gameplay");

  // The chance used up: the next frame at the end fails the level.
  w.button("/HUD/WatchAdd").interactable = false;
  w.fx.frames(1);
  EXPECT_TRUE(rule.isInvoking("LevelFail"));
}

}  // namespace
}  // namespace furrow::test

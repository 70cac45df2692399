// Parts that move with the player vehicle's speed, and the scenery rotators.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/physics/physics.h"
#include "engine/render_components.h"
#include "game/effects/ExcavatorChain.h"
#include "game/effects/HarvesterRotator.h"
#include "game/effects/SeedDrillWheels.h"
#include "game/state/StaticVariablestwo.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

using game::ExcavatorChain;
using game::HarvesterRotator;
using game::SeedDrillWheels;

// A part whose vehicle speed the test sets.
template <class Part>
struct AtSpeed : Part {
  // Left empty, it stands for a player without any vehicle speed, which differs from a speed of 0.
  std::optional<float> kmh;
  std::optional<float> vehicleSpeed() const override { return kmh; }
};

// The turn of `t` about its own x axis, in degrees, when that is its only turn.
float pitchTurn(const Transform& t) {
  // A turn by a about x has x = sin(a/2) and w = cos(a/2), so atan2 yields half the angle. For 12
  // degrees it returns 6, which is then doubled.
  Quat q = t.localRotation();
  return 2 * std::atan2(q.x, q.w) * kRadToDeg;
}

// The player has no vehicle controller, so the only speed a part can see is the one set through
// kmh.
constexpr const char* kPlayerOnly = R"({ "objects": [ { "name": "Player", "tag": "Player" } ] })";

// One row of input and expected motion; hitched goes into MakeAJoint and makes a difference to the
// drill alone.
struct SpeedCase {
  const char* name;
  float speed;
  bool hitched;
  float reelTurn, drillTurn;  // degrees after one frame
  bool scrolls;
};
// Readable case names in test lists and failure messages.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class SpeedRule : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedRule, MoveOnlyFromFiveKilometresPerHour) {
  const SpeedCase& c = GetParam();
  SceneFixture fx;
  fx.load(kPlayerOnly);
  game::StaticVariablestwo::of(fx.engine()).MakeAJoint = c.hitched;
  auto& reel = fx.scene().createObject("Reel").addComponent<AtSpeed<HarvesterRotator>>();
  auto& drill = fx.scene().createObject("Drill").addComponent<AtSpeed<SeedDrillWheels>>();
  GameObject& track = fx.scene().createObject("Track");
  auto& links = track.addComponent<MeshRenderer>();
  auto& chain = track.addComponent<AtSpeed<ExcavatorChain>>();
  reel.kmh = drill.kmh = chain.kmh = c.speed;
  chain.speed = 0.5f;
  fx.frames(1);
  EXPECT_NEAR(pitchTurn(reel.transform()), c.reelTurn, 1e-4f);
  EXPECT_NEAR(pitchTurn(drill.transform()), c.drillTurn, 1e-4f);
  // The scroll depends on the chain's own speed and the frame time. Vehicle speed only switches it
  // on, so 5 and 12 km/h scroll equally far.
  float scrolled = c.scrolls ? 0.5f * fx.engine().time().deltaTime : 0;
  EXPECT_FLOAT_EQ(chain.offset.x, scrolled);
  // What the renderer draws the track's texture with: its own renderer's offset, y never moving.
  EXPECT_FLOAT_EQ(links.mainTextureOffset.x, -scrolled);
  EXPECT_FLOAT_EQ(links.mainTextureOffset.y, 0);
  EXPECT_FLOAT_EQ(chain.offset.y, 0);
}

// The turn in degrees per frame equals the speed in km/h, so 12 gives 12. The limit is inclusive:
// 5 moves and 4.99 does not. With nothing hitched the reel still turns 8 degrees while the drill
// stands still.
INSTANTIATE_TEST_SUITE_P(, SpeedRule,
                         ::testing::Values(SpeedCase{"AtFive", 5, true, 5, 5, true},
                                           SpeedCase{"Below", 4.99f, true, 0, 0, false},
                                           SpeedCase{"Stopped", 0, true, 0, 0, false},
                                           SpeedCase{"FasterTurnsFurther", 12, true, 12, 12, true},
                                           SpeedCase{"NothingHitched", 8, false, 8, 0, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(SpeedDrivenParts, TrackSpeedZeroNeverScrolls) {
  SceneFixture fx;
  fx.load(kPlayerOnly);
  // The track speed is left at its default here. The vehicle is well above the limit, so only that
  // speed can keep the offset at zero.
  auto& chain = fx.scene().createObject("Tracks").addComponent<AtSpeed<ExcavatorChain>>();
  chain.kmh = 20;
  fx.frames(5);
  EXPECT_EQ(chain.offset, Vec2(0, 0));
}

// Uses the plain component instead of AtSpeed, so the speed really travels from the rigid body
// through the controller to the reel.
TEST(SpeedDrivenParts, ReadTheSpeedOfTheVehicleControllerOnThePlayer) {
  SceneFixture fx;
  fx.load(R"({ "objects": [
    { "name": "Player", "tag": "Player", "components": [
        { "type": "RigidBody", "useGravity": false }, { "type": "BoxCollider" }, { "type": "VehicleController" } ] },
    { "name": "Reel", "position": [0, 50, 0], "components": [ { "type": "HarvesterRotator" } ] } ] })");
  // Gravity is off, as there is no ground to hold the player still during these frames.
  fx.frames(3);
  EXPECT_NEAR(pitchTurn(fx.object("/Reel").transform()), 0, 1e-6f) << "standing still";
  // Velocity is in metres per second, so 10 km/h is written as 10 / 3.6, about 2.78.
  fx.component<RigidBody>("/Player").setVelocity({0, 0, 10 / 3.6f});  // 10 km/h
  fx.frames(1);
  // Read after the frame, since the controller may have slowed the body a little. The reel had not
  // turned before, so its whole turn is this one frame's. The tolerance covers a small difference
  // between this reading and the one the reel used.
  float v = fx.component<VehicleController>("/Player").currentSpeed();
  ASSERT_GE(v, 5);
  EXPECT_NEAR(pitchTurn(fx.object("/Reel").transform()), v, 0.05f);
}

TEST(SpeedDrivenParts, WithoutAVehicleControllerOnThePlayerNothingMoves) {
  SceneFixture fx;
  fx.load(R"({ "objects": [ { "name": "Player", "tag": "Player" },
    { "name": "Reel", "components": [ { "type": "HarvesterRotator" } ] },
    { "name": "Drill", "components": [ { "type": "SeedDrillWheels" } ] },
    { "name": "Tracks", "components": [ { "type": "ExcavatorChain", "speed": 3 } ] } ] })");
  // With the hitch set and the tracks given a speed, the missing vehicle speed is the only thing
  // left to stop the parts.
  game::StaticVariablestwo::of(fx.engine()).MakeAJoint = true;
  fx.frames(5);
  EXPECT_EQ(fx.object("/Reel").transform().localRotation(), identityQuat());
  EXPECT_EQ(fx.object("/Drill").transform().localRotation(), identityQuat());
  EXPECT_EQ(fx.component<ExcavatorChain>("/Tracks").offset, Vec2(0, 0));
}

TEST(AmbientRotators, PhysicsStepRotatorsStopWhilePausedTheFrameRotatorKeepsTurning) {
  // At 50 frames a second a frame lasts 0.02 s.
  SceneFixture fx("", 50);  // one physics step per frame
  fx.load(R"({ "objects": [
    { "name": "Dhanda", "components": [ { "type": "Rotatedanda" } ] },
    { "name": "Traffic wheel", "components": [ { "type": "rotateTrafficWheel" } ] },
    { "name": "Water wheel", "components": [ { "type": "rotateWaterWellWheel" } ] },
    { "name": "Well", "components": [ { "type": "RotateWell" } ] },
    { "name": "Well1", "components": [ { "type": "RotateWell1" } ] } ] })");
  const struct {
    const char* path;
    Vec3 axis;
    float perStep;
    bool perFrame;
  } rotators[] = {{"/Dhanda", {0, 1, 0}, -5, false},
                  {"/Traffic wheel", {0, 0, 1}, 1.5f, false},
                  {"/Water wheel", {1, 0, 0}, 5, true},
                  {"/Well", {0, 1, 0}, -1, false},
                  {"/Well1", {0, 1, 0}, 1, false}};
  // Both counts run from the start of the test, not from the last call.
  auto expectTurned = [&](int steps, int frames) {
    for (auto& r : rotators) {
      SCOPED_TRACE(r.path);
      float turn = r.perStep * static_cast<float>(r.perFrame ? frames : steps);
      Quat want = angleAxis(turn, r.axis);
      // A quaternion and its negative are the same rotation, so the absolute value of the dot
      // product is compared with 1.
      EXPECT_NEAR(std::abs(glm::dot(fx.object(r.path).transform().localRotation(), want)), 1, 1e-5f);
    }
  };
  fx.frames(10);
  expectTurned(10, 10);
  // Time scale 0 stops the physics steps but not the frames. The water wheel goes on from 50 to
  // 100 degrees, while the dhanda stays at -50.
  fx.engine().time().timeScale = 0;
  fx.frames(10);
  expectTurned(10, 20);
}

}  // namespace
}  // namespace furrow::test

#include <gtest/gtest.h>

#include "engine/animation.h"
#include "engine/assets.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "support/SceneFixture.h"

namespace furrow::content::assets {
namespace {

const char* const kClipNames[] = {"Walk", "Idle", "Rest Lying", "1h_attack2", "jump", "idle2", "H2H_punch"};

float turnedBy(Quat a, Quat b) { return glm::degrees(glm::angle(glm::inverse(a) * b)); }

// A body like the character rig: legs and arms under the torso, which sits on the root.
struct Rig {
  GameObject *root, *torso, *head, *armL, *legL, *legR;
  explicit Rig(Scene& scene) {
    root = &scene.createObject("Body");
    torso = &scene.createObject("torso", root);
    head = &scene.createObject("head", torso);
    armL = &scene.createObject("arm_l", torso);
    legL = &scene.createObject("leg_l", torso);
    legR = &scene.createObject("leg_r", torso);
    torso->transform().setLocalPosition({0, 0.92f, 0});
    armL->transform().setLocalPosition({-0.25f, 0.5f, 0});
    armL->transform().setLocalRotation(angleAxis(20, {0, 0, 1}));  // a rest pose of the scene's own
    legL->transform().setLocalPosition({-0.09f, 0, 0});
  }
};

class Animations : public ::testing::Test {
 protected:
  test::SceneFixture fx;
  const AnimationClip& clip(const char* name) {
    const AnimationClip* c = fx.engine().assets().animation(name);
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
};

TEST_F(Animations, EveryClipTheOnFootControllerAsksForExists) {
  for (const char* name : kClipNames) {
    const AnimationClip* c = fx.engine().assets().animation(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_GE(c->length, 0.5f) << name;
    EXPECT_LE(c->length, 2.0f) << name;
    EXPECT_TRUE(c->pose) << name;
  }
}

TEST_F(Animations, WalkSwingsTheLegsApartAndComesBackAfterOneLoop) {
  fx.load(R"({"objects": []})");
  Rig rig(fx.scene());
  const AnimationClip& walk = clip("Walk");
  Quat armRest = rig.armL->transform().localRotation();
  walk.pose(*rig.root, walk.length / 4, 1);
  float left = turnedBy(identityQuat(), rig.legL->transform().localRotation());
  float right = turnedBy(identityQuat(), rig.legR->transform().localRotation());
  EXPECT_GT(left, 20);
  EXPECT_NEAR(left, right, 0.5f);
  // The two legs swing opposite ways: forward for one is backward for the other.
  Vec3 footL = rig.legL->transform().localRotation() * Vec3(0, -1, 0);
  Vec3 footR = rig.legR->transform().localRotation() * Vec3(0, -1, 0);
  EXPECT_LT(footL.z * footR.z, 0);
  // After a whole loop every part is back at its rest pose, the scene's own turn of the arm kept.
  walk.pose(*rig.root, walk.length * 3, 1);
  EXPECT_LT(turnedBy(identityQuat(), rig.legL->transform().localRotation()), 0.5f);
  EXPECT_LT(turnedBy(armRest, rig.armL->transform().localRotation()), 0.5f);
  EXPECT_NEAR(rig.torso->transform().localPosition().y, 0.92f + 0.025f, 1e-3f);
}

TEST_F(Animations, LyingDownLowersTheBodyAndHoldsThere) {
  fx.load(R"({"objects": []})");
  Rig rig(fx.scene());
  const AnimationClip& lie = clip("Rest Lying");
  lie.pose(*rig.root, lie.length, 1);
  float lying = rig.torso->transform().localPosition().y;
  EXPECT_NEAR(lying, 0.92f * 0.25f, 1e-3f);
  lie.pose(*rig.root, lie.length * 5, 1);
  EXPECT_FLOAT_EQ(rig.torso->transform().localPosition().y, lying);
  // Going back to idle brings the body up again.
  clip("Idle").pose(*rig.root, 0, 1);
  EXPECT_NEAR(rig.torso->transform().localPosition().y, 0.92f, 0.01f);
}

TEST_F(Animations, ABlendWeightOfZeroChangesNothingAndABodyWithoutPartsIsLeftAlone) {
  fx.load(R"({"objects": []})");
  Rig rig(fx.scene());
  for (const char* name : kClipNames) clip(name).pose(*rig.root, 0.3f, 0);
  EXPECT_LT(turnedBy(identityQuat(), rig.legL->transform().localRotation()), 1e-3f);
  EXPECT_NEAR(rig.torso->transform().localPosition().y, 0.92f, 1e-6f);

  GameObject& plain = fx.scene().createObject("Crate");
  GameObject& lid = fx.scene().createObject("lid", &plain);
  lid.transform().setLocalPosition({0, 1, 0});
  for (const char* name : kClipNames) clip(name).pose(plain, 0.4f, 1);
  EXPECT_EQ(lid.transform().localPosition(), Vec3(0, 1, 0));
  EXPECT_EQ(plain.transform().localRotation(), identityQuat());
}

// Played by the engine's animation component from a scene, the walk moves the legs.
TEST_F(Animations, TheAnimationComponentDrivesTheParts) {
  fx.load(R"({"objects": [{
    "name": "Camel",
    "components": [{"type": "Animation", "clips": ["Walk", "Idle"], "defaultClip": "Walk"}],
    "children": [{"name": "torso", "position": [0, 1.25, 0], "children": [
      {"name": "leg_l", "position": [-0.22, 0, -0.55]}, {"name": "arm_r", "position": [0.22, 0, 0.55]}]}]
  }]})");
  fx.frames(15);  // a quarter of the walk at 60 frames a second
  EXPECT_GT(turnedBy(identityQuat(), fx.object("leg_l").transform().localRotation()), 20);
  // A camel's front right leg goes with its hind left one.
  Vec3 hind = fx.object("leg_l").transform().localRotation() * Vec3(0, -1, 0);
  Vec3 front = fx.object("arm_r").transform().localRotation() * Vec3(0, -1, 0);
  EXPECT_GT(hind.z * front.z, 0);
}

}  // namespace
}  // namespace furrow::content::assets

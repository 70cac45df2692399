// Guidance arrows and follower objects: facing the tagged target and a re-pointed one, moving toward
// a target at a bounded speed, and riding along with the player.
#include <gtest/gtest.h>

#include "game/camera/Arrow.h"
#include "game/camera/Arrow2.h"
#include "game/camera/TrafficChild.h"
#include "game/camera/TransformObject.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

// The direction may have any length except zero, since it is normalized here. The tolerance of
// 1e-5 allows about a quarter of a degree, and roll around the forward axis is not checked.
void expectFacing(const Transform& t, Vec3 direction) {
  EXPECT_NEAR(glm::dot(t.forward(), glm::normalize(direction)), 1.0f, 1e-5f)
      << "forward " << t.forward().x << ", " << t.forward().y << ", " << t.forward().z;
}

TEST(Arrow, FacesTheDestinationAndFromTheNextFrameOnAnyObjectItIsRepointedAt) {
  SceneFixture fx;
  fx.load(R"({ "objects": [
    { "name": "Arrow", "position": [0, 1, 0], "components": [ { "type": "Arrow" } ] },
    { "name": "Farm", "tag": "Destination", "position": [10, 1, 0] },
    { "name": "Village", "position": [0, 1, -5] } ] })");
  fx.frames(1);
  auto& arrow = fx.component<game::Arrow>("/Arrow");
  expectFacing(arrow.transform(), {1, 0, 0});

  // The component keeps whatever target it is given: a frame later it faces the village, although
  // the object tagged Destination is still in the scene.
  arrow.target = &fx.object("/Village");  // what the delivery levels do after an arrival
  fx.frames(1);
  expectFacing(arrow.transform(), {0, 0, -1});

  // Its target gone, the arrow keeps its orientation.
  fx.scene().destroy(fx.object("/Village"));
  fx.frames(2);
  EXPECT_EQ(arrow.target.get(), nullptr);
  expectFacing(arrow.transform(), {0, 0, -1});
}

TEST(Arrow, WithoutATaggedObjectKeepsItsOrientationAndTheSecondArrowUsesTheDropPointTag) {
  SceneFixture fx;
  fx.load(R"({ "objects": [
    { "name": "Arrow", "rotation": [0, 45, 0], "components": [ { "type": "Arrow" } ] },
    { "name": "Arrow2", "components": [ { "type": "Arrow2" } ] },
    { "name": "Drop", "tag": "DropBoxChar", "position": [0, 0, -3] } ] })");
  fx.frames(2);
  // The starting yaw of 45 degrees differs from the default, so an arrow that had been reset or
  // turned toward some fallback would fail here.
  expectFacing(fx.object("/Arrow").transform(), angleAxis(45, {0, 1, 0}) * Vec3(0, 0, 1));
  EXPECT_EQ(fx.component<game::Arrow>("/Arrow").target.get(), nullptr);
  expectFacing(fx.object("/Arrow2").transform(), {0, 0, -1});
}

TEST(TransformObject, MovesAtTenUnitsPerSecondAndStopsExactlyOnTheTarget) {
  // At 50 frames per second a frame lasts 0.02 s, so 10 units per second allow a step of 0.2. The
  // near target is only 0.1 away, which makes the first step one that has to be cut short.
  SceneFixture fx("", 50);
  fx.load(R"({ "objects": [
    { "name": "Follower", "rotation": [0, 30, 0], "components": [ { "type": "TransformObject", "target": "/Near" } ] },
    { "name": "Near", "position": [0.1, 0, 0] },
    { "name": "Far", "position": [0, 0, 1] } ] })");
  auto& follower = fx.component<game::TransformObject>("/Follower");
  fx.frames(1);
  EXPECT_EQ(follower.transform().position(), Vec3(0.1f, 0, 0)) << "0.2 per frame at 50 fps: reached, not passed";
  fx.frames(1);
  EXPECT_EQ(follower.transform().position(), Vec3(0.1f, 0, 0));

  follower.target = &fx.object("/Far");
  fx.frames(1);
  Vec3 p = follower.transform().position();
  EXPECT_NEAR(glm::length(p - Vec3(0.1f, 0, 0)), 0.2f, 1e-5f);
  // The path from (0.1, 0, 0) to (0, 0, 1) is sqrt(1.01), about 1.005, long. A step of 0.2 covers
  // 0.199 of it, so x shrinks from 0.1 to about 0.080.
  EXPECT_NEAR(p.x, 0.1f * (1 - 0.2f / std::sqrt(1.01f)), 1e-5f) << "straight toward the target";
  // About 0.805 remains, which takes five more steps. The other frames show that the follower
  // stays exactly on the target.
  fx.frames(10);
  EXPECT_EQ(follower.transform().position(), Vec3(0, 0, 1));
  EXPECT_NEAR(follower.transform().eulerAngles().y, 30, 1e-3f) << "the rotation is left alone";
}

TEST(TrafficChild, RidesWithThePlayerFromItsFirstFrameEvenAfterThePlayerLosesTheTag) {
  SceneFixture fx;
  fx.load(R"({ "objects": [
    { "name": "Rider", "position": [3, 0, 0], "rotation": [0, 30, 0], "components": [ { "type": "TrafficChild" } ] },
    { "name": "Tractor", "tag": "Player", "position": [10, 0, 5], "rotation": [0, 90, 0], "scale": [2, 2, 2] } ] })");
  fx.frames(1);
  // The rider is looked up under the tractor because the first frame makes it a child, which
  // changes its path.
  GameObject& rider = fx.object("/Tractor/Rider");
  GameObject& tractor = fx.object("/Tractor");
  EXPECT_EQ(rider.parent(), &tractor);
  EXPECT_EQ(fx.component<game::TrafficChild>("/Tractor/Rider").target.get(), &tractor);
  Vec3 p = rider.transform().position();
  // It is moved onto the player's position, losing its own offset, but keeps its world yaw of 30
  // and world scale of 1 although the parent is turned by 90 and scaled by 2.
  EXPECT_NEAR(glm::length(p - Vec3(10, 0, 5)), 0, 1e-4f);
  EXPECT_NEAR(rider.transform().eulerAngles().y, 30, 1e-3f);
  Vec3 s = rider.transform().lossyScale();
  EXPECT_NEAR(s.x, 1, 1e-5f);
  EXPECT_NEAR(s.y, 1, 1e-5f);

  // The tag matters only for finding the player. From then on the parent link carries the rider,
  // so moving the tractor moves it too.
  tractor.setTag("Untagged");
  tractor.transform().setPosition({20, 0, 5});
  fx.frames(1);
  EXPECT_NEAR(glm::length(rider.transform().position() - Vec3(20, 0, 5)), 0, 1e-4f);
}

}  // namespace
}  // namespace furrow::test

// The follow cameras: the damped follow step, both mode tables, and what they do when a pivot is
// missing or the followed object goes away.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/camera/CameraState.h"
#include "game/camera/SmoothFollow.h"
#include "game/camera/UtilitySmoothFollow.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

using game::CameraState;
using game::FollowCamera;

// The scene has no objects, so a Rig holds just the camera and target it creates itself.
constexpr const char* kEmpty = R"({ "objects": [] })";

// Holds two bare transforms, so that followStep can be called on them directly, with the frame
// time chosen by the test. Both pointers refer to objects in the scene of fx, so they must not be
// used after the Rig is gone.
struct Rig {
  SceneFixture fx;
  Transform* camera;
  Transform* target;
  explicit Rig(float cameraYaw, Vec3 cameraPos, float targetYaw, Vec3 targetPos) {
    fx.load(kEmpty);
    camera = &fx.scene().createObject("Cam").transform();
    target = &fx.scene().createObject("Target").transform();
    camera->setPosition(cameraPos);
    camera->setEulerAngles({0, cameraYaw, 0});
    target->setPosition(targetPos);
    target->setEulerAngles({0, targetYaw, 0});
  }
  float yaw() const { return camera->eulerAngles().y; }
  // Leaves y out, because the follow distance is kept in the ground plane and the height is damped
  // on its own.
  float horizontalGap() const {
    Vec3 d = target->position() - camera->position();
    return std::sqrt(d.x * d.x + d.z * d.z);
  }
  // The camera looks at the target.
  void expectLooksAtTarget() const {
    // The dot product of two unit vectors is the cosine of the angle between them, so 1e-4 below 1
    // allows about 0.8 degrees. The two positions must differ, or there is no direction to
    // normalize.
    Vec3 toTarget = glm::normalize(target->position() - camera->position());
    EXPECT_NEAR(glm::dot(camera->forward(), toTarget), 1.0f, 1e-4f);
  }
};

TEST(FollowStep, TurnsThroughTheSmallerAngleFrom10To350ViaZero) {
  Rig rig(10, {0, 3, -10}, 350, {0, 0, 0});
  // The arguments after the transforms are distance, height, rotation damping, height damping and
  // frame time. The share closed is 0.5 x 1, and the short way from 10 to 350 is -20 degrees, so
  // the yaw lands on 0. Plain interpolation of the numbers would give 180.
  FollowCamera::followStep(*rig.camera, *rig.target, 10, 3, 0.5f, 1, 1);  // half the gap
  // Compared through deltaAngle, since a yaw near zero may be read back as a value near 360.
  EXPECT_NEAR(deltaAngle(0, rig.yaw()), 0, 0.05f) << "yaw " << rig.yaw();
  // Now 10 degrees remain from 0 down to 350, and half of that gives 355.
  FollowCamera::followStep(*rig.camera, *rig.target, 10, 3, 0.5f, 1, 1);
  EXPECT_NEAR(deltaAngle(355, rig.yaw()), 0, 0.05f) << "yaw " << rig.yaw();
  rig.expectLooksAtTarget();
}

TEST(FollowStep, WithBothDampingsZeroTheCameraKeepsItsYawAndHeightButStillSitsBehindAndLooks) {
  Rig rig(30, {4, 7, -2}, 120, {10, 1, 10});
  // A damping of 0 closes no share of either gap, however many frames run. The wanted height would
  // be 1 + 2 = 3, yet the camera stays at 7, while its distance and aim are still set in full.
  for (int i = 0; i < 5; ++i) FollowCamera::followStep(*rig.camera, *rig.target, 8, 2, 0, 0, 1.0f / 60);
  EXPECT_NEAR(deltaAngle(30, rig.yaw()), 0, 0.05f);
  EXPECT_FLOAT_EQ(rig.camera->position().y, 7);
  EXPECT_NEAR(rig.horizontalGap(), 8, 1e-4f);
  rig.expectLooksAtTarget();
}

TEST(FollowStep, ADampingTimesFrameTimeOfOneOrMoreSnapsYawAndHeight) {
  // At 1/60 s these rates give shares of 1 and 10. The second has to be clamped to 1, or the
  // camera would shoot past the target yaw and height by nine times the gap.
  for (float rate : {60.0f, 600.0f}) {
    SCOPED_TRACE(rate);
    Rig rig(200, {0, 20, 0}, 75, {3, 2, -4});
    FollowCamera::followStep(*rig.camera, *rig.target, 6, 1.5f, rate, rate, 1.0f / 60);
    EXPECT_NEAR(deltaAngle(75, rig.yaw()), 0, 0.05f);
    // The target's height of 2 plus the follow height of 1.5.
    EXPECT_NEAR(rig.camera->position().y, 3.5f, 1e-5f);
    // Six units back along the target's facing. The target's yaw can be used here because the
    // camera's own yaw has snapped to it.
    Vec3 behind = rig.target->position() - angleAxis(75, {0, 1, 0}) * Vec3(0, 0, 6);
    EXPECT_NEAR(rig.camera->position().x, behind.x, 1e-4f);
    EXPECT_NEAR(rig.camera->position().z, behind.z, 1e-4f);
  }
}

TEST(FollowStep, ClosesTheDampedShareOfTheHeightGapEachFrame) {
  Rig rig(0, {0, 10, -5}, 0, {0, 0, 0});
  // The wanted height is 0 + 2, so the gap is 8. The share 15 / 60 = 0.25 takes 2 off and leaves
  // the camera at 8.
  FollowCamera::followStep(*rig.camera, *rig.target, 5, 2, 0, 15, 1.0f / 60);  // a quarter per frame
  EXPECT_NEAR(rig.camera->position().y, 10 - 0.25f * 8, 1e-5f);
}

// A scene with one active pivot per tag, each at its own place, and a camera carrying `type`.
std::string pivotScene(const std::string& type) {
  // The type is spliced into the JSON unescaped, so it has to be a plain component name.
  std::string s = R"({ "objects": [ { "name": "Main Camera", "components": [ { "type": ")" + type +
                  R"(", "rotationDamping": 3, "heightDamping": 2 } ] })";
  const char* tags[] = {"Pivot", "PivotRight", "PivotUp", "PivotLeft", "Pivot1", "Pivot3"};
  // The bound must match the length of tags. Name and tag are the same text, so a pivot can also
  // be reached by path, such as "/PivotLeft", which stands at x = 30.
  for (int i = 0; i < 6; ++i)
    s += std::string(R"(, { "name": ")") + tags[i] + R"(", "tag": ")" + tags[i] + R"(", "position": [)" +
         std::to_string(i * 10) + ", 0, 0] }";
  return s + "] }";
}

// The fields mode, levelEnd and level are the inputs; tag, distance and height are what the camera
// must hold afterwards.
struct ModeCase {
  const char* name;
  const char* type;
  int mode;
  bool levelEnd;
  int level;
  const char* tag;
  float distance, height;
};
// Readable case names in test lists and failure messages.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class CameraModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(CameraModes, EachModeFollowsItsPivotAtItsDistanceAndHeight) {
  const ModeCase& c = GetParam();
  SceneFixture fx;
  fx.load(pivotScene(c.type));
  // Mode, flag and level are all set before the first frame, so the camera never runs with other
  // values.
  CameraState::of(fx.engine()).PivotChange = c.mode;
  CameraState::of(fx.engine()).LevelEnd = c.levelEnd;
  game::chooseLevel(fx.engine(), c.level);
  fx.frames(2);
  // Looked up by the base class, so one test body serves both camera types.
  auto* camera = fx.object("/Main Camera").getComponent<FollowCamera>();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->target.get(), nullptr);
  EXPECT_EQ(camera->target.get()->tag(), c.tag);
  EXPECT_FLOAT_EQ(camera->distance, c.distance);
  EXPECT_FLOAT_EQ(camera->height, c.height);
}

// The empty first argument leaves out the instantiation prefix. The lambda turns each row's name
// into the test's suffix, so names must be unique and hold only letters, digits and underscores.
// Smooth3 sets levelEnd and still expects 13 and 4, whereas the same flag changes the view in mode
// 0. Modes without an entry expect the start values 10 and 5.
INSTANTIATE_TEST_SUITE_P(
    , CameraModes,
    ::testing::Values(ModeCase{"Smooth0", "SmoothFollow", 0, false, 3, "Pivot", 13, 4},
                      ModeCase{"Smooth0AfterLevelEnd", "SmoothFollow", 0, true, 3, "Pivot", 20, 6},
                      ModeCase{"Smooth1", "SmoothFollow", 1, false, 3, "PivotRight", 13, 4},
                      ModeCase{"Smooth2", "SmoothFollow", 2, false, 3, "PivotUp", 1, 0.4f},
                      ModeCase{"Smooth3", "SmoothFollow", 3, true, 3, "PivotLeft", 13, 4},
                      ModeCase{"Smooth5KeepsTheStartValues", "SmoothFollow", 5, false, 3, "Pivot", 10, 5},
                      ModeCase{"Utility0Level1", "UtilitySmoothFollow", 0, false, 1, "Pivot", 6, 1},
                      ModeCase{"Utility0OtherLevels", "UtilitySmoothFollow", 0, true, 4, "Pivot", 20, 5},
                      ModeCase{"Utility1", "UtilitySmoothFollow", 1, false, 1, "PivotUp", 4, 2},
                      ModeCase{"Utility2", "UtilitySmoothFollow", 2, false, 1, "PivotRight", 20, 5},
                      ModeCase{"Utility3", "UtilitySmoothFollow", 3, false, 1, "PivotLeft", 20, 5},
                      ModeCase{"Utility5", "UtilitySmoothFollow", 5, false, 1, "Pivot1", 6, 3},
                      ModeCase{"Utility6", "UtilitySmoothFollow", 6, false, 1, "Pivot3", 5, 3},
                      ModeCase{"Utility4KeepsTheStartValues", "UtilitySmoothFollow", 4, false, 1, "Pivot", 10, 5}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(SmoothFollow, AnUnhandledModeKeepsThePreviousPivotDistanceAndHeight) {
  SceneFixture fx;
  fx.load(pivotScene("SmoothFollow"));
  CameraState::of(fx.engine()).PivotChange = 2;
  fx.frames(1);
  // Unlike the table rows, these modes come after a handled one, so the values to keep are those
  // of mode 2 and not the start values.
  for (int mode : {5, 6}) {
    CameraState::of(fx.engine()).PivotChange = mode;
    fx.frames(1);
    auto& camera = fx.component<game::SmoothFollow>("/Main Camera");
    EXPECT_EQ(camera.target.get()->tag(), "PivotUp");
    EXPECT_FLOAT_EQ(camera.distance, 1);
    EXPECT_FLOAT_EQ(camera.height, 0.4f);
  }
}

TEST(SmoothFollow, TheTrolleysFarViewHoldsInModeZeroOnceTheLevelHasEnded) {
  SceneFixture fx;
  fx.load(pivotScene("SmoothFollow"));
  auto& camera = fx.component<game::SmoothFollow>("/Main Camera");
  fx.frames(1);
  EXPECT_FLOAT_EQ(camera.distance, 13);
  // What hitching the trolley does: the flag and the far view at once.
  CameraState::of(fx.engine()).LevelEnd = true;
  camera.distance = 20;
  camera.height = 6;
  // If mode 0 ignored the flag, it would write 13 and 4 back over these values on the next frame.
  fx.frames(3);
  EXPECT_FLOAT_EQ(camera.distance, 20);
  EXPECT_FLOAT_EQ(camera.height, 6);
}

TEST(FollowCamera, AMissingPivotHoldsTheCameraStillAndIsReportedOnce) {
  SceneFixture fx;
  fx.load(R"({ "objects": [ { "name": "Main Camera", "position": [1, 2, 3],
      "components": [ { "type": "UtilitySmoothFollow", "rotationDamping": 3, "heightDamping": 2 } ] },
    { "name": "Tractor pivot", "tag": "Pivot", "position": [0, 0, 10] } ] })");
  CameraState::of(fx.engine()).PivotChange = 5;  // the on-foot pivot does not exist yet
  fx.frames(5);
  auto& camera = fx.component<game::UtilitySmoothFollow>("/Main Camera");
  EXPECT_EQ(camera.transform().position(), Vec3(1, 2, 3));
  // The distance of mode 5 would be 6. It is not applied either, so a missing pivot leaves the
  // whole view as it was.
  EXPECT_FLOAT_EQ(camera.distance, 10);
  EXPECT_EQ(fx.linesWith("no active object tagged 'Pivot1'"), 1);
  // Choosing a mode whose pivot exists must get the camera moving again after the failed lookups.
  CameraState::of(fx.engine()).PivotChange = 0;
  fx.frames(1);
  EXPECT_NE(camera.transform().position(), Vec3(1, 2, 3));
}

TEST(FollowCamera, AFollowedObjectThatIsDestroyedLeavesTheCameraWhereItIs) {
  SceneFixture fx;
  fx.load(pivotScene("SmoothFollow"));
  CameraState::of(fx.engine()).PivotChange = 3;
  fx.frames(1);
  CameraState::of(fx.engine()).PivotChange = 6;  // unhandled: keeps following "PivotLeft"
  fx.scene().destroy(fx.object("/PivotLeft"));
  fx.frames(1);
  auto& camera = fx.component<game::SmoothFollow>("/Main Camera");
  // Taken one frame after the destruction, so the check covers the frames from here on and not
  // that first one.
  Vec3 where = camera.transform().position();
  fx.frames(3);
  EXPECT_EQ(camera.target.get(), nullptr);
  EXPECT_EQ(camera.transform().position(), where);
}

}  // namespace
}  // namespace furrow::test

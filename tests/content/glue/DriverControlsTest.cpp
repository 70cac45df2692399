// The HUD's steering wheel and the controls that follow the settings and the phase of play, in a
// small HUD: a wheel with its readout beside two arrows under the pedals' group.
#include <gtest/gtest.h>

#include <cmath>

#include "content/glue/DriverControls.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/settings.h"
#include "game/camera/CameraState.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

const char* kHud = R"({
  "objects": [
    { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Pedals", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "VehiclePedals", "wheel": "/HUD/Pedals/Wheel/Rim" },
          { "type": "SteeringChoice", "wheel": "/HUD/Pedals/Wheel", "arrows": ["/HUD/Pedals/Left"] } ],
        "children": [
          { "name": "Wheel", "active": false, "children": [
            { "name": "Rim", "components": [
                { "type": "RectTransform", "anchoredPosition": [-300, -100], "sizeDelta": [200, 200] },
                { "type": "Image" },
                { "type": "Button", "onPress": [ { "object": "/HUD/Pedals/Wheel/Rim", "call": "SteeringWheel.Down" } ],
                                    "onRelease": [ { "object": "/HUD/Pedals/Wheel/Rim", "call": "SteeringWheel.Up" } ] },
                { "type": "SteeringWheel", "readout": "/HUD/Pedals/Wheel/Angle" } ] },
            { "name": "Angle", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
          { "name": "Left", "components": [
              { "type": "RectTransform", "anchoredPosition": [-300, -100], "sizeDelta": [100, 100] },
              { "type": "Image" }, { "type": "Button" } ] } ] },
      { "name": "CameraName", "components": [ { "type": "RectTransform" }, { "type": "Text" },
          { "type": "CameraModeName", "names": ["Behind", "Close"], "seconds": 1 } ] } ] }
  ]
})";

class DriverControls : public ::testing::Test {
 protected:
  void SetUp() override {
    fx.engine().settings().steering = SteeringMode::Wheel;
    fx.load(kHud);
    fx.frames(2);
    fx.engine().ui().setScreen(Vec2(1280, 720));
  }
  Vec2 centre() { return fx.component<RectTransform>("Rim").screenRect(Vec2(1280, 720)).center(); }
  // A finger at `degrees` clockwise from the wheel's top, 80 pixels out.
  Vec2 onRim(float degrees) {
    float a = degrees * kDegToRad;
    return centre() + Vec2(std::sin(a), std::cos(a)) * 80.0f;
  }
  void finger(PointerEvent::Kind kind, Vec2 at) {
    fx.engine().input().pushPointer({kind, 11, at});
    fx.frames(1);
  }
  float steer() { return fx.engine().input().vehicle().steer; }

  SceneFixture fx;
};

TEST_F(DriverControls, TheWheelFollowsTheFingerShowsItsAngleAndSpringsBack) {
  auto& wheel = fx.component<content::SteeringWheel>("Rim");
  ASSERT_TRUE(fx.object("Wheel").activeSelf()) << "the wheel is not shown when chosen";
  EXPECT_FALSE(fx.object("Left").activeSelf()) << "the arrows show beside the wheel";
  finger(PointerEvent::Kind::Down, onRim(0));
  // Round to the right in steps, as a finger drags: the wheel turns as far as the finger went.
  for (float deg : {20.0f, 40.0f, 60.0f}) finger(PointerEvent::Kind::Move, onRim(deg));
  fx.frames(1);  // the pedals pass on what the wheel showed last frame
  EXPECT_NEAR(wheel.angle(), 60, 0.5f);
  EXPECT_NEAR(steer(), 60 / wheel.maxAngle, 0.01f);
  EXPECT_NEAR(fx.object("Rim").transform().localEulerAngles().z, 360 - 60, 0.5f) << "the image does not turn";
  EXPECT_EQ(fx.component<Text>("Angle").text, "60 R");
  // Past a full lock it stops; going back round to the left turns it the other way.
  for (float deg : {120.0f, 170.0f, 200.0f}) finger(PointerEvent::Kind::Move, onRim(deg));
  EXPECT_FLOAT_EQ(wheel.angle(), wheel.maxAngle);
  for (float deg : {100.0f, 20.0f, -60.0f, -130.0f, -190.0f, -250.0f}) finger(PointerEvent::Kind::Move, onRim(deg));
  fx.frames(1);
  EXPECT_FLOAT_EQ(steer(), -1);
  // Let go: back to the centre within half a second, and the vehicle steers straight again.
  finger(PointerEvent::Kind::Up, onRim(-250));
  fx.seconds(0.5f);
  EXPECT_EQ(wheel.angle(), 0);
  fx.frames(1);
  EXPECT_EQ(steer(), 0);
}

TEST_F(DriverControls, TheSteeringChoiceAppliesAtOnce) {
  fx.engine().settings().steering = SteeringMode::Arrows;
  fx.frames(1);
  EXPECT_FALSE(fx.object("Wheel").activeSelf());
  EXPECT_TRUE(fx.object("Left").activeSelf());
  fx.engine().settings().steering = SteeringMode::Wheel;
  fx.frames(1);
  EXPECT_TRUE(fx.object("Wheel").activeSelf());
  EXPECT_FALSE(fx.object("Left").activeSelf());
}

TEST_F(DriverControls, TheCameraViewIsNamedForAMomentWhenItChanges) {
  auto& name = fx.component<Text>("CameraName");
  EXPECT_EQ(name.text, "") << "the view a level starts in is named";
  game::CameraState::of(fx.engine()).PivotChange = 1;
  fx.frames(1);
  EXPECT_EQ(name.text, "Close");
  fx.seconds(1.1f);
  EXPECT_EQ(name.text, "");
  game::CameraState::of(fx.engine()).PivotChange = 5;  // a view without a name
  fx.frames(1);
  EXPECT_EQ(name.text, "");
  game::CameraState::of(fx.engine()).PivotChange = 0;
}

}  // namespace
}  // namespace furrow::test

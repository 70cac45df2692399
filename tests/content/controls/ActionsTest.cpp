// The game's table of actions as a player meets it: the keys and controller buttons drive and walk
// as the controls table of the README says, and what a finger does on the HUD reaches the vehicle
// in the same frame's steps as the keys.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/glue/DriverControls.h"
#include "engine/input.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

void frameWith(SceneFixture& fx, const std::vector<const char*>& keys, bool down) {
  for (const char* k : keys) fx.engine().input().setKey(k, down);
  fx.frames(1);
}

TEST(ShippedActions, KeysAndPadButtonsDriveAndWalkAsTheControlsTableSays) {
  struct Case {
    std::vector<const char*> held;
    float throttle, brake, steer;
  };
  const Case cases[] = {
      {{"UpArrow"}, 1, 0, 0},           {{"W", "D"}, 1, 0, 1}, {{"S"}, -1, 0, 0},
      {{"LeftArrow", "A"}, 0, 0, -1},   {{"Space"}, 0, 1, 0},  {{"PadB"}, 0, 1, 0},
      {{"PadUp", "PadLeft"}, 1, 0, -1},
  };
  SceneFixture fx;
  fx.load(R"({"objects": []})");
  for (const Case& c : cases) {
    frameWith(fx, c.held, true);
    VehicleInput v = fx.engine().input().vehicle();
    EXPECT_FLOAT_EQ(v.throttle, c.throttle) << c.held.front();
    EXPECT_FLOAT_EQ(v.brake, c.brake) << c.held.front();
    EXPECT_FLOAT_EQ(v.steer, c.steer) << c.held.front();
    EXPECT_FLOAT_EQ(fx.engine().input().axis("Vertical"), c.throttle)
        << c.held.front() << ": the farmer walks with them";
    EXPECT_FLOAT_EQ(fx.engine().input().axis("Horizontal"), c.steer) << c.held.front();
    frameWith(fx, c.held, false);
  }
}

// What the vehicle reads in a frame's fixed steps, and in which frame it first read something.
class StepProbe : public Component {
 public:
  static void describe(Type<StepProbe>&) {}
  void fixedUpdate() override {
    VehicleInput v = engine().input().vehicle();
    if (firstFrame < 0 && (v.throttle != 0 || v.steer != 0)) firstFrame = engine().time().frameCount, seen = v;
  }
  long firstFrame = -1;
  VehicleInput seen;
};

// The HUD's pedal, one arrow and the wheel, over a probe that reads what the vehicle controller
// reads. (Wheel and arrows are never shown together in the game; here they sit apart.)
const char* kHud = R"({"objects": [
  {"name": "Probe", "components": [{"type": "StepProbe"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Pedals", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "VehiclePedals"}],
      "children": [
        {"name": "Gas", "components": [{"type": "RectTransform", "anchoredPosition": [500, -200],
             "sizeDelta": [120, 160]}, {"type": "Image"},
           {"type": "Button", "onPress": [{"object": "/HUD/Pedals", "call": "VehiclePedals.GasDown"}],
                              "onRelease": [{"object": "/HUD/Pedals", "call": "VehiclePedals.GasUp"}]}]},
        {"name": "Left", "components": [{"type": "RectTransform", "anchoredPosition": [-500, -200],
             "sizeDelta": [120, 120]}, {"type": "Image"},
           {"type": "Button", "onPress": [{"object": "/HUD/Pedals", "call": "VehiclePedals.LeftDown"}],
                              "onRelease": [{"object": "/HUD/Pedals", "call": "VehiclePedals.LeftUp"}]}]},
        {"name": "Rim", "components": [{"type": "RectTransform", "anchoredPosition": [0, 100],
             "sizeDelta": [200, 200]}, {"type": "Image"},
           {"type": "Button", "onPress": [{"object": "/HUD/Pedals/Rim", "call": "SteeringWheel.Down"}],
                              "onRelease": [{"object": "/HUD/Pedals/Rim", "call": "SteeringWheel.Up"}]},
           {"type": "SteeringWheel"}]}]}]}
]})";

TEST(ShippedActions, TouchAndKeysReachTheVehicleInTheSameFrame) {
  static bool registered = (registry().add<StepProbe>("StepProbe"), true);
  (void)registered;
  struct Case {
    const char* name;
    const char* key;
    // What a finger does, in the frame before the one measured and in that frame.
    std::function<void(SceneFixture&, Vec2 centre)> before, touch;
    const char* control;
  };
  using K = PointerEvent::Kind;
  auto nothing = [](SceneFixture&, Vec2) {};
  const Case cases[] = {
      {"the gas pedal", "UpArrow", nothing,
       [](SceneFixture& fx, Vec2 at) {
         fx.engine().input().pushPointer({K::Down, 11, at});
       },
       "Gas"},
      {"a steering arrow", "LeftArrow", nothing,
       [](SceneFixture& fx, Vec2 at) {
         fx.engine().input().pushPointer({K::Down, 11, at});
       },
       "Left"},
      {"the steering wheel", "RightArrow",
       [](SceneFixture& fx, Vec2 at) {
         fx.engine().input().pushPointer({K::Down, 11, at + Vec2(0, 80)});
       },
       [](SceneFixture& fx, Vec2 at) {
         fx.engine().input().pushPointer({K::Move, 11, at + Vec2(60, 50)});
       },
       "Rim"},
  };
  for (const Case& c : cases) {
    long byKey = -1, byTouch = -1;
    for (bool touch : {false, true}) {
      // At 30 frames a second every frame runs at least one fixed step.
      SceneFixture fx("", 30);
      fx.load(kHud);
      fx.engine().ui().setScreen(Vec2(1280, 720));
      fx.frames(3);
      Vec2 centre = fx.component<RectTransform>(c.control).screenRect(Vec2(1280, 720)).center();
      if (touch) c.before(fx, centre);
      fx.frames(1);
      long measured = fx.engine().time().frameCount + 1;
      if (touch)
        c.touch(fx, centre);
      else
        fx.engine().input().setKey(c.key, true);
      fx.frames(3);
      auto& probe = fx.component<StepProbe>("Probe");
      (touch ? byTouch : byKey) = probe.firstFrame - measured;
    }
    EXPECT_EQ(byKey, 0) << c.name << ": the key reached the vehicle " << byKey << " frames late";
    EXPECT_EQ(byTouch, 0) << c.name << " reached the vehicle " << byTouch << " frames late";
  }
}

}  // namespace
}  // namespace furrow::test

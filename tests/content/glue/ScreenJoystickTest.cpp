// The on-foot joystick: a press on its ring walks the farmer towards the finger, and the knob under
// the finger follows it, kept inside the ring, and goes back to the middle when the finger lifts.
#include <gtest/gtest.h>

#include <cmath>

#include "content/glue/HudControls.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

// A ring of 220 canvas units with a knob of 96 in it, on a 1280x720 canvas.
const char* kJoystick = R"({
  "objects": [
    { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Ring", "components": [
          { "type": "RectTransform", "anchoredPosition": [-300, -100], "sizeDelta": [220, 220] },
          { "type": "Image" },
          { "type": "Button", "onPress": [ { "object": "/HUD/Ring", "call": "ScreenJoystick.Down" } ],
                              "onRelease": [ { "object": "/HUD/Ring", "call": "ScreenJoystick.Up" } ] },
          { "type": "ScreenJoystick", "knob": "/HUD/Ring/Knob" } ],
        "children": [
          { "name": "Knob", "components": [ { "type": "RectTransform", "sizeDelta": [96, 96] },
                                            { "type": "Image", "enabled": false, "raycastTarget": false } ] } ] } ] }
  ]
})";

TEST(ScreenJoystick, TheKnobFollowsTheFingerWithinItsRingAndComesBack) {
  SceneFixture fx;
  fx.engine().ui().setScreen(Vec2(1280, 720));
  fx.load(kJoystick);
  fx.frames(2);
  const Vec2 screen(1280, 720);
  auto& knob = fx.component<RectTransform>("Knob");
  const Vec2 centre = fx.component<RectTransform>("Ring").screenRect(screen).center();
  // The knob's middle stays where a knob's half is still inside the ring: 110 - 48 units out.
  const float room = 110 - 48;
  auto finger = [&](PointerEvent::Kind kind, Vec2 at) {
    fx.engine().input().pushPointer({kind, 3, at});
    fx.engine().input().setPointerPosition(at);
    fx.frames(1);
  };
  const struct {
    Vec2 offset;  // of the finger from the ring's middle, in pixels (one per unit on this canvas)
    Vec2 knob;    // where the knob's middle is then, in canvas units from the ring's middle
  } moves[] = {
      {{20, 30}, {20, 30}},                                                // inside: right under the finger
      {{300, 0}, {room, 0}},                                               // far right: at the ring's edge
      {{-200, -200}, {-room / std::sqrt(2.0f), -room / std::sqrt(2.0f)}},  // down and left, on the circle
  };
  finger(PointerEvent::Kind::Down, centre + moves[0].offset);
  for (const auto& m : moves) {
    finger(PointerEvent::Kind::Move, centre + m.offset);
    EXPECT_NEAR(knob.anchoredPosition.x, m.knob.x, 0.5f) << m.offset.x << ", " << m.offset.y;
    EXPECT_NEAR(knob.anchoredPosition.y, m.knob.y, 0.5f) << m.offset.x << ", " << m.offset.y;
  }
  EXPECT_LT(fx.engine().input().axis("Horizontal"), 0) << "the farmer does not walk towards the finger";
  finger(PointerEvent::Kind::Up, centre + moves[2].offset);
  EXPECT_EQ(knob.anchoredPosition, Vec2(0, 0));
  EXPECT_EQ(fx.engine().input().axis("Horizontal"), 0);

  // The knob shows when the ring does (a level on foot shows both), and goes with it.
  EXPECT_TRUE(fx.component<Image>("Knob").enabled());
  fx.component<Image>("Ring").setEnabled(false);
  fx.frames(1);
  EXPECT_FALSE(fx.component<Image>("Knob").enabled());
}

}  // namespace
}  // namespace furrow::test

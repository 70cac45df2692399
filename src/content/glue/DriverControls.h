// The HUD controls that follow the player's choices and the phase of the level: the steering wheel
// (or the arrows, as the settings say), the on-foot controls that replace the driving ones once the
// player walks, the on-screen buttons of the walking body, and the camera view's name.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace furrow::content {

// An on-screen steering wheel, turned by dragging it with one finger. It turns as far as
// `maxAngle` either way and springs back to the centre when let go; its image shows the angle. It
// follows its finger and gives its steer in the input phase, so the vehicle steers with it in the
// same frame's steps.
class SteeringWheel : public ScreenControl {
 public:
  float maxAngle = 135;     // degrees of the wheel for a full lock
  float returnSpeed = 540;  // degrees a second back to the centre once let go
  Weak<Text> readout;       // optional: the angle as text
  static void describe(Type<SteeringWheel>& t);
  void Down();
  void Up() { held_ = false; }
  void poll(Input& input, float unscaledSeconds) override;
  void onDisable() override;
  // -1 (full left) .. 1 (full right).
  float steer() const { return angle_ / maxAngle; }
  float angle() const { return angle_; }

 private:
  float pointerAngle(Vec2 pointer) const;
  void show();
  bool held_ = false;
  int pointer_ = -1;
  float angle_ = 0;      // degrees, positive to the right (clockwise on screen)
  float grabAngle_ = 0;  // the pointer's angle about the centre when it last moved the wheel
  float given_ = 0;      // the steer it last gave the vehicle input
};

// Shows the steering wheel or the arrow buttons, as the steering setting says, from the frame the
// setting changes; the settings panel's two glows follow it too.
class SteeringChoice : public Component {
 public:
  Weak<GameObject> wheel;
  std::vector<Weak<GameObject>> arrows;
  Weak<Image> wheelGlow;
  Weak<Image> arrowsGlow;
  static void describe(Type<SteeringChoice>& t);
  void start() override { apply(); }
  void update() override { apply(); }

 private:
  void apply();
};

// Once the player walks (the joystick's knob is shown), the driving controls stay hidden, even
// when the pause panel's Resume shows them again, and the walking controls show instead.
class OnFootHud : public Component {
 public:
  Weak<Image> joystick;
  Weak<GameObject> driving;
  Weak<GameObject> walking;
  static void describe(Type<OnFootHud>& t);
  void lateUpdate() override;
  bool onFoot() const;
};

// A held on-screen button that holds a virtual button ("Jump", "Punch").
class ScreenButton : public Component {
 public:
  std::string button = "Jump";
  static void describe(Type<ScreenButton>& t);
  void Down();
  void Up();
  void onDisable() override;

 private:
  bool held_ = false;
};

// Names the camera view for a moment when it changes, over the camera button. The two follow views
// number their views differently, so with `tags` set a view is named by the pivot it follows: the
// name of the tag that the follow view running on "Main Camera" follows in the new mode.
class CameraModeName : public Component {
 public:
  std::vector<std::string> names;  // text keys of modes 0, 1, 2, ..., or of `tags`
  std::vector<std::string> tags;   // the pivot tags `names` name; empty: names are by mode
  float seconds = 1.5f;            // how long a name shows (real time: also while paused)
  static void describe(Type<CameraModeName>& t);
  void start() override;
  void update() override;

 private:
  // The text key naming `mode`; empty when it has none.
  std::string nameOf(int mode) const;

  int shown_ = -1;
  double until_ = 0;
};

}  // namespace furrow::content

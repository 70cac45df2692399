// The HUD's driving and walking controls: pedals and steering buttons feed the vehicle input, the
// dig and shower buttons start field work, and the on-foot joystick feeds the virtual axes.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace furrow::content {

class SteeringWheel;

// The pedals and the steering arrows: held buttons, each press and release bound in the scene.
// Each press or release gives the vehicle input at once, in the input phase, so the vehicle feels
// it in the same frame's steps as a key. With the steering wheel chosen, the wheel steers instead
// of the arrows.
class VehiclePedals : public Component {
 public:
  Weak<SteeringWheel> wheel;
  static void describe(Type<VehiclePedals>& t);
  void GasDown() { set(gas_, true); }
  void GasUp() { set(gas_, false); }
  void BrakeDown() { set(brake_, true); }
  void BrakeUp() { set(brake_, false); }
  void LeftDown() { set(left_, true); }
  void LeftUp() { set(left_, false); }
  void RightDown() { set(right_, true); }
  void RightUp() { set(right_, false); }
  void onDisable() override;

 private:
  void set(bool& control, bool down);
  bool gas_ = false, brake_ = false, left_ = false, right_ = false;
};

// The field-work buttons: a press raises the work flag until the vehicle leaves the field; the
// shower also turns the sprayer's spray on. The field shows the dig button in every level, and the
// shower too in the sprayer's levels; a button whose `levels` leave out the level being played keeps
// its image hidden, so that the player sees one work button: the one that does the level's work.
class FieldWorkButton : public Component {
 public:
  bool shower = false;
  std::vector<int> levels;  // the levels whose work this button does; empty: every level
  static void describe(Type<FieldWorkButton>& t);
  void Press();
  // Hides the image outside `levels`; true when the button is on screen for the player.
  bool keepToLevels();
  void lateUpdate() override { keepToLevels(); }
};

// The pointing hand: while its image is shown, it stands just above the first of `targets` that is
// on screen (the work button, the saw button), pointing down at it, and taps it: it rises by up to
// `rise` canvas units and comes down to touch the button's top edge once every `period` seconds.
class PointingHand : public Component {
 public:
  std::vector<Weak<GameObject>> targets;
  float rise = 18;
  float period = 0.9f;
  static void describe(Type<PointingHand>& t);
  void lateUpdate() override;
};

// The HUD's panels (objective, pause, settings, second chance) sit on a canvas of their own. While
// one of `panels` is up, the play HUD's canvas `covered` is neither drawn nor touched: a panel gets
// the whole screen, nothing of the HUD shows through it or beside it, and keys and the focus frame
// work the panel alone. The HUD's own objects stay as the game set them.
class ModalPanels : public Component {
 public:
  std::vector<Weak<GameObject>> panels;
  Weak<Canvas> covered;
  static void describe(Type<ModalPanels>& t);
  void lateUpdate() override;
};

// The on-foot joystick: while held, the offset of the finger that holds it from the joystick's
// centre is the axes, given in the input phase.
class ScreenJoystick : public ScreenControl {
 public:
  float radius = 90;  // canvas units for a full deflection
  // The knob drawn under the thumb: it follows the finger within the ring and goes back to the
  // middle when let go, and shows while the ring does.
  Weak<RectTransform> knob;
  static void describe(Type<ScreenJoystick>& t);
  void Down();
  void Up();
  void poll(Input& input, float unscaledSeconds) override;

 private:
  bool held_ = false;
  int pointer_ = -1;
};

// Shows UI images when the level starts (a level that begins on foot shows its joystick).
class EnableImages : public Component {
 public:
  std::vector<Weak<Image>> images;
  static void describe(Type<EnableImages>& t);
  void start() override;
};

// Keeps its object only in the levels listed (the saw button belongs to the saw's level).
class ShowInLevels : public Component {
 public:
  std::vector<int> levels;
  static void describe(Type<ShowInLevels>& t);
  void start() override;
};

// Shows the level time that the gameplay controller keeps, as minutes and seconds.
class LevelClock : public Component {
 public:
  static void describe(Type<LevelClock>& t);
  void update() override;

 private:
  int shownSecond_ = -1;
};

// A button that opens another scene by name.
class SceneLink : public Component {
 public:
  static void describe(Type<SceneLink>& t);
  void Open(const std::string& scene);
};

}  // namespace furrow::content

/*
 * Turns touches into the Screen source of the input and keeps parts of the HUD in step with the
 * settings and the camera mode. The wheel and the walking buttons write to the input, and each
 * lets go of what it holds when disabled. The wheel shares the Screen vehicle input with other
 * controls, so it reads that input, replaces the steer alone and writes it back. The remaining
 * components are not told of changes: they look at the current state every frame and act on it.
 */
#include "content/glue/DriverControls.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/settings.h"
#include "game/audio/AudioScript.h"
#include "game/camera/CameraState.h"
#include "game/camera/FollowCamera.h"

namespace furrow::content {

namespace {
// Brings a difference of two angles into -180 to 180. The pointer's angle jumps between 180 and
// -180 straight below the centre: a finger going from 179 to -179 gives -358, which becomes a turn
// of 2.
float wrap(float degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees < -180) degrees += 360;
  return degrees;
}
}  // namespace

void SteeringWheel::describe(Type<SteeringWheel>& t) {
  t.field("maxAngle", &SteeringWheel::maxAngle)
      .field("returnSpeed", &SteeringWheel::returnSpeed)
      .field("readout", &SteeringWheel::readout)
      .method("Down", &SteeringWheel::Down)
      .method("Up", &SteeringWheel::Up);
}

// The pointer's angle about the wheel's centre, clockwise from up, in degrees.
float SteeringWheel::pointerAngle(Vec2 pointer) const {
  auto* rect = getComponent<RectTransform>();
  if (!rect) return 0;
  Vec2 d = pointer - rect->screenRect(engine().ui().screen()).center();
  // x comes first so that the angle starts at up: an offset of (0, 1) gives 0 and (1, 0) gives 90.
  return std::atan2(d.x, d.y) * kRadToDeg;
}

void SteeringWheel::Down() {
  auto* button = getComponent<Button>();
  pointer_ = button ? button->pointerId() : -1;
  held_ = true;
  // Measured at the press, so the wheel does not jump to the finger; only movement from here on
  // turns it. The pointer's id has to be set before this.
  grabAngle_ = pointerAngle(engine().input().pointerPosition(pointer_));
}

void SteeringWheel::poll(Input& input, float unscaledSeconds) {
  if (held_) {
    // The wheel turns with the finger: by how far the finger went round the centre since last frame.
    // Close to the centre the angle is unsteady, so a finger there holds the wheel still.
    auto* rect = getComponent<RectTransform>();
    Rect r = rect ? rect->screenRect(engine().ui().screen()) : Rect{};
    Vec2 finger = input.pointerPosition(pointer_);
    // On a wheel 200 pixels wide the still zone reaches 24 pixels from the centre. grabAngle_ is
    // kept meanwhile, so the turn resumes from the last angle outside it.
    if (glm::length(finger - r.center()) > r.size().x * 0.12f) {
      float now = pointerAngle(finger);
      angle_ = std::clamp(angle_ + wrap(now - grabAngle_), -maxAngle, maxAngle);
      // Follows the finger even when the wheel is at its stop, so turning back acts at once: at
      // 135, a further 20 leaves 135, and then 10 back gives 125.
      grabAngle_ = now;
    }
  } else if (angle_ != 0) {
    float step = returnSpeed * unscaledSeconds;
    // The last step lands on 0 exactly, where a full one would overshoot and swing about the
    // centre. At 540 degrees a second and 60 frames a second a step is 9 degrees, so a full lock
    // of 135 takes 15 frames.
    angle_ = std::fabs(angle_) <= step ? 0 : angle_ - std::copysign(step, angle_);
  }
  // It gives its steer when that changes, and leaves the arrows' alone otherwise.
  if (steer() != given_) {
    given_ = steer();
    VehicleInput v = input.vehicleFrom(InputSource::Screen);
    v.steer = given_;
    input.setVehicle(InputSource::Screen, v);
  }
  show();
}

void SteeringWheel::show() {
  transform().setLocalEulerAngles(Vec3(0, 0, -angle_));  // a turn to the right is clockwise
  if (readout) {
    // Rounded before the side is chosen, so 0.4 reads as a plain 0 and -12.6 as 13 to the left.
    int shown = static_cast<int>(std::lround(angle_));
    if (shown == 0)
      readout->showPlain("0");
    else
      readout->show(shown > 0 ? "hud.wheelRight" : "hud.wheelLeft", {std::to_string(std::abs(shown))});
  }
}

void SteeringWheel::onDisable() {
  ScreenControl::onDisable();
  held_ = false;
  angle_ = 0;
  transform().setLocalEulerAngles(Vec3(0));
  // Hidden (the arrows chosen, the player on foot): it steers no more.
  if (given_ != 0) {
    given_ = 0;
    VehicleInput v = engine().input().vehicleFrom(InputSource::Screen);
    v.steer = 0;
    engine().input().setVehicle(InputSource::Screen, v);
  }
}

void SteeringChoice::describe(Type<SteeringChoice>& t) {
  t.field("wheel", &SteeringChoice::wheel)
      .field("arrows", &SteeringChoice::arrows)
      .field("wheelGlow", &SteeringChoice::wheelGlow)
      .field("arrowsGlow", &SteeringChoice::arrowsGlow);
}

void SteeringChoice::apply() {
  const bool useWheel = engine().settings().steering == SteeringMode::Wheel;
  if (wheel && wheel->activeSelf() != useWheel) wheel->setActive(useWheel);
  for (const Weak<GameObject>& a : arrows)
    if (a && a->activeSelf() == useWheel) a->setActive(!useWheel);
  if (wheelGlow) wheelGlow->setEnabled(useWheel);
  if (arrowsGlow) arrowsGlow->setEnabled(!useWheel);
}

void OnFootHud::describe(Type<OnFootHud>& t) {
  t.field("joystick", &OnFootHud::joystick).field("driving", &OnFootHud::driving).field("walking", &OnFootHud::walking);
}

bool OnFootHud::onFoot() const { return joystick && joystick->enabled(); }

void OnFootHud::lateUpdate() {
  const bool walkingNow = onFoot();
  // Only ever hides the driving controls; showing them is left to others.
  if (walkingNow && driving && driving->activeSelf()) driving->setActive(false);
  // The walking controls go with the joystick; the pause panel covers them like the rest.
  if (walking && walking->activeSelf() != walkingNow) walking->setActive(walkingNow);
}

void ScreenButton::describe(Type<ScreenButton>& t) {
  t.field("button", &ScreenButton::button).method("Down", &ScreenButton::Down).method("Up", &ScreenButton::Up);
}

void ScreenButton::Down() {
  held_ = true;
  engine().input().setButton(InputSource::Screen, button, true);
}

void ScreenButton::Up() {
  held_ = false;
  engine().input().setButton(InputSource::Screen, button, false);
}

void ScreenButton::onDisable() {
  // Without this a button hidden under the finger could stay held in the input.
  if (held_) Up();
}

void CameraModeName::describe(Type<CameraModeName>& t) {
  t.field("names", &CameraModeName::names)
      .field("tags", &CameraModeName::tags)
      .field("seconds", &CameraModeName::seconds);
}

std::string CameraModeName::nameOf(int mode) const {
  // Without tags the mode is itself the index into names, and a mode outside the list has no name.
  if (tags.empty()) return mode >= 0 && mode < static_cast<int>(names.size()) ? names[static_cast<size_t>(mode)] : "";
  std::string tag;
  if (GameObject* camera = scene().find("Main Camera"))
    for (auto* follow : camera->getComponents<game::FollowCamera>())
      if (follow->isActiveAndEnabled()) tag = follow->viewTag(mode);
  // Tags and names pair up by position, so entries beyond the shorter list are ignored and the
  // first matching tag wins.
  for (size_t i = 0; i < tags.size() && i < names.size(); ++i)
    if (!tag.empty() && tags[i] == tag) return names[i];
  return "";
}

void CameraModeName::start() {
  shown_ = game::CameraState::of(*this).PivotChange;  // the view a level starts in needs no name
  if (auto* text = getComponent<Text>()) text->showPlain("");
}

void CameraModeName::update() {
  auto* text = getComponent<Text>();
  if (!text) return;
  const int mode = game::CameraState::of(*this).PivotChange;
  const double now = engine().time().unscaledTime;
  if (mode != shown_) {
    shown_ = mode;
    const std::string name = nameOf(mode);
    if (!name.empty())
      text->show(name);
    else
      text->showPlain("");
    // Each change starts the time afresh: with 1.5 seconds, changes at 10 and 11 leave the second
    // name up until 12.5.
    until_ = now + seconds;
  } else if (!text->text.empty() && now >= until_) {
    text->showPlain("");
  }
}

}  // namespace furrow::content

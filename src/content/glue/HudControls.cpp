/*
 * Passes presses on the HUD to the vehicle input, the walking axes and the level's state, and
 * shows, hides or moves HUD parts to suit the level. The pedals and the joystick both write to the
 * Screen source of the input, the pedals when pressed or released and the joystick on each poll
 * while held. The pointing hand asks a work button through keepToLevels whether it shows, so the
 * two agree in whatever order they run. The rest are small components that act once at the start,
 * every frame or on a press.
 */
#include "content/glue/HudControls.h"

#include <algorithm>
#include <cmath>

#include "content/glue/DriverControls.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "game/audio/AudioScript.h"
#include "game/level/MainScript.h"
#include "game/objectives/ObjectiveState.h"
#include "game/state/LevelChoice.h"

namespace furrow::content {

void VehiclePedals::describe(Type<VehiclePedals>& t) {
  t.field("wheel", &VehiclePedals::wheel)
      .method("GasDown", &VehiclePedals::GasDown)
      .method("GasUp", &VehiclePedals::GasUp)
      .method("BrakeDown", &VehiclePedals::BrakeDown)
      .method("BrakeUp", &VehiclePedals::BrakeUp)
      .method("LeftDown", &VehiclePedals::LeftDown)
      .method("LeftUp", &VehiclePedals::LeftUp)
      .method("RightDown", &VehiclePedals::RightDown)
      .method("RightUp", &VehiclePedals::RightUp);
}

// Stores the new state in the flag it is given, then works out the pedals from all the flags, so
// releasing one control leaves the others held. Left and right together give a steer of 0.
void VehiclePedals::set(bool& control, bool down) {
  control = down;
  Input& in = engine().input();
  VehicleInput v = in.vehicleFrom(InputSource::Screen);
  v.throttle = gas_ ? 1.0f : 0.0f;
  v.brake = brake_ ? 1.0f : 0.0f;
  // While the wheel is in use, the steer just read goes back unchanged. The wheel writes only when
  // its steer changes, so overwriting it here would lose the steer of a wheel held still at the
  // next press of the gas.
  if (!(engine().settings().steering == SteeringMode::Wheel && wheel && wheel->isActiveAndEnabled()))
    v.steer = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
  in.setVehicle(InputSource::Screen, v);
}

void VehiclePedals::onDisable() {
  gas_ = brake_ = left_ = right_ = false;
  // Clears the whole Screen input, steer included, so nothing held when the pedals are hidden goes
  // on acting.
  engine().input().setVehicle(InputSource::Screen, VehicleInput{});
}

void FieldWorkButton::describe(Type<FieldWorkButton>& t) {
  t.field("shower", &FieldWorkButton::shower)
      .field("levels", &FieldWorkButton::levels)
      .method("Press", &FieldWorkButton::Press);
}

// Hides the image in a level that is not listed and returns whether the button can be seen. An
// empty list allows every level. It never turns the image on, so repeated calls do no more than
// the first.
bool FieldWorkButton::keepToLevels() {
  auto* image = getComponent<Image>();
  if (!image) return false;
  const int level = game::LevelChoice::of(*this).LevelCounter;
  if (!levels.empty() && std::find(levels.begin(), levels.end(), level) == levels.end() && image->enabled())
    image->setEnabled(false);
  return image->enabled() && gameObject().activeInHierarchy();
}

void PointingHand::describe(Type<PointingHand>& t) {
  t.field("targets", &PointingHand::targets).field("rise", &PointingHand::rise).field("period", &PointingHand::period);
}

void PointingHand::lateUpdate() {
  auto* image = getComponent<Image>();
  auto* rect = getComponent<RectTransform>();
  if (!image || !rect || !image->enabled()) return;
  // The hand goes to the first target that shows, so the order of the list is its priority. With
  // none showing it stays where it was.
  for (const Weak<GameObject>& handle : targets) {
    GameObject* target = handle.get();
    if (!target) continue;
    // A work button first settles whether it shows in this level, whichever late update runs first.
    auto* work = target->getComponent<FieldWorkButton>();
    auto* targetImage = target->getComponent<Image>();
    bool shown = work ? work->keepToLevels() : targetImage && targetImage->enabled() && target->activeInHierarchy();
    auto* at = target->getComponent<RectTransform>();
    if (!shown || !at) continue;
    // Both are laid out against the whole canvas (the target's group stretches over it), so the
    // target's anchors and place carry over; the hand's lower edge meets the target's upper one.
    rect->anchorMin = at->anchorMin;
    rect->anchorMax = at->anchorMax;
    // Lines up the two centres whatever their pivots. A target 100 wide with pivot 0 has its
    // centre 50 to the right; a hand 40 wide with pivot 0 must start 20 left of that, so the sum
    // is 30.
    const Vec2 centreX{at->sizeDelta.x * (0.5f - at->pivot.x) + rect->sizeDelta.x * (rect->pivot.x - 0.5f), 0};
    // With both pivots at 0.5, a target 60 high and a hand 40 high give 30 + 20 = 50, which puts
    // the hand's lower edge at 30, the target's top.
    const Vec2 above{0, at->sizeDelta.y * (1 - at->pivot.y) + rect->sizeDelta.y * rect->pivot.y};
    // The tap: quick down onto the button, slower back up, as a finger taps.
    const double cycle = period > 0 ? std::fmod(engine().time().time, static_cast<double>(period)) / period : 0;
    // 1 means the hand is down on the button, 0 that it is fully raised. It reaches 1 at 0.3 of
    // the cycle and is back at 0.5 by 0.65. A period of 0 or less keeps the cycle at 0, so the
    // hand stays raised.
    const float lift = static_cast<float>(cycle < 0.3 ? cycle / 0.3 : 1 - (cycle - 0.3) / 0.7);
    const float eased = lift * lift * (3 - 2 * lift);
    rect->anchoredPosition = at->anchoredPosition + centreX + above + Vec2(0, std::max(rise, 0.0f) * (1 - eased));
    return;
  }
}

void FieldWorkButton::Press() {
  // Set on every press, with or without a shower to turn on.
  game::ObjectiveState::of(*this).ExitNow = true;
  if (!shower) return;
  if (GameObject* sprayer = scene().find("Sprayer"); sprayer && sprayer->child(0)) sprayer->child(0)->setActive(true);
}

void ModalPanels::describe(Type<ModalPanels>& t) {
  t.field("panels", &ModalPanels::panels).field("covered", &ModalPanels::covered);
}

void ModalPanels::lateUpdate() {
  const bool up =
      std::any_of(panels.begin(), panels.end(), [](const Weak<GameObject>& p) { return p && p->activeInHierarchy(); });
  // One open panel is enough to turn it off. As this is checked every frame, it comes back on once
  // the last panel closes.
  if (covered && covered->enabled() == up) covered->setEnabled(!up);
}

void ScreenJoystick::describe(Type<ScreenJoystick>& t) {
  t.field("radius", &ScreenJoystick::radius)
      .field("knob", &ScreenJoystick::knob)
      .method("Down", &ScreenJoystick::Down)
      .method("Up", &ScreenJoystick::Up);
}

void ScreenJoystick::Down() {
  auto* button = getComponent<Button>();
  pointer_ = button ? button->pointerId() : -1;
  held_ = true;
}

void ScreenJoystick::Up() {
  // poll stops writing once this is false, so the knob and both axes have to be zeroed here, or
  // the last push would remain.
  held_ = false;
  if (knob) knob->anchoredPosition = Vec2(0, 0);
  engine().input().setAxis(InputSource::Screen, "Horizontal", 0);
  engine().input().setAxis(InputSource::Screen, "Vertical", 0);
}

void ScreenJoystick::poll(Input& input, float) {
  // Done before the check for a finger, so the knob appears and disappears with its ring even when
  // nobody touches it.
  if (knob)
    if (auto* ring = getComponent<Image>(); ring)
      if (auto* drawn = knob->getComponent<Image>()) drawn->setEnabled(ring->enabled());
  if (!held_) return;
  auto* rect = getComponent<RectTransform>();
  if (!rect) return;
  Rect r = rect->screenRect(engine().ui().screen());
  Vec2 offset = input.pointerPosition(pointer_) - r.center();
  // At least 1, as the axes are divided by it.
  float reach = std::max(1.0f, r.size().x * 0.5f);
  if (knob) {
    // Within the ring: the knob's middle keeps a knob's half inside the ring's edge.
    Rect k = knob->screenRect(engine().ui().screen());
    // A ring 200 wide and a knob 80 wide give a reach of 100 and a room of 60. A finger 120 to the
    // right puts the knob at 60 and the axis at 1; a finger at 50 gives 50 and 0.5.
    float room = std::max(0.0f, reach - k.size().x * 0.5f), length = glm::length(offset);
    Vec2 place = length > room ? offset * (room / length) : offset;
    const Canvas* canvas = knob->canvas();
    float pixelsPerUnit = canvas ? canvas->scaleFor(engine().ui().screen()) : 1.0f;
    // The place is in screen pixels and the knob's position in canvas units: at a scale of 2, 60
    // pixels become 30.
    knob->anchoredPosition = place / std::max(pixelsPerUnit, 1e-6f);
  }
  // Each axis is limited by itself, so a far diagonal push can give 1 on both.
  input.setAxis(InputSource::Screen, "Horizontal", std::clamp(offset.x / reach, -1.0f, 1.0f));
  input.setAxis(InputSource::Screen, "Vertical", std::clamp(offset.y / reach, -1.0f, 1.0f));
}

void EnableImages::describe(Type<EnableImages>& t) { t.field("images", &EnableImages::images); }

void EnableImages::start() {
  for (const Weak<Image>& image : images)
    if (image) image->setEnabled(true);
}

void ShowInLevels::describe(Type<ShowInLevels>& t) { t.field("levels", &ShowInLevels::levels); }

void ShowInLevels::start() {
  int level = game::LevelChoice::of(*this).LevelCounter;
  // An empty list hides the object in every level, unlike the list of a work button.
  if (std::find(levels.begin(), levels.end(), level) == levels.end()) gameObject().setActive(false);
}

void LevelClock::describe(Type<LevelClock>&) {}

void LevelClock::update() {
  GameObject* camera = scene().find("Main Camera");
  auto* main = camera ? camera->getComponent<game::MainScript>() : nullptr;
  auto* text = getComponent<Text>();
  if (!main || !text) return;
  // Cut down to whole seconds, so 59.9 still counts as 59.
  int second = static_cast<int>(main->TotalTime);
  if (second == shownSecond_) return;  // the text changes once a second
  shownSecond_ = second;
  text->text = game::MainScript::ToHourseMinutesSeconds(main->TotalTime);
}

void SceneLink::describe(Type<SceneLink>& t) { t.method("Open", &SceneLink::Open); }

void SceneLink::Open(const std::string& name) {
  // The click is optional: the scene is loaded even where there is no camera or audio to play it.
  if (GameObject* camera = scene().find("Main Camera"))
    if (auto* audio = camera->getComponent<game::AudioScript>()) audio->playButtonClickSound();
  engine().loadScene(name);
}

}  // namespace furrow::content

/*
 * Measures field work as a count of physics steps and passes the level when the count is high
 * enough. Entering the field shows the hints, each step inside it may add work, and leaving it
 * hides the hints and ends the pass. Work by the player needs both shared flags, MakeAJoint and
 * ExitNow, while the object named "bODY" needs only ExitNow. The count decides the result and the
 * bar merely displays it, so a missing bar does not stop the level from passing.
 */
#include "game/objectives/Farming.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/host.h"
#include "engine/physics/physics.h"
#include "engine/ui.h"
#include "game/effects/SkidSound.h"
#include "game/objectives/Levels.h"
#include "game/objectives/ObjectiveState.h"
#include "game/state/LevelChoice.h"
#include "game/state/LevelHandOff.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::game {

namespace {
constexpr float kWorkingSpeed = 2;  // km/h; at or below it a step adds nothing
constexpr float kStepShare = 0.01f;

bool isPlayer(const GameObject& o) { return o.compareTag("Player"); }
bool isBody(const GameObject& o) { return o.name() == "bODY"; }
}  // namespace

void Farming::describe(Type<Farming>& t) {
  t.field("Progressbar", &Farming::Progressbar)
      .field("player", &Farming::player)
      .field("time", &Farming::time)
      .field("Fadingbg", &Farming::Fadingbg)
      .method("LevelSuccess", &Farming::LevelSuccess);
}

void Farming::start() {
  Fadingbg = links_.tagged("FadingBg");
  Progressbar = links_.component<Image>(links_.named("ProcessingFilling"), "Image");
  player = links_.tagged("Player");
  // A bar that starts partly filled shortens the work, since stepsToFill begins its sum here.
  if (Progressbar) startProgress_ = Progressbar->fillAmount();
}

void Farming::onTriggerEnter(Collider& other) {
  const GameObject& o = other.gameObject();
  if (isPlayer(o) && StaticVariablestwo::of(*this).MakeAJoint) {
    showHints(true);
    if (levelIn(*this, {3, 5})) links_.showImage("Shower", true);  // the sprayer's levels
  }
  // Levels 9 and 10 are passed by the player's entry alone, with no work counted.
  if (isPlayer(o) && levelIn(*this, {9, 10})) handoff::decide(*this, Fadingbg.get(), true, "LevelSuccess");
  if (isBody(o)) {
    log().info("inside body");
    showHints(true);
  }
}

void Farming::onTriggerStay(Collider& other) {
  const GameObject& o = other.gameObject();
  if (isPlayer(o) && StaticVariablestwo::of(*this).MakeAJoint && ObjectiveState::of(*this).ExitNow) {
    if (levelIn(*this, {2, 4, 6})) setWheelMarks(1);
    progressStep();
    fullBarCheck();
  }
  if (isBody(o) && ObjectiveState::of(*this).ExitNow) {
    progressStep();
    fullBarCheck();
  }
}

void Farming::onTriggerExit(Collider& other) {
  const GameObject& o = other.gameObject();
  if (isBody(o)) {
    showHints(false);
    if (levelIn(*this, {7, 10})) SceneLinks::setActive(links_.child(links_.named("polySurface34"), 0), false);
    fullBarCheck();
  }
  if (isPlayer(o) && StaticVariablestwo::of(*this).MakeAJoint && ObjectiveState::of(*this).ExitNow) {
    // Ends this pass: further steps add nothing until ExitNow is set again. It must come after the
    // test above, which reads it.
    ObjectiveState::of(*this).ExitNow = false;
    setWheelMarks(0);
    showHints(false);
    if (levelIn(*this, {3, 5})) {
      links_.showImage("Shower", false);
      // The hitched sprayer: the free-standing one went inactive when it was hitched.
      SceneLinks::setActive(links_.child(links_.named("Sprayer"), 0), false);
    }
    fullBarCheck();
  }
}

float Farming::share() const { return time > 0 ? kStepShare / static_cast<float>(time) : 0.0f; }

// Counts the steps by repeated addition, so float rounding settles the exact number: with time 1 a
// share is 0.01, and an empty bar takes about 100. The result is kept until time changes. A share
// of zero, or one too small to change the sum, gives INT_MAX, and a bar that starts full gives 0.
int Farming::stepsToFill() {
  if (filledAt_ >= 0 && filledAtTime_ == time) return filledAt_;
  filledAtTime_ = time;
  const float add = share();
  int steps = 0;
  for (float sum = startProgress_; sum < 1.0f; ++steps) {
    const float next = std::min(sum + add, 1.0f);
    if (!(next > sum)) return filledAt_ = INT_MAX;
    sum = next;
  }
  return filledAt_ = steps;
}

float Farming::progress() {
  if (worked_ >= stepsToFill()) return 1.0f;
  const float sum = startProgress_ + static_cast<float>(worked_) * share();
  // The product can round differently from the repeated sum, so it is held just below 1; the bar
  // shows full only once the step count is reached.
  return std::clamp(sum, 0.0f, std::nextafter(1.0f, 0.0f));
}

void Farming::progressStep() {
  if (LevelChoice::of(*this).LevelCounter < 2 || playerSpeed() <= kWorkingSpeed) return;
  if (time <= 0) {
    links_.report("field 'time' is " + std::to_string(time) + ", not a positive whole number");
    return;
  }
  ++worked_;
  if (Progressbar) Progressbar->setFillAmount(progress());
}

void Farming::fullBarCheck() {
  if (worked_ >= stepsToFill()) handoff::decide(*this, Fadingbg.get(), true, "LevelSuccess");
}

float Farming::playerSpeed() {
  auto* vehicle = links_.component<VehicleController>(links_.field(player.get(), "player"), "VehicleController");
  // Without a vehicle the speed reads as 0, which is below the working speed, so no work is added.
  return vehicle ? vehicle->currentSpeed() : 0.0f;
}

void Farming::setWheelMarks(int skidding) {
  // The marks are looked up on the first two children of the player's first child, so the order of
  // the children in the scene matters.
  GameObject* wheels = links_.child(links_.field(player.get(), "player"), 0);
  for (size_t i = 0; i < 2; ++i)
    if (auto* marks = links_.component<SkidSound>(links_.child(wheels, i), "SkidSound")) marks->skidding = skidding;
}

void Farming::showHints(bool on) {
  links_.showImage("Hand", on);
  links_.showImage("DigButton", on);
}

void Farming::LevelSuccess() { handoff::pass(*this); }

}  // namespace furrow::game

#include "game/objectives/Farming.h"

#include <string>

#include "engine/engine.h"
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
}

void Farming::onTriggerEnter(Collider& other) {
  const GameObject& o = other.gameObject();
  if (isPlayer(o) && StaticVariablestwo::of(*this).MakeAJoint) {
    showHints(true);
    if (levelIn(*this, {3, 5})) links_.showImage("Shower", true);  // the sprayer's levels
  }
  if (isPlayer(o) && levelIn(*this, {9, 10})) handoff::decide(*this, Fadingbg, true, "LevelSuccess");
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

void Farming::progressStep() {
  if (!Progressbar || LevelChoice::of(*this).LevelCounter < 2 || playerSpeed() <= kWorkingSpeed) return;
  if (time <= 0) {
    links_.report("field 'time' is " + std::to_string(time) + ", not a positive whole number");
    return;
  }
  // Single precision on purpose: from an empty bar, 100 steps of 0.01 stay just below 1 and the
  // 101st reaches it through the bar's limit.
  const float share = kStepShare / static_cast<float>(time);
  Progressbar->setFillAmount(Progressbar->fillAmount() + share);
}

void Farming::fullBarCheck() {
  if (Progressbar && Progressbar->fillAmount() == 1.0f) handoff::decide(*this, Fadingbg, true, "LevelSuccess");
}

float Farming::playerSpeed() {
  auto* vehicle = links_.component<VehicleController>(links_.field(player, "player"), "VehicleController");
  return vehicle ? vehicle->currentSpeed() : 0.0f;
}

void Farming::setWheelMarks(int skidding) {
  GameObject* wheels = links_.child(links_.field(player, "player"), 0);
  for (size_t i = 0; i < 2; ++i)
    if (auto* marks = links_.component<SkidSound>(links_.child(wheels, i), "SkidSound")) marks->skidding = skidding;
}

void Farming::showHints(bool on) {
  links_.showImage("Hand", on);
  links_.showImage("DigButton", on);
}

void Farming::LevelSuccess() { handoff::pass(*this); }

}  // namespace furrow::game

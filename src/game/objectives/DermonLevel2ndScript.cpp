/*
 * Runs a delivery level as a sequence driven by one arrival counter. A trigger contact first goes
 * through the hazard rules, then a destination raises the counter, whose value picks the handler.
 * The handlers change the scene at once and leave the rest to delayed calls by name, which swap
 * the controlled body, clear the overlay or end the level. The shared isSitting flag carries the
 * camel's pose to DemoChar_2, which reads it when it picks a clip.
 */
#include "game/objectives/DermonLevel2ndScript.h"

#include <string>

#include "engine/animation.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/scene.h"
#include "game/camera/Arrow.h"
#include "game/objectives/DemoChar_2.h"
#include "game/objectives/Hazards.h"
#include "game/objectives/Levels.h"
#include "game/objectives/ObjectiveState.h"
#include "game/state/LevelChoice.h"
#include "game/state/LevelHandOff.h"

namespace furrow::game {

namespace {
constexpr HazardRule kHazards[] = {
    {Contact::Trigger, "Fail", "fail", "fail", 1.7f},
    {Contact::Trigger, "fail", "fail", "fail", 0},
    {Contact::Trigger, "TrafficCar", "traffic", "fail", 1},
    {Contact::Collision, "fail", "traffic", "fail", 1.7f},
};
// The swap of bodies comes at 1 s, before the overlay starts to clear at 1.7 s. Keep this order,
// or the swap happens while the view is already returning.
constexpr float kStepOffDelay = 1;
constexpr float kScreenOnDelay = 1.7f;
constexpr float kScreenOnSeconds = 0.1f;
constexpr float kStandUpDelay = 1.7f;
constexpr int kLastLevel = 10;
}  // namespace

// The delayed calls find these methods by name, so a name changed here must also change in the
// invoke calls.
void DermonLevel2ndScript::describe(Type<DermonLevel2ndScript>& t) {
  t.field("Fadingbg", &DermonLevel2ndScript::Fadingbg)
      .field("CamViews", &DermonLevel2ndScript::CamViews)
      .field("camelArrow", &DermonLevel2ndScript::camelArrow)
      .field("NextTarget", &DermonLevel2ndScript::NextTarget)
      .field("Character", &DermonLevel2ndScript::Character)
      .field("things", &DermonLevel2ndScript::things)
      .field("thingsOnDestination", &DermonLevel2ndScript::thingsOnDestination)
      .field("parked", &DermonLevel2ndScript::parked)
      .field("ObjAnim", &DermonLevel2ndScript::ObjAnim)
      .method("demochar", &DermonLevel2ndScript::demochar)
      .method("screenOn", &DermonLevel2ndScript::screenOn)
      .method("fail", &DermonLevel2ndScript::fail)
      .method("success", &DermonLevel2ndScript::success)
      .method("Level10StandUp", &DermonLevel2ndScript::Level10StandUp);
}

void DermonLevel2ndScript::onTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  applyHazards(*this, kHazards, Contact::Trigger, o);
  if (o.compareTag("Destination") && deliveryLevel(*this)) arrive(o);
}

void DermonLevel2ndScript::onCollisionEnter(const Collision& collision) {
  if (collision.gameObject) applyHazards(*this, kHazards, Contact::Collision, *collision.gameObject);
}

void DermonLevel2ndScript::arrive(GameObject& destination) {
  ++parked;
  log().info("Parked: " + std::to_string(parked));
  // Level 10 has a stop on the way, so its delivery is the third arrival.
  const bool lastLevel = LevelChoice::of(*this).LevelCounter == kLastLevel;
  // Ordinary levels use counts 1 and 2 for the first arrival and the delivery. Level 10 uses 1, 2
  // and 3, with the stop in the middle. A higher count matches no branch and is only logged.
  if (parked == 1)
    firstArrival(destination);
  else if (parked == 2 && lastLevel)
    stopOnTheWay(destination);
  else if (parked == (lastLevel ? 3 : 2))
    delivery(destination);
}

void DermonLevel2ndScript::firstArrival(GameObject& destination) {
  log().info("Parked: 1");
  destination.setTag("Untagged");
  // The camel gives up its own tag as well; in this class only Level10StandUp gives it one again.
  gameObject().setTag("Untagged");
  destination.setActive(false);
  scene().destroy(destination);
  // Shown before the arrow is re-pointed, because the search passes over inactive objects and a
  // destination in here would be missed.
  SceneLinks::setActive(links_.element(NextTarget, 0, "NextTarget"), true);
  ObjectiveState::of(*this).isSitting = true;
  pointArrowAtNextDestination();
  fadeOverlay(1, handoff::kFadeSeconds);
  invoke("demochar", kStepOffDelay);
  invoke("screenOn", kScreenOnDelay);
}

void DermonLevel2ndScript::stopOnTheWay(GameObject& destination) {
  unload(destination);
  SceneLinks::setActive(links_.element(NextTarget, 1, "NextTarget"), true);
  fadeOverlay(1, handoff::kFadeSeconds);
  ObjectiveState::of(*this).isSitting = true;
  pointArrowAtNextDestination();
  invoke("screenOn", kScreenOnDelay);
  // Same delay as screenOn, so the camel gets up just as the view begins to clear.
  invoke("Level10StandUp", kStandUpDelay);
}

void DermonLevel2ndScript::delivery(GameObject& destination) {
  unload(destination);
  ObjectiveState::of(*this).isSitting = true;
  invoke("success", handoff::kResultDelay);  // success fades and ends the level in one step
}

// The goods leave the camel's back and appear at the destination, which is used up.
void DermonLevel2ndScript::unload(GameObject& destination) {
  destination.setTag("Untagged");
  destination.setActive(false);
  SceneLinks::setActive(links_.element(things, 0, "things"), false);
  SceneLinks::setActive(links_.element(thingsOnDestination, 0, "thingsOnDestination"), true);
  scene().destroy(destination);
}

// The destination just reached is already untagged and inactive, so the search finds the next
// one. With none, the arrow is cleared and keeps its orientation.
void DermonLevel2ndScript::pointArrowAtNextDestination() {
  auto* arrow = links_.component<Arrow>(links_.field(camelArrow.get(), "camelArrow"), "Arrow");
  if (!arrow) return;
  arrow->target = links_.tagged("Destination");
}

void DermonLevel2ndScript::fadeOverlay(float alpha, float seconds) {
  // A missing overlay only skips the fade; the sequence around it goes on.
  if (GameObject* overlay = links_.field(Fadingbg.get(), "Fadingbg")) handoff::fade(*overlay, alpha, seconds);
}

void DermonLevel2ndScript::setOwnController(bool on) {
  if (auto* controller = links_.component<DemoChar_2>(&gameObject(), "DemoChar_2")) controller->setEnabled(on);
}

// Hands control from the camel to the walking character. DropCharacterSystem switches the camel's
// controller on again after the first drop.
void DermonLevel2ndScript::demochar() {
  SceneLinks::setActive(links_.element(Character, 0, "Character"), true);
  SceneLinks::setActive(links_.field(CamViews.get(), "CamViews"), false);
  setOwnController(false);
}

void DermonLevel2ndScript::screenOn() { fadeOverlay(0, kScreenOnSeconds); }

void DermonLevel2ndScript::fail() { handoff::fail(*this, handoff::Order::LoadThenKey); }

void DermonLevel2ndScript::success() {
  // Switched off first so that the camel cannot be steered while the view fades out.
  setOwnController(false);
  fadeOverlay(1, handoff::kFadeSeconds);
  handoff::pass(*this, handoff::Order::LoadThenKey);
}

void DermonLevel2ndScript::Level10StandUp() {
  // With the flag cleared, DemoChar_2 picks Idle instead of Rest Lying on its next grounded frame
  // without input.
  ObjectiveState::of(*this).isSitting = false;
  gameObject().setTag("Player");
}

}  // namespace furrow::game

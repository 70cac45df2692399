/*
 * Moves the goods and the player's control from the character to the camel, using a drop counter
 * to tell the two visits apart. The first drop changes the scene at once, switches this object
 * off, and leaves the change of controller and the clearing of the overlay to delayed calls. The
 * second drop only uses up its drop point and asks for the level to be passed. The shared
 * isSitting flag is how this class makes the camel, run by other components, stand up.
 */
#include "game/objectives/DropCharacterSystem.h"

#include <string>

#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/scene.h"
#include "game/objectives/DemoChar_2.h"
#include "game/objectives/DermonLevel2ndScript.h"
#include "game/objectives/Hazards.h"
#include "game/objectives/Levels.h"
#include "game/objectives/ObjectiveState.h"
#include "game/state/LevelHandOff.h"

namespace furrow::game {

namespace {
// The name failDia must stay the same as the one registered in describe.
constexpr HazardRule kHazards[] = {
    {Contact::Trigger, "fail", "traffic", "failDia", 1},
    {Contact::Trigger, "TrafficCar", "traffic", "failDia", 1},
    {Contact::Collision, "TrafficCar", "traffic", "failDia", 1},
};
// Control passes to the camel at 0.1 s, well before the overlay starts to clear at 1.7 s, so the
// camel can already be steered when the view returns.
constexpr float kControlDelay = 0.1f;
constexpr float kScreenOnDelay = 1.7f;
constexpr float kScreenOnSeconds = 0.1f;
}  // namespace

void DropCharacterSystem::describe(Type<DropCharacterSystem>& t) {
  t.field("Fadingbg", &DropCharacterSystem::Fadingbg)
      .field("CamelCamViews", &DropCharacterSystem::CamelCamViews)
      .field("CharCamViews", &DropCharacterSystem::CharCamViews)
      .field("Dermonder", &DropCharacterSystem::Dermonder)
      .field("things", &DropCharacterSystem::things)
      .field("thingsOnCamel", &DropCharacterSystem::thingsOnCamel)
      .field("parked", &DropCharacterSystem::parked)
      .method("demochar", &DropCharacterSystem::demochar)
      .method("screenOn", &DropCharacterSystem::screenOn)
      .method("failDia", &DropCharacterSystem::failDia)
      .method("success", &DropCharacterSystem::success);
}

void DropCharacterSystem::onTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  applyHazards(*this, kHazards, Contact::Trigger, o);
  if (o.compareTag("DropBoxChar") && deliveryLevel(*this)) drop(o);
}

void DropCharacterSystem::onCollisionEnter(const Collision& collision) {
  if (collision.gameObject) applyHazards(*this, kHazards, Contact::Collision, *collision.gameObject);
}

void DropCharacterSystem::drop(GameObject& dropPoint) {
  // The count stays with the component while the character is inactive, so the first drop after it
  // is shown again is number 2.
  ++parked;
  log().info("Parked: " + std::to_string(parked));
  if (parked == 1) {
    firstDrop(dropPoint);
  } else if (parked == 2) {
    dropPoint.setTag("Untagged");
    dropPoint.setActive(false);
    scene().destroy(dropPoint);
    handoff::decide(*this, links_.field(Fadingbg.get(), "Fadingbg"), true, "success");
  }
}

void DropCharacterSystem::firstDrop(GameObject& dropPoint) {
  log().info("Parked: 1");
  // Untagged before anything else, so that a further contact with this drop point cannot count as
  // the second drop.
  dropPoint.setTag("Untagged");
  gameObject().setTag("Untagged");
  dropPoint.setActive(false);
  SceneLinks::setActive(links_.field(CamelCamViews.get(), "CamelCamViews"), true);
  scene().destroy(dropPoint);
  ObjectiveState::of(*this).isSitting = false;  // the camel stands up
  gameObject().setActive(false);                // the character leaves; the calls below still run
  fadeOverlay(1, handoff::kFadeSeconds);
  SceneLinks::setActive(links_.element(things, 0, "things"), false);
  SceneLinks::setActive(links_.element(thingsOnCamel, 0, "thingsOnCamel"), true);
  invoke("demochar", kControlDelay);
  invoke("screenOn", kScreenOnDelay);
}

void DropCharacterSystem::demochar() {
  SceneLinks::setActive(links_.field(CharCamViews.get(), "CharCamViews"), false);
  // If the camel or its controller is not found, only this step is skipped; the overlay still
  // clears.
  if (auto* camel = links_.component<DemoChar_2>(links_.element(Dermonder, 0, "Dermonder"), "DemoChar_2"))
    camel->setEnabled(true);
}

void DropCharacterSystem::screenOn() { fadeOverlay(0, kScreenOnSeconds); }

void DropCharacterSystem::fadeOverlay(float alpha, float seconds) {
  if (GameObject* overlay = links_.field(Fadingbg.get(), "Fadingbg")) handoff::fade(*overlay, alpha, seconds);
}

void DropCharacterSystem::failDia() { handoff::fail(*this, handoff::Order::LoadThenKey); }
void DropCharacterSystem::success() { handoff::pass(*this, handoff::Order::LoadThenKey); }

}  // namespace furrow::game

/*
 * Trigger and collision contacts go through one hazard table, and the destination trigger starts
 * the faded pass; both routes end in a delayed call, by name, of failDia or success.
 */
#include "game/objectives/charcterDestinition.h"

#include "engine/physics/physics.h"
#include "game/objectives/Hazards.h"
#include "game/state/LevelChoice.h"
#include "game/state/LevelHandOff.h"

namespace furrow::game {

namespace {
constexpr HazardRule kHazards[] = {
    {Contact::Trigger, "Fail", "traffic", "failDia", 0},
    {Contact::Trigger, "fail", "traffic", "failDia", 0.1f},
    {Contact::Trigger, "TrafficCar", "traffic", "failDia", 0.2f},
    {Contact::Collision, "Fail", "traffic", "failDia", 1.7f},
};
}  // namespace

// The method names here must match the texts in kHazards and in the decide() call, which reach
// these methods by name.
void charcterDestinition::describe(Type<charcterDestinition>& t) {
  t.field("Fadingbg", &charcterDestinition::Fadingbg)
      .method("failDia", &charcterDestinition::failDia)
      .method("success", &charcterDestinition::success);
}

void charcterDestinition::onTriggerEnter(Collider& other) {
  const GameObject& o = other.gameObject();
  applyHazards(*this, kHazards, Contact::Trigger, o);
  if (o.compareTag("Destination") && LevelChoice::of(*this).LevelCounter == 1)
    handoff::decide(*this, links_.field(Fadingbg.get(), "Fadingbg"), true, "success");
}

void charcterDestinition::onCollisionEnter(const Collision& collision) {
  if (collision.gameObject) applyHazards(*this, kHazards, Contact::Collision, *collision.gameObject);
}

void charcterDestinition::failDia() { handoff::fail(*this, handoff::Order::LoadThenKey); }
void charcterDestinition::success() { handoff::pass(*this, handoff::Order::LoadThenKey); }

}  // namespace furrow::game

// On the player's vehicle (beside its rigid body and trigger volume). Reaching the destination parks
// the vehicle and hands over to the on-foot character in the odd levels, and passes the level in the
// even ones. Any collision of the vehicle's body is a crash: it offers the watch-ad second chance
// while that button is interactable, and fails the level otherwise.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::game {

class MainScript;

class TractorScript : public Component {
 public:
  Weak<MainScript> _main;

  static void describe(Type<TractorScript>& t);

  void onTriggerEnter(Collider& other) override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  void park(GameObject& destinationTrigger);
};

}  // namespace furrow::game

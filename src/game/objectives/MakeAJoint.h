// Hitching an implement: the trigger sits on a direct child of a free-standing implement, and the
// player's vehicle driving into it swaps the free-standing model for the copy that the scene has
// placed, inactive, under the vehicle. The parent's name says which implement it is, and each one
// hitches only in its own levels; the trolley hitches in any level and starts the final leg.
#pragma once

#include <cstddef>

#include "engine/component.h"
#include "engine/registry.h"
#include "game/objectives/SceneLinks.h"

namespace furrow::game {

class MakeAJoint : public Component {
 public:
  static void describe(Type<MakeAJoint>& t);

  void onTriggerEnter(Collider& other) override;

 private:
  void hitchImplement(GameObject& vehicle, GameObject& implement, size_t shownChild);
  void hitchTrolley(GameObject& trolley);
  // The guidance arrow leads to the implement; once one is hitched it may already be hidden.
  void hideArrow();

  SceneLinks links_{*this};
};

}  // namespace furrow::game

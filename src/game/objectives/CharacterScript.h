// The on-foot character's target: an object tagged "CharacterTarget" entering the trigger starts
// the rope-pull mini game and switches the camera to its target view.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"
#include "game/objectives/SceneLinks.h"

namespace furrow::game {

class CharacterScript : public Component {
 public:
  static void describe(Type<CharacterScript>& t);

  void onTriggerEnter(Collider& other) override;

 private:
  static constexpr int kTargetView = 6;
  SceneLinks links_{*this};
};

}  // namespace furrow::game

/*
 * Switches scene objects and one shared camera value on contact; no flag guards the trigger, so a
 * second tagged entry simply repeats the same four writes.
 */
#include "game/objectives/CharacterScript.h"

#include "engine/physics/physics.h"
#include "game/camera/CameraState.h"

namespace furrow::game {

void CharacterScript::describe(Type<CharacterScript>&) {}

void CharacterScript::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("CharacterTarget")) return;
  links_.showImage("RopePull", true);
  SceneLinks::setActive(links_.child(links_.named("Character"), 0), false);
  SceneLinks::setActive(links_.named("CharacterDest"), false);
  CameraState::of(*this).PivotChange = kTargetView;
}

}  // namespace furrow::game

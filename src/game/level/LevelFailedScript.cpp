/*
 * Turns a collision with a body tagged "Fail" into a failed level, in two stages: the contact
 * stores the reason and hands over the fade object, and LevelFail then does the failing.
 */
#include "game/level/LevelFailedScript.h"

#include "engine/log.h"
#include "engine/physics/physics.h"
#include "game/state/LevelHandOff.h"
#include "game/state/Lookup.h"

namespace furrow::game {

void LevelFailedScript::describe(Type<LevelFailedScript>& t) {
  t.field("Fadingbg", &LevelFailedScript::Fadingbg)
      .field("wheel", &LevelFailedScript::wheel)
      .method("LevelFail", &LevelFailedScript::LevelFail);
}

void LevelFailedScript::start() { Fadingbg = findTagged(*this, "FadingBg"); }

void LevelFailedScript::onCollisionEnter(const Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag("Fail")) return;
  log().info("fail");
  handoff::failureReason(*this) = handoff::kHitHazard;
  // The last argument is the name under which describe registers LevelFail, so the two strings
  // must change together.
  handoff::decide(*this, Fadingbg.get(), true, "LevelFail");
}

void LevelFailedScript::LevelFail() {
  handoff::fail(*this);
  if (wheel) wheel->forceAppPointDistance = 0;
}

}  // namespace furrow::game

/*
 * Each picked crop raises a counter shared by all crops, and past the limit the crop itself starts
 * the faded hand-off that ends in LevelSuccess.
 */
#include "game/objectives/Level2script.h"

#include <string>

#include "engine/log.h"
#include "engine/physics/physics.h"
#include "game/state/LevelHandOff.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::game {

void Level2script::describe(Type<Level2script>& t) {
  t.field("Fadingbg", &Level2script::Fadingbg).method("LevelSuccess", &Level2script::LevelSuccess);
}

void Level2script::start() { Fadingbg = links_.tagged("FadingBg"); }

void Level2script::onTriggerEnter(Collider& other) {
  if (other.gameObject().name() != "polySurface27") return;
  int count = ++StaticVariablestwo::of(*this).wheatcropscount;
  log().info(std::to_string(count));
  // The hand-off below is a delayed call, which still runs after this crop goes inactive.
  gameObject().setActive(false);
  // The count already includes this crop: at the 240th, 240 > 240 is false, so the 241st is the
  // first to decide.
  if (count > kCropsToPass) handoff::decide(*this, Fadingbg.get(), true, "LevelSuccess");
}

void Level2script::LevelSuccess() { handoff::pass(*this); }

}  // namespace furrow::game

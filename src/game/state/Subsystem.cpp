/*
 * Registers the component type and restores both sets of class-wide values, which as statics
 * outlive any one scene.
 */
#include "engine/registry.h"
#include "game/Game.h"
#include "game/state/StaticVariables.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::game::state {

void registerTypes() { registry().add<StaticVariablestwo>("StaticVariablestwo"); }

void restoreRunState() {
  StaticVariables::restoreStartValues();
  StaticVariablestwo::Reset();
}

}  // namespace furrow::game::state

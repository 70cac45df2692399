/*
 * Registers the level's component types with the shared registry. The strings are the names they
 * are known by there, so a changed string no longer matches the old name.
 */
#include "engine/physics/physics.h"
#include "engine/registry.h"
#include "game/Game.h"
#include "game/level/LevelFailedScript.h"
#include "game/level/MainScript.h"
#include "game/level/NeedleRotation.h"
#include "game/level/TractorScript.h"

namespace furrow::game::level {

void registerTypes() {
  registry().add<MainScript>("MainScript");
  registry().add<TractorScript>("TractorScript");
  registry().add<LevelFailedScript>("LevelFailedScript");
  registry().add<NeedleRotation>("NeedleRotation");
}

}  // namespace furrow::game::level

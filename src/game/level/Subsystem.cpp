/*
 * Registers the level components and resets the static values they and the vehicle controller
 * share.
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

// Creating a new MainScript does not reset these statics, so a fresh run needs this call to start
// from the initial values.
void restoreRunState() {
  MainScript::targetTime = 0;
  MainScript::a = 0;
  MainScript::count = 0;
  VehicleController::steeringWheel = false;  // the HUD's steering choice
  VehicleController::tiltSteering = false;
}

}  // namespace furrow::game::level

/*
 * Fans three whole-game operations out to the subsystem namespaces: registering component types,
 * putting class-wide values back, and collecting such values into one JSON object. Registration
 * runs its body once, behind a static flag, while the reset runs in full on each call. A new
 * subsystem takes part only once its pair of functions is called from both lists here.
 */
#include "game/Game.h"

#include <nlohmann/json.hpp>

#include "engine/physics/physics.h"
#include "engine/settings.h"
#include "game/ads/AdManager.h"
#include "game/level/MainScript.h"
#include "game/menus/GameOverScript.h"
#include "game/objectives/Cutter.h"
#include "game/objectives/DermonLevel2ndScript.h"
#include "game/state/RunStateJson.h"

namespace furrow::game {

void registerTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  state::registerTypes();
  level::registerTypes();
  objectives::registerTypes();
  menus::registerTypes();
  camera::registerTypes();
  effects::registerTypes();
  audio::registerTypes();
  ads::registerTypes();
  tools::registerTypes();
}

void restoreRunStartState() {
  state::restoreRunState();
  level::restoreRunState();
  objectives::restoreRunState();
  menus::restoreRunState();
  camera::restoreRunState();
  effects::restoreRunState();
  audio::restoreRunState();
  ads::restoreRunState();
  tools::restoreRunState();
}

}  // namespace furrow::game

namespace furrow::game {

nlohmann::json runState() {
  nlohmann::json j = nlohmann::json::object();
  addStaticVariables(j);
  // These assignments follow addStaticVariables, so a repeated key would replace the value already
  // there.
  j["isSitting"] = DermonLevel2ndScript::isSitting;
  j["MainScript.targetTime"] = MainScript::targetTime;
  j["MainScript.a"] = MainScript::a;
  j["MainScript.count"] = MainScript::count;
  j["GameOverScript.count"] = GameOverScript::count;
  // The manager is held by a weak reference, so only whether it is set goes into the JSON.
  j["AdManager.instence"] = static_cast<bool>(AdManager::instence);
  j["Cutter.treecount"] = Cutter::treecount;
  j["VehicleController.steeringWheel"] = VehicleController::steeringWheel;
  j["VehicleController.tiltSteering"] = VehicleController::tiltSteering;
  j["Settings.chosenQuality"] = static_cast<int>(Settings::chosenQuality);
  return j;
}

}  // namespace furrow::game

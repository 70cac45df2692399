/*
 * Carries out the game's entry points on a Host, keeping run-wide values in its RunState and
 * LevelChoice rather than in globals here.
 */
#include "game/Game.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/host.h"
#include "engine/settings.h"
#include "game/state/RunState.h"

namespace furrow::game {

void registerTypes() {
  static bool done = false;
  if (done) return;
  // Set before the calls, so a second call returns at once and registers nothing twice.
  done = true;
  level::registerTypes();
  objectives::registerTypes();
  menus::registerTypes();
  camera::registerTypes();
  effects::registerTypes();
  audio::registerTypes();
  ads::registerTypes();
  tools::registerTypes();
}

void newRun(Host& engine) { engine.setRunState(std::make_unique<RunState>()); }

nlohmann::json runState(Host& engine) {
  nlohmann::json j = RunState::of(engine).toJson();
  const Settings& s = engine.settings();
  // Settings join the run state's own JSON under dotted keys, replacing any equal key.
  j["VehicleController.steeringWheel"] = s.steering == SteeringMode::Wheel;
  j["VehicleController.tiltSteering"] = s.tilt;
  j["Settings.chosenQuality"] = static_cast<int>(s.quality);
  return j;
}

void chooseLevel(Host& engine, int level) { LevelChoice::of(engine).LevelCounter = level; }

}  // namespace furrow::game

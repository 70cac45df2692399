#include "game/Game.h"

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
  // Class-wide values of the other subsystems are added here as they are written.
  return j;
}

}  // namespace furrow::game

// The game's state for one run: every value that outlives a scene, gathered in one object that the
// engine keeps for the game (Engine::runState). Each part is declared in the subsystem that reads
// it, and a component includes only the part it uses and reaches it through its engine:
// `CameraState::of(*this).PivotChange`. The first reach makes the run's state with its start
// values, so a new engine is a new run. None of it is stored: what must survive a restart is in the
// progress keys.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/run_state.h"
#include "game/ads/AdState.h"
#include "game/camera/CameraState.h"
#include "game/level/LevelState.h"
#include "game/menus/MenuState.h"
#include "game/objectives/ObjectiveState.h"
#include "game/state/LevelChoice.h"
#include "game/state/LevelHandOff.h"
#include "game/state/StaticVariables.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::game {

struct RunState final : RunStateBase {
  LevelChoice level;
  StaticVariables vars;
  StaticVariablestwo two;
  CameraState camera;
  ObjectiveState objectives;
  LevelState gameplay;
  handoff::HandOffState handOff;
  MenuState menus;
  AdState ads;

  // The per-level reset every level start runs after `two.Reset()`: the fields of StaticVariables'
  // reset, wherever their subsystem keeps them. The level number and the run-wide values stay.
  void reset() {
    vars.reset();
    camera.reset();
    objectives.reset();
  }

  // Every value by name, as the `state` script command traces it.
  nlohmann::json toJson() const;

  // The engine's run state; made with the start values the first time it is reached.
  static RunState& of(Host& e);
  static RunState& of(const Component& c);
};

}  // namespace furrow::game

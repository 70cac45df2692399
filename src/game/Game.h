// The game's entry points for the app and the tests.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace furrow {
class Host;
}

namespace furrow::game {

// Registers every component type of the game with the engine's registry (once per process).
void registerTypes();
// Starts a new run on `engine`: its run state (game/state/RunState.h) back to the values a new run
// of the application sees. An engine that never had one gets one the first time the game reaches
// for it, so this is for a run that starts again on the same engine.
void newRun(Host& engine);
// Every run-wide value of the game by name, and the settings in use (the `state` script command
// traces it).
nlohmann::json runState(Host& engine);
// The level the run is at (LevelChoice::LevelCounter), for the program's `--level` option.
void chooseLevel(Host& engine, int level);

// Each subsystem folder registers its own types, in its Subsystem.cpp.
#define FURROW_SUBSYSTEM(ns) \
  namespace ns {             \
  void registerTypes();      \
  }
FURROW_SUBSYSTEM(state)
FURROW_SUBSYSTEM(level)
FURROW_SUBSYSTEM(objectives)
FURROW_SUBSYSTEM(menus)
FURROW_SUBSYSTEM(camera)
FURROW_SUBSYSTEM(effects)
FURROW_SUBSYSTEM(audio)
FURROW_SUBSYSTEM(ads)
FURROW_SUBSYSTEM(tools)
#undef FURROW_SUBSYSTEM

}  // namespace furrow::game

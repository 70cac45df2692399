// The game's entry points for the app and the tests.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace furrow::game {

// Registers every component type of the game with the engine's registry (once per process).
void registerTypes();
// Restores every class-wide value of the game to what a new run of the application sees.
void restoreRunStartState();
// Every class-wide value of the game by name (the `state` script command traces it).
nlohmann::json runState();

// Each subsystem folder provides its own pair, in its Subsystem.cpp.
#define FURROW_SUBSYSTEM(ns) \
  namespace ns {             \
  void registerTypes();      \
  void restoreRunState();    \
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

// The shared ad service of the run: the first AdManager made, until it goes away with its scene.
#pragma once

#include "engine/handle.h"

namespace furrow {
class Component;
class Engine;
}  // namespace furrow

namespace furrow::game {

class AdManager;

struct AdState {
  Weak<AdManager> instence;

  // This run's (the run state of the component's engine).
  static AdState& of(const Component& c);
  static AdState& of(Engine& e);
};

}  // namespace furrow::game

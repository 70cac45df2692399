// The shared ad service of the run: the first AdManager made, until it goes away with its scene.
#pragma once

#include "engine/handle.h"

namespace furrow {
class Ads;
class Component;
class Host;
}  // namespace furrow

namespace furrow::game {

class AdManager;

struct AdState {
  Weak<AdManager> instence;

  // This run's (the run state of the component's engine).
  static AdState& of(const Component& c);
  static AdState& of(Host& e);
};

// The run's ad networks: the game registers them with the engine when the run starts (the
// platform shows their banner and full-screen placeholders).
Ads& adNetworks(const Component& c);

}  // namespace furrow::game

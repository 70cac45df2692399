// The harvester's reel: while the player's vehicle moves at 5 km/h or more it turns about its own x
// axis by the speed's value in degrees every frame.
#pragma once

#include "engine/registry.h"
#include "game/effects/SpeedDrivenPart.h"

namespace furrow::game {

class HarvesterRotator : public SpeedDrivenPart {
 public:
  static void describe(Type<HarvesterRotator>&) {}
  void update() override;
};

}  // namespace furrow::game

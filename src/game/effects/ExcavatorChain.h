// A crawler track: while the player's vehicle moves at 5 km/h or more its texture scrolls at
// `speed` texture units per second (whatever the vehicle's speed beyond that), through the texture
// offset of the material of its object's own mesh renderer.
#pragma once

#include "engine/math.h"
#include "engine/registry.h"
#include "game/effects/SpeedDrivenPart.h"

namespace furrow::game {

class ExcavatorChain : public SpeedDrivenPart {
 public:
  Vec2 offset{0, 0};  // accumulated scroll
  float speed = 0;

  static void describe(Type<ExcavatorChain>& t);
  void start() override;
  void update() override;
};

}  // namespace furrow::game

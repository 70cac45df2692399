// The excavator's tracks: while the player's vehicle moves at 5 km/h or more the track texture
// scrolls at `speed` texture units per second (whatever the vehicle's speed beyond that). The
// renderer draws the object's material with `mainTextureOffset`.
#pragma once

#include "engine/math.h"
#include "engine/registry.h"
#include "game/effects/SpeedDrivenPart.h"

namespace furrow::game {

class ExcavatorChain : public SpeedDrivenPart {
 public:
  Vec2 offset{0, 0};  // accumulated scroll
  float speed = 0;
  Vec2 mainTextureOffset{0, 0};  // the texture offset of the object's own material

  static void describe(Type<ExcavatorChain>& t);
  void start() override;
  void update() override;
};

}  // namespace furrow::game

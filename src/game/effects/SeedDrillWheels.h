// The seed drill's wheels: they turn like the harvester's reel, but only while an implement is
// hitched (`MakeAJoint`).
#pragma once

#include "engine/math.h"
#include "engine/registry.h"
#include "game/effects/SpeedDrivenPart.h"

namespace furrow::game {

class SeedDrillWheels : public SpeedDrivenPart {
 public:
  Vec2 offset{0, 0};
  float speed = 0;

  static void describe(Type<SeedDrillWheels>& t);
  void start() override;
  void update() override;
};

}  // namespace furrow::game

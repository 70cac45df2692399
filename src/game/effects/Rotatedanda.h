// Turns by -5 degrees about its own y axis every physics step.
#pragma once

#include "engine/registry.h"
#include "game/effects/ConstantRotator.h"

namespace furrow::game {

class Rotatedanda : public ConstantRotator {
 public:
  Rotatedanda() : ConstantRotator(Vec3(0, -5, 0), Every::PhysicsStep) {}
  static void describe(Type<Rotatedanda>&) {}
};

}  // namespace furrow::game

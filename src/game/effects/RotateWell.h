// A well: turns by -1 degree about its own y axis every physics step (RotateWell1 turns the other way).
#pragma once

#include "engine/registry.h"
#include "game/effects/ConstantRotator.h"

namespace furrow::game {

class RotateWell : public ConstantRotator {
 public:
  RotateWell() : ConstantRotator(Vec3(0, -1, 0), Every::PhysicsStep) {}
  static void describe(Type<RotateWell>&) {}
};

}  // namespace furrow::game

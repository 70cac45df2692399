// A traffic car's wheel: turns by 1.5 degrees about its own z axis every physics step.
#pragma once

#include "engine/registry.h"
#include "game/effects/ConstantRotator.h"

namespace furrow::game {

class rotateTrafficWheel : public ConstantRotator {
 public:
  rotateTrafficWheel() : ConstantRotator(Vec3(0, 0, 1.5f), Every::PhysicsStep) {}
  static void describe(Type<rotateTrafficWheel>&) {}
};

}  // namespace furrow::game

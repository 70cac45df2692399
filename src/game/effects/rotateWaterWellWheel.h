// The water well's wheel: turns by 5 degrees about its own x axis every frame.
#pragma once

#include "engine/registry.h"
#include "game/effects/ConstantRotator.h"

namespace furrow::game {

class rotateWaterWellWheel : public ConstantRotator {
 public:
  rotateWaterWellWheel() : ConstantRotator(Vec3(5, 0, 0), Every::Frame) {}
  static void describe(Type<rotateWaterWellWheel>&) {}
};

}  // namespace furrow::game

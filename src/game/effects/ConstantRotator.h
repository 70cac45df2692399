// What the scenery rotators share: a fixed turn about the object's own axes, in degrees, once per
// physics step or once per frame, never scaled by time. Physics-step rotators stand still while
// the game is paused (no steps run at time scale 0); per-frame ones keep turning.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace furrow::game {

class ConstantRotator : public Component {
 public:
  enum class Every { PhysicsStep, Frame };

  void update() override;
  void fixedUpdate() override;

 protected:
  ConstantRotator(Vec3 turn, Every every) : turn_(turn), every_(every) {}

 private:
  Vec3 turn_;
  Every every_;
};

}  // namespace furrow::game

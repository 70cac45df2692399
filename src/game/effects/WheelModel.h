// A wheel's drawn model follows its wheel collider: it sits where the suspension holds the hub, is
// steered with the wheel and rolls with it, so tyres turn with the vehicle's speed. It goes on the
// model object, a direct child of the object with the wheel collider; the model's own scale stays.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/physics.h"
#include "engine/registry.h"

namespace furrow::game {

class WheelModel : public Component {
 public:
  static void describe(Type<WheelModel>&) {}
  void start() override;
  void lateUpdate() override;

 private:
  Weak<WheelCollider> wheel_;
};

}  // namespace furrow::game

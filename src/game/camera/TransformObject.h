// Moves its object toward `target` at up to 10 units per second of game time, stopping exactly on
// it; the rotation is left alone. It keeps following a target that moves.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::game {

class TransformObject : public Component {
 public:
  static constexpr float kSpeed = 10;  // units per second
  Weak<GameObject> target;

  static void describe(Type<TransformObject>& t);
  void update() override;
};

}  // namespace furrow::game

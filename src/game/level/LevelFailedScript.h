// On a vehicle body: touching a body tagged "Fail" fails the level after the fade.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow {
class WheelCollider;
}

namespace furrow::game {

class LevelFailedScript : public Component {
 public:
  Weak<GameObject> Fadingbg;
  Weak<WheelCollider> wheel;

  static void describe(Type<LevelFailedScript>& t);

  void start() override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  void LevelFail();
};

}  // namespace furrow::game

// The base of the components that watch the wheel collider on their own object. The ground-hit
// query is this one function, so the rules built on it can be driven by a scripted wheel in tests.
#pragma once

#include "engine/component.h"
#include "engine/physics/physics.h"

namespace furrow::game {

class WheelProbe : public Component {
 protected:
  // The wheel's last contact in a zeroed record (all zero without contact or without a wheel
  // collider; a missing collider is reported once).
  virtual WheelHit groundHit();

 private:
  bool missingReported_ = false;
};

}  // namespace furrow::game

// What the vehicle parts that move with the player's vehicle share: the object tagged "Player" is
// found on the first frame, and its vehicle controller's current speed (km/h) is read afresh each
// time a rule needs it. The parts move only at 5 km/h or more.
#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::game {

class SpeedDrivenPart : public Component {
 public:
  static constexpr float kMinSpeed = 5;  // km/h

  void start() override;

 protected:
  // The player vehicle's speed in km/h; none without a player or a vehicle controller on it.
  virtual std::optional<float> vehicleSpeed() const;
  // The speed when it is at least kMinSpeed; none otherwise (the part stays as it is).
  std::optional<float> movingSpeed() const;

  Weak<GameObject> player;
};

}  // namespace furrow::game

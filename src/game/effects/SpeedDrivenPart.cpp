/*
 * Keeps a weak link to the tagged object and looks up its controller on every query, so a vanished
 * player gives no speed.
 */
#include "game/effects/SpeedDrivenPart.h"

#include "engine/physics/physics.h"
#include "game/state/Lookup.h"

namespace furrow::game {

void SpeedDrivenPart::start() { player = findTagged(*this, "Player"); }

std::optional<float> SpeedDrivenPart::vehicleSpeed() const {
  GameObject* p = live(player);
  auto* vehicle = p ? p->getComponent<VehicleController>() : nullptr;
  if (!vehicle) return std::nullopt;
  return vehicle->currentSpeed();
}

std::optional<float> SpeedDrivenPart::movingSpeed() const {
  std::optional<float> v = vehicleSpeed();
  // Exactly 5 passes, while 4.9 gives none.
  if (v && *v >= kMinSpeed) return v;
  return std::nullopt;
}

}  // namespace furrow::game

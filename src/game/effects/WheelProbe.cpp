#include "game/effects/WheelProbe.h"

#include "game/state/Lookup.h"

namespace furrow::game {

WheelHit WheelProbe::groundHit() {
  WheelHit hit;
  if (auto* wheel = getComponent<WheelCollider>()) {
    wheel->getGroundHit(hit);  // the contact flag is not needed: no contact leaves the record zeroed
  } else if (!missingReported_) {
    missingReported_ = true;
    reportMissing(*this, "no WheelCollider on its own object");
  }
  return hit;
}

}  // namespace furrow::game

#include "game/effects/SkidSoundOwn.h"

#include <cmath>

namespace furrow::game {

void SkidSoundOwn::describe(Type<SkidSoundOwn>& t) {
  t.field("currentfrictionValue", &SkidSoundOwn::currentfrictionValue)
      .field("skidAt", &SkidSoundOwn::skidAt)
      .field("skidding", &SkidSoundOwn::skidding);
}

void SkidSoundOwn::awake() { skidding = 0; }

void SkidSoundOwn::update() {
  currentfrictionValue = std::fabs(groundHit().sidewaysSlip);
  if (skidAt <= currentfrictionValue) skidStep();
}

// The wheel is asked again, as the marking wheel does, and nothing more happens: this component
// keeps only the measurement.
void SkidSoundOwn::skidStep() { groundHit(); }

}  // namespace furrow::game

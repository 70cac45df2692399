/*
 * Turns the wheels about x by the speed's value in degrees per frame, without scaling by frame
 * time.
 */
#include "game/effects/SeedDrillWheels.h"

#include "game/state/StaticVariablestwo.h"

namespace furrow::game {

void SeedDrillWheels::describe(Type<SeedDrillWheels>& t) {
  t.field("offset", &SeedDrillWheels::offset).field("speed", &SeedDrillWheels::speed);
}

void SeedDrillWheels::start() {
  SpeedDrivenPart::start();
  offset = {0, 0};
}

void SeedDrillWheels::update() {
  // Unhitched, the wheels stand still however fast the vehicle moves.
  if (!StaticVariablestwo::of(*this).MakeAJoint) return;
  if (auto v = movingSpeed()) transform().rotate({*v, 0, 0});
}

}  // namespace furrow::game

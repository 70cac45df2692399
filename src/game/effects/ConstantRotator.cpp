/*
 * Receives both update callbacks but turns in just one, chosen at construction by `every_`.
 */
#include "game/effects/ConstantRotator.h"

namespace furrow::game {

void ConstantRotator::update() {
  if (every_ == Every::Frame) transform().rotate(turn_);
}

void ConstantRotator::fixedUpdate() {
  if (every_ == Every::PhysicsStep) transform().rotate(turn_);
}

}  // namespace furrow::game

/*
 * Turns its object only in frames where movingSpeed() yields a value.
 */
#include "game/effects/HarvesterRotator.h"

namespace furrow::game {

void HarvesterRotator::update() {
  if (auto v = movingSpeed()) transform().rotate({*v, 0, 0});
}

}  // namespace furrow::game

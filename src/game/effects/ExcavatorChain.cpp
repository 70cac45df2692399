#include "game/effects/ExcavatorChain.h"

#include "engine/engine.h"

namespace furrow::game {

void ExcavatorChain::describe(Type<ExcavatorChain>& t) {
  t.field("offset", &ExcavatorChain::offset)
      .field("speed", &ExcavatorChain::speed)
      .field("mainTextureOffset", &ExcavatorChain::mainTextureOffset);
}

void ExcavatorChain::start() {
  SpeedDrivenPart::start();
  offset = {0, 0};
}

void ExcavatorChain::update() {
  if (!movingSpeed()) return;
  offset.x += speed * engine().time().deltaTime;
  mainTextureOffset = -offset;
}

}  // namespace furrow::game

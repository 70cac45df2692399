/*
 * Scrolls the track's texture by accumulating an offset over game time; the vehicle's speed only
 * decides whether it scrolls.
 */
#include "game/effects/ExcavatorChain.h"

#include "engine/host.h"
#include "engine/render_components.h"

namespace furrow::game {

void ExcavatorChain::describe(Type<ExcavatorChain>& t) {
  t.field("offset", &ExcavatorChain::offset).field("speed", &ExcavatorChain::speed);
}

// Clears any `offset` loaded from the scene, so scrolling starts from zero.
void ExcavatorChain::start() {
  SpeedDrivenPart::start();
  offset = {0, 0};
}

void ExcavatorChain::update() {
  if (!movingSpeed()) return;
  offset.x += speed * engine().time().deltaTime;
  if (auto* renderer = gameObject().getComponent<MeshRenderer>()) renderer->mainTextureOffset = -offset;
}

}  // namespace furrow::game

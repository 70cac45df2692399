/*
 * Makes AdManager known to the type registry under that name.
 */
#include "engine/registry.h"
#include "game/Game.h"
#include "game/ads/AdManager.h"

namespace furrow::game::ads {

void registerTypes() { registry().add<AdManager>("AdManager"); }

}  // namespace furrow::game::ads

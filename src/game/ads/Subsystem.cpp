/*
 * Registers the ad component and empties the shared reference, so the next manager to awake fills
 * it.
 */
#include "engine/registry.h"
#include "game/Game.h"
#include "game/ads/AdManager.h"

namespace furrow::game::ads {

void registerTypes() { registry().add<AdManager>("AdManager"); }

void restoreRunState() { AdManager::instence = nullptr; }

}  // namespace furrow::game::ads
